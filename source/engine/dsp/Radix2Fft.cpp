#include "engine/dsp/Radix2Fft.h"

#include "engine/dsp/VectorTargets.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace brindlewood::quenchlet
{

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

std::uint64_t reverseBits (std::uint64_t value, std::uint64_t bitCount) noexcept
{
    std::uint64_t reversed = 0;
    for (std::uint64_t b = 0; b < bitCount; ++b)
    {
        reversed = (reversed << 1) | (value & 1u);
        value >>= 1;
    }
    return reversed;
}

/** e^(-2 pi i m / period) computed in double precision and rounded once. */
void rootOfUnity (std::uint64_t m, std::uint64_t period, float& outRe, float& outIm) noexcept
{
    const double angle = -twoPi * static_cast<double> (m) / static_cast<double> (period);
    outRe = static_cast<float> (std::cos (angle));
    outIm = static_cast<float> (std::sin (angle));
}

/** One radix-4 step of a self-sorting (Stockham) transform on a column of s values: with the
    quarters a, b, c, d of the current length n = 4m at p, p + m, p + 2m, p + 3m (times s) and
    w = e^(-2 pi i p / n), writes to 4p, 4p + 1, 4p + 2, 4p + 3 (times s):
    a + b + c + d, w (a - c - i (b - d)), w^2 (a + c - b - d), w^3 (a - c + i (b - d)). */
QUENCHLET_VECTOR_INLINE void radix4Column (const float* __restrict ar, const float* __restrict ai,
                                        const float* __restrict br, const float* __restrict bi,
                                        const float* __restrict cr, const float* __restrict ci,
                                        const float* __restrict dr, const float* __restrict di,
                                        float* __restrict y0r, float* __restrict y0i, float* __restrict y1r, float* __restrict y1i,
                                        float* __restrict y2r, float* __restrict y2i, float* __restrict y3r, float* __restrict y3i,
                                        float w1r, float w1i, float w2r, float w2i, float w3r, float w3i, std::size_t s) noexcept
{
    for (std::size_t q = 0; q < s; ++q)
    {
        const float apcR = ar[q] + cr[q], apcI = ai[q] + ci[q];
        const float amcR = ar[q] - cr[q], amcI = ai[q] - ci[q];
        const float bpdR = br[q] + dr[q], bpdI = bi[q] + di[q];
        const float bmdR = br[q] - dr[q], bmdI = bi[q] - di[q];
        y0r[q] = apcR + bpdR;
        y0i[q] = apcI + bpdI;
        const float u1r = amcR + bmdI, u1i = amcI - bmdR;
        const float u2r = apcR - bpdR, u2i = apcI - bpdI;
        const float u3r = amcR - bmdI, u3i = amcI + bmdR;
        y1r[q] = w1r * u1r - w1i * u1i;
        y1i[q] = w1r * u1i + w1i * u1r;
        y2r[q] = w2r * u2r - w2i * u2i;
        y2i[q] = w2r * u2i + w2i * u2r;
        y3r[q] = w3r * u3r - w3i * u3i;
        y3i[q] = w3r * u3i + w3i * u3r;
    }
}

/** The first radix-4 step (s = 1): the same butterflies along p, with the twiddles read per p
    and the four results of each p written next to each other. */
QUENCHLET_VECTOR_INLINE void radix4FirstStep (const float* __restrict xr, const float* __restrict xi,
                                           float* __restrict yr, float* __restrict yi,
                                           const float* __restrict tw, std::size_t m) noexcept
{
    const float* __restrict w1r = tw;
    const float* __restrict w1i = tw + m;
    const float* __restrict w2r = tw + 2 * m;
    const float* __restrict w2i = tw + 3 * m;
    const float* __restrict w3r = tw + 4 * m;
    const float* __restrict w3i = tw + 5 * m;
    for (std::size_t p = 0; p < m; ++p)
    {
        const float apcR = xr[p] + xr[p + 2 * m], apcI = xi[p] + xi[p + 2 * m];
        const float amcR = xr[p] - xr[p + 2 * m], amcI = xi[p] - xi[p + 2 * m];
        const float bpdR = xr[p + m] + xr[p + 3 * m], bpdI = xi[p + m] + xi[p + 3 * m];
        const float bmdR = xr[p + m] - xr[p + 3 * m], bmdI = xi[p + m] - xi[p + 3 * m];
        const float u1r = amcR + bmdI, u1i = amcI - bmdR;
        const float u2r = apcR - bpdR, u2i = apcI - bpdI;
        const float u3r = amcR - bmdI, u3i = amcI + bmdR;
        yr[4 * p] = apcR + bpdR;
        yi[4 * p] = apcI + bpdI;
        yr[4 * p + 1] = w1r[p] * u1r - w1i[p] * u1i;
        yi[4 * p + 1] = w1r[p] * u1i + w1i[p] * u1r;
        yr[4 * p + 2] = w2r[p] * u2r - w2i[p] * u2i;
        yi[4 * p + 2] = w2r[p] * u2i + w2i[p] * u2r;
        yr[4 * p + 3] = w3r[p] * u3r - w3i[p] * u3i;
        yi[4 * p + 3] = w3r[p] * u3i + w3i[p] * u3r;
    }
}

/** The last step when log2 N is odd (current length 2): a + b and a - b on columns of s. */
QUENCHLET_VECTOR_INLINE void radix2LastStep (const float* __restrict xr, const float* __restrict xi,
                                          float* __restrict yr, float* __restrict yi, std::size_t s) noexcept
{
    for (std::size_t q = 0; q < s; ++q)
    {
        const float ar = xr[q], ai = xi[q], br = xr[q + s], bi = xi[q + s];
        yr[q] = ar + br;
        yi[q] = ai + bi;
        yr[q + s] = ar - br;
        yi[q + s] = ai - bi;
    }
}

/** The whole transform of a tabled plan (N >= 4): radix-4 steps from the full length down,
    alternating between the data and the scratch arrays, then a radix-2 step when log2 N is
    odd; the result is copied back when it ends in the scratch arrays. */
QUENCHLET_VECTOR_CLONES void tabledTransform (float* re, float* im, float* scratchRe, float* scratchIm,
                                           std::size_t count, const float* tw) noexcept
{
    float* xr = re;
    float* xi = im;
    float* yr = scratchRe;
    float* yi = scratchIm;
    std::size_t length = count;
    std::size_t s = 1;
    for (; length >= 4; length /= 4, s *= 4)
    {
        const std::size_t m = length / 4;
        if (s == 1)
        {
            radix4FirstStep (xr, xi, yr, yi, tw, m);
        }
        else
        {
            for (std::size_t p = 0; p < m; ++p)
            {
                const std::size_t in = s * p, out = 4 * s * p, quarter = s * m;
                radix4Column (xr + in, xi + in, xr + in + quarter, xi + in + quarter,
                              xr + in + 2 * quarter, xi + in + 2 * quarter, xr + in + 3 * quarter, xi + in + 3 * quarter,
                              yr + out, yi + out, yr + out + s, yi + out + s,
                              yr + out + 2 * s, yi + out + 2 * s, yr + out + 3 * s, yi + out + 3 * s,
                              tw[p], tw[m + p], tw[2 * m + p], tw[3 * m + p], tw[4 * m + p], tw[5 * m + p], s);
            }
        }
        tw += 6 * m;
        std::swap (xr, yr);
        std::swap (xi, yi);
    }
    if (length == 2)
    {
        radix2LastStep (xr, xi, yr, yi, s);
        std::swap (xr, yr);
        std::swap (xi, yi);
    }
    if (xr != re)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            re[i] = xr[i];
            im[i] = xi[i];
        }
    }
}

/** Number of twiddle floats the radix-4 steps of an N-point plan use. */
std::size_t twiddleCount (std::size_t count) noexcept
{
    std::size_t total = 0;
    for (std::size_t length = count; length >= 4; length /= 4)
        total += 6 * (length / 4);
    return total;
}
} // namespace

Radix2Fft::Radix2Fft (Radix2Fft&& other) noexcept
{
    *this = std::move (other);
}

Radix2Fft& Radix2Fft::operator= (Radix2Fft&& other) noexcept
{
    if (this == &other)
        return *this;

    n = other.n;
    log2Size = other.log2Size;
    ready = other.ready;
    twiddles = std::move (other.twiddles);
    scratch = std::move (other.scratch);
    other.clear();
    return *this;
}

bool Radix2Fft::prepare (std::uint64_t size)
{
    // Free the old tables first so that a failed or refused preparation leaves an empty plan.
    clear();
    std::vector<float>().swap (twiddles);
    std::vector<float>().swap (scratch);

    if (size == 0 || (size & (size - 1)) != 0 || size > (std::uint64_t { 1 } << maxLog2Size))
        return false;

    std::uint64_t bits = 0;
    for (std::uint64_t remaining = size; remaining > 1; remaining >>= 1)
        ++bits;

    std::vector<float> newTwiddles, newScratch;
    if (size >= 4 && size <= maxTabledSize)
    {
        const auto count = static_cast<std::size_t> (size);
        newTwiddles.assign (twiddleCount (count), 0.0f);
        newScratch.assign (2 * count, 0.0f);
        float* out = newTwiddles.data();
        for (std::size_t length = count; length >= 4; length /= 4)
        {
            const std::size_t m = length / 4;
            for (std::size_t p = 0; p < m; ++p)
            {
                rootOfUnity (p, length, out[p], out[m + p]);
                rootOfUnity (2 * p, length, out[2 * m + p], out[3 * m + p]);
                rootOfUnity (3 * p, length, out[4 * m + p], out[5 * m + p]);
            }
            out += 6 * m;
        }
    }

    n = size;
    log2Size = bits;
    twiddles = std::move (newTwiddles);
    scratch = std::move (newScratch);
    ready = true;
    return true;
}

void Radix2Fft::clear() noexcept
{
    n = 0;
    log2Size = 0;
    ready = false;
    twiddles.clear();
    scratch.clear();
}

void Radix2Fft::forward (float* re, float* im) noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;
    transform (re, im);
}

void Radix2Fft::inverseUnscaled (float* re, float* im) noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;
    // Exchanging the real and imaginary parts turns x into i conj(x); the forward transform of
    // that, exchanged back, is the inverse transform of x.
    transform (im, re);
}

void Radix2Fft::inverse (float* re, float* im) noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;
    transform (im, re);
    const auto count = static_cast<std::size_t> (n);
    const float scale = 1.0f / static_cast<float> (n);
    for (std::size_t i = 0; i < count; ++i)
    {
        re[i] *= scale;
        im[i] *= scale;
    }
}

void Radix2Fft::transform (float* re, float* im) noexcept
{
    const auto count = static_cast<std::size_t> (n);
    if (count < 2)
        return;

    if (count == 2)
    {
        const float ar = re[0], ai = im[0];
        re[0] = ar + re[1];
        im[0] = ai + im[1];
        re[1] = ar - re[1];
        im[1] = ai - im[1];
        return;
    }

    if (n <= maxTabledSize)
    {
        tabledTransform (re, im, scratch.data(), scratch.data() + count, count, twiddles.data());
        return;
    }

    // Large plans: in place, bit reversal and twiddles computed as they go (double precision,
    // rounded once), to bound their memory.
    for (std::size_t i = 0; i < count; ++i)
    {
        const auto r = static_cast<std::size_t> (reverseBits (i, log2Size));
        if (i < r)
        {
            std::swap (re[i], re[r]);
            std::swap (im[i], im[r]);
        }
    }
    for (std::size_t h = 1; h < count; h *= 2)
    {
        for (std::size_t j = 0; j < h; ++j)
        {
            float wr = 1.0f, wi = 0.0f;
            rootOfUnity (j, 2 * h, wr, wi);
            for (std::size_t g = 0; g < count; g += 2 * h)
            {
                const std::size_t a = g + j, b = a + h;
                const float tr = wr * re[b] - wi * im[b];
                const float ti = wr * im[b] + wi * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] = re[a] + tr;
                im[a] = im[a] + ti;
            }
        }
    }
}

} // namespace brindlewood::quenchlet
