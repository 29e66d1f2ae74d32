#pragma once

#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{

/** A plan for in-place complex power-of-two transforms on split real/imaginary float arrays.
    Twiddles are computed in double precision and rounded once to float. Up to maxTabledSize
    points the plan stores them per step and runs self-sorting radix-4 steps (a radix-2 step
    last when log2 N is odd) through its own scratch arrays, so there is no bit-reversal pass
    and every butterfly loop runs over contiguous data, in vectors of eight floats where the
    processor has AVX2 and of four elsewhere, with the same bits either way; larger plans work
    in place with the twiddles computed as they go. A plan is used by one thread at a time (the
    transforms write its scratch arrays). Movable, not copyable. Allocates only in prepare(). */
class Radix2Fft
{
public:
    /** Largest supported log2 of the size: plans go up to 2^25 points. */
    static constexpr std::uint64_t maxLog2Size = 25;

    Radix2Fft() = default;
    Radix2Fft (const Radix2Fft&) = delete;
    Radix2Fft& operator= (const Radix2Fft&) = delete;
    Radix2Fft (Radix2Fft&& other) noexcept;
    Radix2Fft& operator= (Radix2Fft&& other) noexcept;

    /** Builds the plan for a power-of-two size 1..2^25; false (plan emptied) otherwise. Not audio-thread safe. */
    bool prepare (std::uint64_t size);

    /** Empties the plan. */
    void clear() noexcept;

    /** Unscaled forward transform, kernel e^(-2 pi i n k / N). Does nothing when not ready. Audio-thread safe. */
    void forward (float* re, float* im) noexcept;

    /** Inverse transform scaled by 1/N. Does nothing when not ready. Audio-thread safe. */
    void inverse (float* re, float* im) noexcept;

    /** Inverse transform without the 1/N scaling (for callers that fold it into a later pass). */
    void inverseUnscaled (float* re, float* im) noexcept;

    std::uint64_t size() const noexcept { return n; }
    bool isReady() const noexcept { return ready; }

    /** Largest size whose twiddles are stored; larger plans compute them as they go. */
    static constexpr std::uint64_t maxTabledSize = std::uint64_t { 1 } << 16;

private:
    void transform (float* re, float* im, float scale) noexcept;

    std::uint64_t n = 0;
    std::uint64_t log2Size = 0;
    bool ready = false;
    bool isAvx2 = false;   // the machine runs the eight-lane build of the transform

    // Up to maxTabledSize: for each radix-4 step but the last, of current length L = 4m (L = N,
    // N/4, ...), e^(-2 pi i k p / L) for k = 1, 2, 3 and p < m as six runs of m (re, im of each),
    // each run followed by a gap; and two scratch pairs the steps go through, each holding four
    // quarters of real parts, then four of imaginary parts, each quarter followed by a gap.
    std::vector<float> twiddles;
    std::vector<float> scratch;
};

} // namespace brindlewood::quenchlet
