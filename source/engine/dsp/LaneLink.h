#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/dsp/ReductionLimiter.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** Makes the two lanes' limited curves of one band agree as far as the lane mode and the relation
    of the two input channels (MatchCode) ask. The tolerance t of a bin is the recent average of the
    lanes' difference, capped by the mode's tolerance. Linked: both lanes get max (lower,
    higher - t). Independent: only the lower gain (the deeper cut) is lifted, to higher - t.
    - both channels silent: both lanes 1;
    - identical or nearly equal channels: in L/R linked with A; in M/S the side lane is silent, so
      the mid lane keeps its own gain and the side lane stays 1;
    - one channel silent: in L/R its lane stays 1 and the other keeps its gain; in M/S both lanes
      carry the live channel, so they are linked with A (one curve keeps the silent one silent);
    - different channels: L/R Linked and L/R Independent with A, M/S Linked and M/S Independent
      with B.
    Untouched gains (both 1) always stay exactly 1. The history lives in storage the engine allocates:
    historyFloats (mode) floats ((frames + 1) x bins: Live 4 x 257, Quality/Studio 6 x 1025,
    Deep 10 x 2049); rows 0..frames-1 hold past differences, the last row their running sum. */
struct LaneLink
{
    std::uint8_t mode = 0;               // engine mode 0..2
    std::int32_t bins = 0;
    std::int32_t capacity = 0;           // history frames: 3, 5 or 9 by mode
    std::int32_t fill = 0;               // 0..capacity
    std::int32_t writeIndex = 0;
    std::int64_t lastFrameIndex = -1;    // -1 when none
    FloatSpan history;                   // (capacity + 1) x bins

    /** History frames of engine mode 0..2 (3, 5, 9); 0 for any other mode. */
    static std::int32_t historyFrames (std::uint8_t mode) noexcept;

    /** Floats of history storage engine mode 0..2 needs ((frames + 1) x bins); 0 otherwise. */
    static std::int32_t historyFloats (std::uint8_t mode) noexcept;

    /** Link tolerance A (channel relation) or B (mid/side lane modes) of engine mode 0..2. */
    static float toleranceA (std::uint8_t mode) noexcept;
    static float toleranceB (std::uint8_t mode) noexcept;

    /** Prepares for engine mode 0..2 with `history` (at least historyFloats (mode) floats, kept
        by reference) and clears it. False (state left unusable) for a bad mode or short storage.
        Audio-thread safe (no allocation). */
    static bool prepare (LaneLink& state, std::uint8_t mode, FloatSpan history) noexcept;

    /** Empties the history and running sums (fill 0, write index 0, no frame seen). */
    static void reset (LaneLink& state) noexcept;

    /** Writes the linked target curves of lane 1 and lane 2 into out1 and out2 (at least bins
        floats each; they may alias the lanes' curves). laneMode 0..3 is LaneMode, matchCode 0..5
        the frame's MatchCode of the two input channels (before any mid/side conversion). Both lane
        curves must be valid, of the state's mode and bins and of frame `frameIndex`. On bad input
        both outputs are set to 1 (no cut) where they are big enough, the history is left alone
        and false is returned. Audio-thread safe. */
    static bool process (LaneLink& state,
                         std::uint8_t mode,
                         std::uint8_t laneMode,
                         std::uint8_t matchCode,
                         std::int64_t frameIndex,
                         const LimiterOutput& lane1,
                         const LimiterOutput& lane2,
                         FloatSpan out1,
                         FloatSpan out2) noexcept;
};

} // namespace brindlewood::quenchlet
