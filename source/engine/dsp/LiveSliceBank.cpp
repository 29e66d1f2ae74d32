#include "engine/dsp/LiveSliceBank.h"

#include "engine/dsp/CurveDips.h"
#include "engine/dsp/LiveStagePlacement.h"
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
constexpr double pi = 3.14159265358979323846;
constexpr double msPerSecond = 1000.0;
// Below this a filter state is audibly nothing; flushing it keeps the states out of subnormals
// while the input is silent.
constexpr float stateFlushLevel = 1.0e-20f;
// A stage weight within this of its solved value lands on it: the step takes at most -100 dB
// of a band, and a released stage reaches exactly 0 (no filtering at all) instead of creeping
// towards it.
constexpr float snapDistance = 1.0e-5f;
// The gains of the curve are at least 0.001 (-60 dB); a broad target is never below it.
constexpr float minimumBroadGain = 1.0e-3f;
// A broad stage's Q is this share of the Q whose -3 dB band just meets its neighbours' (in
// prewarped frequency): the wider overlap keeps the summed cut of two neighbours deep between
// their centres.
constexpr double broadOverlap = 0.5;
// The broad stages' centres: the lowest two bins up, the highest at 0.48 fs.
constexpr double lowestBroadCentreBins = liveStageMinCentreBins;
constexpr double highestBroadCentreShareOfSampleRate = 0.48;
// Dips shallower than this (about -0.04 dB) get no stage.
constexpr float minimumCutGain = 0.995f;
// A stage that is freed for another dip fades out linearly over this time: far slower than a
// sample step of the band it cut, far faster than the release.
constexpr double fadeOutMs = 3.0;
// The stage gains are solved by Gauss-Seidel sweeps, each projecting a stage's centre power
// gain to at most 1; typical curves settle within two to five sweeps.
constexpr int maxSolveSweeps = 16;
constexpr float solveTolerance = 1.0e-3f;  // relative change of a stage's centre power gain (0.004 dB)
constexpr int productLanes = 4;
constexpr int laneCount = 2;

bool isSampleRateAcceptable (float sampleRateHz) noexcept
{
    return std::isfinite (sampleRateHz) && sampleRateHz >= minSampleRateHz && sampleRateHz <= maxSampleRateHz;
}

/** The curve's gains when the curve fits the bank (mode, rate, geometry, values in 0..1), or
    null (all gains 1). */
const float* gainsIfFitting (const LiveSliceBank& bank, const GainCurve& curve) noexcept
{
    const bool fits = curve.valid && curve.mode == bank.mode && curve.sampleRate == bank.sampleRate
                   && curve.fftSize == LiveSliceBank::fftSize && curve.hop == LiveSliceBank::hop
                   && curve.bins == LiveSliceBank::bins && curve.gains.data != nullptr
                   && curve.gains.count == LiveSliceBank::bins;
    if (! fits)
        return nullptr;

    // & rather than && keeps the check a loop that vectorises; a NaN fails it.
    int isInRange = 1;
    for (std::int32_t b = 0; b < LiveSliceBank::bins; ++b)
    {
        const auto g = curve.gains.data[b];
        isInRange &= static_cast<int> (g >= 0.0f) & static_cast<int> (g <= 1.0f);
    }
    return isInRange != 0 ? curve.gains.data : nullptr;
}

/** The curve's gain at a fractional bin: the lower of the two bins around it (1 for no curve). */
float gainAtBin (const float* gains, float bin) noexcept
{
    if (gains == nullptr)
        return 1.0f;
    const auto below = std::clamp (static_cast<std::int32_t> (bin), 0, LiveSliceBank::bins - 1);
    const auto above = std::min (below + 1, LiveSliceBank::bins - 1);
    return std::min (gains[below], gains[above]);
}

/** The cut common to most of gains[first..last] (1 for no curve): the mean of the gains with
    every gain below their mean raised to it, so that a dip (which the narrow stages take) does
    not deepen the cut of the whole band, while a level cut passes unchanged. */
float commonGain (const float* gains, std::int32_t first, std::int32_t last) noexcept
{
    if (gains == nullptr)
        return 1.0f;
    const auto count = static_cast<float> (last - first + 1);
    float sum = 0.0f;
    for (std::int32_t b = first; b <= last; ++b)
        sum += gains[b];
    const float mean = sum / count;
    float raisedSum = 0.0f;
    for (std::int32_t b = first; b <= last; ++b)
        raisedSum += std::max (gains[b], mean);
    return raisedSum / count;
}

/** Solves the stage weights of both lanes for their targets. With p_j = (1 - w_j)^2 the power
    gain of stage j alone at its centre, the cascade's power gain at stage i's centre is
    p_i * prod_{j != i} (1 - skirt_ij + skirt_ij p_j); projected Gauss-Seidel sweeps set each
    p_i to target_i^2 over its neighbours' product, or to 1 where the neighbours alone already
    cut deeper than the target. The two lanes are solved side by side, so that their
    independent chains of multiplications overlap. */
void solveStageWeights (const LiveSliceBank& bank, const float* targets1, const float* targets2,
                        float* weights1, float* weights2) noexcept
{
    constexpr int size = LiveSliceBank::stageCount;
    alignas (16) float power[laneCount][size];
    float wanted[laneCount][size];
    bool isCutting = false;
    for (int f = 0; f < size; ++f)
    {
        wanted[0][f] = targets1[f] * targets1[f];
        wanted[1][f] = targets2[f] * targets2[f];
        power[0][f] = wanted[0][f];
        power[1][f] = wanted[1][f];
        isCutting = isCutting || wanted[0][f] < 1.0f || wanted[1][f] < 1.0f;
    }

    for (int sweep = 0; isCutting && sweep < maxSolveSweeps; ++sweep)
    {
        bool isSettled = true;
        for (int i = 0; i < size; ++i)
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

    for (int f = 0; f < size; ++f)
    {
        weights1[f] = 1.0f - std::sqrt (power[0][f]);
        weights2[f] = 1.0f - std::sqrt (power[1][f]);
    }
}

/** Advances a smoothed stage weight by one sample towards its solved value and returns it.
    Within snapDistance of the solved value the weight lands on it. */
QUENCHLET_VECTOR_INLINE float advanceWeight (float& weight, float solved, float attackStep, float releaseStep, float fadeStep) noexcept
{
    const float w = weight;
    // Selects by arithmetic and one select, so that the loops over stages stay free of branches
    // (and vectorise). A fading stage (solved 0) lands on 0 instead of going below it.
    const float isDeepening = static_cast<float> (solved > w);
    const float step = releaseStep + (attackStep - releaseStep) * isDeepening;
    const float moved = w + (solved - w) * step - fadeStep;
    const bool lands = (std::abs (solved - moved) < snapDistance) | (moved < 0.0f);
    const float next = lands ? solved : moved;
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
QUENCHLET_VECTOR_CLONES void runCascade (LiveSliceBank& bank, std::int32_t n, float attackStep,
                                         const float* inputLane1, const float* inputLane2,
                                         float* outputLane1, float* outputLane2) noexcept
{
    // The vector loops run over all stages, a count known when compiling (so they unroll into
    // whole registers); a free stage has weight 0 and leaves the chain untouched.
    constexpr int padded = LiveSliceBank::stageCount;
    const float* __restrict a1 = bank.a1;
    const float* __restrict a2 = bank.a2;
    const float* __restrict a3 = bank.a3;
    const float* __restrict k = bank.k;
    const float* __restrict stageTarget1 = bank.stageTarget1;
    const float* __restrict stageTarget2 = bank.stageTarget2;
    const float* __restrict releaseStep = bank.releaseStep;
    const float* __restrict fadeStep1 = bank.fadeStep1;
    const float* __restrict fadeStep2 = bank.fadeStep2;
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
    // gain Q) into the unity-peak band-pass; a stage never tuned has all-zero coefficients, so
    // its states stay 0.
    alignas (32) float alpha1[padded], beta1[padded], offset1[padded], stageIn1[padded] {};
    alignas (32) float alpha2[padded], beta2[padded], offset2[padded], stageIn2[padded] {};

    for (std::int32_t i = 0; i < n; ++i)
    {
        // The weights glide to their solved values per sample instead of stepping with every curve.
        for (int f = 0; f < padded; ++f)
        {
            const float w1 = k[f] * advanceWeight (weight1[f], stageTarget1[f], attackStep, releaseStep[f], fadeStep1[f]);
            const float c1 = a1[f] * ic1Lane1[f] - a2[f] * ic2Lane1[f];
            alpha1[f] = 1.0f - w1 * a2[f];
            beta1[f] = w1 * c1;
            offset1[f] = c1;

            const float w2 = k[f] * advanceWeight (weight2[f], stageTarget2[f], attackStep, releaseStep[f], fadeStep2[f]);
            const float c2 = a1[f] * ic1Lane2[f] - a2[f] * ic2Lane2[f];
            alpha2[f] = 1.0f - w2 * a2[f];
            beta2[f] = w2 * c2;
            offset2[f] = c2;
        }

        // The stages run in series, each removing its share from what the previous ones left:
        // every stage is x - w * bandpass(x) with a positive-real band-pass of peak gain 1 and
        // 0 <= w <= 1, whose magnitude never exceeds 1, so neither does the cascade's. (Summed in
        // parallel, the quadrature tails of overlapping wide stages add up to a boost.) Both
        // lanes share the loop.
        float y1 = std::isfinite (inputLane1[i]) ? inputLane1[i] : 0.0f;
        float y2 = std::isfinite (inputLane2[i]) ? inputLane2[i] : 0.0f;
        for (int f = 0; f < padded; ++f)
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

    // Broad stages a constant ratio apart in prewarped frequency tan(pi f / fs), from the lowest
    // to the highest broad centre, each with a Q whose -3 dB band reaches past its neighbours'
    // centres (broadOverlap): the bilinear map keeps the shape of each stage in that scale, so
    // the stages overlap alike up to Nyquist, where they crowd together in Hz. Each takes its
    // target from the bins halfway (geometrically) to its neighbours.
    const float binHz = sampleRateHz / static_cast<float> (fftSize);
    const double hzToAngle = pi / static_cast<double> (sampleRateHz);
    const double lowest = std::tan (lowestBroadCentreBins * static_cast<double> (binHz) * hzToAngle);
    const double highest = std::tan (highestBroadCentreShareOfSampleRate * static_cast<double> (sampleRateHz) * hzToAngle);
    const double ratio = std::pow (highest / lowest, 1.0 / (broadStageCount - 1));
    const double halfStep = std::sqrt (ratio);
    const auto broadQ = std::max (static_cast<float> (broadOverlap / (halfStep - 1.0 / halfStep)), liveStageMinQ);
    const auto binOf = [hzToAngle, binHz] (double tangentValue)
    { return std::atan (tangentValue) / hzToAngle / static_cast<double> (binHz); };
    for (int s = 0; s < broadStageCount; ++s)
    {
        const double warped = lowest * std::pow (ratio, s);
        setStageTuning (*this, s, static_cast<float> (std::atan (warped) / hzToAngle), broadQ);
        const auto firstBin = static_cast<std::int32_t> (std::ceil (binOf (warped / halfStep)));
        const auto lastBin = static_cast<std::int32_t> (std::floor (binOf (warped * halfStep)));
        broadFirstBin[s] = s == 0 ? 0 : std::max (firstBin, broadLastBin[s - 1] + 1);
        broadLastBin[s] = s == broadStageCount - 1 ? bins - 1 : std::clamp (lastBin, broadFirstBin[s], bins - 1);
    }
    bool isRetuned[stageCount];
    std::fill (std::begin (isRetuned), std::end (isRetuned), true);
    updateStageSkirts (*this, isRetuned);
    prepared = true;
    reset();
    return true;
}

void LiveSliceBank::reset() noexcept
{
    lastFrameIndex = -1;
    hasSolved = false;
    std::fill (std::begin (isHolding), std::end (isHolding), false);
    std::fill (std::begin (isFading), std::end (isFading), false);
    std::fill (std::begin (target1), std::end (target1), 1.0f);
    std::fill (std::begin (target2), std::end (target2), 1.0f);
    for (auto* values : { stageTarget1, stageTarget2, fadeStep1, fadeStep2, weight1, weight2, ic1Lane1, ic2Lane1, ic1Lane2, ic2Lane2 })
        std::fill (values, values + stageCount, 0.0f);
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

    const float* gains1 = gainsIfFitting (*this, gainsLane1);
    const float* gains2 = gainsIfFitting (*this, gainsLane2);
    if (gains1 != nullptr)
        lastFrameIndex = gainsLane1.frameIndex;

    // The broad stages take the cut common to most of their bands.
    for (int s = 0; s < broadStageCount; ++s)
    {
        target1[s] = commonGain (gains1, broadFirstBin[s], broadLastBin[s]);
        target2[s] = commonGain (gains2, broadFirstBin[s], broadLastBin[s]);
    }

    // The narrow stages go where the lanes' lower envelope dips below what the broad stages
    // cut; each lane then sets its own depths.
    CurveDip dips[maxDipCandidates];
    int dipCount = 0;
    if (gains1 != nullptr || gains2 != nullptr)
    {
        float residual[bins];
        for (int s = 0; s < broadStageCount; ++s)
        {
            const float unitOverTarget1 = 1.0f / std::max (target1[s], minimumBroadGain);
            const float unitOverTarget2 = 1.0f / std::max (target2[s], minimumBroadGain);
            for (std::int32_t b = broadFirstBin[s]; b <= broadLastBin[s]; ++b)
            {
                const float left = gains1 != nullptr ? gains1[b] * unitOverTarget1 : 1.0f;
                const float right = gains2 != nullptr ? gains2[b] * unitOverTarget2 : 1.0f;
                residual[b] = std::min (std::min (left, right), 1.0f);
            }
        }
        dipCount = findDeepestDips (residual, bins, minimumCutGain, dips, maxDipCandidates);
    }
    const float binHz = sampleRate / static_cast<float> (fftSize);
    // A stage that has faded out is free.
    for (int s = 0; s < stageCount; ++s)
    {
        if (isFading[s] && weight1[s] == 0.0f && weight2[s] == 0.0f)
        {
            isFading[s] = false;
            fadeStep1[s] = fadeStep2[s] = 0.0f;
        }
    }
    const double fs = static_cast<double> (sampleRate);
    const auto fadeSamples = static_cast<float> (fadeOutMs / msPerSecond * fs);
    bool isRetuned[stageCount] {};
    if (placeDipStages (*this, dips, dipCount, binHz, fadeSamples, isRetuned))
    {
        updateStageSkirts (*this, isRetuned);
        hasSolved = false;
    }
    for (int s = broadStageCount; s < stageCount; ++s)
    {
        const float centreBin = centreHz[s] / binHz;
        target1[s] = isHolding[s] ? gainAtBin (gains1, centreBin) : 1.0f;
        target2[s] = isHolding[s] ? gainAtBin (gains2, centreBin) : 1.0f;
    }

    // The solve depends on nothing but the targets and tunings, so unchanged ones keep their weights.
    if (! hasSolved || ! std::equal (target1, target1 + stageCount, solvedFor1)
        || ! std::equal (target2, target2 + stageCount, solvedFor2))
    {
        solveStageWeights (*this, target1, target2, stageTarget1, stageTarget2);
        std::copy (std::begin (target1), std::end (target1), solvedFor1);
        std::copy (std::begin (target2), std::end (target2), solvedFor2);
        hasSolved = true;
    }

    // One-pole smoothing per sample: coefficient 1 - exp(-1 / (time * fs)).
    const float attackStep = static_cast<float> (1.0 - std::exp (-1.0 / (params.attackMs / msPerSecond * fs)));
    const float normalReleaseStep = static_cast<float> (1.0 - std::exp (-1.0 / (params.releaseMs / msPerSecond * fs)));
    for (int s = 0; s < stageCount; ++s)
        releaseStep[s] = isFading[s] ? 0.0f : normalReleaseStep;

    runCascade (*this, n, attackStep, inputLane1, inputLane2, outputLane1, outputLane2);

    sanitiseStates (ic1Lane1, ic2Lane1, stageCount);
    sanitiseStates (ic1Lane2, ic2Lane2, stageCount);
}

float LiveSliceBank::stageCentreHz (int stage) const noexcept
{
    return stage >= 0 && stage < stageCount ? centreHz[stage] : 0.0f;
}

float LiveSliceBank::stageQ (int stage) const noexcept
{
    return stage >= 0 && stage < stageCount ? q[stage] : 0.0f;
}

bool LiveSliceBank::isStageHolding (int stage) const noexcept
{
    return stage >= 0 && stage < stageCount && isHolding[stage];
}

int LiveSliceBank::holdingStageNear (float freqHz) const noexcept
{
    int nearest = -1;
    for (int s = broadStageCount; s < stageCount; ++s)
        if (isHolding[s] && (nearest < 0 || std::abs (centreHz[s] - freqHz) < std::abs (centreHz[nearest] - freqHz)))
            nearest = s;
    return nearest;
}

float LiveSliceBank::smoothedGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= stageCount)
        return 1.0f;
    return 1.0f - (lane == 0 ? weight1[filter] : weight2[filter]);
}

float LiveSliceBank::stageTargetGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= stageCount)
        return 1.0f;
    return 1.0f - (lane == 0 ? stageTarget1[filter] : stageTarget2[filter]);
}

float LiveSliceBank::targetGain (int lane, int filter) const noexcept
{
    if (filter < 0 || filter >= stageCount)
        return 1.0f;
    return lane == 0 ? target1[filter] : target2[filter];
}

} // namespace brindlewood::quenchlet
