#pragma once

#include <cstdint>

// The pieces of the lane gains: a gain per lane (left/right or mid/side) as one matrix on the
// left/right channels, the ramp that moves it without zipper noise, and the slow, gated level
// the automatic gains follow. Plain computation: no allocation, audio-thread safe.
namespace brindlewood::quenchlet
{

/** Two lane gains as a symmetric matrix on the left/right channels:
    left' = direct1 * left + cross * right, right' = cross * left + direct2 * right.
    Left/right lanes have no cross term; mid/side lanes scale (L + R) / 2 and (L - R) / 2.
    Being linear in the gains, a ramp between two matrices is click-free even across a change
    between left/right and mid/side lanes. */
struct LaneGainMatrix
{
    float direct1 = 1.0f;
    float direct2 = 1.0f;
    float cross = 0.0f;
};

/** True for the matrix that leaves both channels as they are. */
inline bool isUnit (const LaneGainMatrix& gains) noexcept
{
    return gains.direct1 == 1.0f && gains.direct2 == 1.0f && gains.cross == 0.0f;
}

/** The matrix of linear gains gain1 (left or mid) and gain2 (right or side). Equal gains give
    the same matrix in both kinds of lanes: gain on the diagonal, no cross term. */
LaneGainMatrix laneGainMatrix (float gain1, float gain2, bool isMidSide) noexcept;

/** Applies the matrix to one left/right sample pair in place. The unit matrix leaves both samples
    exactly as they were. */
inline void applyLaneGains (const LaneGainMatrix& gains, float& left, float& right) noexcept
{
    const float inLeft = left;
    left = gains.direct1 * inLeft + gains.cross * right;
    right = gains.cross * inLeft + gains.direct2 * right;
}

/** Linear gain of a level in dB, 10^(dB/20); 1 for a non-finite level. */
float decibelsToGain (float db) noexcept;

/** Moves a LaneGainMatrix to its target along a straight line over a fixed number of samples,
    so that gain changes do not zipper; a new target starts a new ramp from wherever the last one
    got to, and a finished ramp sits exactly on its target. */
class LaneGainRamp
{
public:
    /** Sets the ramp length in samples (at least 1) and jumps to the unit matrix. */
    void prepare (std::int32_t lengthSamples) noexcept;

    /** Sits on `gains` at once, with no ramp (the start of a stream). */
    void jumpTo (const LaneGainMatrix& gains) noexcept;

    /** Heads for `gains`: a new ramp when they differ from the current target, else nothing. */
    void setTarget (const LaneGainMatrix& gains) noexcept;

    /** True while a ramp is under way. */
    bool isMoving() const noexcept { return remaining > 0; }

    /** The matrix of the last sample (the target once no ramp is under way). */
    const LaneGainMatrix& value() const noexcept { return current; }

    /** The matrix of the next sample. */
    const LaneGainMatrix& next() noexcept
    {
        if (remaining > 0)
        {
            --remaining;
            if (remaining == 0)
            {
                current = target;
            }
            else
            {
                current.direct1 += step.direct1;
                current.direct2 += step.direct2;
                current.cross += step.cross;
            }
        }
        return current;
    }

private:
    LaneGainMatrix current, target, step;
    std::int32_t length = 1;
    std::int32_t remaining = 0;
};

/** The long-term level of one lane for an automatic gain: each chunk's mean square enters an
    exponential average (coefficient `weight` per chunk), weighted by how much history there is,
    so that the first chunks after a reset read their own level rather than a level rising from
    silence. Chunks below the gate leave it as it was: the level holds through silence. */
class SlowLevel
{
public:
    /** Mean square of a chunk below which the level holds: -60 dBFS RMS. */
    static constexpr double gateMeanSquare = 1.0e-6;

    /** Forgets everything: no level yet. */
    void reset() noexcept { average = 0.0; history = 0.0; }

    /** Adds one chunk's mean square; true when it passed the gate and was taken. */
    bool add (double meanSquare, double weight) noexcept;

    /** Adds a chunk without looking at the gate (a companion of a level whose chunk passed it). */
    void addUngated (double meanSquare, double weight) noexcept;

    /** The level in dB (RMS, 0 dB = full scale); at most -200 dB for silence. */
    float levelDb() const noexcept;

private:
    double average = 0.0;   // exponential average of the mean squares, not yet divided by history
    double history = 0.0;   // the same average of ones: how much of the window holds chunks
};

/** `currentDb` moved towards `targetDb` by at most maxStepDb (> 0). */
float slewTowards (float currentDb, float targetDb, float maxStepDb) noexcept;

} // namespace brindlewood::quenchlet
