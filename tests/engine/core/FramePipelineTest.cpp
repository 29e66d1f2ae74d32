/*
 * Tests the per-frame stages of the spectral engine and one engine frame end to end. Crossover
 * weights are checked as a half-octave smoothstep, both pointwise and as filled curves, and the
 * band mix is checked for how it scales a band's cut and joins three bands into one curve.
 * LevelTracker is checked for priming and decay, and GainSmoother for attack, release and its
 * floor. The fixture builds a block config from sanitised settings and feeds the same hop to all
 * four inputs of processFrame. It checks warm-up, frame numbering, sequence breaks and how gains
 * respond to a tone onset and to a band mix of zero.
 */
#include "engine/core/FramePipeline.h"

#include "engine/core/EngineTestSupport.h"
#include "engine/dsp/BandMix.h"
#include "engine/core/BlockOps.h"
#include "engine/dsp/GainSmoother.h"
#include "engine/dsp/LevelTracker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{
using namespace test;

// Wraps the vector's storage without copying; the vector must not be resized while the span is in
// use.
FloatSpan spanOf (std::vector<float>& values)
{
    return { values.data(), static_cast<std::int32_t> (values.size()) };
}

ConstFloatSpan constSpanOf (const std::vector<float>& values)
{
    return { values.data(), static_cast<std::int32_t> (values.size()) };
}

// ---------------------------------------------------------------------------------------------
// Crossovers and band mix.

TEST (CrossoverWeight, IsASmoothstepOverHalfAnOctaveCentredOnTheCrossover)
{
    // The weight runs from 0 a quarter octave below the crossover to 1 a quarter octave above it.
    // At +0.125 octave, t = 0.75 and 0.5625 * 1.5 gives 0.84375. Zero and negative frequencies
    // give 0.
    struct Case { float frequencyHz; float crossoverHz; float weight; };
    const Case cases[] = {
        { 1000.0f, 1000.0f, 0.5f },
        { 1000.0f * std::exp2 (-0.25f), 1000.0f, 0.0f },
        { 1000.0f * std::exp2 (0.25f), 1000.0f, 1.0f },
        { 1000.0f * std::exp2 (-0.125f), 1000.0f, 0.15625f },   // t = 0.25: 0.0625 * 2.5
        { 1000.0f * std::exp2 (0.125f), 1000.0f, 0.84375f },
        { 50.0f, 1000.0f, 0.0f },
        { 15000.0f, 1000.0f, 1.0f },
        { 0.0f, 1000.0f, 0.0f },
        { -10.0f, 1000.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.frequencyHz << " Hz against " << c.crossoverHz << " Hz");
        // The tolerance absorbs float rounding in exp2 and in the log of the frequency ratio.
        EXPECT_NEAR (crossoverWeight (c.frequencyHz, c.crossoverHz), c.weight, 2e-5f);
    }
}

TEST (CrossoverWeight, CurvesForEveryBinMatchThePointwiseWeight)
{
    struct Case { float sampleRate; std::int32_t fftSize; float crossoverHz; };
    const Case cases[] = { { 48000.0f, 512, 20.0f }, { 48000.0f, 2048, 1234.5f }, { 44100.0f, 4096, 20000.0f },
                           { 8000.0f, 2048, 3999.0f }, { 384000.0f, 512, 150.0f }, { 96000.0f, 4096, 20.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, N " << c.fftSize << ", crossover " << c.crossoverHz);
        const int bins = c.fftSize / 2 + 1;
        std::vector<float> weights (static_cast<std::size_t> (bins), -1.0f);
        fillCrossoverWeights (weights.data(), bins, c.sampleRate, c.fftSize, c.crossoverHz);
        // Exact equality holds only if the fill computes each bin's frequency as rate * k / N in
        // float, the same way as here. The cases include crossovers at 20 Hz and near Nyquist.
        for (int k = 0; k < bins; ++k)
            ASSERT_EQ (weights[static_cast<std::size_t> (k)],
                       crossoverWeight (c.sampleRate * static_cast<float> (k) / static_cast<float> (c.fftSize), c.crossoverHz))
                << "bin " << k;
    }
}

TEST (BandMix, ScalesEachBandsCutByItsMix)
{
    struct Case { float mixPercent; float gainIn; float gainOut; };
    // Gain becomes 1 - mix/100 * (1 - gain): at 50 %, 1 - 0.5 * 0.6 = 0.7. The mix is treated as
    // 100 above 100, and as 0 below 0 or when NaN, which leaves a gain of 1.
    const Case cases[] = { { 100.0f, 0.4f, 0.4f }, { 50.0f, 0.4f, 0.7f }, { 0.0f, 0.4f, 1.0f },
                           { 150.0f, 0.4f, 0.4f }, { -5.0f, 0.4f, 1.0f }, { std::nanf (""), 0.4f, 1.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mixPercent);
        std::vector<float> gains (4, c.gainIn);
        scaleBandCut (gains.data(), 4, c.mixPercent);
        for (const float gain : gains)
            EXPECT_NEAR (gain, c.gainOut, 1e-6f);
    }
}

TEST (BandMix, EachBandRulesItsOwnRegion)
{
    constexpr int bins = 1025;
    constexpr float sampleRate = 48000.0f;
    constexpr int fftSize = 2048;
    const std::vector<float> low (bins, 0.2f), mid (bins, 0.5f), high (bins, 0.8f);
    std::vector<float> lowMid (bins), midHigh (bins), final (bins);
    fillCrossoverWeights (lowMid.data(), bins, sampleRate, fftSize, 300.0f);
    fillCrossoverWeights (midHigh.data(), bins, sampleRate, fftSize, 4000.0f);
    combineBands (low.data(), mid.data(), high.data(), lowMid.data(), midHigh.data(), final.data(), bins);

    // Maps a frequency to its nearest bin: 150 Hz * 2048 / 48000 = 6.4, so bin 6.
    const auto at = [&] (float hz) { return final[static_cast<std::size_t> (std::lround (hz * fftSize / sampleRate))]; };
    EXPECT_FLOAT_EQ (final[0], 0.2f);    // bin 0 always takes the low band
    EXPECT_FLOAT_EQ (at (150.0f), 0.2f);
    EXPECT_FLOAT_EQ (at (1000.0f), 0.5f);
    EXPECT_FLOAT_EQ (at (12000.0f), 0.8f);
    // 300 Hz rounds to bin 13 (about 305 Hz), a little past the crossover. The blend is therefore
    // near but not exactly 0.2 + 0.5 * 0.3 = 0.35.
    EXPECT_NEAR (at (300.0f), 0.35f, 0.03f);   // half way at the crossover
    // Each bin blends neighbouring bands, so no bin can leave the range of the three band gains.
    for (const float gain : final)
        EXPECT_TRUE (gain >= 0.2f && gain <= 0.8f);
}

// ---------------------------------------------------------------------------------------------
// Level tracker and gain smoother.

TEST (LevelTracker, PrimesOnTheFirstFrameAndLetsASteadyScoreFadeOut)
{
    // The per-frame rate at which each mode's running average moves towards the score.
    struct Case { std::uint8_t mode; float rate; };
    for (const auto& c : { Case { 0, 0.026f }, Case { 1, 0.1f }, Case { 2, 0.03f } })
    {
        SCOPED_TRACE (static_cast<int> (c.mode));
        const int bins = modeGeometry (c.mode).bins;
        std::vector<float> tracked (static_cast<std::size_t> (bins)), excess (static_cast<std::size_t> (bins));
        LevelTracker tracker;
        // The tracker keeps its running level in the caller's buffer, which must have one entry
        // per bin of the mode.
        ASSERT_TRUE (LevelTracker::prepare (tracker, c.mode, 48000.0f, spanOf (tracked)));

        std::vector<float> score (static_cast<std::size_t> (bins), 1.0f);
        // The first frame primes the average to the score itself, so nothing stands out yet.
        auto curve = LevelTracker::process (tracker, constSpanOf (score), 0, spanOf (excess));
        EXPECT_TRUE (curve.valid);
        EXPECT_EQ (excess, std::vector<float> (static_cast<std::size_t> (bins), 0.0f));

        // A score that jumps to 3 stands out at first, then fades as the average catches up.
        std::fill (score.begin(), score.end(), 3.0f);
        curve = LevelTracker::process (tracker, constSpanOf (score), 1, spanOf (excess));
        const float first = excess[10];
        // The average moves rate * 2 from 1 towards 3, leaving 3 - (1 + 2 * rate) = 2 * (1 -
        // rate). For mode 1 that is 1.8.
        EXPECT_NEAR (first, 2.0f * (1.0f - c.rate), 1e-5f);
        for (int frame = 2; frame < 40; ++frame)
            LevelTracker::process (tracker, constSpanOf (score), frame, spanOf (excess));
        // Frames 2 to 39 are 38 steps, and each one shrinks the excess by 1 - rate.
        EXPECT_NEAR (excess[10], first * std::pow (1.0f - c.rate, 38.0f), 1e-4f);
        EXPECT_EQ (curve.bins, bins);
    }
}

TEST (GainSmoother, CutsWithTheAttackAndRecoversWithTheRelease)
{
    constexpr std::uint8_t mode = 1;           // hop 512 at 48 kHz: 10.67 ms per frame
    const int bins = modeGeometry (mode).bins;
    std::vector<float> previous (static_cast<std::size_t> (bins)), out (static_cast<std::size_t> (bins));
    GainSmoother smoother;
    ASSERT_TRUE (GainSmoother::prepare (smoother, mode, 48000.0f, spanOf (previous)));

    std::vector<float> target (static_cast<std::size_t> (bins), 0.5f);
    target[1] = 0.0f;                // below the floor
    target[2] = std::nanf ("");      // counts as no cut
    GainSmoother::process (smoother, constSpanOf (target), 1.0f, 2000.0f, 0, spanOf (out));
    EXPECT_LT (out[0], 0.5f + 0.5f * 1e-4f);    // a 1 ms attack lands within one frame
    EXPECT_EQ (out[2], 1.0f);

    for (int frame = 1; frame < 20; ++frame)
        GainSmoother::process (smoother, constSpanOf (target), 1.0f, 2000.0f, frame, spanOf (out));
    // A target of 0 settles at the floor and never reaches 0.
    EXPECT_EQ (out[1], GainSmoother::floorGain);

    // Recovery towards 1 with a 2 s release: 1 - 0.5 * exp (-t / 2 s) after ten frames.
    std::fill (target.begin(), target.end(), 1.0f);
    for (int frame = 20; frame < 30; ++frame)
        GainSmoother::process (smoother, constSpanOf (target), 1.0f, 2000.0f, frame, spanOf (out));
    // Ten hops of 512 samples is about 0.107 s, so the expected gain is about 1 - 0.5 * 0.948 =
    // 0.526. This holds because out[0] sits at 0.5 when the release starts.
    const double elapsedSeconds = 10 * 512 / 48000.0;
    EXPECT_NEAR (out[0], 1.0 - 0.5 * std::exp (-elapsedSeconds / 2.0), 1e-4);
    for (const float gain : out)
        EXPECT_TRUE (gain >= GainSmoother::floorGain && gain <= 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Frames through the engine.

class FramePipeline : public ::testing::Test
{
protected:
    // A failed create stops the test before any frame is run.
    void SetUp() override { ASSERT_TRUE (SpectralEngine::create (engine, testSampleRate, testMaxBlock)); }

    /** Runs one frame of `mode` on hop samples of `signal` starting at `offset` (both lanes). */
    FrameStep frame (int mode, const std::vector<float>& signal, int offset, std::int64_t index,
                     const EngineSettings& settings = defaultSettings())
    {
        auto withMode = settings;
        withMode.engineMode = mode;
        // Settings are sanitised before the block config is built, so the hop length and other
        // frame parameters come from the config.
        const auto config = buildBlockConfig (sanitiseSettings (withMode), testSampleRate);
        const ConstFloatSpan hop { signal.data() + offset, config.hop };
        // The same hop goes to all four inputs. The caller passes the frame index it expects next.
        return SpectralEngine::processFrame (*engine, config, static_cast<std::uint8_t> (MatchCode::Identical), hop, hop,
                                             hop, hop, index);
    }

    std::unique_ptr<SpectralEngine> engine;
};

// STFT modes produce nothing for their first three calls, then number frames from 0. Eight calls
// therefore give five valid frames, and next advances only on those.
TEST_F (FramePipeline, StftModesWarmUpForThreeHopsThenCountFromZero)
{
    const auto signal = whiteNoise (40000, 0.3, 3);
    for (const int mode : { 1, 2 })
    {
        SCOPED_TRACE (mode);
        const int hop = modeGeometry (mode).hop;
        std::int64_t next = 0;
        for (int call = 0; call < 8; ++call)
        {
            const auto step = frame (mode, signal, call * hop, next);
            EXPECT_EQ (step.result.valid, call >= 3);
            EXPECT_EQ (step.wroteOutput, call >= 3);
            EXPECT_FALSE (step.sequenceBroken);
            if (step.result.valid)
            {
                EXPECT_EQ (step.result.frameIndex, next);
                EXPECT_EQ (step.result.correction.frameIndex, next);
                EXPECT_TRUE (isCorrectionSound (step.result.correction));
                ++next;
            }
        }
        EXPECT_EQ (next, 5);
    }
}

// Live has a 128-sample hop and is valid from its first call, so the call number is also the frame
// index.
TEST_F (FramePipeline, LiveProducesAFrameEveryHop)
{
    const auto signal = whiteNoise (4000, 0.3, 4);
    for (int call = 0; call < 10; ++call)
    {
        const auto step = frame (0, signal, call * 128, call);
        EXPECT_TRUE (step.result.valid);
        EXPECT_TRUE (step.wroteOutput);
        EXPECT_TRUE (isCorrectionSound (step.result.correction));
    }
}

// Calls 0 to 4 pass indices 0, 0, 0, 0, 1: three warm-up calls, then frames 0 and 1.
TEST_F (FramePipeline, AFrameOutOfSequenceIsReportedAsABreak)
{
    const auto signal = whiteNoise (20000, 0.3, 5);
    for (int call = 0; call < 5; ++call)
        frame (1, signal, call * 512, call < 3 ? 0 : call - 3);
    // The lanes now produce frame 2; the caller asks for 7.
    const auto step = frame (1, signal, 5 * 512, 7);
    // A mismatched index yields no valid frame instead of a frame with the wrong number.
    EXPECT_FALSE (step.result.valid);
    EXPECT_TRUE (step.sequenceBroken);

    // After the mode's reset the lanes warm up again and the sequence starts over at 0.
    SpectralEngine::resetMode (*engine, 1);
    // After the reset the three warm-up calls must not report a break even though each passes
    // index 0.
    for (int call = 0; call < 3; ++call)
        EXPECT_FALSE (frame (1, signal, (6 + call) * 512, 0).sequenceBroken);
    const auto restarted = frame (1, signal, 9 * 512, 0);
    EXPECT_TRUE (restarted.result.valid);
    EXPECT_FALSE (restarted.sequenceBroken);
}

TEST_F (FramePipeline, ASteadyToneIsCutAtItsOnsetAndReleasedAsTheTrackerCatchesUp)
{
    // Fastest release in Live (k = 0.25), slowest in Deep (k = 0.03).
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        SpectralEngine::resetMode (*engine, mode);
        const auto geometry = modeGeometry (mode);
        // 93.75 * 32 = 3000 Hz, which lands exactly on bin 3000 * N / 48000 for every mode's FFT
        // size.
        const double toneHz = 93.75 * 32;   // on a bin of every mode's grid
        auto signal = whiteNoise (geometry.hop * 400, 0.02, 6);
        constexpr int onsetHop = 40;
        addToneFrom (signal, toneHz, testSampleRate, onsetHop * geometry.hop, 0.5, 0);
        const auto toneBin = static_cast<std::size_t> (std::lround (toneHz * geometry.fftSize / testSampleRate));

        auto settings = defaultSettings();
        settings.sensitivity = 100.0f;
        settings.depth = 100.0f;
        settings.attackMs = 1.0f;
        std::vector<float> toneGain;
        std::int64_t next = 0;
        for (int call = 0; call < 400; ++call)
        {
            const auto step = frame (mode, signal, call * geometry.hop, next, settings);
            if (step.result.valid)
            {
                // Gains are collected from the onset hop onwards by call number, so the warm-up
                // frames of the STFT modes are skipped without shifting the onset.
                if (call >= onsetHop)
                    toneGain.push_back (step.result.correction.gainLane1.data[toneBin]);
                ++next;
            }
        }
        // The tone must be cut below 0.95 within 20 frames of its onset. By the last frame it must
        // have recovered more than half the way from that depth back to 1.
        const float deepest = *std::min_element (toneGain.begin(), toneGain.begin() + 20);
        EXPECT_LT (deepest, 0.95f);
        EXPECT_GT (toneGain.back(), deepest + 0.5f * (1.0f - deepest));
    }
}

TEST_F (FramePipeline, ABandMixOfZeroLeavesItsRegionUntouched)
{
    const auto signal = programme (40000).left;
    auto settings = defaultSettings();
    settings.sensitivity = settings.sensitivityLo = settings.sensitivityHi = 100.0f;
    settings.depth = settings.depthLo = settings.depthHi = 100.0f;
    // Both lanes get the same crossovers, so the mid region is the same in each.
    settings.lowMidHzA = settings.lowMidHzB = 300.0f;
    settings.midHighHzA = settings.midHighHzB = 3000.0f;
    settings.bandMixMidA = settings.bandMixMidB = 0.0f;

    std::int64_t next = 0;
    float lowestMid = 1.0f, lowestElsewhere = 1.0f;
    for (int call = 0; call < 60; ++call)
    {
        const auto step = frame (1, signal, call * 512, next, settings);
        if (! step.result.valid)
            continue;
        ++next;
        const auto& correction = step.result.correction;
        for (int k = 0; k < correction.binCount; ++k)
        {
            const float hz = correction.binHz.data[k];
            const float gain = std::min (correction.gainLane1.data[k], correction.gainLane2.data[k]);
            // A margin of 1.2 exceeds the quarter octave (about 1.189) of the crossover blend.
            // Bins outside that margin are wholly in one band.
            if (hz > 300.0f * 1.2f && hz < 3000.0f / 1.2f)
                lowestMid = std::min (lowestMid, gain);
            else if (hz < 300.0f / 1.2f || hz > 3000.0f * 1.2f)
                lowestElsewhere = std::min (lowestElsewhere, gain);
        }
    }
    // With a mid mix of 0 every mid bin stays at exactly 1 in both lanes, while the low and high
    // bands at full depth still cut below 0.95.
    EXPECT_EQ (lowestMid, 1.0f);
    EXPECT_LT (lowestElsewhere, 0.95f);
}

} // namespace
} // namespace brindlewood::quenchlet
