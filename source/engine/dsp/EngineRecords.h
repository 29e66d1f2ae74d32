#pragma once

#include "engine/settings/EngineSettings.h"

#include <cstdint>

// Plain records the engine's stages and the engine host exchange. None of them allocates.
namespace brindlewood::quenchlet
{

/** Read-only view of floats owned elsewhere. */
struct ConstFloatSpan
{
    const float* data = nullptr;
    std::int32_t count = 0;
};

/** Writable view of floats owned elsewhere. */
struct FloatSpan
{
    float* data = nullptr;
    std::int32_t count = 0;
};

/** Transform geometry and latency of one engine mode. The latency (samples) is the constant
    delay of the engine's output behind its input in that mode, whatever the host's block sizes:
    Live 384, Quality/Studio 2047, Deep 4095. */
struct ModeGeometry
{
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int32_t latency = 0;
};

/** Geometry of engine mode 0 Live (512/128/257), 1 Quality/Studio (2048/512/1025) or 2 Deep
    (4096/1024/2049); any other value is treated as Quality/Studio. Audio-thread safe. */
ModeGeometry modeGeometry (int engineMode) noexcept;

/** Configuration of one block, built once per block and shared by its frames. */
struct BlockConfig
{
    EngineSettings settings;        // sanitised
    std::uint8_t laneMode = static_cast<std::uint8_t> (ParamDefaults::laneMode);   // LaneMode
    std::int32_t engineMode = static_cast<std::int32_t> (ParamDefaults::engineMode); // EngineMode
    double sampleRate = 48000.0;
    std::int32_t fftSize = 2048;
    std::int32_t hop = 512;
    std::int32_t bins = 1025;
    std::int32_t latency = 0;
};

/** Display record of one frame; the spans point into engine arrays and stay valid until the
    next frame of the same mode runs. */
struct CorrectionFrame
{
    std::int32_t valid = 0;
    float sampleRate = 0.0f;
    std::int32_t engineMode = 0;
    std::int32_t binCount = 0;
    std::int64_t frameIndex = 0;
    ConstFloatSpan binHz;
    ConstFloatSpan levelLane1;
    ConstFloatSpan levelLane2;
    ConstFloatSpan gainLane1;
    ConstFloatSpan gainLane2;
};

/** Result of one engine block. */
struct BlockResult
{
    bool processed = false;
    CorrectionFrame correction;     // the block's last valid frame; invalid when none
};

/** Result of one spectral frame. */
struct FrameResult
{
    bool valid = false;
    std::int64_t frameIndex = 0;
    CorrectionFrame correction;
};

/** The gain curve a resynthesis path applies to one lane. */
struct GainCurve
{
    bool valid = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int64_t frameIndex = 0;
    ConstFloatSpan gains;           // each in [0, 1], 1 = untouched
};

/** One lane's excess score curve of one band and frame (the level tracker's output): what the
    guard curve and the reduction limiter work on. `values` holds `bins` finite values >= 0. */
struct ExcessCurve
{
    bool valid = false;
    std::uint8_t mode = 0;          // engine mode 0..2
    float sampleRate = 0.0f;        // Hz
    std::int32_t bins = 0;
    std::int64_t frameIndex = 0;
    ConstFloatSpan values;
};

/** The settings one band's chain works on (the first eight main settings). */
struct BandSettings
{
    float sensitivity = ParamDefaults::sensitivity;
    float depth = ParamDefaults::depth;
    float characterGuard = ParamDefaults::characterGuard;
    float sharpnessFocus = ParamDefaults::sharpnessFocus;
    std::int32_t laneMode = static_cast<std::int32_t> (ParamDefaults::laneMode);
    std::int32_t engineMode = static_cast<std::int32_t> (ParamDefaults::engineMode);
    float attackMs = ParamDefaults::attackMs;
    float releaseMs = ParamDefaults::releaseMs;
};

/** Settings of band 0 (low), 1 (mid, the main values) or 2 (high); any other band reads the
    main values. Lane and engine mode always come from the main values. Audio-thread safe. */
BandSettings bandSettingsFor (const EngineSettings& settings, int band) noexcept;

/** How the two input channels of a block relate. */
enum class MatchCode : std::uint8_t
{
    BothSilent = 0,
    FirstSilent = 1,
    SecondSilent = 2,
    Identical = 3,
    NearlyEqual = 4,
    Different = 5
};

/** Classifies two sample spans (see MatchCode). A span is silent when its mean square is below
    1e-10; an empty or null span counts as silent, and an empty first span gives BothSilent.
    Each span is read only within its own count, so spans of unequal length (neither silent) are
    Different, never Identical or NearlyEqual. Audio-thread safe. */
std::uint8_t classifyBufferMatch (ConstFloatSpan first, ConstFloatSpan second) noexcept;

} // namespace brindlewood::quenchlet
