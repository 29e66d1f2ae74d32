#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/settings/EngineSettings.h"

#include <cstdint>

// The block-level helpers of the spectral engine: the per-block configuration and the plain
// per-sample operations of the block flow. Pure computation, audio-thread safe.
namespace brindlewood::quenchlet
{

/** Why a block passes its input through instead of processing it: 0 processing, 1 bypass. */
enum class PassThrough : std::uint8_t
{
    None = 0,
    Bypass = 1
};

/** The settings after sanitiseSettings: every value in range, non-finite values at their defaults. */
EngineSettings copySanitisedSettings (const EngineSettings& settings) noexcept;

/** The configuration one block runs on, from sanitised settings and the engine rate (Hz). */
BlockConfig buildBlockConfig (const EngineSettings& sanitised, double sampleRate) noexcept;

/** 1 (Bypass) when bypass is set, otherwise 0; the mix never bypasses. */
std::uint8_t passThroughReason (bool bypass, float mixPercent) noexcept;

/** Linear gain of an output trim in dB: 10^(dB/20) within -24..+12 dB (clamped to the gains of
    the ends); 1 for a non-finite trim or one outside that range. */
float decibelsToTrimGain (float trimDb) noexcept;

/** Shortest crossfade of a switch (engine mode, mid/side-ness, bypass) or of the fade from dry
    to processed output, in milliseconds: a Live hop alone is 0.33 ms at 384 kHz, a click. */
constexpr double minimumFadeMs = 5.0;

/** Length in samples of a switch or dry-to-processed fade in a mode of hopSamples (> 0) at
    sampleRate (Hz): one hop or minimumFadeMs, whichever is longer; at least 1. */
std::int32_t fadeLength (std::int32_t hopSamples, double sampleRate) noexcept;

/** True for the lane modes that work on mid and side (2 M/S Linked, 3 M/S Independent). */
constexpr bool isMidSideLaneMode (int laneMode) noexcept { return laneMode == 2 || laneMode == 3; }

/** mid = (left + right) / 2, side = (left - right) / 2 for n samples; outputs may not alias inputs. */
void splitMidSide (const float* left, const float* right, float* mid, float* side, std::int32_t n) noexcept;

/** left = mid + side, right = mid - side for n samples; outputs may not alias inputs. */
void mergeMidSide (const float* mid, const float* side, float* left, float* right, std::int32_t n) noexcept;

/** out = dry * (1 - m) + processed * m with m = mixPercent / 100 (not clamped); 100 % copies
    `processed` exactly. `out` may alias either input. */
void blendByPercent (const float* dry, const float* processed, float* out, std::int32_t n, float mixPercent) noexcept;

/** The sample as written to the host: non-finite values and subnormals become 0. */
inline float cleanOutputSample (float sample) noexcept
{
    constexpr float smallestNormal = 1.1754944e-38f;
    const float magnitude = sample < 0.0f ? -sample : sample;
    // A NaN fails the first comparison, an infinity the second.
    return (magnitude >= smallestNormal && magnitude <= 3.4028235e38f) ? sample : 0.0f;
}

/** The sample as it enters the engine: non-finite values become 0. */
inline float cleanInputSample (float sample) noexcept
{
    const float magnitude = sample < 0.0f ? -sample : sample;
    return magnitude <= 3.4028235e38f ? sample : 0.0f;
}

} // namespace brindlewood::quenchlet
