/*
 * Turns sanitised settings and the engine rate into the configuration one block runs on, and
 * supplies the per-sample arithmetic the block flow uses. buildBlockConfig expects settings
 * already passed through copySanitisedSettings. The fade and trim helpers bound their results, so
 * a wild rate or trim cannot leave a usable range. splitMidSide and mergeMidSide are exact
 * inverses: mid + side gives left and mid - side gives right.
 */
#include "engine/core/BlockOps.h"

#include "engine/dsp/LaneGains.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
constexpr float minTrimDb = mainParamFacts (MainParam::OutputTrimDb).range.minimum;
constexpr float maxTrimDb = mainParamFacts (MainParam::OutputTrimDb).range.maximum;
constexpr float minTrimGain = 0.06309573f;   // 10^(-24/20)
constexpr float maxTrimGain = 3.9810717f;    // 10^(12/20)
constexpr float percentToUnit = 0.01f;
constexpr float fullMixPercent = mixSettingFacts.range.maximum;
constexpr float midSideScale = 0.5f;
} // namespace

EngineSettings copySanitisedSettings (const EngineSettings& settings) noexcept
{
    return sanitiseSettings (settings);
}

BlockConfig buildBlockConfig (const EngineSettings& sanitised, double sampleRate) noexcept
{
    BlockConfig config;
    config.settings = sanitised;
    config.laneMode = static_cast<std::uint8_t> (sanitised.laneMode);
    config.engineMode = sanitised.engineMode;
    config.sampleRate = sampleRate;
    // FFT size, hop, bin count and latency come from the engine mode alone; the rate only fills
    // sampleRate.
    const auto geometry = modeGeometry (sanitised.engineMode);
    config.fftSize = geometry.fftSize;
    config.hop = geometry.hop;
    config.bins = geometry.bins;
    config.latency = geometry.latency;
    return config;
}

std::uint8_t passThroughReason (bool bypass, float) noexcept
{
    // The mix argument is ignored, so even a 0 % mix still processes instead of passing through.
    return static_cast<std::uint8_t> (bypass ? PassThrough::Bypass : PassThrough::None);
}

std::int32_t fadeLength (std::int32_t hopSamples, double sampleRate) noexcept
{
    constexpr double secondsPerMs = 0.001;
    constexpr double longestFadeSamples = 1 << 20;
    const double minimumSamples = std::ceil (minimumFadeMs * secondsPerMs * sampleRate);
    // A rate that is not finite and positive leaves the hop; the cap keeps a wild one in range.
    const auto fromTime = minimumSamples > 0.0 ? static_cast<std::int32_t> (std::min (minimumSamples, longestFadeSamples)) : 0;
    // At 48 kHz the time term is about 240 samples, so a hop of 256 wins and a hop of 64 gives way
    // to it; a zero hop with a non-positive rate still yields 1.
    return std::max ({ hopSamples, fromTime, std::int32_t { 1 } });
}

float decibelsToTrimGain (float trimDb) noexcept
{
    if (! std::isfinite (trimDb) || trimDb < minTrimDb || trimDb > maxTrimDb)
        return 1.0f;
    // The ends and unity are exact, whatever powf rounds to.
    if (trimDb == minTrimDb)
        return minTrimGain;
    if (trimDb == 0.0f)
        return 1.0f;
    if (trimDb == maxTrimDb)
        return maxTrimGain;

    const float gain = decibelsToGain (trimDb);
    // The clamp catches powf results that round just past the gains of the ends.
    return gain < minTrimGain ? minTrimGain : (gain > maxTrimGain ? maxTrimGain : gain);
}

void splitMidSide (const float* left, const float* right, float* mid, float* side, std::int32_t n) noexcept
{
    for (std::int32_t i = 0; i < n; ++i)
    {
        mid[i] = (left[i] + right[i]) * midSideScale;
        side[i] = (left[i] - right[i]) * midSideScale;
    }
}

void mergeMidSide (const float* mid, const float* side, float* left, float* right, std::int32_t n) noexcept
{
    for (std::int32_t i = 0; i < n; ++i)
    {
        left[i] = mid[i] + side[i];
        right[i] = mid[i] - side[i];
    }
}

void blendByPercent (const float* dry, const float* processed, float* out, std::int32_t n, float mixPercent) noexcept
{
    if (mixPercent == fullMixPercent)
    {
        // Skipping the blend keeps the processed samples bit-exact, and a copy is needed only when
        // out is a separate buffer.
        if (out != processed)
            std::copy_n (processed, n, out);
        return;
    }

    const float wet = mixPercent * percentToUnit;
    const float dryShare = 1.0f - wet;
    for (std::int32_t i = 0; i < n; ++i)
        out[i] = dry[i] * dryShare + processed[i] * wet;
}

} // namespace brindlewood::quenchlet
