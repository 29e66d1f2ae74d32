#pragma once

#include "engine/dsp/EngineRecords.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** Maps one lane's excess score to a first gain curve for one band: a cut proportional to depth,
    sensitivity and excess, held above a floor that rises with character guard, then four passes
    that soften steps steeper than the mode's slope step (by only ever raising gains). Stateless. */
struct GuardCurve
{
    /** Number of guard rows the curve works in. */
    static constexpr std::int32_t rowCount = 5;

    /** Floats the row storage of engine mode 0..2 needs (5 x bins); 0 for any other mode. */
    static std::int32_t rowFloats (std::uint8_t mode) noexcept;

    /** Gain floor of engine mode 0..2 (others read as 1) for character guard in percent (0..100,
        clamped): 0.615, 0.72, 0.818 at guard 60. */
    static float floorGain (std::uint8_t mode, float characterGuard) noexcept;

    /** Writes five rows of `bins` gains in [floor, 1] into `rows` (at least 5 x bins floats);
        row 4 (from float 4 x bins) is the result. `bins` must be the mode's bins and `input` a
        valid curve of that mode with as many bins. Uses depth, sensitivity and character guard of
        `settings` (clamped to 0..100); non-finite or negative excess values count as 0. On bad
        input every row is set to 1 (no cut) where the rows are big enough, and false is returned.
        Audio-thread safe. */
    static bool process (std::uint8_t mode,
                         std::int32_t bins,
                         const ExcessCurve& input,
                         const BandSettings& settings,
                         FloatSpan rows) noexcept;
};

} // namespace brindlewood::quenchlet
