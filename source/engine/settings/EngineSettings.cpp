/*
 * Keeps the range rules for EngineSettings, all taken from the parameter-facts table. A value
 * index maps through floatFields to a float member and through settingsValueFacts to its range and
 * default. This lets clampSettings and validateSettings check every float entry in one loop. The
 * two integer modes and the three lane gains, which have no float value index, are handled beside
 * that loop. clampSettings only forces values into range, sanitiseSettings adds the half-octave
 * crossover spacing, and validateSettings rejects a record instead of correcting it.
 */
#include "engine/settings/EngineSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brindlewood::quenchlet
{

namespace
{
    constexpr auto laneModeFallback = static_cast<std::int32_t> (ParamDefaults::laneMode);
    constexpr auto engineModeFallback = static_cast<std::int32_t> (ParamDefaults::engineMode);
    // The last valid choice index is the choice range's maximum, count - 1: 3 for the four lane
    // modes and 2 for the three engine modes.
    constexpr auto laneModeLastIndex = static_cast<std::uint32_t> (mainParamFacts (MainParam::LaneMode).range.maximum);
    constexpr auto engineModeLastIndex = static_cast<std::uint32_t> (mainParamFacts (MainParam::EngineMode).range.maximum);
    constexpr ValueRange crossoverRange = ParamRanges::crossoverHz;

    // Half an octave: the narrowest spacing the engine runs a lane's two crossovers at.
    constexpr float halfOctaveRatio = 1.4142135f;
    // The crossover minimum of 20 Hz times halfOctaveRatio. The mid/high crossover goes here when
    // spacing cannot move the low/mid one below 20 Hz.
    constexpr float narrowestPairHighHz = 28.284271f;

    // The float entries of EngineSettings by value index; null for lane mode, engine mode and bypass.
    using FloatField = float EngineSettings::*;
    // Order must match the value indices in EngineSettings. The nullptr entries at 4, 5 and 10
    // keep the integer modes and bypass out of the float loops.
    constexpr FloatField floatFields[engineSettingsValueCount] = {
        &EngineSettings::sensitivity, &EngineSettings::depth, &EngineSettings::characterGuard,
        &EngineSettings::sharpnessFocus, nullptr, nullptr, &EngineSettings::attackMs, &EngineSettings::releaseMs,
        &EngineSettings::mix, &EngineSettings::outputTrimDb, nullptr,
        &EngineSettings::lowMidHzA, &EngineSettings::lowMidHzB, &EngineSettings::midHighHzA, &EngineSettings::midHighHzB,
        &EngineSettings::sensitivityLo, &EngineSettings::sensitivityHi, &EngineSettings::depthLo, &EngineSettings::depthHi,
        &EngineSettings::characterGuardLo, &EngineSettings::characterGuardHi, &EngineSettings::sharpnessFocusLo,
        &EngineSettings::sharpnessFocusHi, &EngineSettings::attackMsLo, &EngineSettings::attackMsHi,
        &EngineSettings::releaseMsLo, &EngineSettings::releaseMsHi,
        &EngineSettings::bandMixLoA, &EngineSettings::bandMixLoB, &EngineSettings::bandMixMidA,
        &EngineSettings::bandMixMidB, &EngineSettings::bandMixHiA, &EngineSettings::bandMixHiB,
    };

    // The lane gains have no value index.
    constexpr int inputGainARow = parameterIndexOf (ParamIds::inputGainDbA);
    constexpr int inputGainBRow = parameterIndexOf (ParamIds::inputGainDbB);
    constexpr int outputTrimBRow = parameterIndexOf (ParamIds::outputTrimDbB);
    // Checked at compile time, so an id missing from the table cannot index it with -1.
    static_assert (inputGainARow >= 0 && inputGainBRow >= 0 && outputTrimBRow >= 0);
    constexpr const ParameterFacts& inputGainAFacts = parameterFacts[inputGainARow];
    constexpr const ParameterFacts& inputGainBFacts = parameterFacts[inputGainBRow];
    constexpr const ParameterFacts& outputTrimBFacts = parameterFacts[outputTrimBRow];

    FloatField fieldFor (int valueIndex) noexcept
    {
        // Any index out of range, negative ones included, gives nullptr, which callers treat as no
        // float entry.
        return (valueIndex >= 0 && valueIndex < engineSettingsValueCount) ? floatFields[valueIndex] : nullptr;
    }

    float clampOrDefault (float value, const ParameterFacts& facts) noexcept
    {
        // A NaN or infinity takes the default rather than an end of the range. For example, a NaN
        // release becomes 150 ms, while 5000 ms clamps to 2000 ms.
        if (! std::isfinite (value))
            return facts.defaultValue;
        return std::min (std::max (value, facts.range.minimum), facts.range.maximum);
    }

    bool finiteWithin (float value, const ValueRange& range) noexcept
    {
        // NaN fails both comparisons as well as isfinite, so any non-finite value counts as out of
        // range.
        return std::isfinite (value) && value >= range.minimum && value <= range.maximum;
    }

    bool isContinuousMain (int mainParam) noexcept
    {
        // The index is checked here because mainParamFacts would read a bad index as sensitivity
        // and accept a percent value for it.
        return mainParam >= 0 && mainParam < MainParam::Count && mainParamFacts (mainParam).kind == SettingKind::Continuous;
    }
} // namespace

float settingDefault (int mainParam) noexcept { return mainParamFacts (mainParam).defaultValue; }
float settingMinimum (int mainParam) noexcept { return mainParamFacts (mainParam).range.minimum; }
float settingMaximum (int mainParam) noexcept { return mainParamFacts (mainParam).range.maximum; }
SettingKind settingKind (int mainParam) noexcept { return mainParamFacts (mainParam).kind; }

bool settingInRange (int mainParam, float value) noexcept
{
    // Choice and switch settings always give false, even with a valid index.
    return isContinuousMain (mainParam) && finiteWithin (value, mainParamFacts (mainParam).range);
}

float clampSetting (int mainParam, float value) noexcept
{
    return clampOrDefault (value, mainParamFacts (mainParam));
}

EngineSettings defaultSettings() noexcept
{
    // The member initialisers of EngineSettings hold the defaults.
    return EngineSettings {};
}

void sanitiseCrossoverPair (float& lowMidHz, float& midHighHz) noexcept
{
    // A non-finite or too-low low/mid crossover takes the minimum, which is also its default. A
    // non-finite mid/high crossover takes the maximum, which is its default.
    if (! std::isfinite (lowMidHz) || lowMidHz < crossoverRange.minimum)
        lowMidHz = crossoverRange.minimum;
    else if (lowMidHz > crossoverRange.maximum)
        lowMidHz = crossoverRange.maximum;

    if (! std::isfinite (midHighHz))
        midHighHz = crossoverRange.maximum;
    else if (midHighHz < crossoverRange.minimum)
        midHighHz = crossoverRange.minimum;
    else if (midHighHz > crossoverRange.maximum)
        midHighHz = crossoverRange.maximum;

    // The mid/high crossover stays where the user put it; the low/mid one gives way.
    if (lowMidHz * halfOctaveRatio > midHighHz)
    {
        // For example, 1000 Hz and 1200 Hz lie closer than half an octave, since 1000 × 1.4142 =
        // 1414, which is above 1200. So the low/mid crossover moves to 1200 / 1.4142, about 848.5
        // Hz.
        const float movedLowHz = midHighHz / halfOctaveRatio;
        if (movedLowHz >= crossoverRange.minimum)
        {
            lowMidHz = movedLowHz;
        }
        else
        {
            // Used when moving down would go below 20 Hz, as with 20 Hz and 25 Hz giving 17.7 Hz.
            // The low/mid stays at 20 Hz and the mid/high is raised to 28.28 Hz, the only case
            // where the mid/high moves.
            lowMidHz = crossoverRange.minimum;
            midHighHz = narrowestPairHighHz;
        }
    }
}

EngineSettings clampSettings (const EngineSettings& settings) noexcept
{
    // Copied first so that bypass and the two auto-gain switches pass through unchanged.
    EngineSettings result = settings;

    // Index 8, the mix, has no parameter, but settingsValueFacts returns the mix facts, so it is
    // clamped to 0..100 like the rest.
    for (int index = 0; index < engineSettingsValueCount; ++index)
        if (const FloatField field = fieldFor (index))
            result.*field = clampOrDefault (settings.*field, settingsValueFacts (index));

    // The unsigned cast turns a negative mode into a huge value, so one compare rejects both ends.
    // For example, -1 becomes 4294967295, which is above 3.
    if (static_cast<std::uint32_t> (settings.laneMode) > laneModeLastIndex)
        result.laneMode = laneModeFallback;
    if (static_cast<std::uint32_t> (settings.engineMode) > engineModeLastIndex)
        result.engineMode = engineModeFallback;

    // The lane gains have no value index, so their facts come from the rows found by id.
    result.inputGainDbA = clampOrDefault (settings.inputGainDbA, inputGainAFacts);
    result.inputGainDbB = clampOrDefault (settings.inputGainDbB, inputGainBFacts);
    result.outputTrimDbB = clampOrDefault (settings.outputTrimDbB, outputTrimBFacts);
    return result;
}

EngineSettings sanitiseSettings (const EngineSettings& settings) noexcept
{
    // The crossovers' defaults are the ends of their range, so clamping them first leaves
    // the pair exactly as sanitiseCrossoverPair alone would.
    EngineSettings result = clampSettings (settings);
    sanitiseCrossoverPair (result.lowMidHzA, result.midHighHzA);
    sanitiseCrossoverPair (result.lowMidHzB, result.midHighHzB);
    return result;
}

bool validateSettings (const EngineSettings& settings) noexcept
{
    // Unlike clampSettings, a single bad entry rejects the whole record. The lane gains and the
    // switches, which are outside the float value indices, are not examined.
    if (static_cast<std::uint32_t> (settings.laneMode) > laneModeLastIndex
        || static_cast<std::uint32_t> (settings.engineMode) > engineModeLastIndex)
        return false;

    for (int index = 0; index < engineSettingsValueCount; ++index)
        if (const FloatField field = fieldFor (index))
            if (! finiteWithin (settings.*field, settingsValueFacts (index).range))
                return false;

    return true;
}

float settingField (const EngineSettings& settings, int valueIndex) noexcept
{
    // Only value indices below 11 + 16 = 27 are text entries. For example, index 27, the low band
    // mix A, reads 0 here although settingFieldPointer reaches it.
    const bool isTextEntry = valueIndex < firstBandSettingsValue + BandParam::BandMixLo1;
    const FloatField field = fieldFor (valueIndex);
    return (isTextEntry && field != nullptr) ? settings.*field : 0.0f;
}

float* settingFieldPointer (EngineSettings& settings, int valueIndex) noexcept
{
    const FloatField field = fieldFor (valueIndex);
    return field != nullptr ? &(settings.*field) : nullptr;
}

int stateKeyToSetting (int valueIndex) noexcept
{
    const bool isValueIndex = valueIndex >= 0 && valueIndex < engineSettingsValueCount;
    // A band value names the main setting it refines, so index 15, Low Sens, gives
    // MainParam::Sensitivity. Crossovers, band mixes and out-of-range indices have no main setting
    // and also give MainParam::Sensitivity.
    const int mainSetting = isValueIndex ? settingsValueFacts (valueIndex).mainSetting : -1;
    return mainSetting >= 0 ? mainSetting : MainParam::Sensitivity;
}

} // namespace brindlewood::quenchlet
