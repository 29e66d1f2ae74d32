/*
 * Exercises FftFrame, which turns blocks of hop samples into SpectrumFrame records and back into
 * overlapping output. A parameterised fixture prepares one frame for each of three geometries
 * (512/128, 2048/512, 4096/1024). It checks the warm-up, frame numbering, unit-gain
 * reconstruction, resynthesis from the kept spectrum with per-bin gains, a sine's peak, reset and
 * the absence of allocation; plain tests cover refused geometries, unprepared use, non-finite bins
 * and preparing again. The call order is prepare, then forward once per hop, which yields a frame
 * only after N / hop - 1 warm-up calls, then inverse or inverseWithGains on the frame just
 * produced.
 */
#include "engine/dsp/FftFrame.h"

#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>
#include <cstring>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

constexpr float sampleRateHz = 48000.0f;
constexpr std::uint8_t qualityKind = 1;

// One instantiation: the kind copied into every produced frame, the transform size and the hop.
struct Geometry
{
    std::uint8_t kind;
    std::int32_t fftSize;
    std::int32_t hop;
};

// Lets gtest print a failing parameter as size/hop.
std::ostream& operator<< (std::ostream& os, const Geometry& g)
{
    return os << g.fftSize << "/" << g.hop;
}

/** A record full of non-zero junk, so that tests can see what a call wrote. */
SpectrumFrame junkFrame()
{
    SpectrumFrame frame;
    frame.kind = 7;
    frame.sampleRate = 1.0f;
    frame.fftSize = 3;
    frame.hop = 3;
    frame.bins = 3;
    frame.frameIndex = 99;
    frame.startSample = 99;
    frame.centreSample = 99;
    std::fill (std::begin (frame.magnitude), std::end (frame.magnitude), 5.0f);
    std::fill (std::begin (frame.phase), std::end (frame.phase), 0.5f);
    return frame;
}

// True only if every field and both arrays are zero; used to show that a call yielding no frame
// clears the record rather than leaving junkFrame's values in it.
bool isAllZero (const SpectrumFrame& frame)
{
    const auto isZero = [] (float v) { return v == 0.0f; };
    return frame.kind == 0 && frame.sampleRate == 0.0f && frame.fftSize == 0 && frame.hop == 0 && frame.bins == 0
           && frame.frameIndex == 0 && frame.startSample == 0 && frame.centreSample == 0
           && std::all_of (std::begin (frame.magnitude), std::end (frame.magnitude), isZero)
           && std::all_of (std::begin (frame.phase), std::end (frame.phase), isZero);
}

class FftFrameGeometryTest : public testing::TestWithParam<Geometry>
{
protected:
    void SetUp() override { frame.prepare (GetParam().kind, sampleRateHz, GetParam().fftSize, GetParam().hop); }

    std::int32_t fftSize() const { return GetParam().fftSize; }
    std::int32_t hop() const { return GetParam().hop; }
    // Frames overlapping any one output sample, e.g. 2048 / 512 = 4.
    std::int32_t overlap() const { return fftSize() / hop(); }

    FftFrame frame;
};

TEST_P (FftFrameGeometryTest, WarmsUpThenNumbersFramesByHop)
{
    // The same block is fed on every call, since only the bookkeeping is checked here.
    const auto input = test::whiteNoise (hop(), 0.5, 1);

    // overlap - 1 calls produce nothing and must zero the record: three calls at 2048/512, and the
    // fourth gives frame 0.
    for (std::int32_t call = 1; call < overlap(); ++call)
    {
        SCOPED_TRACE (testing::Message() << "warm-up call " << call);
        SpectrumFrame out = junkFrame();
        EXPECT_FALSE (frame.forward (input.data(), out));
        EXPECT_TRUE (isAllZero (out));
    }

    for (std::int64_t index = 0; index < 3; ++index)
    {
        SCOPED_TRACE (testing::Message() << "frame " << index);
        SpectrumFrame out = junkFrame();
        ASSERT_TRUE (frame.forward (input.data(), out));
        EXPECT_EQ (out.kind, GetParam().kind);
        EXPECT_EQ (out.sampleRate, sampleRateHz);
        EXPECT_EQ (out.fftSize, fftSize());
        EXPECT_EQ (out.hop, hop());
        EXPECT_EQ (out.bins, fftSize() / 2 + 1);
        EXPECT_EQ (out.frameIndex, index);
        // Frame 1 at 2048/512 starts at 512 and centres at 512 + 1024 = 1536.
        EXPECT_EQ (out.startSample, index * hop());
        EXPECT_EQ (out.centreSample, index * hop() + fftSize() / 2);
        EXPECT_TRUE (SpectrumFrame::isValid (out));
    }
}

// Frames passed unchanged from analysis to synthesis give the input back, delayed by N - hop,
// once every output sample has all of its overlapping frames (sine window on both sides).
TEST_P (FftFrameGeometryTest, UnchangedFramesReconstructTheInputWithUnitGain)
{
    // Four windows' worth of blocks, 16 at 2048/512.
    const std::int32_t hops = 4 * overlap();
    const auto input = test::whiteNoise (hops * hop(), 0.5, 2);
    std::vector<float> output (input.size(), 0.0f);

    SpectrumFrame spectrum;
    for (std::int32_t h = 0; h < hops; ++h)
    {
        const auto offset = static_cast<std::size_t> (h * hop());
        // Each synthesised block is written at the offset of the input block that completed its
        // frame.
        if (frame.forward (input.data() + offset, spectrum))
            frame.inverse (spectrum, output.data() + offset);
    }

    const std::int32_t delay = fftSize() - hop();
    // At 2048/512 the delay is 1536 and the first complete sample 2 x 3 x 512 = 3072, twice the
    // delay, so i - delay never goes below zero.
    const std::int32_t firstComplete = 2 * (overlap() - 1) * hop();
    float worstError = 0.0f;
    for (auto i = static_cast<std::size_t> (firstComplete); i < output.size(); ++i)
        worstError = std::max (worstError, std::abs (output[i] - input[i - static_cast<std::size_t> (delay)]));
    // Measured: 2.1e-7 at 4096 points (inputs within +-0.5), the transform's own round-trip error.
    EXPECT_LT (worstError, 1e-6f);
}

// The resynthesis with real gains scales the kept complex spectrum; it must match resynthesising
// the same frame through its magnitudes (times the gains) and phases. A magnitude-only analysis
// gives the same magnitudes and leaves the phases 0.
TEST_P (FftFrameGeometryTest, GainsOnTheKeptSpectrumMatchScaledMagnitudesAndPhases)
{
    // A twin prepared the same way gives the full polar frame, while frame analyses magnitudes
    // only and keeps its complex spectrum for inverseWithGains.
    FftFrame polarFrame;
    polarFrame.prepare (GetParam().kind, sampleRateHz, fftSize(), hop());
    const std::int32_t hops = 4 * overlap();
    const auto input = test::whiteNoise (hops * hop(), 0.5, 12);
    std::vector<float> gains (static_cast<std::size_t> (fftSize() / 2 + 1));
    std::vector<float> viaGains (input.size(), 0.0f), viaPolar (input.size(), 0.0f);

    SpectrumFrame magnitudesOnly, polar;
    for (std::int32_t h = 0; h < hops; ++h)
    {
        const auto offset = static_cast<std::size_t> (h * hop());
        const bool produced = frame.forward (input.data() + offset, magnitudesOnly, SpectrumParts::magnitudeOnly);
        // Both frames must agree on which calls produce a frame.
        ASSERT_EQ (polarFrame.forward (input.data() + offset, polar), produced);
        if (! produced)
            continue;

        // memcmp demands bit-identical magnitudes, not merely close ones.
        ASSERT_EQ (std::memcmp (magnitudesOnly.magnitude, polar.magnitude, sizeof (polar.magnitude)), 0);
        ASSERT_TRUE (std::all_of (std::begin (magnitudesOnly.phase), std::end (magnitudesOnly.phase),
                                  [] (float v) { return v == 0.0f; }));
        // The kept spectrum carries the index of the frame just analysed.
        ASSERT_EQ (frame.getKeptFrameIndex(), magnitudesOnly.frameIndex);

        // A different cut in every frame, from 0 to 1.
        for (std::size_t k = 0; k < gains.size(); ++k)
            gains[k] = static_cast<float> ((k * 7 + static_cast<std::size_t> (h) * 3) % 11) / 10.0f;
        // Gains run in tenths from 0 to 1, e.g. bin 2 in hop 1 gives (14 + 3) % 11 = 6, so 0.6;
        // the same gains scale the twin's magnitudes before its plain inverse.
        for (std::size_t k = 0; k < gains.size(); ++k)
            polar.magnitude[k] *= gains[k];
        frame.inverseWithGains (gains.data(), viaGains.data() + offset);
        polarFrame.inverse (polar, viaPolar.data() + offset);
        EXPECT_EQ (frame.getKeptFrameIndex(), -1) << "a spectrum is resynthesised once";
    }

    float worstError = 0.0f;
    for (std::size_t i = 0; i < input.size(); ++i)
        worstError = std::max (worstError, std::abs (viaGains[i] - viaPolar[i]));
    // Measured: 7.5e-8 (inputs within +-0.5).
    EXPECT_LT (worstError, 5e-7f);
}

TEST_P (FftFrameGeometryTest, SineLandsInItsBinWithHalfTheWindowedAmplitude)
{
    // A sine exactly on bin 32: under the sine window (mean 2/pi) its bin holds amplitude * N / pi.
    constexpr int bin = 32;
    // Bin 32 is 32 x 48000 / N Hz, 750 Hz at N = 2048, so the sine fills a whole number of periods
    // in one frame.
    const double freqHz = bin * static_cast<double> (sampleRateHz) / fftSize();
    constexpr double amplitude = 0.25;
    const auto input = test::sine (freqHz, sampleRateHz, fftSize(), amplitude);

    SpectrumFrame spectrum;
    bool isProduced = false;
    // overlap hops cover exactly N samples, so only the last call yields a frame, the first one.
    for (std::int32_t h = 0; h < overlap(); ++h)
        isProduced = frame.forward (input.data() + h * hop(), spectrum);
    ASSERT_TRUE (isProduced);

    constexpr double pi = test::twoPi / 2.0;
    // At N = 2048 and amplitude 0.25 this is 512 / pi, about 163, checked to within 0.05 %.
    const double expected = amplitude * fftSize() / 2.0 * 2.0 / pi;
    EXPECT_NEAR (spectrum.magnitude[bin], expected, 5e-4 * expected);
    // The sine window's leakage k bins away is 1 / (4k^2 - 1) of the peak: 1/63 at k = 4.
    float largestFarAway = 0.0f;
    for (int k = 0; k < spectrum.bins; ++k)
        if (std::abs (k - bin) >= 4)
            largestFarAway = std::max (largestFarAway, spectrum.magnitude[k]);
    // The bound of 0.02 of the peak sits above that 1/63, about 0.016.
    EXPECT_LT (largestFarAway, 0.02 * expected);
}

TEST_P (FftFrameGeometryTest, ResetRestartsTheWarmUpAndForgetsThePast)
{
    const std::int32_t hops = 3 * overlap();
    const auto first = test::whiteNoise (hops * hop(), 0.5, 3);
    const auto second = test::whiteNoise (hops * hop(), 0.5, 4);

    // Runs a whole signal through forward and inverse, as in the reconstruction test, and returns
    // the output.
    const auto run = [&] (FftFrame& f, const std::vector<float>& input) {
        std::vector<float> output (input.size(), 0.0f);
        SpectrumFrame spectrum;
        for (std::int32_t h = 0; h < hops; ++h)
        {
            const auto offset = static_cast<std::size_t> (h * hop());
            if (f.forward (input.data() + offset, spectrum))
                f.inverse (spectrum, output.data() + offset);
        }
        return output;
    };

    // The first signal leaves state behind; after reset the warm-up count and frame counter are
    // back at their start.
    run (frame, first);
    frame.reset();
    EXPECT_EQ (frame.getWarmUpRemaining(), overlap() - 1);
    EXPECT_EQ (frame.getFramesOut(), 0);

    FftFrame fresh;
    fresh.prepare (GetParam().kind, sampleRateHz, fftSize(), hop());
    // Exact equality with a freshly prepared frame shows that nothing of the first signal survives
    // reset.
    EXPECT_EQ (run (frame, second), run (fresh, second));
}

TEST_P (FftFrameGeometryTest, ForwardAndInverseDoNotAllocate)
{
    const auto input = test::whiteNoise (hop(), 0.5, 5);
    std::vector<float> output (static_cast<std::size_t> (hop()));
    SpectrumFrame spectrum;

    // Created after SetUp and the buffers, so only forward, inverse and reset are counted; overlap
    // + 1 calls produce and invert two frames.
    test::AllocationCounter guard;
    for (std::int32_t h = 0; h < overlap() + 1; ++h)
        if (frame.forward (input.data(), spectrum))
            frame.inverse (spectrum, output.data());
    frame.reset();
    EXPECT_EQ (guard.count(), 0u);
}

// Names each case from its size and hop, e.g. N2048hop512.
INSTANTIATE_TEST_SUITE_P (FftFrame, FftFrameGeometryTest,
                          testing::Values (Geometry { 1, 2048, 512 }, Geometry { 2, 4096, 1024 }, Geometry { 0, 512, 128 }),
                          [] (const auto& info) { return "N" + std::to_string (info.param.fftSize) + "hop" + std::to_string (info.param.hop); });

TEST (FftFrameTest, RefusesGeometriesItCannotServe)
{
    struct Case { std::int32_t fftSize; std::int32_t hop; };
    // Zero or negative size, a size not a power of two (1000), 8192, a zero hop, a hop above the
    // size and a hop that does not divide it (2048 / 384).
    const Case cases[] = { { 0, 1 }, { 1000, 250 }, { 8192, 2048 }, { 2048, 0 }, { 2048, 4096 }, { 2048, 384 }, { -2048, 512 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.fftSize << "/" << c.hop);
        FftFrame frame;
        // Prepared first, so the test also shows that a refused prepare drops the earlier geometry
        // instead of keeping it.
        frame.prepare (qualityKind, sampleRateHz, 512, 128);
        EXPECT_THROW (frame.prepare (qualityKind, sampleRateHz, c.fftSize, c.hop), std::bad_alloc);
        EXPECT_FALSE (frame.isPrepared());
        EXPECT_EQ (frame.getFftSize(), 0);
    }
}

TEST (FftFrameTest, UnpreparedFrameProducesNothingAndWritesNothing)
{
    FftFrame frame;
    const std::vector<float> input (512, 0.25f);
    SpectrumFrame out = junkFrame();
    // Unprepared, forward still zeroes the record and returns false.
    EXPECT_FALSE (frame.forward (input.data(), out));
    EXPECT_TRUE (isAllZero (out));

    std::vector<float> output (512, 3.0f);
    frame.inverse (junkFrame(), output.data());
    // inverse on an unprepared frame leaves the output buffer as it was.
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float v) { return v == 3.0f; }));

    frame.prepare (qualityKind, sampleRateHz, 2048, 512);
    // release returns a prepared frame to the unprepared state.
    frame.release();
    EXPECT_FALSE (frame.forward (input.data(), out));
    EXPECT_FALSE (frame.isPrepared());
}

TEST (FftFrameTest, NonFiniteBinsDoNotReachTheOutput)
{
    constexpr std::int32_t fftSize = 2048, hop = 512;
    FftFrame frame;
    frame.prepare (qualityKind, sampleRateHz, fftSize, hop);
    const auto input = test::whiteNoise (hop, 0.5, 6);
    std::vector<float> output (hop);

    SpectrumFrame spectrum;
    // With overlap 4 the eight calls produce frames from the fourth call on, each poisoned before
    // inversion.
    for (int h = 0; h < 8; ++h)
    {
        if (! frame.forward (input.data(), spectrum))
            continue;
        spectrum.magnitude[10] = std::numeric_limits<float>::quiet_NaN();
        spectrum.phase[20] = std::numeric_limits<float>::infinity();
        frame.inverse (spectrum, output.data());
        ASSERT_TRUE (std::all_of (output.begin(), output.end(), [] (float v) { return std::isfinite (v); }));
    }
}

TEST (FftFrameTest, PreparingAgainSwitchesGeometry)
{
    FftFrame frame;
    frame.prepare (1, sampleRateHz, 2048, 512);
    frame.prepare (2, sampleRateHz, 4096, 1024);
    EXPECT_EQ (frame.getFftSize(), 4096);
    EXPECT_EQ (frame.getHop(), 1024);
    EXPECT_EQ (frame.getBins(), 2049);
    // Warm-up is 4096 / 1024 - 1 = 3, so the fourth call yields a frame.
    EXPECT_EQ (frame.getWarmUpRemaining(), 3);

    const std::vector<float> input (1024, 0.1f);
    SpectrumFrame out;
    int calls = 1;
    while (! frame.forward (input.data(), out))
        ++calls;
    EXPECT_EQ (calls, 4);
    EXPECT_EQ (out.kind, 2);
    // Centre 2048 = 0 x 1024 + 4096 / 2, so frame counting restarted with the new geometry.
    EXPECT_EQ (out.centreSample, 2048);
}

} // namespace
} // namespace brindlewood::quenchlet
