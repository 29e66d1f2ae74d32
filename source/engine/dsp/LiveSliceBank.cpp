#include "engine/dsp/LiveSliceBank.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace brindlewood::quenchlet
{

namespace
{
constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;
constexpr float minCentreHz = 20.0f;
// Centres stay at or below 0.45 of Nyquist.
constexpr float maxCentreShareOfNyquist = 0.45f;
constexpr float minQ = 0.35f;
constexpr float maxQ = 8.0f;
constexpr double pi = 3.14159265358979323846;
constexpr double msPerSecond = 1000.0;
// The per-filter arrays are processed in whole groups of this many (two SSE or one AVX register).
constexpr int groupSize = 8;
// Below this a filter state is audibly nothing; flushing it keeps the states out of subnormals
// while the input is silent.
constexpr float stateFlushLevel = 1.0e-20f;

// A weight of (1e-3)^2 * amount removes less than -130 dB of a band: close enough to land on the target.
constexpr float snapDistance = 1.0e-3f;

bool isSampleRateAcceptable (float sampleRateHz) noexcept
{
    return std::isfinite (sampleRateHz) && sampleRateHz >= minSampleRateHz && sampleRateHz <= maxSampleRateHz;
}

/** Lowest gain of the curve over each filter's bins, or 1 everywhere when the curve does not
    fit the bank (wrong record, or values outside 0..1). */
bool fillTargets (const LiveSliceBank& bank, const GainCurve& curve, float* targets) noexcept
{
    std::fill (targets, targets + LiveSliceBank::sliceCount, 1.0f);

    const bool fits = curve.valid && curve.mode == bank.mode && curve.sampleRate == bank.sampleRate
                   && curve.fftSize == LiveSliceBank::fftSize && curve.hop == LiveSliceBank::hop
                   && curve.bins == LiveSliceBank::bins && curve.gains.data != nullptr
                   && curve.gains.count == LiveSliceBank::bins;
    if (! fits)
        return false;

    for (std::int32_t b = 0; b < LiveSliceBank::bins; ++b)
    {
        const auto g = curve.gains.data[b];
        if (! (g >= 0.0f && g <= 1.0f))
            return false;
    }

    for (std::int32_t f = 0; f < bank.filterCount; ++f)
    {
        const auto* first = curve.gains.data + bank.firstBin[f];
        const auto* last = curve.gains.data + bank.lastBin[f] + 1;
        targets[f] = *std::min_element (first, last);
    }
    return true;
}

/** Advances a smoothed gain by one sample and returns its squared reduction. Within
    snapDistance of its target the gain lands on it, so that it reaches 1 (no filtering at all)
    instead of stalling just below it in single precision. */
inline float smoothedWeight (float& smoothed, float target, float attackStep, float releaseStep) noexcept
{
    const float t = smoothed;
    const float moved = t + (target - t) * (target < t ? attackStep : releaseStep);
    const float next = std::abs (target - moved) < snapDistance ? target : moved;
    smoothed = next;
    return (1.0f - next) * (1.0f - next);
}

/** Zeroes both states of a lane when either went non-finite, and flushes tiny ones. */
void sanitiseStates (float* ic1, float* ic2, int count) noexcept
{
    bool isFinite = true;
    for (int f = 0; f < count; ++f)
        isFinite = isFinite && std::isfinite (ic1[f]) && std::isfinite (ic2[f]);

    for (int f = 0; f < count; ++f)
    {
        if (! isFinite || std::abs (ic1[f]) < stateFlushLevel)
            ic1[f] = 0.0f;
        if (! isFinite || std::abs (ic2[f]) < stateFlushLevel)
            ic2[f] = 0.0f;
    }
}
} // namespace

bool LiveSliceBank::setup (std::uint8_t modeToUse, float sampleRateHz) noexcept
{
    *this = LiveSliceBank {};
    if (modeToUse != 0 || ! isSampleRateAcceptable (sampleRateHz))
        return false;

    mode = modeToUse;
    sampleRate = sampleRateHz;

    const float binHz = sampleRateHz / static_cast<float> (fftSize);
    const float nyquistHz = sampleRateHz / 2.0f;
    const float maxCentre = nyquistHz * maxCentreShareOfNyquist;

    for (int s = 0; s < sliceCount; ++s)
    {
        const int lo = bins * s / sliceCount;
        const int hi = bins * (s + 1) / sliceCount;
        const int centreBin = (lo + hi - 1) / 2;
        const float f = static_cast<float> (centreBin) * binHz;
        const float fc = f < minCentreHz ? minCentreHz : std::min (f, maxCentre);
        const float sliceQValue = std::clamp (fc / (binHz * static_cast<float> (hi - lo)), minQ, maxQ);
        centreHz[s] = fc;
        q[s] = sliceQValue;

        // Slices clamped to the same centre would stack identical filters and multiply the cut
        // there: they share one filter, which covers all their bins.
        if (filterCount > 0 && centreHz[s - 1] == fc)
        {
            filterOfSlice[s] = filterCount - 1;
            lastBin[filterCount - 1] = hi - 1;
            continue;
        }

        const int filter = filterCount++;
        filterOfSlice[s] = filter;
        firstBin[filter] = lo;
        lastBin[filter] = hi - 1;

        // Trapezoidal SVF coefficients (Simper): g = tan(pi fc / fs), k = 1 / Q.
        const double g = std::tan (pi * static_cast<double> (fc) / static_cast<double> (sampleRateHz));
        const double damping = 1.0 / static_cast<double> (sliceQValue);
        const double c1 = 1.0 / (1.0 + g * (g + damping));
        a1[filter] = static_cast<float> (c1);
        a2[filter] = static_cast<float> (g * c1);
        a3[filter] = static_cast<float> (g * g * c1);
        k[filter] = static_cast<float> (damping);
    }

    paddedFilterCount = ((filterCount + groupSize - 1) / groupSize) * groupSize;
    prepared = true;
    reset();
    return true;
}

void LiveSliceBank::reset() noexcept
{
    lastFrameIndex = -1;
    std::fill (std::begin (target1), std::end (target1), 1.0f);
    std::fill (std::begin (target2), std::end (target2), 1.0f);
    std::fill (std::begin (smoothed1), std::end (smoothed1), 1.0f);
    std::fill (std::begin (smoothed2), std::end (smoothed2), 1.0f);
    std::fill (std::begin (ic1Lane1), std::end (ic1Lane1), 0.0f);
    std::fill (std::begin (ic2Lane1), std::end (ic2Lane1), 0.0f);
    std::fill (std::begin (ic1Lane2), std::end (ic1Lane2), 0.0f);
    std::fill (std::begin (ic2Lane2), std::end (ic2Lane2), 0.0f);
}

void LiveSliceBank::process (const LiveSliceParams& params,
                             float sampleRateHz,
                             std::int32_t curveBins,
                             std::int32_t n,
                             const GainCurve& gainsLane1,
                             const GainCurve& gainsLane2,
                             const float* inputLane1,
                             const float* inputLane2,
                             float* outputLane1,
                             float* outputLane2) noexcept
{
    if (n <= 0 || inputLane1 == nullptr || inputLane2 == nullptr || outputLane1 == nullptr || outputLane2 == nullptr)
        return;

    const bool paramsUsable = std::isfinite (params.attackMs) && params.attackMs > 0.0f
                           && std::isfinite (params.releaseMs) && params.releaseMs > 0.0f
                           && std::isfinite (params.amount) && params.amount >= 0.0f && params.amount <= 1.0f;
    if (! prepared || sampleRateHz != sampleRate || curveBins != bins || ! paramsUsable)
    {
        if (outputLane1 != inputLane1)
            std::copy (inputLane1, inputLane1 + n, outputLane1);
        if (outputLane2 != inputLane2)
            std::copy (inputLane2, inputLane2 + n, outputLane2);
        return;
    }

    if (fillTargets (*this, gainsLane1, target1))
        lastFrameIndex = gainsLane1.frameIndex;
    fillTargets (*this, gainsLane2, target2);

    // One-pole smoothing per sample: coefficient 1 - exp(-1 / (time * fs)).
    const double fs = static_cast<double> (sampleRate);
    const float attackStep = static_cast<float> (1.0 - std::exp (-1.0 / (params.attackMs / msPerSecond * fs)));
    const float releaseStep = static_cast<float> (1.0 - std::exp (-1.0 / (params.releaseMs / msPerSecond * fs)));

    // k turns the SVF's band-pass v1 (peak gain Q) into a unity-peak band-pass. Inert padding
    // filters have k = 0 and all-zero coefficients, so their weight and states stay 0.
    alignas (32) float depth[sliceCount] {};
    for (int f = 0; f < paddedFilterCount; ++f)
        depth[f] = params.amount * k[f];

    const int count = filterCount;
    const int padded = paddedFilterCount;

    // Per sample, only the chain through the filters is serial; everything else runs across
    // filters in loops that vectorise. The band-pass v1 = a1 ic1 + a2 (y - ic2) splits into
    // a2 y + c with c = a1 ic1 - a2 ic2 known before y, so each stage y - w k v1 becomes one
    // multiply-subtract on the chain: y = alpha y - beta.
    alignas (32) float alpha1[sliceCount], beta1[sliceCount], offset1[sliceCount], stageIn1[sliceCount] {};
    alignas (32) float alpha2[sliceCount], beta2[sliceCount], offset2[sliceCount], stageIn2[sliceCount] {};

    for (std::int32_t i = 0; i < n; ++i)
    {
        // The weight (1 - t)^2 settles at (1 - target)^2, the product of the smoothed and the
        // target reduction, but moves smoothly per sample instead of stepping with every curve.
        for (int f = 0; f < padded; ++f)
        {
            const float w1 = depth[f] * smoothedWeight (smoothed1[f], target1[f], attackStep, releaseStep);
            const float c1 = a1[f] * ic1Lane1[f] - a2[f] * ic2Lane1[f];
            alpha1[f] = 1.0f - w1 * a2[f];
            beta1[f] = w1 * c1;
            offset1[f] = c1;

            const float w2 = depth[f] * smoothedWeight (smoothed2[f], target2[f], attackStep, releaseStep);
            const float c2 = a1[f] * ic1Lane2[f] - a2[f] * ic2Lane2[f];
            alpha2[f] = 1.0f - w2 * a2[f];
            beta2[f] = w2 * c2;
            offset2[f] = c2;
        }

        // The filters run in series, each removing its share from what the previous ones left:
        // every stage is x - w * bandpass(x) with a positive-real band-pass of peak gain 1 and
        // 0 <= w <= 1, whose magnitude never exceeds 1, so neither does the cascade's. (Summed in
        // parallel, the quadrature tails of the wide low slices add up to a boost of about
        // 0.14 dB near 0.26 fs when every slice cuts.) Both lanes share the loop.
        float y1 = std::isfinite (inputLane1[i]) ? inputLane1[i] : 0.0f;
        float y2 = std::isfinite (inputLane2[i]) ? inputLane2[i] : 0.0f;
        for (int f = 0; f < count; ++f)
        {
            stageIn1[f] = y1;
            y1 = alpha1[f] * y1 - beta1[f];
            stageIn2[f] = y2;
            y2 = alpha2[f] * y2 - beta2[f];
        }
        outputLane1[i] = y1;
        outputLane2[i] = y2;

        // Trapezoidal state-variable filter update (A. Simper, Cytomic, "SvfLinearTrapOptimised2"):
        // v3 = x - ic2, v1 = a1 ic1 + a2 v3, v2 = ic2 + a2 ic1 + a3 v3, ic1 = 2 v1 - ic1,
        // ic2 = 2 v2 - ic2, with x the stage's input.
        for (int f = 0; f < padded; ++f)
        {
            const float v3a = stageIn1[f] - ic2Lane1[f];
            const float v1a = a2[f] * stageIn1[f] + offset1[f];
            const float v2a = ic2Lane1[f] + a2[f] * ic1Lane1[f] + a3[f] * v3a;
            ic1Lane1[f] = 2.0f * v1a - ic1Lane1[f];
            ic2Lane1[f] = 2.0f * v2a - ic2Lane1[f];

            const float v3b = stageIn2[f] - ic2Lane2[f];
            const float v1b = a2[f] * stageIn2[f] + offset2[f];
            const float v2b = ic2Lane2[f] + a2[f] * ic1Lane2[f] + a3[f] * v3b;
            ic1Lane2[f] = 2.0f * v1b - ic1Lane2[f];
            ic2Lane2[f] = 2.0f * v2b - ic2Lane2[f];
        }
    }

    sanitiseStates (ic1Lane1, ic2Lane1, paddedFilterCount);
    sanitiseStates (ic1Lane2, ic2Lane2, paddedFilterCount);
}

float LiveSliceBank::sliceCentreHz (int slice) const noexcept
{
    return slice >= 0 && slice < sliceCount ? centreHz[slice] : 0.0f;
}

float LiveSliceBank::sliceQ (int slice) const noexcept
{
    return slice >= 0 && slice < sliceCount ? q[slice] : 0.0f;
}

int LiveSliceBank::sliceFilter (int slice) const noexcept
{
    return slice >= 0 && slice < sliceCount ? filterOfSlice[slice] : -1;
}

float LiveSliceBank::smoothedGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= sliceCount)
        return 1.0f;
    return lane == 0 ? smoothed1[filter] : smoothed2[filter];
}

float LiveSliceBank::targetGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= sliceCount)
        return 1.0f;
    return lane == 0 ? target1[filter] : target2[filter];
}

} // namespace brindlewood::quenchlet
