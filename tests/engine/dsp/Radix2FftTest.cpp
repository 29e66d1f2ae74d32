#include "engine/dsp/Radix2Fft.h"

#include "helpers/AllocationCounter.h"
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

/** Worst and rms error of (re, im) against `expected` times `scale`, both relative to the rms
    of the expected values. */
struct Accuracy
{
    double worst = 0.0;
    double rms = 0.0;
};

Accuracy accuracyOf (const Buffer& re, const Buffer& im, const std::vector<std::complex<double>>& expected, double scale)
{
    double errorEnergy = 0.0, signalEnergy = 0.0, worst = 0.0;
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        const auto want = expected[k] * scale;
        const double error = std::abs (std::complex<double> (re[k], im[k]) - want);
        worst = std::max (worst, error);
        errorEnergy += error * error;
        signalEnergy += std::norm (want);
    }
    const double signalRms = std::sqrt (signalEnergy / static_cast<double> (expected.size()));
    return { worst / signalRms, std::sqrt (errorEnergy / static_cast<double> (expected.size())) / signalRms };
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

// Every size through 4096, both directions, against the DFT summed in double precision. The
// twiddles are rounded once from double precision, so the error stays near float rounding:
// measured at most 1.2e-7 rms and 4.1e-7 worst (relative to the rms of the spectrum; the old
// single-precision twiddle recurrence left about 100 times more at 4096 points).
TEST (Radix2FftTest, EverySizeAgreesWithDoublePrecisionDftToFloatRounding)
{
    for (std::size_t n = 1; n <= 4096; n *= 2)
    {
        Radix2Fft plan;
        ASSERT_TRUE (plan.prepare (n));
        for (const bool isInverse : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "N " << n << (isInverse ? " inverse" : " forward"));
            Buffer re = noise (n, 10 + n), im = noise (n, 20 + n);
            const auto expected = directDft (re, im, isInverse);
            if (isInverse)
                plan.inverse (re.data(), im.data());
            else
                plan.forward (re.data(), im.data());
            const auto accuracy = accuracyOf (re, im, expected, isInverse ? 1.0 / static_cast<double> (n) : 1.0);
            EXPECT_LT (accuracy.rms, 2e-7);
            EXPECT_LT (accuracy.worst, 8e-7);
        }
    }
}

// Forward then inverse at every size the plans store twiddles for (and the first size above):
// each size has its own sequence of steps, first-step width and scratch layout, and a position
// misplaced by any of them breaks the round trip.
TEST (Radix2FftTest, EverySizeRoundTripsToFloatRounding)
{
    for (std::size_t n = 1; n <= 2 * Radix2Fft::maxTabledSize; n *= 2)
    {
        SCOPED_TRACE (testing::Message() << "N " << n);
        Radix2Fft plan;
        ASSERT_TRUE (plan.prepare (n));
        const Buffer originalRe = noise (n, 30 + n), originalIm = noise (n, 40 + n);
        Buffer re = originalRe, im = originalIm;
        plan.forward (re.data(), im.data());
        plan.inverse (re.data(), im.data());
        double errorEnergy = 0.0, signalEnergy = 0.0;
        for (std::size_t i = 0; i < n; ++i)
        {
            errorEnergy += std::norm (std::complex<double> (re[i] - originalRe[i], im[i] - originalIm[i]));
            signalEnergy += std::norm (std::complex<double> (originalRe[i], originalIm[i]));
        }
        // Measured: at most 2.3e-7 rms relative to the signal.
        EXPECT_LT (std::sqrt (errorEnergy / signalEnergy), 5e-7);
    }
}

// Sizes too large for a summed DFT: a sum of a few complex exponentials on exact bins has a
// known spectrum, N times each amplitude in its bin and 0 elsewhere. 8192 and 65536 run the
// tabled steps; 2^17 is above the tabled range and computes its twiddles as it goes.
TEST (Radix2FftTest, LargePlansPutExponentialsIntoTheirBins)
{
    for (const std::size_t n : { std::size_t { 1 } << 13, std::size_t { 1 } << 16, std::size_t { 1 } << 17 })
    {
        SCOPED_TRACE (testing::Message() << "N " << n);
        Radix2Fft plan;
        ASSERT_TRUE (plan.prepare (n));
        const std::size_t bins[] = { 3, n / 131 + 1, n / 2, n - 5 };
        const std::complex<double> amplitudes[] = { { 0.5, 0.1 }, { -0.25, 0.3 }, { 0.2, -0.2 }, { 0.05, 0.4 } };
        Buffer re (n), im (n);
        for (std::size_t i = 0; i < n; ++i)
        {
            std::complex<double> sum;
            for (std::size_t t = 0; t < 4; ++t)
                sum += amplitudes[t] * std::polar (1.0, test::twoPi * static_cast<double> ((bins[t] * i) % n) / static_cast<double> (n));
            re[i] = static_cast<float> (sum.real());
            im[i] = static_cast<float> (sum.imag());
        }
        plan.forward (re.data(), im.data());

        double worst = 0.0;
        for (std::size_t k = 0; k < n; ++k)
        {
            std::complex<double> expected;
            for (std::size_t t = 0; t < 4; ++t)
                if (bins[t] == k)
                    expected = amplitudes[t] * static_cast<double> (n);
            worst = std::max (worst, std::abs (std::complex<double> (re[k], im[k]) - expected));
        }
        // Measured: 2.4e-8 N with tabled twiddles, 4.8e-8 N at 2^17 (the input itself is rounded to float).
        EXPECT_LT (worst, 1e-7 * static_cast<double> (n));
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
        // Measured: at most 1.3e-7 of the largest bin.
        EXPECT_LT (worstError, 3e-7 * largest);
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
    // Measured: at most 4.2e-7 of the largest input.
    EXPECT_LT (worstError, 1e-6f * largest);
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
    Radix2Fft fresh;
    ASSERT_TRUE (fresh.prepare (256));
    fresh.forward (expectedRe.data(), expectedIm.data());
    assigned.forward (re.data(), im.data());
    EXPECT_TRUE (bitsEqual (re, expectedRe));
    EXPECT_TRUE (bitsEqual (im, expectedIm));
}

} // namespace
} // namespace brindlewood::quenchlet
