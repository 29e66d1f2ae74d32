#include "engine/dsp/LiveSliceBank.h"

#include "engine/dsp/VectorTargets.h"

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

// A stage weight within this of its solved value lands on it: the step takes at most -100 dB
// of a band, and a released stage reaches exactly 0 (no filtering at all) instead of creeping
// towards it.
constexpr float snapDistance = 1.0e-5f;
// A slice whose centre lies closer than this share of a filter's bandwidth to the filter's
// centre acts through that filter: two stages at one frequency cannot meet two targets.
constexpr float mergeShareOfBandwidth = 0.1f;
// The stage gains are solved by Gauss-Seidel sweeps. At every filter's centre the other filters'
// skirts together pass on less than 0.8 of their own cuts (in dB), so each sweep shrinks the
// error by at least that factor; typical curves settle within two to five sweeps.
constexpr int maxSolveSweeps = 16;
constexpr float solveTolerance = 1.0e-3f;  // relative change of a stage's centre power gain (0.004 dB)
constexpr int productLanes = 4;
constexpr int laneCount = 2;

bool isSampleRateAcceptable (float sampleRateHz) noexcept
{
    return std::isfinite (sampleRateHz) && sampleRateHz >= minSampleRateHz && sampleRateHz <= maxSampleRateHz;
}

/** Each filter's target (the lowest gain of the curve over its target bins), or 1 everywhere
    when the curve does not fit the bank (wrong record, or values outside 0..1). */
bool fillTargets (const LiveSliceBank& bank, const GainCurve& curve, float* targets) noexcept
{
    std::fill (targets, targets + LiveSliceBank::sliceCount, 1.0f);

    const bool fits = curve.valid && curve.mode == bank.mode && curve.sampleRate == bank.sampleRate
                   && curve.fftSize == LiveSliceBank::fftSize && curve.hop == LiveSliceBank::hop
                   && curve.bins == LiveSliceBank::bins && curve.gains.data != nullptr
                   && curve.gains.count == LiveSliceBank::bins;
    if (! fits)
        return false;

    // & rather than && keeps the check a loop that vectorises; a NaN fails it.
    int isInRange = 1;
    for (std::int32_t b = 0; b < LiveSliceBank::bins; ++b)
    {
        const auto g = curve.gains.data[b];
        isInRange &= static_cast<int> (g >= 0.0f) & static_cast<int> (g <= 1.0f);
    }
    if (isInRange == 0)
        return false;

    for (std::int32_t f = 0; f < bank.filterCount; ++f)
    {
        const auto* first = curve.gains.data + bank.targetFirstBin[f];
        const auto* last = curve.gains.data + bank.targetLastBin[f] + 1;
        targets[f] = *std::min_element (first, last);
    }
    return true;
}

/** Solves the stage weights of both lanes for their targets. With p_j = (1 - w_j)^2 the power
    gain of stage j alone at its centre, the cascade's power gain at filter i's centre is
    p_i * prod_{j != i} (1 - skirt_ij + skirt_ij p_j); projected Gauss-Seidel sweeps set each
    p_i to target_i^2 over its neighbours' product, or to 1 where the neighbours alone already
    cut deeper than the target. The two lanes are solved side by side, so that their
    independent chains of multiplications overlap. */
void solveStageWeights (const LiveSliceBank& bank, const float* targets1, const float* targets2,
                        float* weights1, float* weights2) noexcept
{
    constexpr int size = LiveSliceBank::maxFilterCount;
    const int count = bank.filterCount;
    // Entries at and above count stay 1 and meet skirt 0, rest 1: they never cut.
    alignas (16) float power[laneCount][size];
    float wanted[laneCount][size];
    bool isCutting = false;
    for (int f = 0; f < size; ++f)
    {
        wanted[0][f] = f < count ? targets1[f] * targets1[f] : 1.0f;
        wanted[1][f] = f < count ? targets2[f] * targets2[f] : 1.0f;
        power[0][f] = wanted[0][f];
        power[1][f] = wanted[1][f];
        isCutting = isCutting || wanted[0][f] < 1.0f || wanted[1][f] < 1.0f;
    }

    for (int sweep = 0; isCutting && sweep < maxSolveSweeps; ++sweep)
    {
        bool isSettled = true;
        for (int i = 0; i < count; ++i)
        {
            // The diagonal holds skirt 0 and rest 1, so a stage's own term is 1. Partial
            // products keep the multiplications independent (and in vector registers).
            const float* rest = bank.skirtRest[i];
            const float* skirt = bank.skirt[i];
            float partial[laneCount][productLanes] = { { 1.0f, 1.0f, 1.0f, 1.0f }, { 1.0f, 1.0f, 1.0f, 1.0f } };
            for (int j = 0; j < size; j += productLanes)
                for (int lane = 0; lane < laneCount; ++lane)
                    for (int part = 0; part < productLanes; ++part)
                        partial[lane][part] *= rest[j + part] + skirt[j + part] * power[lane][j + part];

            for (int lane = 0; lane < laneCount; ++lane)
            {
                const float* parts = partial[lane];
                const float others = (parts[0] * parts[1]) * (parts[2] * parts[3]);
                const float p = wanted[lane][i] < others ? wanted[lane][i] / others : 1.0f;
                isSettled = isSettled && std::abs (p - power[lane][i]) <= solveTolerance * p;
                power[lane][i] = p;
            }
        }
        if (isSettled)
            break;
    }

    for (int f = 0; f < count; ++f)
    {
        weights1[f] = 1.0f - std::sqrt (power[0][f]);
        weights2[f] = 1.0f - std::sqrt (power[1][f]);
    }
}

/** Advances a smoothed stage weight by one sample towards its solved value and returns it.
    Within snapDistance of the solved value the weight lands on it. */
QUENCHLET_VECTOR_INLINE float advanceWeight (float& weight, float solved, float attackStep, float releaseStep) noexcept
{
    const float w = weight;
    const float moved = w + (solved - w) * (solved > w ? attackStep : releaseStep);
    const float next = std::abs (solved - moved) < snapDistance ? solved : moved;
    weight = next;
    return next;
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

/** The per-sample work of LiveSliceBank::process: weight smoothing, the cascade and the
    filter state updates of both lanes. Built for AVX2 too, where the chain's multiply-subtract
    becomes one fused step. */
QUENCHLET_VECTOR_CLONES void runCascade (LiveSliceBank& bank, std::int32_t n, float attackStep, float releaseStep,
                                         const float* inputLane1, const float* inputLane2,
                                         float* outputLane1, float* outputLane2) noexcept
{
    // The vector loops run over all maxFilterCount entries, a count known when compiling (so
    // they unroll into whole registers); the entries at and above filterCount are inert.
    constexpr int padded = LiveSliceBank::maxFilterCount;
    const int count = bank.filterCount;
    const float* __restrict a1 = bank.a1;
    const float* __restrict a2 = bank.a2;
    const float* __restrict a3 = bank.a3;
    const float* __restrict k = bank.k;
    const float* __restrict stageTarget1 = bank.stageTarget1;
    const float* __restrict stageTarget2 = bank.stageTarget2;
    float* __restrict weight1 = bank.weight1;
    float* __restrict weight2 = bank.weight2;
    float* __restrict ic1Lane1 = bank.ic1Lane1;
    float* __restrict ic2Lane1 = bank.ic2Lane1;
    float* __restrict ic1Lane2 = bank.ic1Lane2;
    float* __restrict ic2Lane2 = bank.ic2Lane2;

    // Per sample, only the chain through the filters is serial; everything else runs across
    // filters in loops that vectorise. The band-pass v1 = a1 ic1 + a2 (y - ic2) splits into
    // a2 y + c with c = a1 ic1 - a2 ic2 known before y, so each stage y - w k v1 becomes one
    // multiply-subtract on the chain: y = alpha y - beta. k turns the SVF's band-pass v1 (peak
    // gain Q) into the unity-peak band-pass; inert padding filters have k = 0 and all-zero
    // coefficients, so their weight and states stay 0.
    alignas (32) float alpha1[padded], beta1[padded], offset1[padded], stageIn1[padded] {};
    alignas (32) float alpha2[padded], beta2[padded], offset2[padded], stageIn2[padded] {};

    for (std::int32_t i = 0; i < n; ++i)
    {
        // The weights glide to their solved values per sample instead of stepping with every curve.
        for (int f = 0; f < padded; ++f)
        {
            const float w1 = k[f] * advanceWeight (weight1[f], stageTarget1[f], attackStep, releaseStep);
            const float c1 = a1[f] * ic1Lane1[f] - a2[f] * ic2Lane1[f];
            alpha1[f] = 1.0f - w1 * a2[f];
            beta1[f] = w1 * c1;
            offset1[f] = c1;

            const float w2 = k[f] * advanceWeight (weight2[f], stageTarget2[f], attackStep, releaseStep);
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
    double tangent[sliceCount] {};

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

        // Slices clamped to (about) the same centre would stack filters at one frequency: they
        // share one filter, which takes the deepest cut from its centre upwards.
        if (filterCount > 0)
        {
            const int last = filterCount - 1;
            const float bandwidthHz = filterHz[last] * k[last];
            if (std::abs (fc - filterHz[last]) < mergeShareOfBandwidth * bandwidthHz)
            {
                filterOfSlice[s] = last;
                targetLastBin[last] = hi - 1;
                continue;
            }
        }

        if (filterCount == maxFilterCount)
        {
            *this = LiveSliceBank {};
            return false;
        }
        const int filter = filterCount++;
        filterOfSlice[s] = filter;
        targetFirstBin[filter] = centreBin;
        targetLastBin[filter] = centreBin;
        filterHz[filter] = fc;

        // Trapezoidal SVF coefficients (Simper): g = tan(pi fc / fs), k = 1 / Q.
        const double g = std::tan (pi * static_cast<double> (fc) / static_cast<double> (sampleRateHz));
        const double damping = 1.0 / static_cast<double> (sliceQValue);
        const double c1 = 1.0 / (1.0 + g * (g + damping));
        tangent[filter] = g;
        a1[filter] = static_cast<float> (c1);
        a2[filter] = static_cast<float> (g * c1);
        a3[filter] = static_cast<float> (g * g * c1);
        k[filter] = static_cast<float> (damping);
    }

    // The unity-peak band-pass k s / (s^2 + k s + 1), bilinear-mapped (s = j tan(w / 2) / g at
    // frequency w), has |BP|^2 = 1 / (1 + ((1 - W^2) / (k W))^2) with W = tan(w / 2) / g.
    for (int i = 0; i < maxFilterCount; ++i)
        std::fill (std::begin (skirtRest[i]), std::end (skirtRest[i]), 1.0f);
    for (int i = 0; i < filterCount; ++i)
    {
        for (int j = 0; j < filterCount; ++j)
        {
            const double warped = tangent[i] / tangent[j];
            const double detuning = (1.0 - warped * warped) / (static_cast<double> (k[j]) * warped);
            const double power = i == j ? 0.0 : 1.0 / (1.0 + detuning * detuning);
            skirt[i][j] = static_cast<float> (power);
            skirtRest[i][j] = static_cast<float> (1.0 - power);
        }
    }

    paddedFilterCount = ((filterCount + groupSize - 1) / groupSize) * groupSize;
    prepared = true;
    reset();
    return true;
}

void LiveSliceBank::reset() noexcept
{
    lastFrameIndex = -1;
    hasSolved = false;
    std::fill (std::begin (target1), std::end (target1), 1.0f);
    std::fill (std::begin (target2), std::end (target2), 1.0f);
    for (auto* values : { stageTarget1, stageTarget2, weight1, weight2, ic1Lane1, ic2Lane1, ic1Lane2, ic2Lane2 })
        std::fill (values, values + sliceCount, 0.0f);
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
                           && std::isfinite (params.releaseMs) && params.releaseMs > 0.0f;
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
    // The solve depends on nothing but the targets, so unchanged targets keep their weights.
    if (! hasSolved || ! std::equal (target1, target1 + sliceCount, solvedFor1)
        || ! std::equal (target2, target2 + sliceCount, solvedFor2))
    {
        solveStageWeights (*this, target1, target2, stageTarget1, stageTarget2);
        std::copy (std::begin (target1), std::end (target1), solvedFor1);
        std::copy (std::begin (target2), std::end (target2), solvedFor2);
        hasSolved = true;
    }

    // One-pole smoothing per sample: coefficient 1 - exp(-1 / (time * fs)).
    const double fs = static_cast<double> (sampleRate);
    const float attackStep = static_cast<float> (1.0 - std::exp (-1.0 / (params.attackMs / msPerSecond * fs)));
    const float releaseStep = static_cast<float> (1.0 - std::exp (-1.0 / (params.releaseMs / msPerSecond * fs)));

    runCascade (*this, n, attackStep, releaseStep, inputLane1, inputLane2, outputLane1, outputLane2);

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

float LiveSliceBank::filterCentreHz (int filter) const noexcept
{
    return filter >= 0 && filter < filterCount ? filterHz[filter] : 0.0f;
}

float LiveSliceBank::smoothedGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= sliceCount)
        return 1.0f;
    return 1.0f - (lane == 0 ? weight1[filter] : weight2[filter]);
}

float LiveSliceBank::stageTargetGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= sliceCount)
        return 1.0f;
    return 1.0f - (lane == 0 ? stageTarget1[filter] : stageTarget2[filter]);
}

float LiveSliceBank::targetGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= sliceCount)
        return 1.0f;
    return lane == 0 ? target1[filter] : target2[filter];
}

} // namespace brindlewood::quenchlet
