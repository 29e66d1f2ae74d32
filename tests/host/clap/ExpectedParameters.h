#pragma once

#include <array>
#include <cstddef>

namespace brindlewood::quenchlet::test
{

/** A parameter as a host should see it: the id string (hashed into the CLAP id) and the name. */
struct ExpectedParameter
{
    const char* idString;
    const char* name;
};

/** The plug-in's 39 parameters in host order, written out here so that the test does not read
    the plug-in's own tables. */
inline constexpr std::array<ExpectedParameter, 39> expectedParameters { {
    { "sensitivity", "Sensitivity" },
    { "depth", "Depth" },
    { "character_guard", "Character Guard" },
    { "sharpness_focus", "Sharpness Focus" },
    { "lane_mode", "Lane Mode" },
    { "engine_mode", "Engine Mode" },
    { "attack", "Attack" },
    { "release", "Release" },
    { "output_trim_db", "Output Trim" },
    { "bypass", "Bypass" },
    { "input_gain_link", "Input Gain Link" },
    { "output_gain_link", "Output Gain Link" },
    { "input_auto_gain", "Input Auto Gain" },
    { "output_auto_gain", "Output Auto Gain" },
    { "input_gain_db_a", "Input Gain A" },
    { "input_gain_db_b", "Input Gain B" },
    { "output_trim_db_b", "Output Trim B" },
    { "lowMidHz1", "Low/Mid A" },
    { "lowMidHz2", "Low/Mid B" },
    { "midHighHz1", "Mid/High A" },
    { "midHighHz2", "Mid/High B" },
    { "sensLo", "Low Sens" },
    { "sensHi", "High Sens" },
    { "depthLo", "Low Depth" },
    { "depthHi", "High Depth" },
    { "guardLo", "Low Guard" },
    { "guardHi", "High Guard" },
    { "focusLo", "Low Focus" },
    { "focusHi", "High Focus" },
    { "attackLo", "Low Attack" },
    { "attackHi", "High Attack" },
    { "releaseLo", "Low Release" },
    { "releaseHi", "High Release" },
    { "bandMixLo1", "Low Mix A" },
    { "bandMixLo2", "Low Mix B" },
    { "bandMixMid1", "Mid Mix A" },
    { "bandMixMid2", "Mid Mix B" },
    { "bandMixHi1", "High Mix A" },
    { "bandMixHi2", "High Mix B" },
} };

/** The engine's constant latency in samples per engine mode (choice index of engine_mode):
    Live, Quality/Studio, Deep; the two STFT modes lag by their FFT size less one sample. */
inline constexpr std::array<unsigned, 3> expectedLatencyByEngineMode { 384, 2047, 4095 };

} // namespace brindlewood::quenchlet::test
