/*
 * Maps each of the 13 extra state values to the host parameter it restores, and answers key-text,
 * id, kind and range questions from that parameter's facts. The ExtraKey-to-parameter table is
 * turned into host-order indices at compile time, so each lookup is an array read into
 * parameterFacts. The state text uses these functions to name extras, find them by key and check
 * decoded values; defaultStateExtras and sanitiseStateExtras build values that fit each parameter.
 */
#include "engine/settings/StateExtras.h"

#include "engine/settings/ParameterFacts.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{

namespace
{
    constexpr float switchOn = 1.0f;
    constexpr float switchOff = 0.0f;
    constexpr float switchThreshold = 0.5f;

    // The parameter each extra value restores, indexed by ExtraKey.
    constexpr const char* extraParamIds[ExtraKey::Count] = {
        ParamIds::bandMixLo1, ParamIds::bandMixLo2, ParamIds::bandMixMid1, ParamIds::bandMixMid2,
        ParamIds::bandMixHi1, ParamIds::bandMixHi2,
        ParamIds::inputGainDbA, ParamIds::inputGainDbB, ParamIds::outputTrimDbB,
        ParamIds::inputGainLink, ParamIds::outputGainLink, ParamIds::inputAutoGain, ParamIds::outputAutoGain
    };

    // Host-order index of each extra value's parameter.
    constexpr std::array<int, ExtraKey::Count> parameterIndicesOfExtras() noexcept
    {
        std::array<int, ExtraKey::Count> indices {};
        for (std::size_t i = 0; i < indices.size(); ++i)
            indices[i] = parameterIndexOf (extraParamIds[i]);
        return indices;
    }

    // Computed once at compile time, so factsOf costs a single array read at run time.
    constexpr auto extraParameterIndices = parameterIndicesOfExtras();

    constexpr bool everyExtraIsAParameter() noexcept
    {
        for (const int index : extraParameterIndices)
            if (index < 0)
                return false;
        return true;
    }
    // A negative index marks an id that parameterIndexOf could not find, so the build stops here
    // instead of letting factsOf index parameterFacts with it.
    static_assert (everyExtraIsAParameter());

    bool isExtraIndex (int extraKey) noexcept
    {
        return extraKey >= 0 && extraKey < ExtraKey::Count;
    }

    const ParameterFacts& factsOf (int extraKey) noexcept
    {
        // No bounds check here: extraKey must be 0..12, which every caller in this file ensures
        // through isExtraIndex or its own loop bound.
        return parameterFacts[static_cast<std::size_t> (extraParameterIndices[static_cast<std::size_t> (extraKey)])];
    }
} // namespace

const char* extraKeyName (int extraKey) noexcept
{
    return isExtraIndex (extraKey) ? stateKeyOf (factsOf (extraKey)) : nullptr;
}

const char* extraParameterId (int extraKey) noexcept
{
    return isExtraIndex (extraKey) ? factsOf (extraKey).id : nullptr;
}

std::uint8_t extraKeyIndex (std::string_view key) noexcept
{
    // Linear scan over the 13 key texts with exact comparison; settings keys and "version" match
    // nothing and give None.
    for (int i = 0; i < ExtraKey::Count; ++i)
        if (key == extraKeyName (i))
            return static_cast<std::uint8_t> (i);
    return ExtraKey::None;
}

bool isSwitchExtra (int extraKey) noexcept
{
    return isExtraIndex (extraKey) && factsOf (extraKey).kind == SettingKind::Switch;
}

bool extraInRange (int extraKey, float value) noexcept
{
    if (! isExtraIndex (extraKey))
        return false;
    // A switch passes whatever value it holds, NaN included, because writing and sanitising both
    // reduce it to on or off at 0.5.
    if (isSwitchExtra (extraKey))
        return true;
    const ValueRange& range = factsOf (extraKey).range;
    // Both bounds are inclusive; a NaN is rejected by isfinite before the comparisons.
    return std::isfinite (value) && value >= range.minimum && value <= range.maximum;
}

StateExtras defaultStateExtras() noexcept
{
    StateExtras extras;
    for (int i = 0; i < ExtraKey::Count; ++i)
    {
        extras.values[static_cast<std::size_t> (i)] = factsOf (i).defaultValue;
        extras.isPresent[static_cast<std::size_t> (i)] = true;
    }
    return extras;
}

StateExtras sanitiseStateExtras (const StateExtras& extras) noexcept
{
    // The copy keeps every presence flag; absent values are sanitised too, so they hold usable
    // numbers even though they are not written.
    StateExtras result = extras;
    for (int i = 0; i < ExtraKey::Count; ++i)
    {
        const ParameterFacts& facts = factsOf (i);
        float& value = result.values[static_cast<std::size_t> (i)];
        if (facts.kind == SettingKind::Switch)
            value = (std::isfinite (value) && value >= switchThreshold) ? switchOn : switchOff;
        else if (! std::isfinite (value))
            value = facts.defaultValue;
        else
            value = std::min (std::max (value, facts.range.minimum), facts.range.maximum);
    }
    return result;
}

} // namespace brindlewood::quenchlet
