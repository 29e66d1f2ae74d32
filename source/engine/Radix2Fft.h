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
    std::vector<std::uint64_t> bitReverse;
    // Implementation tables (twiddles per stage, swap pairs) live here too.
};

} // namespace brindlewood::quenchlet
