#include "engine/dsp/Radix2Fft.h"

#include <cmath>
#include <cstddef>
#include <utility>

namespace brindlewood::quenchlet
{

namespace
{
constexpr double twoPi = 6.283185307179586;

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

/** The twiddles of one stage as the recurrence w <- w * (c, d) yields them from w = (1, 0). */
void fillStageTwiddles (float c, float d, std::size_t half, float* outRe, float* outIm) noexcept
{
    float wr = 1.0f;
    float wi = 0.0f;
    for (std::size_t j = 0; j < half; ++j)
    {
        outRe[j] = wr;
        outIm[j] = wi;
        const float nextRe = wr * c - wi * d;
        const float nextIm = wr * d + wi * c;
        wr = nextRe;
        wi = nextIm;
    }
}

/** One run of `count` butterflies: a, b <- a + w b, a - w b. */
inline void butterflies (float* __restrict ar, float* __restrict ai,
                         float* __restrict br, float* __restrict bi,
                         const float* __restrict wr, const float* __restrict wi,
                         std::size_t count) noexcept
{
    for (std::size_t j = 0; j < count; ++j)
    {
        const float tr = wr[j] * br[j] - wi[j] * bi[j];
        const float ti = wr[j] * bi[j] + wi[j] * br[j];
        br[j] = ar[j] - tr;
        bi[j] = ai[j] - ti;
        ar[j] = ar[j] + tr;
        ai[j] = ai[j] + ti;
    }
}

/** Two consecutive stages (L = 2h, then 2L) over one group of 4h values, done while the values
    are in registers. The arithmetic of every butterfly is the one of the stages done apart. */
inline void twoStageGroup (float* __restrict aRe, float* __restrict aIm,
                           float* __restrict bRe, float* __restrict bIm,
                           float* __restrict cRe, float* __restrict cIm,
                           float* __restrict dRe, float* __restrict dIm,
                           const float* __restrict wRe, const float* __restrict wIm,
                           const float* __restrict loRe, const float* __restrict loIm,
                           const float* __restrict hiRe, const float* __restrict hiIm,
                           std::size_t h) noexcept
{
    for (std::size_t j = 0; j < h; ++j)
    {
        // Stage L: (a, b) and (c, d), both with the twiddle w[j].
        const float t1r = wRe[j] * bRe[j] - wIm[j] * bIm[j];
        const float t1i = wRe[j] * bIm[j] + wIm[j] * bRe[j];
        const float t2r = wRe[j] * dRe[j] - wIm[j] * dIm[j];
        const float t2i = wRe[j] * dIm[j] + wIm[j] * dRe[j];
        const float a1r = aRe[j] + t1r, a1i = aIm[j] + t1i;
        const float b1r = aRe[j] - t1r, b1i = aIm[j] - t1i;
        const float c1r = cRe[j] + t2r, c1i = cIm[j] + t2i;
        const float d1r = cRe[j] - t2r, d1i = cIm[j] - t2i;

        // Stage 2L: (a, c) with twiddle j and (b, d) with twiddle j + h.
        const float t3r = loRe[j] * c1r - loIm[j] * c1i;
        const float t3i = loRe[j] * c1i + loIm[j] * c1r;
        const float t4r = hiRe[j] * d1r - hiIm[j] * d1i;
        const float t4i = hiRe[j] * d1i + hiIm[j] * d1r;
        aRe[j] = a1r + t3r;
        aIm[j] = a1i + t3i;
        cRe[j] = a1r - t3r;
        cIm[j] = a1i - t3i;
        bRe[j] = b1r + t4r;
        bIm[j] = b1i + t4i;
        dRe[j] = b1r - t4r;
        dIm[j] = b1i - t4i;
    }
}

/** Stages L = 2 and L = 4, done before the bit-reversal permutation. After the permutation,
    group q of four would hold x[r], x[r + N/2], x[r + N/4], x[r + 3N/4] with r = reverse(q), so
    the butterflies can run on those values where they stand, over four contiguous runs of N/4,
    with the same arithmetic; the permutation then moves the results into place. */
inline void firstTwoStagesRuns (float* __restrict r0, float* __restrict i0,
                                float* __restrict r1, float* __restrict i1,
                                float* __restrict r2, float* __restrict i2,
                                float* __restrict r3, float* __restrict i3,
                                const float* tw, std::size_t quarter) noexcept
{
    const float w1r = tw[0], w1i = tw[1];   // L = 2, j = 0
    const float w2r = tw[2], w2i = tw[3];   // L = 4, j = 0
    const float w3r = tw[4], w3i = tw[5];   // L = 4, j = 1

    for (std::size_t r = 0; r < quarter; ++r)
    {
        const float t1r = w1r * r1[r] - w1i * i1[r];
        const float t1i = w1r * i1[r] + w1i * r1[r];
        const float t2r = w1r * r3[r] - w1i * i3[r];
        const float t2i = w1r * i3[r] + w1i * r3[r];
        const float x0r = r0[r] + t1r, x0i = i0[r] + t1i;
        const float x1r = r0[r] - t1r, x1i = i0[r] - t1i;
        const float x2r = r2[r] + t2r, x2i = i2[r] + t2i;
        const float x3r = r2[r] - t2r, x3i = i2[r] - t2i;

        const float t3r = w2r * x2r - w2i * x2i;
        const float t3i = w2r * x2i + w2i * x2r;
        const float t4r = w3r * x3r - w3i * x3i;
        const float t4i = w3r * x3i + w3i * x3r;
        r0[r] = x0r + t3r;
        i0[r] = x0i + t3i;
        r2[r] = x0r - t3r;
        i2[r] = x0i - t3i;
        r1[r] = x1r + t4r;
        i1[r] = x1i + t4i;
        r3[r] = x1r - t4r;
        i3[r] = x1i - t4i;
    }
}

void firstTwoStages (float* re, float* im, std::size_t n, const float* twRe, const float* twIm) noexcept
{
    const float tw[] = { twRe[1], twIm[1], twRe[2], twIm[2], twRe[3], twIm[3] };
    const std::size_t quarter = n / 4;
    // Run 1 holds the second value of each L = 2 pair, run 2 the second of each L = 4 pair.
    firstTwoStagesRuns (re, im, re + 2 * quarter, im + 2 * quarter, re + quarter, im + quarter,
                        re + 3 * quarter, im + 3 * quarter, tw, quarter);
}

/** The bit-reversal permutation as a list of index pairs to exchange. */
void applySwaps (float* __restrict re, float* __restrict im, const std::uint32_t* __restrict pairs, std::size_t count) noexcept
{
    for (std::size_t p = 0; p < count; p += 2)
    {
        const std::uint32_t i = pairs[p];
        const std::uint32_t r = pairs[p + 1];
        const float reI = re[i], reR = re[r], imI = im[i], imR = im[r];
        re[i] = reR;
        re[r] = reI;
        im[i] = imR;
        im[r] = imI;
    }
}

void singleStage (float* re, float* im, std::size_t n, std::size_t h, const float* twRe, const float* twIm) noexcept
{
    for (std::size_t g = 0; g < n; g += 2 * h)
        butterflies (re + g, im + g, re + g + h, im + g + h, twRe + h, twIm + h, h);
}

void twoStages (float* re, float* im, std::size_t n, std::size_t h, const float* twRe, const float* twIm) noexcept
{
    for (std::size_t g = 0; g < n; g += 4 * h)
        twoStageGroup (re + g, im + g, re + g + h, im + g + h,
                       re + g + 2 * h, im + g + 2 * h, re + g + 3 * h, im + g + 3 * h,
                       twRe + h, twIm + h, twRe + 2 * h, twIm + 2 * h, twRe + 3 * h, twIm + 3 * h, h);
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
    for (std::uint64_t s = 0; s <= maxLog2Size; ++s)
    {
        stepRe[s] = other.stepRe[s];
        stepIm[s] = other.stepIm[s];
    }
    swapPairs = std::move (other.swapPairs);
    forwardRe = std::move (other.forwardRe);
    forwardIm = std::move (other.forwardIm);
    inverseRe = std::move (other.inverseRe);
    inverseIm = std::move (other.inverseIm);
    other.clear();
    return *this;
}

bool Radix2Fft::prepare (std::uint64_t size)
{
    // Free the old tables first so that a failed or refused preparation leaves an empty plan.
    clear();
    std::vector<std::uint32_t>().swap (swapPairs);
    std::vector<float>().swap (forwardRe);
    std::vector<float>().swap (forwardIm);
    std::vector<float>().swap (inverseRe);
    std::vector<float>().swap (inverseIm);

    if (size == 0 || (size & (size - 1)) != 0 || size > (std::uint64_t { 1 } << maxLog2Size))
        return false;

    std::uint64_t bits = 0;
    for (std::uint64_t remaining = size; remaining > 1; remaining >>= 1)
        ++bits;

    // The stage steps are the same for every size; rounded once from double precision.
    for (std::uint64_t s = 1; s <= maxLog2Size; ++s)
    {
        const double angle = twoPi / static_cast<double> (std::uint64_t { 1 } << s);
        stepRe[s] = static_cast<float> (std::cos (angle));
        stepIm[s] = static_cast<float> (-std::sin (angle));
    }

    std::vector<std::uint32_t> newSwaps;
    std::vector<float> newForwardRe, newForwardIm, newInverseRe, newInverseIm;
    if (size <= maxTabledSize)
    {
        newSwaps.reserve (static_cast<std::size_t> (size));
        for (std::uint64_t i = 0; i < size; ++i)
        {
            const auto reversed = reverseBits (i, bits);
            if (i < reversed)
            {
                newSwaps.push_back (static_cast<std::uint32_t> (i));
                newSwaps.push_back (static_cast<std::uint32_t> (reversed));
            }
        }

        const auto count = static_cast<std::size_t> (size);
        newForwardRe.assign (count, 0.0f);
        newForwardIm.assign (count, 0.0f);
        newInverseRe.assign (count, 0.0f);
        newInverseIm.assign (count, 0.0f);
        for (std::uint64_t s = 1; s <= bits; ++s)
        {
            const std::size_t half = std::size_t { 1 } << (s - 1);
            fillStageTwiddles (stepRe[s], stepIm[s], half, newForwardRe.data() + half, newForwardIm.data() + half);
            fillStageTwiddles (stepRe[s], -stepIm[s], half, newInverseRe.data() + half, newInverseIm.data() + half);
        }
    }

    n = size;
    log2Size = bits;
    swapPairs = std::move (newSwaps);
    forwardRe = std::move (newForwardRe);
    forwardIm = std::move (newForwardIm);
    inverseRe = std::move (newInverseRe);
    inverseIm = std::move (newInverseIm);
    ready = true;
    return true;
}

void Radix2Fft::clear() noexcept
{
    n = 0;
    log2Size = 0;
    ready = false;
    swapPairs.clear();
    forwardRe.clear();
    forwardIm.clear();
    inverseRe.clear();
    inverseIm.clear();
}

void Radix2Fft::forward (float* re, float* im) const noexcept
{
    transform (re, im, false);
}

void Radix2Fft::inverse (float* re, float* im) const noexcept
{
    transform (re, im, true);
}

void Radix2Fft::transform (float* re, float* im, bool isInverse) const noexcept
{
    if (! ready || re == nullptr || im == nullptr)
        return;

    const auto count = static_cast<std::size_t> (n);

    if (! forwardRe.empty())
    {
        const float* twRe = isInverse ? inverseRe.data() : forwardRe.data();
        const float* twIm = isInverse ? inverseIm.data() : forwardIm.data();

        // Stages L = 2 and L = 4 run before the permutation, which then moves their results into place.
        std::size_t half = 1;
        std::uint64_t stagesLeft = log2Size;
        if (stagesLeft >= 2)
        {
            firstTwoStages (re, im, count, twRe, twIm);
            half = 4;
            stagesLeft -= 2;
        }

        applySwaps (re, im, swapPairs.data(), swapPairs.size());

        // With an odd number of stages left, one goes alone so that the rest pair up.
        if (stagesLeft % 2 == 1)
        {
            singleStage (re, im, count, half, twRe, twIm);
            half *= 2;
            --stagesLeft;
        }
        for (; stagesLeft > 0; stagesLeft -= 2, half *= 4)
            twoStages (re, im, count, half, twRe, twIm);
    }
    else
    {
        // Large plans: the literal algorithm, bit reversal and twiddle recurrence on the fly.
        for (std::size_t i = 0; i < count; ++i)
        {
            const auto r = static_cast<std::size_t> (reverseBits (i, log2Size));
            if (i < r)
            {
                std::swap (re[i], re[r]);
                std::swap (im[i], im[r]);
            }
        }

        for (std::uint64_t s = 1; s <= log2Size; ++s)
        {
            const std::size_t h = std::size_t { 1 } << (s - 1);
            const float c = stepRe[s];
            const float d = isInverse ? -stepIm[s] : stepIm[s];
            for (std::size_t g = 0; g < count; g += 2 * h)
            {
                float wr = 1.0f;
                float wi = 0.0f;
                for (std::size_t j = 0; j < h; ++j)
                {
                    butterflies (re + g + j, im + g + j, re + g + j + h, im + g + j + h, &wr, &wi, 1);
                    const float nextRe = wr * c - wi * d;
                    const float nextIm = wr * d + wi * c;
                    wr = nextRe;
                    wi = nextIm;
                }
            }
        }
    }

    if (isInverse)
    {
        const float scale = 1.0f / static_cast<float> (n);
        for (std::size_t i = 0; i < count; ++i)
        {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
}

} // namespace brindlewood::quenchlet
