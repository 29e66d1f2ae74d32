#pragma once

#include <cstdint>

namespace brindlewood::quenchlet
{

/** One dip of a gain curve: a local minimum and the stretch around it that falls towards it. */
struct CurveDip
{
    float centreBin = 0.0f;     // the minimum, refined between bins (fractional bin index)
    float gain = 1.0f;          // the curve's lowest gain in the dip, 0..1
    float widthBins = 1.0f;     // width where the cut is half its depth in dB, at least 1 bin
};

/** Finds the deepest dips of a gain curve (bins values in 0..1), deepest first: every local
    minimum cutting deeper than minimumCutGain, with its half-depth width, at most maxDips of
    them. Returns how many it wrote. Audio-thread safe (fixed stack buffers, bins <= 4097). */
int findDeepestDips (const float* gains, std::int32_t bins, float minimumCutGain, CurveDip* dips, int maxDips) noexcept;

} // namespace brindlewood::quenchlet
