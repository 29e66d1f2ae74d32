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
// Floats after each scratch quarter and after each run of step twiddles: one 64-byte cache line,
// so that runs read side by side start in different cache sets.
constexpr std::size_t quarterGap = 16;
constexpr std::size_t twiddleGap = 16;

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

/** The radix-4 butterfly without twiddles: with the quarters a, b, c, d of the current length,
    writes a + b + c + d, a - c - i (b - d), a + c - b - d, a - c + i (b - d). V is a float or a
    vector of them, taken by reference so that wide vectors never cross a call. */
template <typename V>
QUENCHLET_VECTOR_INLINE void radix4Sums (const V& ar, const V& ai, const V& br, const V& bi, const V& cr, const V& ci, const V& dr, const V& di,
                                         V (&yr)[4], V (&yi)[4]) noexcept
{
    const V apcR = ar + cr, apcI = ai + ci;
    const V amcR = ar - cr, amcI = ai - ci;
    const V bpdR = br + dr, bpdI = bi + di;
    const V bmdR = br - dr, bmdI = bi - di;
    yr[0] = apcR + bpdR;
    yi[0] = apcI + bpdI;
    yr[1] = amcR + bmdI;
    yi[1] = amcI - bmdR;
    yr[2] = apcR - bpdR;
    yi[2] = apcI - bpdI;
    yr[3] = amcR - bmdI;
    yi[3] = amcI + bmdR;
}

/** The radix-4 butterfly of a self-sorting (Stockham) step: the sums above, the last three
    times the twiddles w1, w2, w3. W is V or a float that every lane shares. */
template <typename V, typename W>
QUENCHLET_VECTOR_INLINE void radix4 (const V& ar, const V& ai, const V& br, const V& bi, const V& cr, const V& ci, const V& dr, const V& di,
                                     const W& w1r, const W& w1i, const W& w2r, const W& w2i, const W& w3r, const W& w3i,
                                     V (&yr)[4], V (&yi)[4]) noexcept
{
    V ur[4], ui[4];
    radix4Sums (ar, ai, br, bi, cr, ci, dr, di, ur, ui);
    yr[0] = ur[0];
    yi[0] = ui[0];
    yr[1] = w1r * ur[1] - w1i * ui[1];
    yi[1] = w1r * ui[1] + w1i * ur[1];
    yr[2] = w2r * ur[2] - w2i * ui[2];
    yi[2] = w2r * ui[2] + w2i * ur[2];
    yr[3] = w3r * ur[3] - w3i * ui[3];
    yi[3] = w3r * ui[3] + w3i * ur[3];
}

/** Where a pair of split arrays keeps the N values: four quarters, each `stride` floats after
    the previous one. The data arrays have stride N/4; the scratch pairs leave a gap after each
    quarter, so that the quarters a step reads side by side (N/4 apart, a multiple of 4 KiB at
    4096 points) do not all fall into the same cache sets. */
struct Quarters
{
    float* re;
    float* im;
    std::size_t stride;

    /** Offset of value `position` (< N); quarterBits = log2 (N/4). */
    std::size_t offsetOf (std::size_t position, std::size_t quarterBits) const noexcept
    {
        const std::size_t inQuarter = position & ((std::size_t { 1 } << quarterBits) - 1);
        return (position >> quarterBits) * stride + inQuarter;
    }
};

/** One radix-4 step on a column of s contiguous values: with the quarters at a, a + quarter,
    a + 2 quarter, a + 3 quarter and the twiddles w of the column's position, writes the four
    results to y0, y1, y2, y3. */
QUENCHLET_VECTOR_INLINE void radix4Column (const float* __restrict ar, const float* __restrict ai,
                                           float* __restrict y0r, float* __restrict y0i, float* __restrict y1r, float* __restrict y1i,
                                           float* __restrict y2r, float* __restrict y2i, float* __restrict y3r, float* __restrict y3i,
                                           const float* w, std::size_t quarter, std::size_t s) noexcept
{
    const float* __restrict br = ar + quarter;
    const float* __restrict bi = ai + quarter;
    const float* __restrict cr = ar + 2 * quarter;
    const float* __restrict ci = ai + 2 * quarter;
    const float* __restrict dr = ar + 3 * quarter;
    const float* __restrict di = ai + 3 * quarter;
    const float w1r = w[0], w1i = w[1], w2r = w[2], w2i = w[3], w3r = w[4], w3i = w[5];
    for (std::size_t q = 0; q < s; ++q)
    {
        float outR[4], outI[4];
        radix4 (ar[q], ai[q], br[q], bi[q], cr[q], ci[q], dr[q], di[q], w1r, w1i, w2r, w2i, w3r, w3i, outR, outI);
        y0r[q] = outR[0];
        y0i[q] = outI[0];
        y1r[q] = outR[1];
        y1i[q] = outI[1];
        y2r[q] = outR[2];
        y2i[q] = outI[2];
        y3r[q] = outR[3];
        y3i[q] = outI[3];
    }
}

/** A step of columns of s >= 4 (any width): each position p's column through radix4Column. */
QUENCHLET_VECTOR_INLINE void columnStep (const Quarters& x, const Quarters& y, const float* tw, std::size_t twiddleStride,
                                         std::size_t m, std::size_t quarterBits, std::size_t s) noexcept
{
    for (std::size_t p = 0; p < m; ++p)
    {
        const float w[6] = { tw[p], tw[twiddleStride + p], tw[2 * twiddleStride + p], tw[3 * twiddleStride + p],
                             tw[4 * twiddleStride + p], tw[5 * twiddleStride + p] };
        const std::size_t in = x.offsetOf (s * p, quarterBits);
        std::size_t out[4];
        for (std::size_t k = 0; k < 4; ++k)
            out[k] = y.offsetOf (4 * s * p + k * s, quarterBits);
        radix4Column (x.re + in, x.im + in, y.re + out[0], y.im + out[0], y.re + out[1], y.im + out[1],
                      y.re + out[2], y.im + out[2], y.re + out[3], y.im + out[3], w, x.stride, s);
    }
}

/** The last step when log2 N is even: current length 4 (no twiddles) on columns of s = N/4,
    from the quarters x0..x3 to y0..y3, results times scale. */
QUENCHLET_VECTOR_INLINE void lastRadix4 (const float* __restrict x0r, const float* __restrict x0i, const float* __restrict x1r, const float* __restrict x1i,
                                         const float* __restrict x2r, const float* __restrict x2i, const float* __restrict x3r, const float* __restrict x3i,
                                         float* __restrict y0r, float* __restrict y0i, float* __restrict y1r, float* __restrict y1i,
                                         float* __restrict y2r, float* __restrict y2i, float* __restrict y3r, float* __restrict y3i,
                                         std::size_t s, float scale) noexcept
{
    for (std::size_t q = 0; q < s; ++q)
    {
        float outR[4], outI[4];
        radix4Sums (x0r[q], x0i[q], x1r[q], x1i[q], x2r[q], x2i[q], x3r[q], x3i[q], outR, outI);
        y0r[q] = outR[0] * scale;
        y0i[q] = outI[0] * scale;
        y1r[q] = outR[1] * scale;
        y1i[q] = outI[1] * scale;
        y2r[q] = outR[2] * scale;
        y2i[q] = outI[2] * scale;
        y3r[q] = outR[3] * scale;
        y3i[q] = outI[3] * scale;
    }
}

/** The last step when log2 N is odd: current length 2, a + b and a - b on columns of s = N/2,
    results times scale. */
QUENCHLET_VECTOR_INLINE void lastRadix2 (const float* __restrict ar, const float* __restrict ai, const float* __restrict br, const float* __restrict bi,
                                         float* __restrict y0r, float* __restrict y0i, float* __restrict y1r, float* __restrict y1i,
                                         std::size_t s, float scale) noexcept
{
    for (std::size_t q = 0; q < s; ++q)
    {
        const float sumR = ar[q] + br[q], sumI = ai[q] + bi[q];
        const float differenceR = ar[q] - br[q], differenceI = ai[q] - bi[q];
        y0r[q] = sumR * scale;
        y0i[q] = sumI * scale;
        y1r[q] = differenceR * scale;
        y1i[q] = differenceI * scale;
    }
}

#if defined(__GNUC__) && (defined(__clang__) || __GNUC__ >= 12)
 #define QUENCHLET_FFT_VECTORS 1

// GCC and Clang vector extensions: four floats are an SSE register (the base build), eight an
// AVX one (used only inside the AVX2 build below). Vectors are passed by reference so that no
// eight-lane vector crosses a call of the base build's calling convention. The unaligned
// variants only load and store; vector types may alias their element type.
typedef float Float4 __attribute__ ((vector_size (16)));
typedef float Float8 __attribute__ ((vector_size (32)));
typedef float UnalignedFloat4 __attribute__ ((vector_size (16), aligned (4)));
typedef float UnalignedFloat8 __attribute__ ((vector_size (32), aligned (4)));

QUENCHLET_VECTOR_INLINE void load (Float4& v, const float* p) noexcept { v = *reinterpret_cast<const UnalignedFloat4*> (p); }
QUENCHLET_VECTOR_INLINE void load (Float8& v, const float* p) noexcept { v = *reinterpret_cast<const UnalignedFloat8*> (p); }
QUENCHLET_VECTOR_INLINE void store (float* p, const Float4& v) noexcept { *reinterpret_cast<UnalignedFloat4*> (p) = v; }
QUENCHLET_VECTOR_INLINE void store (float* p, const Float8& v) noexcept { *reinterpret_cast<UnalignedFloat8*> (p) = v; }

/** Four vectors of four positions each (one per output k) to four vectors of one position's
    four outputs each, in position order. */
QUENCHLET_VECTOR_INLINE void interleaveByPosition (Float4 (&v)[4]) noexcept
{
    const Float4 ab01 = __builtin_shufflevector (v[0], v[1], 0, 4, 1, 5);
    const Float4 ab23 = __builtin_shufflevector (v[0], v[1], 2, 6, 3, 7);
    const Float4 cd01 = __builtin_shufflevector (v[2], v[3], 0, 4, 1, 5);
    const Float4 cd23 = __builtin_shufflevector (v[2], v[3], 2, 6, 3, 7);
    v[0] = __builtin_shufflevector (ab01, cd01, 0, 1, 4, 5);
    v[1] = __builtin_shufflevector (ab01, cd01, 2, 3, 6, 7);
    v[2] = __builtin_shufflevector (ab23, cd23, 0, 1, 4, 5);
    v[3] = __builtin_shufflevector (ab23, cd23, 2, 3, 6, 7);
}

/** The same for eight positions: four vectors holding two positions' outputs each. The first
    two rounds stay within 128-bit halves; the last one swaps halves. */
QUENCHLET_VECTOR_INLINE void interleaveByPosition (Float8 (&v)[4]) noexcept
{
    const Float8 ab0145 = __builtin_shufflevector (v[0], v[1], 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 ab2367 = __builtin_shufflevector (v[0], v[1], 2, 10, 3, 11, 6, 14, 7, 15);
    const Float8 cd0145 = __builtin_shufflevector (v[2], v[3], 0, 8, 1, 9, 4, 12, 5, 13);
    const Float8 cd2367 = __builtin_shufflevector (v[2], v[3], 2, 10, 3, 11, 6, 14, 7, 15);
    const Float8 p04 = __builtin_shufflevector (ab0145, cd0145, 0, 1, 8, 9, 4, 5, 12, 13);
    const Float8 p15 = __builtin_shufflevector (ab0145, cd0145, 2, 3, 10, 11, 6, 7, 14, 15);
    const Float8 p26 = __builtin_shufflevector (ab2367, cd2367, 0, 1, 8, 9, 4, 5, 12, 13);
    const Float8 p37 = __builtin_shufflevector (ab2367, cd2367, 2, 3, 10, 11, 6, 7, 14, 15);
    v[0] = __builtin_shufflevector (p04, p15, 0, 1, 2, 3, 8, 9, 10, 11);
    v[1] = __builtin_shufflevector (p26, p37, 0, 1, 2, 3, 8, 9, 10, 11);
    v[2] = __builtin_shufflevector (p04, p15, 4, 5, 6, 7, 12, 13, 14, 15);
    v[3] = __builtin_shufflevector (p26, p37, 4, 5, 6, 7, 12, 13, 14, 15);
}

/** The first step (s = 1; m = N/4 a multiple of the width): one vector of positions p at a
    time, twiddles read as vectors, the results interleaved so that each position's four
    outputs lie next to each other. */
template <typename V>
QUENCHLET_VECTOR_INLINE void firstStep (const Quarters& x, const Quarters& y, const float* __restrict tw, std::size_t twiddleStride,
                                        std::size_t m, std::size_t quarterBits) noexcept
{
    constexpr std::size_t width = sizeof (V) / sizeof (float);
    const float* __restrict xr = x.re;
    const float* __restrict xi = x.im;
    const std::size_t b = x.stride, t = twiddleStride;
    for (std::size_t p = 0; p < m; p += width)
    {
        V ar, ai, br, bi, cr, ci, dr, di, w1r, w1i, w2r, w2i, w3r, w3i;
        load (ar, xr + p);
        load (ai, xi + p);
        load (br, xr + p + b);
        load (bi, xi + p + b);
        load (cr, xr + p + 2 * b);
        load (ci, xi + p + 2 * b);
        load (dr, xr + p + 3 * b);
        load (di, xi + p + 3 * b);
        load (w1r, tw + p);
        load (w1i, tw + t + p);
        load (w2r, tw + 2 * t + p);
        load (w2i, tw + 3 * t + p);
        load (w3r, tw + 4 * t + p);
        load (w3i, tw + 5 * t + p);
        V outR[4], outI[4];
        radix4 (ar, ai, br, bi, cr, ci, dr, di, w1r, w1i, w2r, w2i, w3r, w3i, outR, outI);
        interleaveByPosition (outR);
        interleaveByPosition (outI);
        // The 4 * width results of these positions lie within one quarter.
        const std::size_t out = y.offsetOf (4 * p, quarterBits);
        for (std::size_t k = 0; k < 4; ++k)
        {
            store (y.re + out + width * k, outR[k]);
            store (y.im + out + width * k, outI[k]);
        }
    }
}

/** The second step (s = 4) eight lanes wide: two positions' columns per vector (m even), each
    half with its own twiddles; the halves of the results are regrouped by position. */
QUENCHLET_VECTOR_INLINE void secondStepBy8 (const Quarters& x, const Quarters& y, const float* __restrict tw, std::size_t twiddleStride,
                                            std::size_t m, std::size_t quarterBits) noexcept
{
    const std::size_t b = x.stride;
    for (std::size_t p = 0; p < m; p += 2)
    {
        const float* __restrict xr = x.re + 4 * p;
        const float* __restrict xi = x.im + 4 * p;
        Float8 ar, ai, br, bi, cr, ci, dr, di;
        load (ar, xr);
        load (ai, xi);
        load (br, xr + b);
        load (bi, xi + b);
        load (cr, xr + 2 * b);
        load (ci, xi + 2 * b);
        load (dr, xr + 3 * b);
        load (di, xi + 3 * b);
        // Positions p and p + 1 each give their twiddle to one half.
        Float8 w1r, w1i, w2r, w2i, w3r, w3i;
        Float8* const twiddles[6] = { &w1r, &w1i, &w2r, &w2i, &w3r, &w3i };
        for (std::size_t j = 0; j < 6; ++j)
        {
            const float first = tw[j * twiddleStride + p], second = tw[j * twiddleStride + p + 1];
            *twiddles[j] = Float8 { first, first, first, first, second, second, second, second };
        }
        Float8 outR[4], outI[4];
        radix4 (ar, ai, br, bi, cr, ci, dr, di, w1r, w1i, w2r, w2i, w3r, w3i, outR, outI);
        // The 32 results of the two positions lie within one quarter.
        const std::size_t out = y.offsetOf (16 * p, quarterBits);
        float* const toR = y.re + out;
        float* const toI = y.im + out;
        store (toR, Float8 (__builtin_shufflevector (outR[0], outR[1], 0, 1, 2, 3, 8, 9, 10, 11)));
        store (toR + 8, Float8 (__builtin_shufflevector (outR[2], outR[3], 0, 1, 2, 3, 8, 9, 10, 11)));
        store (toR + 16, Float8 (__builtin_shufflevector (outR[0], outR[1], 4, 5, 6, 7, 12, 13, 14, 15)));
        store (toR + 24, Float8 (__builtin_shufflevector (outR[2], outR[3], 4, 5, 6, 7, 12, 13, 14, 15)));
        store (toI, Float8 (__builtin_shufflevector (outI[0], outI[1], 0, 1, 2, 3, 8, 9, 10, 11)));
        store (toI + 8, Float8 (__builtin_shufflevector (outI[2], outI[3], 0, 1, 2, 3, 8, 9, 10, 11)));
        store (toI + 16, Float8 (__builtin_shufflevector (outI[0], outI[1], 4, 5, 6, 7, 12, 13, 14, 15)));
        store (toI + 24, Float8 (__builtin_shufflevector (outI[2], outI[3], 4, 5, 6, 7, 12, 13, 14, 15)));
    }
}
#endif

/** The whole transform of a tabled plan (N >= 4), results times scale, with vectors of
    `width` floats (1 for plain code): radix-4 steps from the full length down, from the data
    arrays to the scratch pairs a and b and between those, then back. Steps whose columns are
    shorter than a vector (the first, s = 1, and with eight lanes the second, s = 4) run across
    positions instead and regroup their results. The last step (radix-4, or radix-2 when
    log2 N is odd) has no twiddles and writes where it reads, so it writes the data arrays
    directly: no copy back. */
template <std::size_t width>
QUENCHLET_VECTOR_INLINE void tabledSteps (float* re, float* im, const Quarters& a, const Quarters& b,
                                          std::size_t count, const float* tw, float scale) noexcept
{
    const std::size_t quarter = count / 4;
    std::size_t quarterBits = 0;
    while ((std::size_t { 1 } << quarterBits) < quarter)
        ++quarterBits;
    Quarters x { re, im, quarter };
    Quarters y = a;
    std::size_t length = count;
    std::size_t s = 1;
    for (; length > 4; length /= 4, s *= 4)
    {
        const std::size_t m = length / 4;
        const std::size_t twiddleStride = m + twiddleGap;
#if QUENCHLET_FFT_VECTORS
        if constexpr (width == 8)
        {
            // The regrouped results of one vector must lie within one quarter.
            if (s == 1 && quarter >= 32)
                firstStep<Float8> (x, y, tw, twiddleStride, m, quarterBits);
            else if (s == 4 && quarter >= 32)
                secondStepBy8 (x, y, tw, twiddleStride, m, quarterBits);
            else
                columnStep (x, y, tw, twiddleStride, m, quarterBits, s);
        }
        else if constexpr (width == 4)
        {
            if (s == 1 && quarter >= 16)
                firstStep<Float4> (x, y, tw, twiddleStride, m, quarterBits);
            else
                columnStep (x, y, tw, twiddleStride, m, quarterBits, s);
        }
        else
#endif
        {
            columnStep (x, y, tw, twiddleStride, m, quarterBits, s);
        }
        tw += 6 * twiddleStride;
        x = y;
        y.re = (y.re == a.re) ? b.re : a.re;
        y.im = (y.im == a.im) ? b.im : a.im;
    }

    if (x.re == re)
    {
        // N = 4: the last step is the only one; it reads a copy of the data.
        for (std::size_t j = 0; j < 4; ++j)
        {
            a.re[j * a.stride] = re[j];
            a.im[j * a.stride] = im[j];
        }
        x = a;
    }
    const std::size_t in = x.stride;
    if (length == 4)
        lastRadix4 (x.re, x.im, x.re + in, x.im + in, x.re + 2 * in, x.im + 2 * in, x.re + 3 * in, x.im + 3 * in,
                    re, im, re + quarter, im + quarter, re + 2 * quarter, im + 2 * quarter, re + 3 * quarter, im + 3 * quarter, quarter, scale);
    else
    {
        // Columns of N/2, taken a quarter at a time since the scratch quarters have gaps.
        for (std::size_t first = 0; first < 2; ++first)
            lastRadix2 (x.re + first * in, x.im + first * in, x.re + (first + 2) * in, x.im + (first + 2) * in,
                        re + first * quarter, im + first * quarter, re + (first + 2) * quarter, im + (first + 2) * quarter, quarter, scale);
    }
}

// Neither build fuses multiply-adds (the AVX2 one is built without FMA), and both do the same
// operations on every element in the same order: the results are the same bits on every
// machine, as the exact per-bin stages after the transform expect.
#if QUENCHLET_FFT_VECTORS
constexpr std::size_t baseVectorWidth = 4;
#else
constexpr std::size_t baseVectorWidth = 1;
#endif
void tabledTransformBase (float* re, float* im, const Quarters& a, const Quarters& b,
                          std::size_t count, const float* tw, float scale) noexcept
{
    tabledSteps<baseVectorWidth> (re, im, a, b, count, tw, scale);
}

#if QUENCHLET_FFT_VECTORS && QUENCHLET_HAS_AVX2_BUILDS
__attribute__ ((target ("avx2"))) void tabledTransformAvx2 (float* re, float* im, const Quarters& a, const Quarters& b,
                                                             std::size_t count, const float* tw, float scale) noexcept
{
    tabledSteps<8> (re, im, a, b, count, tw, scale);
}

bool hasAvx2() noexcept
{
    return __builtin_cpu_supports ("avx2");
}
#else
bool hasAvx2() noexcept
{
    return false;
}
#endif

/** Number of twiddle floats the radix-4 steps of an N-point plan use (six runs per step). */
std::size_t twiddleCount (std::size_t count) noexcept
{
    std::size_t total = 0;
    for (std::size_t length = count; length > 4; length /= 4)
        total += 6 * (length / 4 + twiddleGap);
    return total;
}

/** Floats one scratch pair takes: four gapped quarters of real parts, then of imaginary ones. */
std::size_t scratchPairSize (std::size_t count) noexcept
{
    return 2 * (count + 4 * quarterGap);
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
    isAvx2 = other.isAvx2;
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
        newScratch.assign (2 * scratchPairSize (count), 0.0f);
        float* out = newTwiddles.data();
        for (std::size_t length = count; length > 4; length /= 4)
        {
            const std::size_t m = length / 4;
            const std::size_t stride = m + twiddleGap;
            for (std::size_t p = 0; p < m; ++p)
            {
                rootOfUnity (p, length, out[p], out[stride + p]);
                rootOfUnity (2 * p, length, out[2 * stride + p], out[3 * stride + p]);
                rootOfUnity (3 * p, length, out[4 * stride + p], out[5 * stride + p]);
            }
            out += 6 * stride;
        }
    }

    n = size;
    log2Size = bits;
    twiddles = std::move (newTwiddles);
    scratch = std::move (newScratch);
    isAvx2 = hasAvx2();
    ready = true;
    return true;
}

void Radix2Fft::clear() noexcept
{
    n = 0;
    log2Size = 0;
    ready = false;
    isAvx2 = false;
    twiddles.clear();
    scratch.clear();
}

void Radix2Fft::forward (float* re, float* im) noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;
    transform (re, im, 1.0f);
}

void Radix2Fft::inverseUnscaled (float* re, float* im) noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;
    // Exchanging the real and imaginary parts turns x into i conj(x); the forward transform of
    // that, exchanged back, is the inverse transform of x.
    transform (im, re, 1.0f);
}

void Radix2Fft::inverse (float* re, float* im) noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;
    // 1/N is a power of two: scaling in the last step rounds exactly as a pass of its own would.
    transform (im, re, 1.0f / static_cast<float> (n));
}

void Radix2Fft::transform (float* re, float* im, float scale) noexcept
{
    const auto count = static_cast<std::size_t> (n);
    if (count < 2)
        return;

    if (count == 2)
    {
        const float ar = re[0], ai = im[0];
        re[0] = ar + re[1];
        im[0] = ai + im[1];
        re[1] = (ar - re[1]) * scale;
        im[1] = (ai - im[1]) * scale;
        re[0] *= scale;
        im[0] *= scale;
        return;
    }

    if (n <= maxTabledSize)
    {
                // Two scratch pairs, each holding its real then its imaginary quarters with gaps.
        const std::size_t stride = count / 4 + quarterGap;
        const std::size_t pairSize = scratchPairSize (count);
        float* const base = scratch.data();
        const Quarters a { base, base + 4 * stride, stride };
        const Quarters b { base + pairSize, base + pairSize + 4 * stride, stride };
#if QUENCHLET_FFT_VECTORS && QUENCHLET_HAS_AVX2_BUILDS
        if (isAvx2)
        {
            tabledTransformAvx2 (re, im, a, b, count, twiddles.data(), scale);
            return;
        }
#endif
        tabledTransformBase (re, im, a, b, count, twiddles.data(), scale);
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
    if (scale != 1.0f)
    {
        for (std::size_t i = 0; i < count; ++i)
        {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
}

} // namespace brindlewood::quenchlet
