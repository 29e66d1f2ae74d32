#include "engine/dsp/LiveStagePlacement.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{

namespace
{
// Stage centres stay below Nyquist, where the prewarped tangent grows without bound.
constexpr float maxCentreShareOfSampleRate = 0.49f;
constexpr float maxQ = 64.0f;
constexpr double pi = 3.14159265358979323846;
// A stage keeps a dip whose centre lies within this share of the wider of the dip's width and
// the stage's bandwidth (or within this share of a bin), and glides towards it; a dip farther
// off gets a stage of its own.
constexpr float holdReachOfWidth = 0.5f;
constexpr float holdReachOfBin = 0.5f;
// A new dip takes the stage of a held one when its gain is below this share of the held dip's
// (about 1 dB deeper): a held dip keeps its stage against dips of about its own depth.
constexpr float displaceRatio = 0.9f;
// A cutting stage moves by at most this share of its bandwidth per call, and changes its Q by at
// most this ratio.
constexpr float maxGlideShareOfBandwidth = 0.05f;
constexpr float maxGlideRatioOfQ = 1.05f;

/** The width (Hz) of the band whose edges lie a detuning of 1 from the centre, for a stage of
    Q at centreHz: the prewarped band tan(pi f / fs) of width tan(pi fc / fs) / Q, mapped back to
    Hz (about fc / Q well below Nyquist, far narrower close to it). */
float bandwidthHz (float centreHz, float stageQValue, float sampleRateHz) noexcept
{
    const double angle = 2.0 * pi * static_cast<double> (centreHz) / static_cast<double> (sampleRateHz);
    return static_cast<float> (std::sin (angle) * static_cast<double> (sampleRateHz) / (2.0 * pi * static_cast<double> (stageQValue)));
}

/** The centre (Hz) and Q a stage needs for a dip: the dip's centre, and a Q that gives the cut
    the dip's half-depth width. A cut of centre power gain p through a unity-peak band-pass of Q
    is half as deep (in dB) where |BP|^2 = 1 / (1 + sqrt p), that is at a detuning
    Q (W - 1/W) = p^(1/4) in the prewarped frequency W, so Q = p^(1/4) times the Q whose
    bandwidth is the dip's width. */
void tuningForDip (const CurveDip& dip, float binHz, float sampleRateHz, float& centre, float& stageQValue) noexcept
{
    centre = std::clamp (dip.centreBin * binHz, liveStageMinCentreBins * binHz, maxCentreShareOfSampleRate * sampleRateHz);
    const float widthHz = dip.widthBins * binHz;
    const float unitQ = bandwidthHz (centre, 1.0f, sampleRateHz) / widthHz;
    stageQValue = std::clamp (std::sqrt (dip.gain) * unitQ, liveStageMinQ, maxQ);
}

/** Tunes a free stage (weights 0) to a dip and clears its filter states. */
void tuneStage (LiveSliceBank& bank, int stage, const CurveDip& dip, float binHz) noexcept
{
    float centre = 0.0f, stageQValue = 0.0f;
    tuningForDip (dip, binHz, bank.sampleRate, centre, stageQValue);
    setStageTuning (bank, stage, centre, stageQValue);
    bank.ic1Lane1[stage] = bank.ic2Lane1[stage] = bank.ic1Lane2[stage] = bank.ic2Lane2[stage] = 0.0f;
}

/** Moves a cutting stage part of the way towards the tuning its dip asks for, keeping its filter
    states: per call the centre moves by at most a small share of the stage's bandwidth and the
    Q by a small ratio, so that the output changes by no more than a sliver of the band (far
    less than a sample step of the signal itself). Returns whether the tuning changed. */
bool glideStage (LiveSliceBank& bank, int stage, const CurveDip& dip, float binHz) noexcept
{
    float centre = 0.0f, stageQValue = 0.0f;
    tuningForDip (dip, binHz, bank.sampleRate, centre, stageQValue);
    const float oldCentre = bank.centreHz[stage];
    const float oldQ = bank.q[stage];
    const float maxMove = maxGlideShareOfBandwidth * bandwidthHz (oldCentre, oldQ, bank.sampleRate);
    const float nextCentre = std::clamp (centre, oldCentre - maxMove, oldCentre + maxMove);
    const float nextQ = std::clamp (stageQValue, oldQ / maxGlideRatioOfQ, oldQ * maxGlideRatioOfQ);
    if (nextCentre == oldCentre && nextQ == oldQ)
        return false;
    setStageTuning (bank, stage, nextCentre, nextQ);
    return true;
}

} // namespace

/** Sets a stage's centre (Hz) and Q and its trapezoidal SVF coefficients (Simper):
    g = tan(pi fc / fs), k = 1 / Q. */
void setStageTuning (LiveSliceBank& bank, int stage, float centre, float stageQValue) noexcept
{
    const double g = std::tan (pi * static_cast<double> (centre) / static_cast<double> (bank.sampleRate));
    const double damping = 1.0 / static_cast<double> (stageQValue);
    const double c1 = 1.0 / (1.0 + g * (g + damping));
    bank.centreHz[stage] = centre;
    bank.q[stage] = stageQValue;
    bank.tangent[stage] = static_cast<float> (g);
    bank.a1[stage] = static_cast<float> (c1);
    bank.a2[stage] = static_cast<float> (g * c1);
    bank.a3[stage] = static_cast<float> (g * g * c1);
    bank.k[stage] = static_cast<float> (damping);
}

/** Recomputes the skirt tables' rows and columns of the stages marked as retuned. The
    unity-peak band-pass k s / (s^2 + k s + 1), bilinear-mapped (s = j tan(w / 2) / g at
    frequency w), has |BP|^2 = 1 / (1 + ((1 - W^2) / (k W))^2) with W = tan(w / 2) / g. */
void updateStageSkirts (LiveSliceBank& bank, const bool* isRetuned) noexcept
{
    constexpr int stages = LiveSliceBank::stageCount;
    const auto skirtAt = [&bank] (int i, int j)
    {
        if (i == j || bank.tangent[i] <= 0.0f || bank.tangent[j] <= 0.0f)
            return 0.0;
        const double warped = static_cast<double> (bank.tangent[i]) / static_cast<double> (bank.tangent[j]);
        const double detuning = (1.0 - warped * warped) / (static_cast<double> (bank.k[j]) * warped);
        return 1.0 / (1.0 + detuning * detuning);
    };
    for (int i = 0; i < stages; ++i)
    {
        for (int j = 0; j < stages; ++j)
        {
            if (! isRetuned[i] && ! isRetuned[j])
                continue;
            const double power = skirtAt (i, j);
            bank.skirt[i][j] = static_cast<float> (power);
            bank.skirtRest[i][j] = static_cast<float> (1.0 - power);
        }
    }
}

/** Matches the dips (deepest first) with the stages and marks the holding ones; tunes free
    stages to new dips and picks stages to fade out for the dips left over. Returns whether a
    stage was tuned. */
bool placeDipStages (LiveSliceBank& bank, const CurveDip* dips, int dipCount, float binHz, float fadeSamples, bool* isRetuned) noexcept
{
    constexpr int first = LiveSliceBank::broadStageCount;
    constexpr int stages = LiveSliceBank::stageCount;
    bool* isFading = bank.isFading;
    const auto startFade = [&bank, fadeSamples] (int s)
    {
        bank.isFading[s] = true;
        bank.isHolding[s] = false;
        bank.fadeStep1[s] = bank.weight1[s] / fadeSamples;
        bank.fadeStep2[s] = bank.weight2[s] / fadeSamples;
    };
    bool isMatched[LiveSliceBank::maxDipCandidates] {};
    float heldDipGain[stages] {};
    bool wasHolding[stages] {};
    std::copy (bank.isHolding, bank.isHolding + stages, wasHolding);
    std::fill (bank.isHolding, bank.isHolding + stages, false);

    // 1. A stage whose band holds the dip keeps it and glides towards it.
    bool isTuned = false;
    for (int d = 0; d < dipCount; ++d)
    {
        const float dipHz = dips[d].centreBin * binHz;
        const float dipHalfWidthHz = 0.5f * dips[d].widthBins * binHz;
        int nearest = -1;
        float nearestDistance = 0.0f;
        for (int s = first; s < stages; ++s)
        {
            const bool isLive = wasHolding[s] || bank.weight1[s] > 0.0f || bank.weight2[s] > 0.0f;
            if (bank.isHolding[s] || isFading[s] || ! isLive)
                continue;
            const float distance = std::abs (dipHz - bank.centreHz[s]);
            const float reach = std::max (holdReachOfBin * binHz,
                                          holdReachOfWidth * std::max (2.0f * dipHalfWidthHz, bandwidthHz (bank.centreHz[s], bank.q[s], bank.sampleRate)));
            if (distance <= reach && (nearest < 0 || distance < nearestDistance))
            {
                nearest = s;
                nearestDistance = distance;
            }
        }
        if (nearest >= 0)
        {
            bank.isHolding[nearest] = true;
            heldDipGain[nearest] = dips[d].gain;
            isMatched[d] = true;
            isRetuned[nearest] = glideStage (bank, nearest, dips[d], binHz);
            isTuned = isTuned || isRetuned[nearest];
        }
    }

    // 2. A dip that no stage holds takes a free stage (weights 0, holding nothing); 3. when none
    // is free, the released stage that cuts least fades out for it; 4. when every stage holds a
    // dip, the stage on the shallowest one lets it go and fades out if this dip is clearly deeper.
    // Only the deepest dips get new stages; the others only keep the ones they hold.
    for (int d = 0; d < std::min (dipCount, LiveSliceBank::dipStageCount); ++d)
    {
        if (isMatched[d])
            continue;
        int chosen = -1;
        for (int s = first; s < stages && chosen < 0; ++s)
            if (! bank.isHolding[s] && ! isFading[s] && bank.weight1[s] == 0.0f && bank.weight2[s] == 0.0f)
                chosen = s;
        if (chosen >= 0)
        {
            tuneStage (bank, chosen, dips[d], binHz);
            bank.isHolding[chosen] = true;
            heldDipGain[chosen] = dips[d].gain;
            isRetuned[chosen] = true;
            isTuned = true;
            continue;
        }
        int weakest = -1;
        for (int s = first; s < stages; ++s)
        {
            if (bank.isHolding[s] || isFading[s])
                continue;
            const float cut = std::max (bank.weight1[s], bank.weight2[s]);
            if (weakest < 0 || cut < std::max (bank.weight1[weakest], bank.weight2[weakest]))
                weakest = s;
        }
        if (weakest >= 0)
        {
            startFade (weakest);
            continue;
        }
        int shallowest = -1;
        for (int s = first; s < stages; ++s)
            if (bank.isHolding[s] && ! isFading[s] && (shallowest < 0 || heldDipGain[s] > heldDipGain[shallowest]))
                shallowest = s;
        if (shallowest >= 0 && dips[d].gain < displaceRatio * heldDipGain[shallowest])
            startFade (shallowest);
    }
    return isTuned;
}

} // namespace brindlewood::quenchlet
