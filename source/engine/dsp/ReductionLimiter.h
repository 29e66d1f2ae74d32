#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/dsp/SpectrumFrame.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** The limited gain curve of one lane and band. `curve` points into the caller's output span. */
struct LimiterOutput
{
    bool valid = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t bins = 0;
    std::int64_t frameIndex = 0;
    ConstFloatSpan curve;            // bins gains in [0, 1]
};

/** Limits one lane's guard curve for one band: the gain may fall by at most a slope step per bin,
    and the average reduction of each bin over the last frames (this one included) never exceeds
    the mode's budget. It only ever raises gains. The history of past reductions lives in storage
    the engine allocates: historyFloats (mode) floats (Live 8 x 257, Quality/Studio 16 x 1025,
    Deep 32 x 2049); the running sum of those rows per bin is kept in the record itself, so that
    a frame reads one history row rather than all of them. */
struct ReductionLimiter
{
    bool prepared = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t bins = 0;
    std::int32_t capacity = 0;           // history frames: 8, 16 or 32 by mode
    std::int32_t writeIndex = 0;         // the history row the next frame writes
    std::int32_t fill = 0;               // valid history rows, 0..capacity
    std::int64_t lastFrameIndex = -1;    // -1 when none
    FloatSpan history;                   // capacity rows of bins reductions (1 - gain)
    float reductionSum[maxBins] {};      // per bin, the sum of the history rows (kept running)

    /** History frames of engine mode 0..2 (8, 16, 32); 0 for any other mode. */
    static std::int32_t historyFrames (std::uint8_t mode) noexcept;

    /** Floats of history storage engine mode 0..2 needs (frames x bins); 0 for any other mode. */
    static std::int32_t historyFloats (std::uint8_t mode) noexcept;

    /** Prepares for engine mode 0..2 with `history` (at least historyFloats (mode) floats, kept
        by reference) and clears it. False (left not prepared) for a bad mode, rate outside
        8000..384000 Hz or short storage. Audio-thread safe (no allocation). */
    static bool prepare (ReductionLimiter& state, std::uint8_t mode, float sampleRate, FloatSpan history) noexcept;

    /** Empties the history (zeros, fill 0, write index 0, no frame seen); keeps the preparation. */
    static void reset (ReductionLimiter& state) noexcept;

    /** Limits row 4 of `guardRows` (the GuardCurve rows, at least 5 x bins floats) into `output`
        (at least bins floats; may not alias guardRows) with the band's character guard (percent)
        and records the frame in the history. `input` (the excess curve the rows came from) gives
        the frame index and rate and must have the state's mode and bins. On bad input the output
        is set to 1 (no cut) where it is big enough, the history is left alone and the result is
        invalid (its curve still points at the output when it was written). Audio-thread safe. */
    static LimiterOutput process (ReductionLimiter& state,
                                  const ExcessCurve& input,
                                  const BandSettings& settings,
                                  ConstFloatSpan guardRows,
                                  FloatSpan output) noexcept;
};

} // namespace brindlewood::quenchlet
