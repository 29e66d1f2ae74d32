#pragma once

#include "engine/settings/ParameterFacts.h"

#include <cstdint>

// The value record one engine block runs on, its table of main settings, and the
// sanitiser and validator. Pure computation: no allocation, safe on the audio thread.
namespace brindlewood::quenchlet
{

/** Snapshot of every parameter value the engine needs: 33 values with a value index (i in the
    comments, the index used by the state text (0..26) and by BandParam (11 + k)), then the
    lane gains. */
struct EngineSettings
{
    float sensitivity = ParamDefaults::sensitivity;          //  0, percent
    float depth = ParamDefaults::depth;                      //  1, percent
    float characterGuard = ParamDefaults::characterGuard;    //  2, percent
    float sharpnessFocus = ParamDefaults::sharpnessFocus;    //  3, percent
    std::int32_t laneMode = static_cast<std::int32_t> (ParamDefaults::laneMode);     //  4, LaneMode
    std::int32_t engineMode = static_cast<std::int32_t> (ParamDefaults::engineMode); //  5, EngineMode
    float attackMs = ParamDefaults::attackMs;                //  6, ms
    float releaseMs = ParamDefaults::releaseMs;              //  7, ms
    float mix = ParamDefaults::mix;                          //  8, percent (no parameter: always full when gathered)
    float outputTrimDb = ParamDefaults::gainDb;              //  9, dB
    bool bypass = false;                                     // 10

    float lowMidHzA = ParamDefaults::lowMidHz;               // 11, Hz
    float lowMidHzB = ParamDefaults::lowMidHz;               // 12
    float midHighHzA = ParamDefaults::midHighHz;             // 13
    float midHighHzB = ParamDefaults::midHighHz;             // 14
    float sensitivityLo = ParamDefaults::sensitivity;        // 15
    float sensitivityHi = ParamDefaults::sensitivity;        // 16
    float depthLo = ParamDefaults::depth;                    // 17
    float depthHi = ParamDefaults::depth;                    // 18
    float characterGuardLo = ParamDefaults::characterGuard;  // 19
    float characterGuardHi = ParamDefaults::characterGuard;  // 20
    float sharpnessFocusLo = ParamDefaults::sharpnessFocus;  // 21
    float sharpnessFocusHi = ParamDefaults::sharpnessFocus;  // 22
    float attackMsLo = ParamDefaults::attackMs;              // 23
    float attackMsHi = ParamDefaults::attackMs;              // 24
    float releaseMsLo = ParamDefaults::releaseMs;            // 25
    float releaseMsHi = ParamDefaults::releaseMs;            // 26
    float bandMixLoA = ParamDefaults::bandMix;               // 27, percent
    float bandMixLoB = ParamDefaults::bandMix;               // 28
    float bandMixMidA = ParamDefaults::bandMix;              // 29
    float bandMixMidB = ParamDefaults::bandMix;              // 30
    float bandMixHiA = ParamDefaults::bandMix;               // 31
    float bandMixHiB = ParamDefaults::bandMix;               // 32

    // The lane gains, beyond the value indices: the state text keeps their parameters among its
    // extras. Lane 1 is left or mid, lane 2 right or side; with one lane shown (lane modes 0
    // and 2) the lane-1 values act on both channels.
    float inputGainDbA = ParamDefaults::gainDb;              // dB, -24..24
    float inputGainDbB = ParamDefaults::gainDb;              // dB, -24..24
    float outputTrimDbB = ParamDefaults::gainDb;             // dB, -24..12
    bool inputAutoGain = false;                              // the engine sets the input gains
    bool outputAutoGain = false;                             // the engine sets the output gains
};

/** Default, minimum and maximum of a main setting (MainParam 0..10; any other index reads as sensitivity). */
float settingDefault (int mainParam) noexcept;
float settingMinimum (int mainParam) noexcept;
float settingMaximum (int mainParam) noexcept;

/** Kind of a main setting (MainParam 0..10; any other index reads as sensitivity). */
SettingKind settingKind (int mainParam) noexcept;

/** True only for a continuous main setting whose value is finite and within its range. */
bool settingInRange (int mainParam, float value) noexcept;

/** Every default of the record (bypass off). */
EngineSettings defaultSettings() noexcept;

/** A main setting's value (MainParam 0..10) forced into its range; a non-finite value becomes its
    default. Band values share the range of their main setting. */
float clampSetting (int mainParam, float value) noexcept;

/** Every value forced into its own range (non-finite values become their defaults, out-of-range
    modes their fallbacks), as parameters can hold them: a lane's two crossovers keep their
    spacing, however close. */
EngineSettings clampSettings (const EngineSettings& settings) noexcept;

/** What the engine runs on: clampSettings, then each lane's crossovers spaced by
    sanitiseCrossoverPair. */
EngineSettings sanitiseSettings (const EngineSettings& settings) noexcept;

/** Corrects one lane's crossover pair in place: within the crossover range and at least half an octave apart. */
void sanitiseCrossoverPair (float& lowMidHz, float& midHighHz) noexcept;

/** The stricter check a loaded state must pass: every value finite and within its range, the
    modes valid. A lane's crossovers may lie closer than half an octave (a host can automate
    them there, and a state must bring back what it saved); the engine spaces them when it
    runs, through sanitiseSettings. */
bool validateSettings (const EngineSettings& settings) noexcept;

/** Value of a float entry by value index (0..3, 6..9, 11..26); 0 for any other index. */
float settingField (const EngineSettings& settings, int valueIndex) noexcept;

/** Mutable access to a float entry by value index (0..3, 6..9, 11..32); nullptr for any other index. */
float* settingFieldPointer (EngineSettings& settings, int valueIndex) noexcept;

/** The MainParam whose minimum and maximum apply to a value index. */
int stateKeyToSetting (int valueIndex) noexcept;

} // namespace brindlewood::quenchlet
