/*
 * Smooths each bin's gain over time. prepare checks the mode, rate and storage and binds the
 * engine-owned `previous` span. reset sets every stored gain to 1. process moves each bin one
 * hop's one-pole step towards its clamped target. `previous` is the only state carried between
 * frames; until a prepare succeeds, process just echoes it.
 */
#include "engine/dsp/GainSmoother.h"
#include "engine/dsp/VectorTargets.h"

#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
constexpr std::uint8_t modeCount = 3;
constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;
constexpr double msPerSecond = 1000.0;
} // namespace

bool GainSmoother::prepare (GainSmoother& state, std::uint8_t mode, float sampleRate, FloatSpan previous) noexcept
{
    // Cleared first, so a failed prepare leaves the state not prepared with zero bins.
    state = GainSmoother {};
    const auto geometry = modeGeometry (mode);
    if (mode >= modeCount || ! std::isfinite (sampleRate) || sampleRate < minSampleRateHz || sampleRate > maxSampleRateHz
        || previous.data == nullptr || previous.count < geometry.bins)
        return false;

    state.mode = mode;
    state.sampleRate = sampleRate;
    state.fftSize = geometry.fftSize;
    state.hop = geometry.hop;
    state.bins = geometry.bins;
    state.previous = previous;
    state.prepared = true;
    reset (state);
    return true;
}

void GainSmoother::reset (GainSmoother& state) noexcept
{
    state.lastFrameIndex = -1;
    if (state.previous.data != nullptr)
        for (std::int32_t k = 0; k < state.previous.count; ++k)
            state.previous.data[k] = 1.0f;
}

QUENCHLET_EXACT_VECTOR_CLONES void GainSmoother::process (GainSmoother& state, ConstFloatSpan target, float attackMs, float releaseMs,
                            std::int64_t frameIndex, FloatSpan out) noexcept
{
    const auto n = state.bins;
    // Without room for n floats in both spans, nothing is written at all.
    if (out.data == nullptr || out.count < n || state.previous.data == nullptr || state.previous.count < n)
        return;

    float* previous = state.previous.data;
    float* gains = out.data;
    if (! state.prepared || target.data == nullptr || target.count < n
        || ! (attackMs > 0.0f) || ! (releaseMs > 0.0f) || ! std::isfinite (attackMs) || ! std::isfinite (releaseMs))
    {
        // On bad input the output repeats the stored curve; neither it nor lastFrameIndex
        // advances.
        for (std::int32_t k = 0; k < n; ++k)
            gains[k] = previous[k];
        return;
    }

    // One-pole coefficients per hop, computed once per frame.
    const double hopSeconds = static_cast<double> (state.hop) / static_cast<double> (state.sampleRate);
    // Example: a hop of 256 samples at 48 kHz is about 5.33 ms; with a 10 ms attack the step is 1
    // - exp(-0.533), about 0.41 of the remaining distance per hop.
    const auto attackStep = static_cast<float> (1.0 - std::exp (-hopSeconds / (attackMs / msPerSecond)));
    const auto releaseStep = static_cast<float> (1.0 - std::exp (-hopSeconds / (releaseMs / msPerSecond)));

    const float* linked = target.data;
    for (std::int32_t k = 0; k < n; ++k)
    {
        // Written as selects so that a NaN target becomes 1 (no cut) and the loop vectorises.
        float wanted = linked[k] < 1.0f ? linked[k] : 1.0f;
        wanted = wanted > floorGain ? wanted : floorGain;
        const float before = previous[k];
        // A target below the current gain means the cut deepens, so the attack step applies.
        const float step = wanted < before ? attackStep : releaseStep;
        float gain = before + (wanted - before) * step;
        // Clamping after the step keeps the stored gain in [floorGain, 1] even if the external
        // storage held something outside it.
        gain = gain < 1.0f ? gain : 1.0f;
        gain = gain > floorGain ? gain : floorGain;
        previous[k] = gain;
        gains[k] = gain;
    }
    state.lastFrameIndex = frameIndex;
}

} // namespace brindlewood::quenchlet
