#pragma once

#include "engine/dsp/Radix2Fft.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{

/** A plan for transforms of N real samples (N a power of two, 4..2^17) through one complex
    transform of M = N/2 points: the even samples go in as the real parts and the odd samples as
    the imaginary parts, and a pass with the twiddles e^(-2 pi i k / N) (double precision,
    rounded once) separates the two halves' spectra and joins them into bins 0..M. The inverse
    runs the same steps backwards. A plan is used by one thread at a time. Movable, not
    copyable. Allocates only in prepare(). */
class RealFft
{
public:
    static constexpr std::uint64_t minSize = 4;
    static constexpr std::uint64_t maxSize = 2 * Radix2Fft::maxTabledSize;

    /** Builds the plan; false (plan emptied) for a size that is not a power of two in
        minSize..maxSize. Not audio-thread safe. */
    bool prepare (std::uint64_t size);

    /** Empties the plan. */
    void clear() noexcept;

    /** Forward transform, kernel e^(-2 pi i n k / N), unscaled. On entry evenOdd{Re,Im}[n]
        hold samples 2n and 2n + 1 (M entries each; used as work and left undefined); writes
        bins 0..M to spectrum{Re,Im} (M + 1 entries each; the imaginary parts of bins 0 and M
        are 0). Does nothing when not ready. Audio-thread safe. */
    void forward (float* evenOddRe, float* evenOddIm, float* spectrumRe, float* spectrumIm) noexcept;

    /** Inverse transform of the Hermitian spectrum whose bins 0..M are given (the imaginary
        parts of bins 0 and M are taken as 0), without the 1/N scaling: writes samples 2n and
        2n + 1, times N / 2, to evenOdd{Re,Im}[n]. Does nothing when not ready. Audio-thread safe. */
    void inverseTimesHalfN (const float* spectrumRe, const float* spectrumIm, float* evenOddRe, float* evenOddIm) noexcept;

    std::uint64_t size() const noexcept { return n; }
    bool isReady() const noexcept { return half.isReady(); }

private:
    std::uint64_t n = 0;
    Radix2Fft half;
    std::vector<float> twiddleRe, twiddleIm;   // e^(-2 pi i k / N) for k < N/2
};

/** magnitudes[k] = sqrt(re[k]^2 + im[k]^2) for k < count, 0 where that is not finite. */
void magnitudesOf (const float* re, const float* im, float* magnitudes, std::size_t count) noexcept;

} // namespace brindlewood::quenchlet
