/*
 * Holds the range, default and kind of each engine setting, and turns any EngineSettings into one
 * the engine accepts. A row table covers the main parameters; fieldPointer maps a numeric value
 * index to the matching float member, and settingField and settingFieldPointer expose that
 * mapping. sanitiseSettings works on a copy. It clamps each field into range, puts a default in
 * place of any non-finite value, and moves crossovers apart. validateSettings checks the same
 * ranges without changing anything and also requires the half-octave spacing. stateKeyToSetting
 * maps each value index, band variants included, to the main parameter whose range it shares.
 */
#include "engine/EngineSettings.h"

#include "processor/ParameterIds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace brindlewood::quenchlet
{

namespace
{
    // One main parameter's kind, default and inclusive range; the table below holds one row per
    // MainParam, in its order.
    struct MainSettingRow
    {
        SettingKind kind;
        float defaultValue;
        float minimum;
        float maximum;
    };

    // Indexed by MainParam.
    constexpr MainSettingRow mainSettingTable[MainParam::Count] = {
        { SettingKind::Continuous, 50.0f, 0.0f, 100.0f },   // sensitivity, percent
        { SettingKind::Continuous, 50.0f, 0.0f, 100.0f },   // depth, percent
        { SettingKind::Continuous, 60.0f, 0.0f, 100.0f },   // character guard, percent
        { SettingKind::Continuous, 50.0f, 0.0f, 100.0f },   // sharpness focus, percent
        { SettingKind::Choice, 0.0f, 0.0f, 3.0f },          // lane mode
        { SettingKind::Choice, 1.0f, 0.0f, 2.0f },          // engine mode
        { SettingKind::Continuous, 15.0f, 1.0f, 250.0f },   // attack, ms
        { SettingKind::Continuous, 150.0f, 10.0f, 2000.0f }, // release, ms
        { SettingKind::Continuous, 100.0f, 0.0f, 100.0f },  // mix, percent
        { SettingKind::Continuous, 0.0f, -24.0f, 12.0f },   // output trim, dB
        { SettingKind::Switch, 0.0f, 0.0f, 1.0f },          // bypass
    };

    // Replacement values for out-of-range modes; they equal the defaults of the lane-mode and
    // engine-mode rows.
    constexpr std::int32_t laneModeFallback = 0;
    constexpr std::int32_t engineModeFallback = 1;
    // Highest accepted mode values; modes are compared as unsigned, so a negative mode also counts
    // as too large.
    constexpr std::uint32_t laneModeLast = 3;
    constexpr std::uint32_t engineModeLast = 2;

    constexpr float percentMin = 0.0f;
    constexpr float percentMax = 100.0f;
    constexpr float bandAttackMinMs = 1.0f;
    constexpr float bandAttackMaxMs = 250.0f;
    constexpr float bandReleaseMinMs = 10.0f;
    constexpr float bandReleaseMaxMs = 2000.0f;
    constexpr float bandAttackDefaultMs = 15.0f;
    constexpr float bandReleaseDefaultMs = 150.0f;
    constexpr float bandMixDefault = 100.0f;

    constexpr float crossoverMinHz = 20.0f;
    constexpr float crossoverMaxHz = 20000.0f;
    // Half an octave: the narrowest spacing allowed between the two crossovers of a lane.
    constexpr float halfOctaveRatio = 1.4142135f;
    // The high crossover of the narrowest pair at the bottom of the range: 20 Hz times the
    // half-octave ratio.
    constexpr float narrowestPairHighHz = 28.284271f;
    // Two float steps above 1: absorbs the rounding of high / sqrt2 * sqrt2 in the sanitiser.
    constexpr float spacingTolerance = 1.0000002f;

    // Value indices 15..22 (sensitivity, depth, guard, focus; low then high band) and their defaults.
    constexpr int firstBandPercentIndex = 15;
    // In value-index order: sensitivity low and high, depth low and high, guard low and high,
    // focus low and high.
    constexpr float bandPercentDefaults[] = { 50.0f, 50.0f, 50.0f, 50.0f, 60.0f, 60.0f, 50.0f, 50.0f };
    // Value indices 27..32: band mix for the low, mid and high bands, each for crossover set A and
    // then B.
    constexpr int firstBandMixIndex = 27;
    constexpr int bandMixCount = 6;

    const MainSettingRow& rowFor (int mainParam) noexcept
    {
        // Outside 0..10 the table is undefined; fall back to the first row rather than read out of bounds.
        return (mainParam >= 0 && mainParam < MainParam::Count) ? mainSettingTable[mainParam] : mainSettingTable[0];
    }

    // Any non-finite value (NaN, infinity) takes the fallback; a finite value is clamped, so 300
    // in 0..100 gives 100.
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

    // True only for rows of kind Continuous, so the choice and switch indices 4, 5 and 10 always
    // fail settingInRange.
    bool isContinuousMain (int mainParam) noexcept
    {
        return mainParam >= 0 && mainParam < MainParam::Count && mainSettingTable[mainParam].kind == SettingKind::Continuous;
    }

    // One switch for both the const and the mutable accessor.
    template <typename Settings>
    auto fieldPointer (Settings& settings, int valueIndex) noexcept -> decltype (&settings.sensitivity)
    {
        // Indices with no float member (4, 5, 10, and anything outside 0..32) give nullptr; the
        // return type is const float* for a const EngineSettings and float* otherwise.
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

// Each accessor reads its row through rowFor, so an invalid index reports the first row's values.
float settingDefault (int mainParam) noexcept { return rowFor (mainParam).defaultValue; }
float settingMinimum (int mainParam) noexcept { return rowFor (mainParam).minimum; }
float settingMaximum (int mainParam) noexcept { return rowFor (mainParam).maximum; }
SettingKind settingKind (int mainParam) noexcept { return rowFor (mainParam).kind; }

// False for choice and switch parameters and for indices out of range, whatever the value;
// settingInRange (6, 0.5) fails against attack's 1..250.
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

// Clamps both crossovers into 20..20000 Hz, turning a non-finite low one into 20 Hz and a
// non-finite high one into 20000 Hz, then enforces at least half an octave between them.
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
        // Low 1000 and high 1200 give 1414 > 1200, so low becomes 1200 / 1.4142, about 848.5 Hz.
        const float movedLowHz = midHighHz / halfOctaveRatio;
        if (movedLowHz >= crossoverMinHz)
        {
            lowMidHz = movedLowHz;
        }
        else
        {
            // When even the moved value would fall under 20 Hz (high 25 Hz gives 17.7 Hz), the
            // pair becomes the narrowest pair at the bottom, 20 and about 28.28 Hz; only in this
            // case does the high crossover move.
            lowMidHz = crossoverMinHz;
            midHighHz = narrowestPairHighHz;
        }
    }
}

// Reads each source value from the original and writes into a copy; a value is replaced only when
// it is non-finite or out of range, and a crossover pair also when its spacing needs it.
EngineSettings sanitiseSettings (const EngineSettings& settings) noexcept
{
    EngineSettings result = settings;

    // Each value index here is also passed as the main-parameter row, so each main continuous
    // field is clamped to its own table range; a NaN depth becomes 50.
    for (int index : { 0, 1, 2, 3, 6, 7, 8, 9 })
        *settingFieldPointer (result, index) = clampOrDefault (settingField (settings, index), settingMinimum (index),
                                                               settingMaximum (index), settingDefault (index));

    // A mode of -1 becomes 4294967295 as unsigned, which is above laneModeLast, so it falls back
    // to 0.
    if (static_cast<std::uint32_t> (settings.laneMode) > laneModeLast)
        result.laneMode = laneModeFallback;
    if (static_cast<std::uint32_t> (settings.engineMode) > engineModeLast)
        result.engineMode = engineModeFallback;

    result.bypass = settings.bypass;

    // Crossover sets A and B are sanitised independently of each other.
    sanitiseCrossoverPair (result.lowMidHzA, result.midHighHzA);
    sanitiseCrossoverPair (result.lowMidHzB, result.midHighHzB);

    // Each band percent is clamped to 0..100 and has its own default; a NaN guard value falls back
    // to 60.
    for (int i = 0; i < static_cast<int> (std::size (bandPercentDefaults)); ++i)
    {
        float* value = settingFieldPointer (result, firstBandPercentIndex + i);
        *value = clampOrDefault (*value, percentMin, percentMax, bandPercentDefaults[i]);
    }

    // Band attack and release use the same ranges and defaults as the main attack and release
    // rows, held in separate constants.
    result.attackMsLo = clampOrDefault (result.attackMsLo, bandAttackMinMs, bandAttackMaxMs, bandAttackDefaultMs);
    result.attackMsHi = clampOrDefault (result.attackMsHi, bandAttackMinMs, bandAttackMaxMs, bandAttackDefaultMs);
    result.releaseMsLo = clampOrDefault (result.releaseMsLo, bandReleaseMinMs, bandReleaseMaxMs, bandReleaseDefaultMs);
    result.releaseMsHi = clampOrDefault (result.releaseMsHi, bandReleaseMinMs, bandReleaseMaxMs, bandReleaseDefaultMs);

    // All six band mixes default to 100 percent, like the main mix.
    for (int i = 0; i < bandMixCount; ++i)
    {
        float* value = settingFieldPointer (result, firstBandMixIndex + i);
        *value = clampOrDefault (*value, percentMin, percentMax, bandMixDefault);
    }

    return result;
}

// Checks the ranges that sanitiseSettings enforces, changes nothing, and returns false at the
// first field that fails.
bool validateSettings (const EngineSettings& settings) noexcept
{
    for (int index : { 0, 1, 2, 3 })
        if (! finiteWithin (settingField (settings, index), settingMinimum (index), settingMaximum (index)))
            return false;

    if (static_cast<std::uint32_t> (settings.laneMode) > laneModeLast
        || static_cast<std::uint32_t> (settings.engineMode) > engineModeLast)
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
    // High must reach low times the half-octave ratio, within the tolerance; low 1000 needs a high
    // of about 1414 Hz or more.
    if (settings.midHighHzA * spacingTolerance < settings.lowMidHzA * halfOctaveRatio)
        return false;
    if (settings.midHighHzB * spacingTolerance < settings.lowMidHzB * halfOctaveRatio)
        return false;

    for (int i = 0; i < static_cast<int> (std::size (bandPercentDefaults)); ++i)
        if (! finiteWithin (settingField (settings, firstBandPercentIndex + i), percentMin, percentMax))
            return false;

    if (! finiteWithin (settings.attackMsLo, bandAttackMinMs, bandAttackMaxMs)
        || ! finiteWithin (settings.attackMsHi, bandAttackMinMs, bandAttackMaxMs)
        || ! finiteWithin (settings.releaseMsLo, bandReleaseMinMs, bandReleaseMaxMs)
        || ! finiteWithin (settings.releaseMsHi, bandReleaseMinMs, bandReleaseMaxMs))
        return false;

    // Reads through fieldPointer because settingField returns 0 for indices 27..32.
    for (int i = 0; i < bandMixCount; ++i)
        if (! finiteWithin (*fieldPointer (settings, firstBandMixIndex + i), percentMin, percentMax))
            return false;

    return true;
}

// Returns 0 for indices that have no float member, and also for the band mixes 27..32, which
// fieldPointer does map; settingFieldPointer reaches those.
float settingField (const EngineSettings& settings, int valueIndex) noexcept
{
    const bool isFloatEntry = (valueIndex >= 0 && valueIndex <= 3) || (valueIndex >= 6 && valueIndex <= 9)
                              || (valueIndex >= 11 && valueIndex <= 26);
    if (! isFloatEntry)
        return 0.0f;
    return *fieldPointer (settings, valueIndex);
}

// Returns nullptr for indices that have no float member; check the index is a float index before
// dereferencing.
float* settingFieldPointer (EngineSettings& settings, int valueIndex) noexcept
{
    return fieldPointer (settings, valueIndex);
}

// Band variants map to their main parameter: 23 and 24 (band attack) both give Attack. Crossover
// indices, band-mix indices and unknown indices all give Sensitivity.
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
