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

/** Magnitude (and phase) of bins 0..bins-1: both 0 for a bin that is exactly 0; a non-finite
    magnitude sets both to 0, a non-finite phase the phase; phases clamped to [-pi, pi]. */
void writePolar (const float* re, const float* im, SpectrumFrame& frame, SpectrumParts parts) noexcept
{
    magnitudesOf (re, im, frame.magnitude, static_cast<std::size_t> (frame.bins));
    if (parts != SpectrumParts::magnitudeAndPhase)
    {
        std::memset (frame.phase, 0, static_cast<std::size_t> (frame.bins) * sizeof (float));
        return;
    }
    for (std::int32_t k = 0; k < frame.bins; ++k)
    {
        float phase = 0.0f;
        const bool isZero = re[k] == 0.0f && im[k] == 0.0f;
        if (! isZero && std::isfinite (re[k] * re[k] + im[k] * im[k]))
        {
            phase = std::atan2 (im[k], re[k]);
            if (! std::isfinite (phase))
                phase = 0.0f;
        }
        frame.phase[k] = std::clamp (phase, -maxPhaseRad, maxPhaseRad);
    }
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

    writePolar (re, im, frame, SpectrumParts::magnitudeAndPhase);
    frame.centreSample = frame.startSample + frame.fftSize / 2;
}

void analyseSpectrumDirect (const float* input, SpectrumFrame& frame, RealFft& plan, SpectrumParts parts) noexcept
{
    if (input == nullptr || ! isGeometryValid (frame) || ! plan.isReady()
        || plan.size() != static_cast<std::uint64_t> (frame.fftSize))
    {
        std::memset (frame.magnitude, 0, sizeof (frame.magnitude));
        std::memset (frame.phase, 0, sizeof (frame.phase));
        return;
    }

    const auto n = static_cast<std::size_t> (frame.fftSize);
    const auto hop = static_cast<std::size_t> (frame.hop);

    // Even samples as real parts, odd ones as imaginary parts; zero beyond the block.
    float evenOddRe[maxDirectSize / 2];
    float evenOddIm[maxDirectSize / 2];
    float re[maxDirectSize / 2 + 1];
    float im[maxDirectSize / 2 + 1];
    std::memset (evenOddRe, 0, n / 2 * sizeof (float));
    std::memset (evenOddIm, 0, n / 2 * sizeof (float));
    for (std::size_t i = 0; i < hop; ++i)
    {
        const float sample = std::isfinite (input[i]) ? input[i] : 0.0f;
        if (i % 2 == 0)
            evenOddRe[i / 2] = sample;
        else
            evenOddIm[i / 2] = sample;
    }

    plan.forward (evenOddRe, evenOddIm, re, im);
    writePolar (re, im, frame, parts);
    frame.centreSample = frame.startSample + frame.fftSize / 2;
}

} // namespace brindlewood::quenchlet
