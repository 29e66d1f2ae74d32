#include "engine/settings/EngineSettings.h"

#include "engine/settings/ParameterIds.h"
#include "engine/settings/ParameterRanges.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace brindlewood::quenchlet
{

namespace
{
    struct MainSettingRow
    {
        SettingKind kind;
        float defaultValue;
        float minimum;
        float maximum;
    };

    using namespace ParamRanges;

    constexpr float choiceFirst = 0.0f;
    constexpr float switchOff = 0.0f;
    constexpr float switchOn = 1.0f;

    // Indexed by MainParam.
    constexpr MainSettingRow mainSettingTable[MainParam::Count] = {
        { SettingKind::Continuous, sensitivityDefault, percentMin, percentMax },
        { SettingKind::Continuous, depthDefault, percentMin, percentMax },
        { SettingKind::Continuous, guardDefault, percentMin, percentMax },
        { SettingKind::Continuous, focusDefault, percentMin, percentMax },
        { SettingKind::Choice, float (laneModeDefault), choiceFirst, float (laneModeLast) },
        { SettingKind::Choice, float (engineModeDefault), choiceFirst, float (engineModeLast) },
        { SettingKind::Continuous, attackDefaultMs, attackMinMs, attackMaxMs },
        { SettingKind::Continuous, releaseDefaultMs, releaseMinMs, releaseMaxMs },
        { SettingKind::Continuous, mixDefault, percentMin, percentMax },
        { SettingKind::Continuous, gainDefaultDb, trimMinDb, trimMaxDb },
        { SettingKind::Switch, switchOff, switchOff, switchOn },
    };

    constexpr std::int32_t laneModeFallback = laneModeDefault;
    constexpr std::int32_t engineModeFallback = engineModeDefault;
    constexpr auto laneModeLastIndex = static_cast<std::uint32_t> (laneModeLast);
    constexpr auto engineModeLastIndex = static_cast<std::uint32_t> (engineModeLast);

    // Half an octave: the narrowest spacing allowed between the two crossovers of a lane.
    constexpr float halfOctaveRatio = 1.4142135f;
    constexpr float narrowestPairHighHz = 28.284271f;
    // Two float steps above 1: absorbs the rounding of high / sqrt2 * sqrt2 in the sanitiser.
    constexpr float spacingTolerance = 1.0000002f;

    // Value indices 15..22 (sensitivity, depth, guard, focus; low then high band) and their defaults.
    constexpr int firstBandPercentIndex = 15;
    constexpr float bandPercentDefaults[] = { sensitivityDefault, sensitivityDefault, depthDefault, depthDefault,
                                              guardDefault, guardDefault, focusDefault, focusDefault };
    constexpr int firstBandMixIndex = 27;
    constexpr int bandMixCount = 6;

    const MainSettingRow& rowFor (int mainParam) noexcept
    {
        // Outside 0..10 the table is undefined; fall back to the first row rather than read out of bounds.
        return (mainParam >= 0 && mainParam < MainParam::Count) ? mainSettingTable[mainParam] : mainSettingTable[0];
    }

    float clampOrDefault (float value, float minimum, float maximum, float fallback) noexcept
    {
        if (! std::isfinite (value))
            return fallback;
        return std::min (std::max (value, minimum), maximum);
    }

    bool finiteWithin (float value, float minimum, float maximum) noexcept
    {
        return std::isfinite (value) && value >= minimum && value <= maximum;
    }

    bool isContinuousMain (int mainParam) noexcept
    {
        return mainParam >= 0 && mainParam < MainParam::Count && mainSettingTable[mainParam].kind == SettingKind::Continuous;
    }

    // One switch for both the const and the mutable accessor.
    template <typename Settings>
    auto fieldPointer (Settings& settings, int valueIndex) noexcept -> decltype (&settings.sensitivity)
    {
        switch (valueIndex)
        {
            case 0: return &settings.sensitivity;
            case 1: return &settings.depth;
            case 2: return &settings.characterGuard;
            case 3: return &settings.sharpnessFocus;
            case 6: return &settings.attackMs;
            case 7: return &settings.releaseMs;
            case 8: return &settings.mix;
            case 9: return &settings.outputTrimDb;
            case 11: return &settings.lowMidHzA;
            case 12: return &settings.lowMidHzB;
            case 13: return &settings.midHighHzA;
            case 14: return &settings.midHighHzB;
            case 15: return &settings.sensitivityLo;
            case 16: return &settings.sensitivityHi;
            case 17: return &settings.depthLo;
            case 18: return &settings.depthHi;
            case 19: return &settings.characterGuardLo;
            case 20: return &settings.characterGuardHi;
            case 21: return &settings.sharpnessFocusLo;
            case 22: return &settings.sharpnessFocusHi;
            case 23: return &settings.attackMsLo;
            case 24: return &settings.attackMsHi;
            case 25: return &settings.releaseMsLo;
            case 26: return &settings.releaseMsHi;
            case 27: return &settings.bandMixLoA;
            case 28: return &settings.bandMixLoB;
            case 29: return &settings.bandMixMidA;
            case 30: return &settings.bandMixMidB;
            case 31: return &settings.bandMixHiA;
            case 32: return &settings.bandMixHiB;
            default: return nullptr;
        }
    }
} // namespace

float settingDefault (int mainParam) noexcept { return rowFor (mainParam).defaultValue; }
float settingMinimum (int mainParam) noexcept { return rowFor (mainParam).minimum; }
float settingMaximum (int mainParam) noexcept { return rowFor (mainParam).maximum; }
SettingKind settingKind (int mainParam) noexcept { return rowFor (mainParam).kind; }

bool settingInRange (int mainParam, float value) noexcept
{
    if (! isContinuousMain (mainParam))
        return false;
    return finiteWithin (value, mainSettingTable[mainParam].minimum, mainSettingTable[mainParam].maximum);
}

EngineSettings defaultSettings() noexcept
{
    // The member initialisers of EngineSettings hold the defaults.
    return EngineSettings {};
}

void sanitiseCrossoverPair (float& lowMidHz, float& midHighHz) noexcept
{
    if (! std::isfinite (lowMidHz) || lowMidHz < crossoverMinHz)
        lowMidHz = crossoverMinHz;
    else if (lowMidHz > crossoverMaxHz)
        lowMidHz = crossoverMaxHz;

    if (! std::isfinite (midHighHz))
        midHighHz = crossoverMaxHz;
    else if (midHighHz < crossoverMinHz)
        midHighHz = crossoverMinHz;
    else if (midHighHz > crossoverMaxHz)
        midHighHz = crossoverMaxHz;

    // The mid/high crossover stays where the user put it; the low/mid one gives way.
    if (lowMidHz * halfOctaveRatio > midHighHz)
    {
        const float movedLowHz = midHighHz / halfOctaveRatio;
        if (movedLowHz >= crossoverMinHz)
        {
            lowMidHz = movedLowHz;
        }
        else
        {
            lowMidHz = crossoverMinHz;
            midHighHz = narrowestPairHighHz;
        }
    }
}

EngineSettings sanitiseSettings (const EngineSettings& settings) noexcept
{
    EngineSettings result = settings;

    for (int index : { 0, 1, 2, 3, 6, 7, 8, 9 })
        *settingFieldPointer (result, index) = clampOrDefault (settingField (settings, index), settingMinimum (index),
                                                               settingMaximum (index), settingDefault (index));

    if (static_cast<std::uint32_t> (settings.laneMode) > laneModeLastIndex)
        result.laneMode = laneModeFallback;
    if (static_cast<std::uint32_t> (settings.engineMode) > engineModeLastIndex)
        result.engineMode = engineModeFallback;

    result.bypass = settings.bypass;

    sanitiseCrossoverPair (result.lowMidHzA, result.midHighHzA);
    sanitiseCrossoverPair (result.lowMidHzB, result.midHighHzB);

    for (int i = 0; i < static_cast<int> (std::size (bandPercentDefaults)); ++i)
    {
        float* value = settingFieldPointer (result, firstBandPercentIndex + i);
        *value = clampOrDefault (*value, percentMin, percentMax, bandPercentDefaults[i]);
    }

    result.attackMsLo = clampOrDefault (result.attackMsLo, attackMinMs, attackMaxMs, attackDefaultMs);
    result.attackMsHi = clampOrDefault (result.attackMsHi, attackMinMs, attackMaxMs, attackDefaultMs);
    result.releaseMsLo = clampOrDefault (result.releaseMsLo, releaseMinMs, releaseMaxMs, releaseDefaultMs);
    result.releaseMsHi = clampOrDefault (result.releaseMsHi, releaseMinMs, releaseMaxMs, releaseDefaultMs);

    for (int i = 0; i < bandMixCount; ++i)
    {
        float* value = settingFieldPointer (result, firstBandMixIndex + i);
        *value = clampOrDefault (*value, percentMin, percentMax, bandMixDefault);
    }

    return result;
}

bool validateSettings (const EngineSettings& settings) noexcept
{
    for (int index : { 0, 1, 2, 3 })
        if (! finiteWithin (settingField (settings, index), settingMinimum (index), settingMaximum (index)))
            return false;

    if (static_cast<std::uint32_t> (settings.laneMode) > laneModeLastIndex
        || static_cast<std::uint32_t> (settings.engineMode) > engineModeLastIndex)
        return false;

    for (int index : { 6, 7, 8, 9 })
        if (! settingInRange (index, settingField (settings, index)))
            return false;

    const float crossovers[] = { settings.lowMidHzA, settings.lowMidHzB, settings.midHighHzA, settings.midHighHzB };
    for (float hz : crossovers)
        if (! std::isfinite (hz))
            return false;
    if (settings.lowMidHzA < crossoverMinHz || settings.lowMidHzB < crossoverMinHz)
        return false;
    if (settings.midHighHzA > crossoverMaxHz || settings.midHighHzB > crossoverMaxHz)
        return false;
    if (settings.midHighHzA * spacingTolerance < settings.lowMidHzA * halfOctaveRatio)
        return false;
    if (settings.midHighHzB * spacingTolerance < settings.lowMidHzB * halfOctaveRatio)
        return false;

    for (int i = 0; i < static_cast<int> (std::size (bandPercentDefaults)); ++i)
        if (! finiteWithin (settingField (settings, firstBandPercentIndex + i), percentMin, percentMax))
            return false;

    if (! finiteWithin (settings.attackMsLo, attackMinMs, attackMaxMs)
        || ! finiteWithin (settings.attackMsHi, attackMinMs, attackMaxMs)
        || ! finiteWithin (settings.releaseMsLo, releaseMinMs, releaseMaxMs)
        || ! finiteWithin (settings.releaseMsHi, releaseMinMs, releaseMaxMs))
        return false;

    for (int i = 0; i < bandMixCount; ++i)
        if (! finiteWithin (*fieldPointer (settings, firstBandMixIndex + i), percentMin, percentMax))
            return false;

    return true;
}

float settingField (const EngineSettings& settings, int valueIndex) noexcept
{
    const bool isFloatEntry = (valueIndex >= 0 && valueIndex <= 3) || (valueIndex >= 6 && valueIndex <= 9)
                              || (valueIndex >= 11 && valueIndex <= 26);
    if (! isFloatEntry)
        return 0.0f;
    return *fieldPointer (settings, valueIndex);
}

float* settingFieldPointer (EngineSettings& settings, int valueIndex) noexcept
{
    return fieldPointer (settings, valueIndex);
}

int stateKeyToSetting (int valueIndex) noexcept
{
    switch (valueIndex)
    {
        case 0: case 15: case 16: return MainParam::Sensitivity;
        case 1: case 17: case 18: return MainParam::Depth;
        case 2: case 19: case 20: return MainParam::CharacterGuard;
        case 3: case 21: case 22: return MainParam::SharpnessFocus;
        case 4: return MainParam::LaneMode;
        case 5: return MainParam::EngineMode;
        case 6: case 23: case 24: return MainParam::Attack;
        case 7: case 25: case 26: return MainParam::Release;
        case 8: return MainParam::Mix;
        case 9: return MainParam::OutputTrimDb;
        case 10: return MainParam::Bypass;
        default: return MainParam::Sensitivity;
    }
}

} // namespace brindlewood::quenchlet
