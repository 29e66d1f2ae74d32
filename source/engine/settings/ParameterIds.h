#pragma once

#include <cstdint>

// Parameter ids and the small index enumerations shared by the processor, the engine host,
// the settings snapshot and the state text. Plain C++, so that the engine and a UI can use them.
namespace brindlewood::quenchlet
{

/** Index of a main setting (0..10). Index 8 (mix) has no parameter. */
namespace MainParam
{
    enum Index : int
    {
        Sensitivity = 0,
        Depth,
        CharacterGuard,
        SharpnessFocus,
        LaneMode,
        EngineMode,
        Attack,
        Release,
        Mix,
        OutputTrimDb,
        Bypass,
        Count
    };
}

/** Index of a band or crossover parameter (0..21); BandParam k feeds EngineSettings value 11 + k. */
namespace BandParam
{
    enum Index : int
    {
        LowMidHz1 = 0,
        LowMidHz2,
        MidHighHz1,
        MidHighHz2,
        SensLo,
        SensHi,
        DepthLo,
        DepthHi,
        GuardLo,
        GuardHi,
        FocusLo,
        FocusHi,
        AttackLo,
        AttackHi,
        ReleaseLo,
        ReleaseHi,
        BandMixLo1,
        BandMixLo2,
        BandMixMid1,
        BandMixMid2,
        BandMixHi1,
        BandMixHi2,
        Count
    };
}

/** Choice index of `lane_mode`. */
enum class LaneMode : std::uint8_t
{
    LrLinked = 0,
    LrIndependent = 1,
    MsLinked = 2,
    MsIndependent = 3
};

/** Choice index of `engine_mode`. */
enum class EngineMode : std::uint8_t
{
    Live = 0,
    QualityStudio = 1,
    Deep = 2
};

/** Number of parameters the plug-in exposes to the host. */
constexpr int parameterCount = 39;

/** Version hint of every parameter id (juce::ParameterID). */
constexpr int parameterVersion = 1;

/** Number of values in EngineSettings: the eleven main settings, then the 22 band values. */
constexpr int engineSettingsValueCount = 33;

/** The EngineSettings value that BandParam 0 feeds; BandParam k feeds this + k. */
constexpr int firstBandSettingsValue = MainParam::Count;

/** The id string of every parameter; the one place where a parameter's id is written. */
namespace ParamIds
{
    constexpr const char* sensitivity = "sensitivity";
    constexpr const char* depth = "depth";
    constexpr const char* characterGuard = "character_guard";
    constexpr const char* sharpnessFocus = "sharpness_focus";
    constexpr const char* laneMode = "lane_mode";
    constexpr const char* engineMode = "engine_mode";
    constexpr const char* attack = "attack";
    constexpr const char* release = "release";
    constexpr const char* outputTrimDb = "output_trim_db";
    constexpr const char* bypass = "bypass";
    constexpr const char* inputGainLink = "input_gain_link";
    constexpr const char* outputGainLink = "output_gain_link";
    constexpr const char* inputAutoGain = "input_auto_gain";
    constexpr const char* outputAutoGain = "output_auto_gain";
    constexpr const char* inputGainDbA = "input_gain_db_a";
    constexpr const char* inputGainDbB = "input_gain_db_b";
    constexpr const char* outputTrimDbB = "output_trim_db_b";
    constexpr const char* lowMidHz1 = "lowMidHz1";
    constexpr const char* lowMidHz2 = "lowMidHz2";
    constexpr const char* midHighHz1 = "midHighHz1";
    constexpr const char* midHighHz2 = "midHighHz2";
    constexpr const char* sensLo = "sensLo";
    constexpr const char* sensHi = "sensHi";
    constexpr const char* depthLo = "depthLo";
    constexpr const char* depthHi = "depthHi";
    constexpr const char* guardLo = "guardLo";
    constexpr const char* guardHi = "guardHi";
    constexpr const char* focusLo = "focusLo";
    constexpr const char* focusHi = "focusHi";
    constexpr const char* attackLo = "attackLo";
    constexpr const char* attackHi = "attackHi";
    constexpr const char* releaseLo = "releaseLo";
    constexpr const char* releaseHi = "releaseHi";
    constexpr const char* bandMixLo1 = "bandMixLo1";
    constexpr const char* bandMixLo2 = "bandMixLo2";
    constexpr const char* bandMixMid1 = "bandMixMid1";
    constexpr const char* bandMixMid2 = "bandMixMid2";
    constexpr const char* bandMixHi1 = "bandMixHi1";
    constexpr const char* bandMixHi2 = "bandMixHi2";

    /** The id text of the main mix setting (MainParam 8), which no parameter carries. */
    constexpr const char* mix = "mix";
} // namespace ParamIds

} // namespace brindlewood::quenchlet
