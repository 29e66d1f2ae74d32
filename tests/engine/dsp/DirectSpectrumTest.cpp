/*
 * Tests analyseSpectrumDirect, which fills the magnitude and phase arrays of a SpectrumFrame from
 * a block of hop samples zero-padded to fftSize, and sets centreSample to startSample plus half
 * the size. The overload without a plan is held bit for bit to literalDirect, a reference
 * transform that computes a twiddle for each butterfly. Both that overload and the one that takes
 * a RealFft plan are checked against a double-precision DFT, within a bound relative to the
 * largest bin. Further cases fix how non-finite input, silence, bad geometry, a null input and a
 * plan of the wrong size are handled, and require that analysis makes no allocation.
 */
#include "engine/dsp/DirectSpectrum.h"

#include "helpers/AllocationCounter.h"
#include "helpers/BitReversal.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

// Every array entry is set to this before analysis, so a test can tell which bins were written;
// entries at and above bins must still hold it afterwards.
constexpr float sentinel = 7.0f;

// Builds a header the analysis accepts: bins is fftSize / 2 + 1 and startSample is frameIndex *
// hop, so frame 3 with hop 128 starts at sample 384. centreSample is not set here.
SpectrumFrame liveFrame (std::int32_t fftSize, std::int32_t hop, std::int64_t frameIndex = 0)
{
    SpectrumFrame frame;
    frame.kind = 0;
    frame.sampleRate = 48000.0f;
    frame.fftSize = fftSize;
    frame.hop = hop;
    frame.bins = fftSize / 2 + 1;
    frame.frameIndex = frameIndex;
    frame.startSample = frameIndex * hop;
    std::fill (std::begin (frame.magnitude), std::end (frame.magnitude), sentinel);
    std::fill (std::begin (frame.phase), std::end (frame.phase), sentinel);
    return frame;
}

/** The direct transform as written down: every butterfly computes its own twiddle from
    angle = j * (-6.2831855) / L, then magnitude and phase with the same clean-up rules. */
void literalDirect (const float* input, SpectrumFrame& frame)
{
    const auto n = static_cast<std::size_t> (frame.fftSize);
    std::vector<float> re (n, 0.0f), im (n, 0.0f);
    // Only the first hop samples are loaded, with non-finite values replaced by zero; the rest of
    // the buffer stays zero as padding.
    for (std::size_t i = 0; i < static_cast<std::size_t> (frame.hop); ++i)
        re[i] = std::isfinite (input[i]) ? input[i] : 0.0f;

    // Bit-reversed order lets the in-place stages below leave the bins in natural order.
    test::bitReversePermute (re, im);

    // Each stage doubles the span, pairs a with b half a span later, and applies the twiddle for
    // position j; the bit-exact test holds the analysis to this exact order of float operations.
    for (std::size_t length = 2; length <= n; length *= 2)
        for (std::size_t g = 0; g < n; g += length)
            for (std::size_t j = 0; j < length / 2; ++j)
            {
                const float angle = static_cast<float> (j) * -6.2831855f / static_cast<float> (length);
                const float wr = std::cos (angle), wi = std::sin (angle);
                const std::size_t a = g + j, b = a + length / 2;
                const float tr = wr * re[b] - wi * im[b];
                const float ti = wr * im[b] + wi * re[b];
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] = re[a] + tr;
                im[a] = im[a] + ti;
            }

    for (std::size_t k = 0; k < static_cast<std::size_t> (frame.bins); ++k)
    {
        float magnitude = 0.0f, phase = 0.0f;
        // A bin that is exactly zero keeps magnitude and phase at 0, so silence never takes its
        // phase from atan2 of signed zeros.
        if (re[k] != 0.0f || im[k] != 0.0f)
        {
            magnitude = std::sqrt (re[k] * re[k] + im[k] * im[k]);
            phase = std::atan2 (im[k], re[k]);
            // An overflowed magnitude zeroes both values, while a non-finite phase zeroes only the
            // phase.
            if (! std::isfinite (magnitude))
                magnitude = phase = 0.0f;
            else if (! std::isfinite (phase))
                phase = 0.0f;
        }
        frame.magnitude[k] = magnitude;
        frame.phase[k] = std::clamp (phase, -3.1415927f, 3.1415927f);
    }
    // Example: frame 5 of size 512 with hop 128 starts at 640 and centres at 896.
    frame.centreSample = frame.startSample + frame.fftSize / 2;
}

// Compares the whole fixed-size arrays byte for byte, so entries past bins must agree as well, and
// -0 against +0 counts as a difference.
bool sameBits (const SpectrumFrame& a, const SpectrumFrame& b)
{
    return std::memcmp (a.magnitude, b.magnitude, sizeof (a.magnitude)) == 0
           && std::memcmp (a.phase, b.phase, sizeof (a.phase)) == 0
           && a.centreSample == b.centreSample;
}

// The twiddles are computed once per position instead of once per butterfly; the values, and
// so the spectrum, must not change by a single bit.
TEST (DirectSpectrumTest, MatchesThePerButterflyTwiddlesBitForBit)
{
    struct Case { std::int32_t fftSize; std::int32_t hop; };
    // Sizes 1 and 2 are the smallest transforms, and a hop equal to the size leaves no padding.
    const Case cases[] = { { 1, 1 }, { 2, 1 }, { 8, 8 }, { 64, 16 }, { 512, 128 }, { 512, 512 }, { 2048, 512 }, { 4096, 4096 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fftSize << "/" << c.hop);
        const auto input = test::whiteNoise (c.hop, 1.0, static_cast<std::uint64_t> (c.fftSize + c.hop));
        SpectrumFrame expected = liveFrame (c.fftSize, c.hop, 5);
        // A copy, so both frames start with the same header and sentinels.
        SpectrumFrame actual = expected;
        literalDirect (input.data(), expected);
        analyseSpectrumDirect (input.data(), actual);
        EXPECT_TRUE (sameBits (actual, expected));
    }
}

TEST (DirectSpectrumTest, ZeroPaddedBlockMatchesDoublePrecisionDft)
{
    constexpr std::int32_t fftSize = 512, hop = 128;
    const auto input = test::sine (3000.0, 48000.0, hop, 0.5);
    SpectrumFrame frame = liveFrame (fftSize, hop);
    analyseSpectrumDirect (input.data(), frame);

    std::vector<std::complex<double>> expected (frame.bins);
    double largest = 0.0;
    for (std::int32_t k = 0; k < frame.bins; ++k)
    {
        for (std::int32_t i = 0; i < hop; ++i)
            expected[k] += static_cast<double> (input[i]) * std::polar (1.0, -test::twoPi * k * i / fftSize);
        largest = std::max (largest, std::abs (expected[k]));
    }
    for (std::int32_t k = 0; k < frame.bins; ++k)
    {
        SCOPED_TRACE (k);
        // Rebuilding the complex bin from magnitude and phase puts an error in either into one
        // distance.
        const auto actual = std::polar (static_cast<double> (frame.magnitude[k]), static_cast<double> (frame.phase[k]));
        // Measured: below 1e-6 of the largest bin.
        EXPECT_LT (std::abs (actual - expected[k]), 1e-4 * largest);
    }
    EXPECT_EQ (frame.centreSample, 256);
}

// The engine's Live analysis runs through a stored real-input plan: the same spectrum to float
// rounding, with the phases only when asked for, and no allocation.
TEST (DirectSpectrumTest, PlannedAnalysisMatchesDoublePrecisionDft)
{
    constexpr std::int32_t fftSize = 512, hop = 128;
    RealFft plan;
    ASSERT_TRUE (plan.prepare (fftSize));
    auto input = test::whiteNoise (hop, 0.5, 31);
    // The NaN must act as zero, so the reference is built from a copy with that sample cleared.
    input[17] = std::numeric_limits<float>::quiet_NaN();
    auto cleaned = input;
    cleaned[17] = 0.0f;

    std::vector<std::complex<double>> expected (fftSize / 2 + 1);
    double largest = 0.0;
    for (std::size_t k = 0; k < expected.size(); ++k)
    {
        for (std::int32_t i = 0; i < hop; ++i)
            expected[k] += static_cast<double> (cleaned[static_cast<std::size_t> (i)])
                         * std::polar (1.0, -test::twoPi * static_cast<double> (k) * i / fftSize);
        largest = std::max (largest, std::abs (expected[k]));
    }

    // The test runs once with phases and once without; without phases, each bin's phase must come
    // out exactly 0.
    for (const auto parts : { SpectrumParts::magnitudeAndPhase, SpectrumParts::magnitudeOnly })
    {
        SCOPED_TRACE (parts == SpectrumParts::magnitudeOnly ? "magnitude only" : "magnitude and phase");
        SpectrumFrame frame = liveFrame (fftSize, hop, 2);
        {
            // The counter covers only the planned call.
            test::AllocationCounter guard;
            analyseSpectrumDirect (input.data(), frame, plan, parts);
            EXPECT_EQ (guard.count(), 0u);
        }
        double worst = 0.0;
        for (std::int32_t k = 0; k < frame.bins; ++k)
        {
            const double magnitudeError = std::abs (frame.magnitude[k] - std::abs (expected[static_cast<std::size_t> (k)]));
            worst = std::max (worst, magnitudeError);
            if (parts == SpectrumParts::magnitudeAndPhase)
            {
                const auto actual = std::polar (static_cast<double> (frame.magnitude[k]), static_cast<double> (frame.phase[k]));
                worst = std::max (worst, std::abs (actual - expected[static_cast<std::size_t> (k)]));
            }
            else
            {
                ASSERT_EQ (frame.phase[k], 0.0f) << "bin " << k;
            }
        }
        // Measured: 1.4e-7 of the largest bin.
        EXPECT_LT (worst, 5e-7 * largest);
        // Frame 2 with hop 128 starts at 256, so it centres at 512.
        EXPECT_EQ (frame.centreSample, 2 * hop + fftSize / 2);
        EXPECT_EQ (frame.magnitude[frame.bins], sentinel) << "entries at and above bins are not touched";
    }

    // A plan of another size cannot serve the frame: nothing is analysed.
    RealFft otherSize;
    ASSERT_TRUE (otherSize.prepare (1024));
    SpectrumFrame frame = liveFrame (fftSize, hop);
    // Every magnitude must be zero afterwards, including the entries above bins that started as
    // the sentinel, so a refused plan clears the whole array.
    analyseSpectrumDirect (input.data(), frame, otherSize, SpectrumParts::magnitudeOnly);
    EXPECT_TRUE (std::all_of (std::begin (frame.magnitude), std::end (frame.magnitude), [] (float v) { return v == 0.0f; }));
}

TEST (DirectSpectrumTest, NonFiniteSamplesCountAsZero)
{
    constexpr std::int32_t fftSize = 512, hop = 128;
    auto clean = test::whiteNoise (hop, 0.5, 11);
    clean[17] = 0.0f;
    clean[90] = 0.0f;
    // Positions 17 and 90 are zero in the clean block, so its bits must equal those of the dirty
    // block once NaN and negative infinity are read as zero.
    auto dirty = clean;
    dirty[17] = std::numeric_limits<float>::quiet_NaN();
    dirty[90] = -std::numeric_limits<float>::infinity();

    SpectrumFrame fromClean = liveFrame (fftSize, hop);
    SpectrumFrame fromDirty = liveFrame (fftSize, hop);
    analyseSpectrumDirect (clean.data(), fromClean);
    analyseSpectrumDirect (dirty.data(), fromDirty);
    EXPECT_TRUE (sameBits (fromDirty, fromClean));
}

TEST (DirectSpectrumTest, SilenceGivesZeroBinsAndLeavesTheRestAlone)
{
    constexpr std::int32_t fftSize = 512, hop = 128;
    const std::vector<float> silence (hop, 0.0f);
    SpectrumFrame frame = liveFrame (fftSize, hop, 3);
    analyseSpectrumDirect (silence.data(), frame);

    // The loop checks every index up to maxBins, so a write past bins would be caught.
    for (std::int32_t k = 0; k < maxBins; ++k)
    {
        const float expected = k < frame.bins ? 0.0f : sentinel;
        ASSERT_EQ (frame.magnitude[k], expected) << "bin " << k;
        ASSERT_EQ (frame.phase[k], expected) << "bin " << k;
    }
    // Silence still sets the centre: 3 * 128 + 256 = 640.
    EXPECT_EQ (frame.centreSample, 3 * hop + fftSize / 2);
}

// Geometries the stack buffers cannot hold, or that do not describe a spectrum, leave the
// arrays zeroed and the header as it was.
TEST (DirectSpectrumTest, RefusesBadGeometry)
{
    struct Case { const char* what; std::int32_t fftSize; std::int32_t hop; std::int32_t bins; std::int64_t startSample; };
    constexpr std::int64_t lastSample = std::numeric_limits<std::int64_t>::max();
    // Each case breaks one rule: the size must be a positive power of two that the stack buffers
    // hold, with 4096 accepted in the first test and 8192 refused; hop must lie between 1 and the
    // size; bins must equal size / 2 + 1; and startSample plus half the size must fit in 64 bits.
    const Case cases[] = {
        { "size 0", 0, 1, 1, 0 },
        { "size not a power of two", 500, 100, 251, 0 },
        { "size above the stack buffers", 8192, 128, 4097, 0 },
        { "negative size", -512, 128, 257, 0 },
        { "hop 0", 512, 0, 257, 0 },
        { "hop above size", 512, 513, 257, 0 },
        { "bins not N/2 + 1", 512, 128, 2049, 0 },
        { "centre would overflow", 512, 128, 257, lastSample - 100 },
    };
    // 8192 samples cover the largest hop a case can ask for.
    const std::vector<float> input (8192, 0.5f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SpectrumFrame frame = liveFrame (512, 128);
        frame.fftSize = c.fftSize;
        frame.hop = c.hop;
        frame.bins = c.bins;
        frame.startSample = c.startSample;
        // 42 marks the centre, so the test can see that a refused frame keeps its header.
        frame.centreSample = 42;
        analyseSpectrumDirect (input.data(), frame);
        EXPECT_TRUE (std::all_of (std::begin (frame.magnitude), std::end (frame.magnitude), [] (float v) { return v == 0.0f; }));
        EXPECT_TRUE (std::all_of (std::begin (frame.phase), std::end (frame.phase), [] (float v) { return v == 0.0f; }));
        EXPECT_EQ (frame.centreSample, 42);
        EXPECT_EQ (frame.fftSize, c.fftSize);
    }

    SpectrumFrame frame = liveFrame (512, 128);
    // A null input is refused as well, with the arrays zeroed from index 0 through 2048.
    analyseSpectrumDirect (nullptr, frame);
    EXPECT_EQ (frame.magnitude[0], 0.0f);
    EXPECT_EQ (frame.magnitude[2048], 0.0f);
}

TEST (DirectSpectrumTest, DoesNotAllocate)
{
    const auto input = test::whiteNoise (128, 0.5, 12);
    SpectrumFrame frame = liveFrame (512, 128);
    test::AllocationCounter guard;
    // The overload without a plan is the one measured here.
    analyseSpectrumDirect (input.data(), frame);
    EXPECT_EQ (guard.count(), 0u);
}

} // namespace
} // namespace brindlewood::quenchlet
