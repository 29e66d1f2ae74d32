#include "engine/dsp/CurveDips.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{

namespace
{
constexpr std::int32_t maxCurveBins = 4097;
// Gains at or below this count as this (-120 dB): keeps the logarithm finite.
constexpr float minimumGain = 1.0e-6f;

float toDb (float gain) noexcept
{
    return 20.0f * std::log10 (std::max (gain, minimumGain));
}

/** Where, walking from the minimum at `bin` in steps of `step`, the curve's level in dB crosses
    `halfDb`, in bins from the minimum (fractional, linear between bins). The walk stops where
    the curve turns down again or ends; the crossing is then taken there. */
float halfDepthReach (const float* gains, std::int32_t bins, std::int32_t bin, int step, float halfDb) noexcept
{
    float previousDb = toDb (gains[bin]);
    std::int32_t distance = 0;
    for (std::int32_t k = bin + step; k >= 0 && k < bins; k += step)
    {
        const float levelDb = toDb (gains[k]);
        if (levelDb >= halfDb)
            return static_cast<float> (distance) + (halfDb - previousDb) / (levelDb - previousDb);
        if (levelDb < previousDb)
            return static_cast<float> (distance);
        previousDb = levelDb;
        ++distance;
    }
    return static_cast<float> (distance);
}
} // namespace

int findDeepestDips (const float* gains, std::int32_t bins, float minimumCutGain, CurveDip* dips, int maxDips) noexcept
{
    if (gains == nullptr || dips == nullptr || bins < 2 || bins > maxCurveBins || maxDips <= 0)
        return 0;

    // Local minima below the threshold: a plateau counts once, at its first bin.
    std::int32_t minima[maxCurveBins / 2 + 1];
    int minimaCount = 0;
    for (std::int32_t k = 0; k < bins; ++k)
    {
        const float g = gains[k];
        const bool isBelowLeft = k == 0 || g < gains[k - 1];
        const bool isNotAboveRight = k == bins - 1 || g <= gains[k + 1];
        if (g < minimumCutGain && isBelowLeft && isNotAboveRight)
            minima[minimaCount++] = k;
    }

    // The deepest maxDips first (a linear-time selection), then those in order of depth.
    const int count = std::min (minimaCount, maxDips);
    const auto isDeeper = [gains] (std::int32_t a, std::int32_t b) { return gains[a] < gains[b]; };
    if (count < minimaCount)
        std::nth_element (minima, minima + count, minima + minimaCount, isDeeper);
    std::sort (minima, minima + count, isDeeper);

    for (int d = 0; d < count; ++d)
    {
        const std::int32_t k = minima[d];
        const float depthDb = toDb (gains[k]);
        // Parabolic refinement of the minimum through the levels in dB of its neighbours.
        float offset = 0.0f;
        if (k > 0 && k < bins - 1)
        {
            const float left = toDb (gains[k - 1]), right = toDb (gains[k + 1]);
            const float curvature = left - 2.0f * depthDb + right;
            if (curvature > 0.0f)
                offset = std::clamp (0.5f * (left - right) / curvature, -0.5f, 0.5f);
        }
        const float halfDb = 0.5f * depthDb;
        const float width = halfDepthReach (gains, bins, k, -1, halfDb) + halfDepthReach (gains, bins, k, 1, halfDb);
        dips[d].centreBin = static_cast<float> (k) + offset;
        dips[d].gain = gains[k];
        dips[d].widthBins = std::max (width, 1.0f);
    }
    return count;
}

} // namespace brindlewood::quenchlet
