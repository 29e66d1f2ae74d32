/*
 * Makes per-bin crossover weights and blends three band gain curves into one. fillCrossoverWeights
 * evaluates the smoothstep only near the crossover and fills the rest with 0 or 1. scaleBandCut
 * weakens a band's cut by its mix. combineBands nests two blends: low into mid by the low/mid
 * weights, and mid into high by the mid/high weights.
 */
#include "engine/dsp/BandMix.h"

#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
constexpr float halfWidthOctaves = 0.25f;
constexpr float widthOctaves = 2.0f * halfWidthOctaves;
constexpr float percentToUnit = 0.01f;
// Bins of margin around the crossover's half octave, so the bins filled with plain 0 or 1 lie
// well clear of the edges whatever the rounding of the edge frequencies.
constexpr std::int32_t edgeMarginBins = 2;
} // namespace

float crossoverWeight (float frequencyHz, float crossoverHz) noexcept
{
    if (! (frequencyHz > 0.0f) || ! (crossoverHz > 0.0f) || ! std::isfinite (crossoverHz))
        return 0.0f;

    // Example: a frequency 2^0.25 times the crossover (about 1.19x) gives octaves 0.25 and weight
    // 1.
    const float octaves = std::log2 (frequencyHz / crossoverHz);
    if (octaves <= -halfWidthOctaves)
        return 0.0f;
    if (octaves >= halfWidthOctaves)
        return 1.0f;

    // t maps -0.25..0.25 octaves onto 0..1. At the crossover t = 0.5 and the smoothstep gives 0.5.
    const float t = (octaves + halfWidthOctaves) / widthOctaves;
    return t * t * (3.0f - 2.0f * t);
}

void fillCrossoverWeights (float* weights, std::int32_t bins, float sampleRate, std::int32_t fftSize,
                           float crossoverHz) noexcept
{
    if (weights == nullptr || bins <= 0)
        return;

    // With unusable parameters, every bin is evaluated directly; crossoverWeight then returns 0
    // for a bad crossover or a zero frequency.
    if (! (sampleRate > 0.0f) || fftSize <= 0 || ! (crossoverHz > 0.0f) || ! std::isfinite (crossoverHz))
    {
        for (std::int32_t k = 0; k < bins; ++k)
            weights[k] = crossoverWeight (sampleRate * static_cast<float> (k) / static_cast<float> (fftSize), crossoverHz);
        return;
    }

    const double binsPerHz = static_cast<double> (fftSize) / static_cast<double> (sampleRate);
    // Example: 1000 Hz at 48000 Hz with fftSize 4096 gives lowEdgeBin ≈ 71.8 and highEdgeBin ≈
    // 101.5. Bins below 69 become 0, bins 69..104 are computed, and bins from 105 on become 1.
    const double lowEdgeBin = std::exp2 (-static_cast<double> (halfWidthOctaves)) * crossoverHz * binsPerHz;
    const double highEdgeBin = std::exp2 (static_cast<double> (halfWidthOctaves)) * crossoverHz * binsPerHz;
    const auto clampBin = [bins] (double bin) noexcept
    {
        // The edge range is clamped to 0..bins, so a crossover beyond Nyquist leaves every bin at
        // 0.
        return bin < 0.0 ? 0 : (bin > static_cast<double> (bins) ? bins : static_cast<std::int32_t> (bin));
    };
    const std::int32_t firstEdgeBin = clampBin (std::floor (lowEdgeBin) - edgeMarginBins);
    const std::int32_t endEdgeBin = clampBin (std::ceil (highEdgeBin) + edgeMarginBins + 1);

    for (std::int32_t k = 0; k < firstEdgeBin; ++k)
        weights[k] = 0.0f;
    for (std::int32_t k = firstEdgeBin; k < endEdgeBin; ++k)
        weights[k] = crossoverWeight (sampleRate * static_cast<float> (k) / static_cast<float> (fftSize), crossoverHz);
    for (std::int32_t k = endEdgeBin; k < bins; ++k)
        weights[k] = 1.0f;
}

void scaleBandCut (float* gains, std::int32_t bins, float mixPercent) noexcept
{
    float share = mixPercent * percentToUnit;
    share = share > 0.0f ? share : 0.0f;     // also turns a NaN into 0
    share = share < 1.0f ? share : 1.0f;
    // At share 1 the gains stay as they are. Example: gain 0.2 at a 50 % mix becomes 1 - 0.8 * 0.5
    // = 0.6; at 0 % every gain becomes 1.
    if (share >= 1.0f || gains == nullptr)
        return;

    for (std::int32_t k = 0; k < bins; ++k)
        gains[k] = 1.0f - (1.0f - gains[k]) * share;
}

void combineBands (const float* low, const float* mid, const float* high, const float* lowMidWeights,
                   const float* midHighWeights, float* final, std::int32_t bins) noexcept
{
    for (std::int32_t k = 0; k < bins; ++k)
    {
        // A convex blend of gains in 0..1; the clamp only removes rounding (and NaN), so the
        // resynthesis never sees a gain a hair above 1.
        const float gain = low[k] + lowMidWeights[k] * (mid[k] + midHighWeights[k] * (high[k] - mid[k]) - low[k]);
        const float below = gain < 1.0f ? gain : 1.0f;
        final[k] = below > 0.0f ? below : 0.0f;
    }
}

} // namespace brindlewood::quenchlet
