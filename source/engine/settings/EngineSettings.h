#pragma once

#include <cstdint>

// The value record one engine block runs on, its table of main settings, and the
// sanitiser and validator. Pure computation: no allocation, safe on the audio thread.
namespace brindlewood::quenchlet
{

/** Kind of a main setting. */
enum class SettingKind : std::uint8_t
{
    Continuous = 0,
    Choice = 1,
    Switch = 2
};

/** Snapshot of every parameter value the engine needs (33 values). Value index i in the
    comments is the index used by the state text (0..26) and by BandParam (11 + k). */
struct EngineSettings
{
    float sensitivity = 50.0f;        //  0, percent 0..100
    float depth = 50.0f;              //  1, percent 0..100
    float characterGuard = 60.0f;     //  2, percent 0..100
    float sharpnessFocus = 50.0f;     //  3, percent 0..100
    std::int32_t laneMode = 0;        //  4, LaneMode 0..3
    std::int32_t engineMode = 1;      //  5, EngineMode 0..2
    float attackMs = 15.0f;           //  6, 1..250
    float releaseMs = 150.0f;         //  7, 10..2000
    float mix = 100.0f;               //  8, percent 0..100 (no parameter: always 100 when gathered)
    float outputTrimDb = 0.0f;        //  9, -24..12
    bool bypass = false;              // 10

    float lowMidHzA = 20.0f;          // 11, Hz 20..20000
    float lowMidHzB = 20.0f;          // 12
    float midHighHzA = 20000.0f;      // 13
    float midHighHzB = 20000.0f;      // 14
    float sensitivityLo = 50.0f;      // 15
    float sensitivityHi = 50.0f;      // 16
    float depthLo = 50.0f;            // 17
    float depthHi = 50.0f;            // 18
    float characterGuardLo = 60.0f;   // 19
    float characterGuardHi = 60.0f;   // 20
    float sharpnessFocusLo = 50.0f;   // 21
    float sharpnessFocusHi = 50.0f;   // 22
    float attackMsLo = 15.0f;         // 23
    float attackMsHi = 15.0f;         // 24
    float releaseMsLo = 150.0f;       // 25
    float releaseMsHi = 150.0f;       // 26
    float bandMixLoA = 100.0f;        // 27, percent 0..100
    float bandMixLoB = 100.0f;        // 28
    float bandMixMidA = 100.0f;       // 29
    float bandMixMidB = 100.0f;       // 30
    float bandMixHiA = 100.0f;        // 31
    float bandMixHiB = 100.0f;        // 32
};

/** Number of values in EngineSettings. */
constexpr int engineSettingsValueCount = 33;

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

/** Every value forced into its range; non-finite values become their defaults. */
EngineSettings sanitiseSettings (const EngineSettings& settings) noexcept;

/** Corrects one lane's crossover pair in place: within 20..20000 Hz and at least half an octave apart. */
void sanitiseCrossoverPair (float& lowMidHz, float& midHighHz) noexcept;

/** The stricter check a loaded state must pass. */
bool validateSettings (const EngineSettings& settings) noexcept;

/** Value of a float entry by value index (0..3, 6..9, 11..26); 0 for any other index. */
float settingField (const EngineSettings& settings, int valueIndex) noexcept;

/** Mutable access to a float entry by value index (0..3, 6..9, 11..32); nullptr for any other index. */
float* settingFieldPointer (EngineSettings& settings, int valueIndex) noexcept;

/** The MainParam whose minimum and maximum apply to a value index. */
int stateKeyToSetting (int valueIndex) noexcept;

} // namespace brindlewood::quenchlet
