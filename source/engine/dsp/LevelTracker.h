#pragma once

#include "engine/dsp/EngineRecords.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** The slow per-bin average of one lane's detector score (one per engine mode, band and lane).
    Its output, the excess of the score over that average, drives the gain: a resonance is cut
    only while it stands out above its own recent level. `tracked` is storage the engine owns
    (the mode's bins floats). */
struct LevelTracker
{
    bool prepared = false;
    bool primed = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t bins = 0;
    std::int64_t lastFrameIndex = -1;   // -1 when none
    FloatSpan tracked;                  // bins floats

    /** Averaging step per frame of engine mode 0..2 (0.026 Live and 0.1 Quality/Studio, alike in time; 0.03 Deep, slower). */
    static float trackingRate (std::uint8_t mode) noexcept;

    /** Prepares for engine mode 0..2 with `tracked` (at least the mode's bins floats, kept by
        reference) and clears it. False (left not prepared) for a bad mode, rate or short storage.
        Audio-thread safe (no allocation). */
    static bool prepare (LevelTracker& state, std::uint8_t mode, float sampleRate, FloatSpan tracked) noexcept;

    /** Forgets every frame: not primed, average 0, no frame seen. Audio-thread safe. */
    static void reset (LevelTracker& state) noexcept;

    /** Updates the average with one frame's `score` (bins values >= 0; non-finite ones count as 0)
        and writes the excess max(score - average, 0) into `excess` (at least bins floats). The
        first frame after a reset only primes the average and gives excess 0. Returns the excess
        curve of the frame; on bad input (not prepared, short spans) the excess is 0 where it fits
        and the result is invalid. Audio-thread safe. */
    static ExcessCurve process (LevelTracker& state, ConstFloatSpan score, std::int64_t frameIndex, FloatSpan excess) noexcept;

    /** A valid excess curve of 0 in every bin (written into `excess`) for a frame whose detector
        gave nothing, so the chain after it releases towards no cut. Audio-thread safe. */
    static ExcessCurve silence (const LevelTracker& state, std::int64_t frameIndex, FloatSpan excess) noexcept;
};

} // namespace brindlewood::quenchlet
