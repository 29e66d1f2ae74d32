#include "engine/dsp/DirectSpectrum.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace brindlewood::quenchlet
{

namespace
{
// The work buffers live on the stack: 2 x 4096 floats, 32 KiB.
constexpr std::int32_t maxDirectSize = 4096;
constexpr float minusTwoPiSingle = -6.2831855f;
constexpr float maxPhaseRad = 3.1415927f;

/** One run of `count` butterflies a, b <- a + w b, a - w b, twiddle j read at j * stride. */
void butterflies (float* __restrict ar, float* __restrict ai, float* __restrict br, float* __restrict bi,
                  const float* __restrict wr, const float* __restrict wi, std::size_t stride, std::size_t count) noexcept
{
    for (std::size_t j = 0; j < count; ++j)
    {
        const float cr = wr[j * stride];
        const float ci = wi[j * stride];
        const float tr = cr * br[j] - ci * bi[j];
        const float ti = cr * bi[j] + ci * br[j];
        br[j] = ar[j] - tr;
        bi[j] = ai[j] - ti;
        ar[j] = ar[j] + tr;
        ai[j] = ai[j] + ti;
    }
}

bool isGeometryValid (const SpectrumFrame& frame) noexcept
{
    const std::int32_t n = frame.fftSize;
    if (n < 1 || n > maxDirectSize || (n & (n - 1)) != 0)
        return false;
    if (frame.hop < 1 || frame.hop > n)
        return false;
    if (frame.bins != n / 2 + 1)
        return false;
    return frame.startSample <= std::numeric_limits<std::int64_t>::max() - n / 2;
}
} // namespace

void analyseSpectrumDirect (const float* input, SpectrumFrame& frame) noexcept
{
    if (input == nullptr || ! isGeometryValid (frame))
    {
        std::memset (frame.magnitude, 0, sizeof (frame.magnitude));
        std::memset (frame.phase, 0, sizeof (frame.phase));
        return;
    }

    const auto n = static_cast<std::size_t> (frame.fftSize);
    const auto hop = static_cast<std::size_t> (frame.hop);

    float re[maxDirectSize];
    float im[maxDirectSize];
    std::memset (re, 0, n * sizeof (float));
    std::memset (im, 0, n * sizeof (float));
    for (std::size_t i = 0; i < hop; ++i)
        re[i] = std::isfinite (input[i]) ? input[i] : 0.0f;

    // Bit reversal with a mirrored counter: adding one to the reversed index carries from the top bit down.
    for (std::size_t i = 0, reversed = 0; i < n; ++i)
    {
        if (i < reversed)
        {
            std::swap (re[i], re[reversed]);
            std::swap (im[i], im[reversed]);
        }
        std::size_t bit = n >> 1;
        while (bit > 0 && (reversed & bit) != 0)
        {
            reversed ^= bit;
            bit >>= 1;
        }
        reversed |= bit;
    }

    // The twiddle of position j in stage L is (cos, sin) of j * (-2 pi) / L. Scaling j and L by
    // the same power of two leaves that single-precision angle exactly unchanged, so every stage
    // reads the last stage's table at a stride. The table borrows the frame's output arrays
    // (N/2 entries, below bins), which are written only after the last stage.
    float* twiddleRe = frame.magnitude;
    float* twiddleIm = frame.phase;
    for (std::size_t j = 0; j < n / 2; ++j)
    {
        const float angle = static_cast<float> (j) * minusTwoPiSingle / static_cast<float> (n);
        twiddleRe[j] = std::cos (angle);
        twiddleIm[j] = std::sin (angle);
    }

    for (std::size_t length = 2; length <= n; length *= 2)
    {
        const std::size_t half = length / 2;
        const std::size_t stride = n / length;
        for (std::size_t g = 0; g < n; g += length)
            butterflies (re + g, im + g, re + g + half, im + g + half, twiddleRe, twiddleIm, stride, half);
    }

    for (std::int32_t k = 0; k < frame.bins; ++k)
    {
        float magnitude = 0.0f;
        float phase = 0.0f;
        if (re[k] != 0.0f || im[k] != 0.0f)
        {
            magnitude = std::sqrt (re[k] * re[k] + im[k] * im[k]);
            phase = std::atan2 (im[k], re[k]);
            if (! std::isfinite (magnitude))
            {
                magnitude = 0.0f;
                phase = 0.0f;
            }
            else if (! std::isfinite (phase))
            {
                phase = 0.0f;
            }
        }
        frame.magnitude[k] = magnitude;
        frame.phase[k] = std::clamp (phase, -maxPhaseRad, maxPhaseRad);
    }

    frame.centreSample = frame.startSample + frame.fftSize / 2;
}

} // namespace brindlewood::quenchlet
