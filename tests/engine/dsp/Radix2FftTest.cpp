#include "engine/dsp/Radix2Fft.h"

#include "helpers/AllocationCounter.h"
#include "helpers/BitReversal.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

using Buffer = std::vector<float>;

/** The transform exactly as written down: bit reversal, then every stage with its twiddle
    advanced by the single-precision recurrence w <- w * (cos(2 pi / L), -/+ sin(2 pi / L)),
    one butterfly after the other. The plan's stored twiddles must reproduce it bit for bit. */
void literalTransform (Buffer& re, Buffer& im, bool isInverse)
{
    const std::size_t n = re.size();
    test::bitReversePermute (re, im);

    for (std::size_t length = 2; length <= n; length *= 2)
    {
        const double angle = test::twoPi / static_cast<double> (length);
        const float c = static_cast<float> (std::cos (angle));
        const float d = isInverse ? static_cast<float> (std::sin (angle)) : static_cast<float> (-std::sin (angle));
        for (std::size_t g = 0; g < n; g += length)
        {
            float wr = 1.0f, wi = 0.0f;
            for (std::size_t j = 0; j < length / 2; ++j)
            {
                const std::size_t a = g + j, b = a + length / 2;
                const float tr = wr * re[b] - wi * im[b];
                const float ti = wr * im[b] + wi * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] = re[a] + tr;
                im[a] = im[a] + ti;
                const float nextRe = wr * c - wi * d;
                wi = wr * d + wi * c;
                wr = nextRe;
            }
        }
    }

    if (isInverse)
    {
        const float scale = 1.0f / static_cast<float> (n);
        for (std::size_t i = 0; i < n; ++i)
        {
            re[i] *= scale;
            im[i] *= scale;
        }
    }
}

/** The DFT summed directly in double precision, kernel e^(-+2 pi i n k / N), unscaled. */
std::vector<std::complex<double>> directDft (const Buffer& re, const Buffer& im, bool isInverse)
{
    const std::size_t n = re.size();
    const double sign = isInverse ? 1.0 : -1.0;
    std::vector<std::complex<double>> roots (n);
    for (std::size_t m = 0; m < n; ++m)
        roots[m] = std::polar (1.0, sign * test::twoPi * static_cast<double> (m) / static_cast<double> (n));

    std::vector<std::complex<double>> out (n);
    for (std::size_t k = 0; k < n; ++k)
    {
        std::complex<double> sum;
        for (std::size_t i = 0; i < n; ++i)
            sum += std::complex<double> (re[i], im[i]) * roots[(i * k) % n];
        out[k] = sum;
    }
    return out;
}

Buffer noise (std::size_t n, std::uint64_t seed)
{
    return test::whiteNoise (static_cast<int> (n), 1.0, seed);
}

bool bitsEqual (const Buffer& a, const Buffer& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

TEST (Radix2FftTest, PrepareAcceptsPowersOfTwoUpTo2Pow25Only)
{
    struct Case { std::uint64_t size; bool isAccepted; };
    const Case cases[] = {
        { 1, true }, { 2, true }, { 512, true }, { std::uint64_t { 1 } << 25, true },
        { 0, false }, { 3, false }, { 1000, false }, { std::uint64_t { 1 } << 26, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        Radix2Fft plan;
        ASSERT_TRUE (plan.prepare (64));
        EXPECT_EQ (plan.prepare (c.size), c.isAccepted);
        EXPECT_EQ (plan.isReady(), c.isAccepted);
        EXPECT_EQ (plan.size(), c.isAccepted ? c.size : 0u);
    }
}

TEST (Radix2FftTest, EmptyPlanOrNullArraysLeaveDataUntouched)
{
    const Buffer original = noise (8, 1);
    Buffer re = original, im = original;

    Radix2Fft empty;
    empty.forward (re.data(), im.data());
    empty.inverse (re.data(), im.data());
    EXPECT_TRUE (bitsEqual (re, original));
    EXPECT_TRUE (bitsEqual (im, original));

    Radix2Fft plan;
    ASSERT_TRUE (plan.prepare (8));
    plan.forward (re.data(), nullptr);
    plan.inverse (nullptr, im.data());
    EXPECT_TRUE (bitsEqual (re, original));
    EXPECT_TRUE (bitsEqual (im, original));
}

// Every size through 4096 plus one plan above the tabled range, both directions.
TEST (Radix2FftTest, MatchesTheLiteralRecurrenceBitForBit)
{
    std::vector<std::size_t> sizes;
    for (std::size_t n = 1; n <= 4096; n *= 2)
        sizes.push_back (n);
    sizes.push_back (std::size_t { 1 } << 17);

    for (const std::size_t n : sizes)
    {
        Radix2Fft plan;
        ASSERT_TRUE (plan.prepare (n));
        for (const bool isInverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "N " << n << (isInverse ? " inverse" : " forward"));
            Buffer re = noise (n, 10 + n), im = noise (n, 20 + n);
            Buffer expectedRe = re, expectedIm = im;
            literalTransform (expectedRe, expectedIm, isInverse);
            if (isInverse)
                plan.inverse (re.data(), im.data());
            else
                plan.forward (re.data(), im.data());
            EXPECT_TRUE (bitsEqual (re, expectedRe));
            EXPECT_TRUE (bitsEqual (im, expectedIm));
        }
    }
}

class Radix2FftSizeTest : public testing::TestWithParam<std::size_t>
{
protected:
    void SetUp() override { ASSERT_TRUE (plan.prepare (GetParam())); }

    std::size_t n() const { return GetParam(); }

    Radix2Fft plan;
};

TEST_P (Radix2FftSizeTest, ImpulseGivesFlatUnitSpectrum)
{
    Buffer re (n(), 0.0f), im (n(), 0.0f);
    re[0] = 1.0f;
    plan.forward (re.data(), im.data());
    for (std::size_t k = 0; k < n(); ++k)
    {
        ASSERT_EQ (re[k], 1.0f) << "bin " << k;
        ASSERT_EQ (im[k], 0.0f) << "bin " << k;
    }
}

TEST_P (Radix2FftSizeTest, CosineLandsInItsTwoBins)
{
    constexpr std::size_t cycles = 4;
    Buffer re (n()), im (n(), 0.0f);
    for (std::size_t i = 0; i < n(); ++i)
        re[i] = static_cast<float> (std::cos (test::twoPi * static_cast<double> (i * cycles) / static_cast<double> (n())));
    plan.forward (re.data(), im.data());

    const float peak = static_cast<float> (n()) / 2.0f;
    const float tolerance = 1e-4f * peak;
    for (std::size_t k = 0; k < n(); ++k)
    {
        const float expected = (k == cycles || k == n() - cycles) ? peak : 0.0f;
        ASSERT_NEAR (re[k], expected, tolerance) << "bin " << k;
        ASSERT_NEAR (im[k], 0.0f, tolerance) << "bin " << k;
    }
}

// Random complex data against a double-precision DFT, in both directions: catches sign,
// ordering and twiddle faults anywhere in the spectrum.
TEST_P (Radix2FftSizeTest, AgreesWithDoublePrecisionDft)
{
    for (const bool isInverse : { false, true })
    {
        SCOPED_TRACE (isInverse ? "inverse" : "forward");
        Buffer re = noise (n(), 3), im = noise (n(), 4);
        const auto expected = directDft (re, im, isInverse);
        if (isInverse)
            plan.inverse (re.data(), im.data());
        else
            plan.forward (re.data(), im.data());

        const double scale = isInverse ? 1.0 / static_cast<double> (n()) : 1.0;
        double largest = 0.0, worstError = 0.0;
        for (std::size_t k = 0; k < n(); ++k)
        {
            const auto want = expected[k] * scale;
            largest = std::max (largest, std::abs (want));
            worstError = std::max (worstError, std::abs (std::complex<double> (re[k], im[k]) - want));
        }
        // Measured: 2.3e-5 of the largest bin at 4096 points, 4e-6 at 2048 (the twiddle recurrence
        // drifts along each stage).
        EXPECT_LT (worstError, 1e-4 * largest);
    }
}

TEST_P (Radix2FftSizeTest, InverseUndoesForward)
{
    const Buffer originalRe = noise (n(), 5), originalIm = noise (n(), 6);
    Buffer re = originalRe, im = originalIm;
    plan.forward (re.data(), im.data());
    plan.inverse (re.data(), im.data());

    float largest = 0.0f, worstError = 0.0f;
    for (std::size_t i = 0; i < n(); ++i)
    {
        largest = std::max ({ largest, std::abs (originalRe[i]), std::abs (originalIm[i]) });
        worstError = std::max ({ worstError, std::abs (re[i] - originalRe[i]), std::abs (im[i] - originalIm[i]) });
    }
    // Measured: 6e-5 of the largest input at 4096 points, 1e-5 at 2048.
    EXPECT_LT (worstError, 2e-4f * largest);
}

TEST_P (Radix2FftSizeTest, TransformsDoNotAllocate)
{
    Buffer re = noise (n(), 7), im = noise (n(), 8);
    test::AllocationCounter guard;
    plan.forward (re.data(), im.data());
    plan.inverse (re.data(), im.data());
    EXPECT_EQ (guard.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Sizes, Radix2FftSizeTest, testing::Values (512, 2048, 4096));

TEST (Radix2FftTest, MoveHandsThePlanOverAndEmptiesTheSource)
{
    Radix2Fft source;
    ASSERT_TRUE (source.prepare (256));
    Radix2Fft target (std::move (source));
    EXPECT_FALSE (source.isReady());
    EXPECT_EQ (source.size(), 0u);

    Radix2Fft assigned;
    ASSERT_TRUE (assigned.prepare (16));
    assigned = std::move (target);
    EXPECT_FALSE (target.isReady());
    ASSERT_TRUE (assigned.isReady());
    ASSERT_EQ (assigned.size(), 256u);

    Buffer re = noise (256, 9), im = noise (256, 10);
    Buffer expectedRe = re, expectedIm = im;
    literalTransform (expectedRe, expectedIm, false);
    assigned.forward (re.data(), im.data());
    EXPECT_TRUE (bitsEqual (re, expectedRe));
    EXPECT_TRUE (bitsEqual (im, expectedIm));
}

} // namespace
} // namespace brindlewood::quenchlet
