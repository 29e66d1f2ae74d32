#pragma once

#include <cstdint>

// Joining the three band gain curves of a lane into one: each band's cut scaled by its band mix,
// the bands blended with smooth half-octave crossovers. Pure computation, audio-thread safe.
namespace brindlewood::quenchlet
{

/** Share (0..1) of the band above a crossover at frequencyHz: 0 at and below a quarter octave
    under crossoverHz, 1 from a quarter octave above, a smoothstep in log frequency between
    (0.5 at the crossover). 0 for frequencyHz <= 0 and for a crossover that is not a positive
    finite frequency. */
float crossoverWeight (float frequencyHz, float crossoverHz) noexcept;

/** weights[k] = crossoverWeight (binHz (k), crossoverHz) for k < bins, where binHz (k) =
    sampleRate * k / fftSize. Only the bins within the crossover's half octave pay for a log2. */
void fillCrossoverWeights (float* weights, std::int32_t bins, float sampleRate, std::int32_t fftSize,
                           float crossoverHz) noexcept;

/** Scales a band's cut by its mix in place: gain = 1 - (1 - gain) * m with m = mixPercent / 100
    clamped to 0..1 (a NaN mix counts as 0). Nothing changes at 100 %. */
void scaleBandCut (float* gains, std::int32_t bins, float mixPercent) noexcept;

/** final = low + uLow * (mid + uHigh * (high - mid) - low) per bin: the low band below the
    low/mid crossover, the high band above the mid/high one, the mid band between; clamped to
    0..1 against rounding. */
void combineBands (const float* low, const float* mid, const float* high, const float* lowMidWeights,
                   const float* midHighWeights, float* final, std::int32_t bins) noexcept;

} // namespace brindlewood::quenchlet
