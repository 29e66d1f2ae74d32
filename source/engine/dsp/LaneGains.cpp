/*
 * Provides the lane-gain arithmetic: a left/right matrix built from two lane gains, dB to linear
 * conversion, a linear ramp between matrices, a history-weighted gated level, and a dB slew limit.
 */
#include "engine/dsp/LaneGains.h"

#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
constexpr float decibelsPerDecade = 20.0f;
constexpr float half = 0.5f;
constexpr double silentMeanSquare = 1.0e-20;   // -200 dB
constexpr double powerDecibelsPerDecade = 10.0;
} // namespace

LaneGainMatrix laneGainMatrix (float gain1, float gain2, bool isMidSide) noexcept
{
    // With equal gains, mid/side gives the same diagonal matrix as left/right.
    if (! isMidSide || gain1 == gain2)
        return { gain1, gain2, 0.0f };

    // left' = g1 (L + R) / 2 + g2 (L - R) / 2, right' = g1 (L + R) / 2 - g2 (L - R) / 2.
    const float direct = (gain1 + gain2) * half;
    // Example: g1 = 1, g2 = 0.5 gives direct 0.75 and cross 0.25, so left' = 0.75 L + 0.25 R.
    return { direct, direct, (gain1 - gain2) * half };
}

float decibelsToGain (float db) noexcept
{
    if (! std::isfinite (db))
        return 1.0f;
    // Exactly 0 dB returns exactly 1, so the matrix can test as unit.
    return db == 0.0f ? 1.0f : std::pow (10.0f, db / decibelsPerDecade);
}

void LaneGainRamp::prepare (std::int32_t lengthSamples) noexcept
{
    // At least 1, so the per-sample step never divides by zero.
    length = lengthSamples > 1 ? lengthSamples : 1;
    jumpTo (LaneGainMatrix {});
}

void LaneGainRamp::jumpTo (const LaneGainMatrix& gains) noexcept
{
    current = gains;
    target = gains;
    step = {};
    remaining = 0;
}

void LaneGainRamp::setTarget (const LaneGainMatrix& gains) noexcept
{
    if (gains.direct1 == target.direct1 && gains.direct2 == target.direct2 && gains.cross == target.cross)
        return;
    target = gains;
    // The step starts from the current value, so a retarget mid-ramp continues from where it got.
    const float perSample = 1.0f / static_cast<float> (length);
    step = { (target.direct1 - current.direct1) * perSample, (target.direct2 - current.direct2) * perSample,
             (target.cross - current.cross) * perSample };
    remaining = length;
}

bool SlowLevel::add (double meanSquare, double weight) noexcept
{
    // Written negated so that a NaN mean square is rejected too.
    if (! (meanSquare >= gateMeanSquare))
        return false;
    addUngated (meanSquare, weight);
    return true;
}

void SlowLevel::addUngated (double meanSquare, double weight) noexcept
{
    average += (meanSquare - average) * weight;
    history += (1.0 - history) * weight;
}

float SlowLevel::levelDb() const noexcept
{
    // Dividing by history removes the bias from starting at zero: one chunk of weight 0.1 gives
    // average 0.1 m and history 0.1, which reads m.
    const double meanSquare = history > 0.0 ? average / history : 0.0;
    return static_cast<float> (powerDecibelsPerDecade * std::log10 (meanSquare > silentMeanSquare ? meanSquare : silentMeanSquare));
}

float slewTowards (float currentDb, float targetDb, float maxStepDb) noexcept
{
    if (targetDb > currentDb + maxStepDb)
        return currentDb + maxStepDb;
    if (targetDb < currentDb - maxStepDb)
        return currentDb - maxStepDb;
    return targetDb;
}

} // namespace brindlewood::quenchlet
