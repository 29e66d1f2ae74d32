#pragma once

#include <array>
#include <cstdint>

// Parameter ids and the small index enumerations shared by the processor, the engine host,
// the settings snapshot and the state text. Plain C++ so that the engine can use them.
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

/** Id text of a main setting, for MainParam 0..10 ("mix" for 8, which no parameter carries); nullptr otherwise. */
constexpr const char* paramIdFor (int mainParam) noexcept
{
    constexpr const char* ids[MainParam::Count] = { "sensitivity", "depth", "character_guard", "sharpness_focus",
                                                    "lane_mode", "engine_mode", "attack", "release",
                                                    "mix", "output_trim_db", "bypass" };
    return (mainParam >= 0 && mainParam < MainParam::Count) ? ids[mainParam] : nullptr;
}

/** Id texts of the band and crossover parameters, in BandParam order. */
constexpr std::array<const char*, BandParam::Count> bandParamIds {
    "lowMidHz1", "lowMidHz2", "midHighHz1", "midHighHz2",
    "sensLo", "sensHi", "depthLo", "depthHi", "guardLo", "guardHi", "focusLo", "focusHi",
    "attackLo", "attackHi", "releaseLo", "releaseHi",
    "bandMixLo1", "bandMixLo2", "bandMixMid1", "bandMixMid2", "bandMixHi1", "bandMixHi2"
};

/** The parameters the processor listens to for its gain links, in registration order. */
constexpr std::array<const char*, 6> gainLinkParamIds {
    "input_gain_link", "output_gain_link", "input_gain_db_a", "input_gain_db_b", "output_trim_db", "output_trim_db_b"
};

} // namespace brindlewood::quenchlet
