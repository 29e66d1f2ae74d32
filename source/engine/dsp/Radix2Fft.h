#pragma once

#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{

/** A plan for in-place complex radix-2 transforms on split real/imaginary float arrays.
    Movable, not copyable. Allocates only in prepare(). */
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
    void forward (float* re, float* im) const noexcept;

    /** Inverse transform scaled by 1/N. Does nothing when not ready. Audio-thread safe. */
    void inverse (float* re, float* im) const noexcept;

    std::uint64_t size() const noexcept { return n; }
    bool isReady() const noexcept { return ready; }

private:
    void transform (float* re, float* im, bool isInverse) const noexcept;

    std::uint64_t n = 0;
    std::uint64_t log2Size = 0;
    bool ready = false;

    // Per-stage step (cos(2 pi / L), -sin(2 pi / L)) for L = 2^s, s = 1..25; entry 0 unused.
    float stepRe[maxLog2Size + 1] {};
    float stepIm[maxLog2Size + 1] {};

    static constexpr std::uint64_t maxTabledSize = std::uint64_t { 1 } << 16;

    // Up to maxTabledSize the plan stores the bit-reversal permutation as a list of swaps and,
    // for every stage, the twiddles the single-precision recurrence produces (the stage with
    // L/2 = h at entries h..2h-1), so the butterflies need no chained recurrence and vectorise.
    // Larger plans run the recurrence and the bit reversal on the fly to bound their memory.
    std::vector<std::uint32_t> swapPairs;   // i, reverse(i) for every i < reverse(i)
    std::vector<float> forwardRe, forwardIm, inverseRe, inverseIm;
};

} // namespace brindlewood::quenchlet
