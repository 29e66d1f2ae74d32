#include "engine/dsp/RealFft.h"

#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

using Buffer = std::vector<float>;

/** Bins 0..N/2 of the DFT of real samples, summed in double precision. */
std::vector<std::complex<double>> realDft (const Buffer& samples)
{
    const std::size_t n = samples.size();
    std::vector<std::complex<double>> out (n / 2 + 1);
    for (std::size_t k = 0; k < out.size(); ++k)
        for (std::size_t i = 0; i < n; ++i)
            out[k] += static_cast<double> (samples[i])
                    * std::polar (1.0, -test::twoPi * static_cast<double> ((i * k) % n) / static_cast<double> (n));
    return out;
}

TEST (RealFftTest, PrepareAcceptsPowersOfTwoFrom4Only)
{
    struct Case { std::uint64_t size; bool accepted; };
    const Case cases[] = { { 4, true }, { 512, true }, { 4096, true }, { RealFft::maxSize, true },
                           { 0, false }, { 1, false }, { 2, false }, { 6, false }, { 1000, false },
                           { 2 * RealFft::maxSize, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        RealFft plan;
        EXPECT_EQ (plan.prepare (c.size), c.accepted);
        EXPECT_EQ (plan.isReady(), c.accepted);
        EXPECT_EQ (plan.size(), c.accepted ? c.size : 0u);
    }
}

// Every size from 4 to 4096 against the DFT in double precision, and back: the inverse of the
// spectrum returns the samples (times N/2, its documented scale).
TEST (RealFftTest, AgreesWithDoublePrecisionDftAndInvertsEverySize)
{
    for (std::size_t n = 4; n <= 4096; n *= 2)
    {
        SCOPED_TRACE (testing::Message() << "N " << n);
        RealFft plan;
        ASSERT_TRUE (plan.prepare (n));
        const Buffer samples = test::whiteNoise (static_cast<int> (n), 1.0, 40 + n);
        const auto expected = realDft (samples);

        Buffer evenRe (n / 2), oddIm (n / 2), re (n / 2 + 1), im (n / 2 + 1);
        for (std::size_t i = 0; i < n / 2; ++i)
        {
            evenRe[i] = samples[2 * i];
            oddIm[i] = samples[2 * i + 1];
        }
        {
            test::AllocationCounter guard;
            plan.forward (evenRe.data(), oddIm.data(), re.data(), im.data());
            EXPECT_EQ (guard.count(), 0u);
        }

        double energy = 0.0, errorEnergy = 0.0;
        for (std::size_t k = 0; k < expected.size(); ++k)
        {
            energy += std::norm (expected[k]);
            errorEnergy += std::norm (std::complex<double> (re[k], im[k]) - expected[k]);
        }
        EXPECT_EQ (im[0], 0.0f);
        EXPECT_EQ (im[n / 2], 0.0f);
        // Measured: at most 1.2e-7.
        EXPECT_LT (std::sqrt (errorEnergy / energy), 2e-7);

        plan.inverseTimesHalfN (re.data(), im.data(), evenRe.data(), oddIm.data());
        const float scale = 2.0f / static_cast<float> (n);
        double worst = 0.0;
        for (std::size_t i = 0; i < n / 2; ++i)
        {
            worst = std::max (worst, static_cast<double> (std::abs (evenRe[i] * scale - samples[2 * i])));
            worst = std::max (worst, static_cast<double> (std::abs (oddIm[i] * scale - samples[2 * i + 1])));
        }
        // Measured: at most 3.6e-7 (samples within +-1).
        EXPECT_LT (worst, 1e-6);
    }
}

// The inverse takes the spectrum as Hermitian: whatever the imaginary parts of bins 0 and N/2
// hold, a real signal has none there.
TEST (RealFftTest, InverseIgnoresTheImaginaryPartsOfTheRealBins)
{
    constexpr std::size_t n = 64;
    RealFft plan;
    ASSERT_TRUE (plan.prepare (n));
    Buffer re (n / 2 + 1, 0.0f), im (n / 2 + 1, 0.0f);
    re[0] = 3.0f;
    re[n / 2] = 1.0f;
    Buffer clean (n / 2), cleanOdd (n / 2), dirty (n / 2), dirtyOdd (n / 2);
    plan.inverseTimesHalfN (re.data(), im.data(), clean.data(), cleanOdd.data());
    im[0] = 5.0f;
    im[n / 2] = -2.0f;
    plan.inverseTimesHalfN (re.data(), im.data(), dirty.data(), dirtyOdd.data());
    EXPECT_EQ (clean, dirty);
    EXPECT_EQ (cleanOdd, dirtyOdd);
    // DC 3 and Nyquist 1: even samples (3 + 1) / N, odd ones (3 - 1) / N, times N/2.
    EXPECT_FLOAT_EQ (clean[0], 2.0f);
    EXPECT_FLOAT_EQ (cleanOdd[0], 1.0f);
}

TEST (RealFftTest, EmptyPlanWritesNothing)
{
    RealFft plan;
    Buffer a (4, 1.0f), b (4, 2.0f), re (3, 7.0f), im (3, 7.0f);
    plan.forward (a.data(), b.data(), re.data(), im.data());
    plan.inverseTimesHalfN (re.data(), im.data(), a.data(), b.data());
    EXPECT_EQ (re, Buffer (3, 7.0f));
    EXPECT_EQ (a, Buffer (4, 1.0f));
}

} // namespace
} // namespace brindlewood::quenchlet
