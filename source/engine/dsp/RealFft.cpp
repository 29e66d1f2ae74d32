#include "engine/dsp/RealFft.h"

#include "engine/dsp/VectorTargets.h"

#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

namespace brindlewood::quenchlet
{

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

/** Bins 1..M-1 from the half-size spectrum Z: with Z_k = (a, b) and Z_(M-k) = (c, d), the
    even samples' spectrum is E = ((a + c) / 2, (b - d) / 2), the odd samples'
    O = ((b + d) / 2, (c - a) / 2), and X_k = E + W^k O. */
QUENCHLET_EXACT_VECTOR_CLONES void joinHalves (const float* __restrict zr, const float* __restrict zi, float* __restrict xr, float* __restrict xi,
                 const float* __restrict wr, const float* __restrict wi, std::size_t m) noexcept
{
    for (std::size_t k = 1; k < m; ++k)
    {
        const float a = zr[k], b = zi[k], c = zr[m - k], d = zi[m - k];
        const float er = 0.5f * (a + c), ei = 0.5f * (b - d);
        const float orr = 0.5f * (b + d), oi = 0.5f * (c - a);
        xr[k] = er + (wr[k] * orr - wi[k] * oi);
        xi[k] = ei + (wr[k] * oi + wi[k] * orr);
    }
}

/** The inverse of joinHalves for bins 0..M-1: with X_k = (p, q) and X_(M-k) = (r, s),
    E = ((p + r) / 2, (q - s) / 2), O = conj(W^k) ((p - r) / 2, (q + s) / 2), Z_k = E + i O. */
QUENCHLET_EXACT_VECTOR_CLONES void splitHalves (const float* __restrict xr, const float* __restrict xi, float* __restrict zr, float* __restrict zi,
                  const float* __restrict wr, const float* __restrict wi, std::size_t m) noexcept
{
    for (std::size_t k = 0; k < m; ++k)
    {
        const float p = xr[k], q = xi[k], r = xr[m - k], s = xi[m - k];
        const float er = 0.5f * (p + r), ei = 0.5f * (q - s);
        const float dr = 0.5f * (p - r), di = 0.5f * (q + s);
        const float orr = wr[k] * dr + wi[k] * di;
        const float oi = wr[k] * di - wi[k] * dr;
        zr[k] = er - oi;
        zi[k] = ei + orr;
    }
}
} // namespace

bool RealFft::prepare (std::uint64_t size)
{
    clear();
    std::vector<float>().swap (twiddleRe);
    std::vector<float>().swap (twiddleIm);
    if (size < minSize || size > maxSize || (size & (size - 1)) != 0)
        return false;

    const auto m = static_cast<std::size_t> (size / 2);
    std::vector<float> newRe (m), newIm (m);
    for (std::size_t k = 0; k < m; ++k)
    {
        const double angle = -twoPi * static_cast<double> (k) / static_cast<double> (size);
        newRe[k] = static_cast<float> (std::cos (angle));
        newIm[k] = static_cast<float> (std::sin (angle));
    }
    if (! half.prepare (size / 2))
        return false;

    n = size;
    twiddleRe = std::move (newRe);
    twiddleIm = std::move (newIm);
    return true;
}

void RealFft::clear() noexcept
{
    n = 0;
    half.clear();
    twiddleRe.clear();
    twiddleIm.clear();
}

void RealFft::forward (float* evenOddRe, float* evenOddIm, float* spectrumRe, float* spectrumIm) noexcept
{
    if (! isReady() || evenOddRe == nullptr || evenOddIm == nullptr || spectrumRe == nullptr || spectrumIm == nullptr)
        return;

    const auto m = static_cast<std::size_t> (n / 2);
    half.forward (evenOddRe, evenOddIm);
    joinHalves (evenOddRe, evenOddIm, spectrumRe, spectrumIm, twiddleRe.data(), twiddleIm.data(), m);
    // Bins 0 and M: E_0 and O_0 are the real and imaginary parts of Z_0.
    const float a = evenOddRe[0], b = evenOddIm[0];
    spectrumRe[0] = a + b;
    spectrumIm[0] = 0.0f;
    spectrumRe[m] = a - b;
    spectrumIm[m] = 0.0f;
}

void RealFft::inverseTimesHalfN (const float* spectrumRe, const float* spectrumIm, float* evenOddRe, float* evenOddIm) noexcept
{
    if (! isReady() || evenOddRe == nullptr || evenOddIm == nullptr || spectrumRe == nullptr || spectrumIm == nullptr)
        return;

    const auto m = static_cast<std::size_t> (n / 2);
    splitHalves (spectrumRe, spectrumIm, evenOddRe, evenOddIm, twiddleRe.data(), twiddleIm.data(), m);
    // Bin 0 from real bins 0 and M only (a real signal's spectrum has no imaginary part there).
    const float p = spectrumRe[0], r = spectrumRe[m];
    evenOddRe[0] = 0.5f * (p + r);
    evenOddIm[0] = 0.5f * (p - r);
    half.inverseUnscaled (evenOddRe, evenOddIm);
}

void magnitudesOf (const float* re, const float* im, float* magnitudes, std::size_t count) noexcept
{
    constexpr float largest = std::numeric_limits<float>::max();
    std::size_t k = 0;
#if defined(__SSE2__)
    // Four at a time: the compiler keeps a library call per square root (for errno) otherwise.
    const __m128 limit = _mm_set1_ps (largest);
    for (; k + 4 <= count; k += 4)
    {
        const __m128 r = _mm_loadu_ps (re + k);
        const __m128 i = _mm_loadu_ps (im + k);
        const __m128 power = _mm_add_ps (_mm_mul_ps (r, r), _mm_mul_ps (i, i));
        // Infinite or NaN powers fail the comparison and give 0.
        const __m128 isFinite = _mm_cmple_ps (power, limit);
        _mm_storeu_ps (magnitudes + k, _mm_and_ps (_mm_sqrt_ps (_mm_and_ps (power, isFinite)), isFinite));
    }
#endif
    for (; k < count; ++k)
    {
        const float power = re[k] * re[k] + im[k] * im[k];
        magnitudes[k] = power <= largest ? std::sqrt (power) : 0.0f;
    }
}

} // namespace brindlewood::quenchlet
