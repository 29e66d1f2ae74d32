#include "engine/settings/StateExtras.h"

#include "engine/settings/ParameterRanges.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{

namespace
{
    struct ExtraRow
    {
        const char* key;
        bool isSwitch;
        float defaultValue;
        float minimum;
        float maximum;
    };

    using namespace ParamRanges;
    constexpr float switchOn = 1.0f;
    constexpr float switchOff = 0.0f;
    constexpr float switchThreshold = 0.5f;

    // Indexed by ExtraKey; ranges and defaults are those of the parameters the values restore.
    constexpr ExtraRow extraTable[ExtraKey::Count] = {
        { "band_mix_lo_a", false, bandMixDefault, percentMin, percentMax },
        { "band_mix_lo_b", false, bandMixDefault, percentMin, percentMax },
        { "band_mix_mid_a", false, bandMixDefault, percentMin, percentMax },
        { "band_mix_mid_b", false, bandMixDefault, percentMin, percentMax },
        { "band_mix_hi_a", false, bandMixDefault, percentMin, percentMax },
        { "band_mix_hi_b", false, bandMixDefault, percentMin, percentMax },
        { "input_gain_db_a", false, gainDefaultDb, inputGainMinDb, inputGainMaxDb },
        { "input_gain_db_b", false, gainDefaultDb, inputGainMinDb, inputGainMaxDb },
        { "output_trim_db_b", false, gainDefaultDb, trimMinDb, trimMaxDb },
        { "input_gain_link", true, switchOn, switchOff, switchOn },
        { "output_gain_link", true, switchOn, switchOff, switchOn },
        { "input_auto_gain", true, switchOff, switchOff, switchOn },
        { "output_auto_gain", true, switchOff, switchOff, switchOn },
    };

    bool isExtraIndex (int extraKey) noexcept
    {
        return extraKey >= 0 && extraKey < ExtraKey::Count;
    }
} // namespace

const char* extraKeyName (int extraKey) noexcept
{
    return isExtraIndex (extraKey) ? extraTable[extraKey].key : nullptr;
}

std::uint8_t extraKeyIndex (std::string_view key) noexcept
{
    for (int i = 0; i < ExtraKey::Count; ++i)
        if (key == extraTable[i].key)
            return static_cast<std::uint8_t> (i);
    return ExtraKey::None;
}

bool isSwitchExtra (int extraKey) noexcept
{
    return isExtraIndex (extraKey) && extraTable[extraKey].isSwitch;
}

float extraDefault (int extraKey) noexcept
{
    return isExtraIndex (extraKey) ? extraTable[extraKey].defaultValue : 0.0f;
}

bool extraInRange (int extraKey, float value) noexcept
{
    if (! isExtraIndex (extraKey))
        return false;
    const ExtraRow& row = extraTable[extraKey];
    if (row.isSwitch)
        return true;
    return std::isfinite (value) && value >= row.minimum && value <= row.maximum;
}

StateExtras defaultStateExtras() noexcept
{
    StateExtras extras;
    for (int i = 0; i < ExtraKey::Count; ++i)
    {
        extras.values[static_cast<std::size_t> (i)] = extraTable[i].defaultValue;
        extras.isPresent[static_cast<std::size_t> (i)] = true;
    }
    return extras;
}

StateExtras sanitiseStateExtras (const StateExtras& extras) noexcept
{
    StateExtras result = extras;
    for (int i = 0; i < ExtraKey::Count; ++i)
    {
        const ExtraRow& row = extraTable[i];
        float& value = result.values[static_cast<std::size_t> (i)];
        if (row.isSwitch)
            value = (std::isfinite (value) && value >= switchThreshold) ? switchOn : switchOff;
        else if (! std::isfinite (value))
            value = row.defaultValue;
        else
            value = std::min (std::max (value, row.minimum), row.maximum);
    }
    return result;
}

} // namespace brindlewood::quenchlet
