/*
 * Checks the spectral engine's audible behaviour: resonances are cut more than their surroundings,
 * the gains reported in correction frames match what the audio gets, channels stay independent,
 * bad input and random settings stay bounded, and reset and output trim work. Most tests build
 * settings from defaultSettings, create an engine with makeEngine, and feed it through runEngine
 * or block by block through SpectralEngine::processBlock. They then drop latencies[engineMode]
 * samples from the output so each output sample lines up with its input sample before comparing
 * spectra or waveforms. When one engine is run twice, SpectralEngine::reset must come between the
 * runs.
 */
#include "engine/core/SpectralEngine.h"

#include "engine/core/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace brindlewood::quenchlet
{
namespace
{
using namespace test;

// ---------------------------------------------------------------------------------------------
// Suppression: a resonance that appears in a noise bed is cut more than its surroundings, and no
// band is ever boosted.

struct SuppressionCase
{
    // Also indexes latencies; the cases use modes 0, 1 and 2.
    int engineMode;
    double minimumExtraCutDb;  // how much deeper the resonance's band is cut than the rest
    int laneMode = 0;          // the input is mono material, so mid/side modes see a silent side
};

class Suppression : public ::testing::TestWithParam<SuppressionCase> {};

TEST_P (Suppression, ResonanceIsCutMoreThanElsewhereAndNoBandIsBoosted)
{
    // A copy of the case, so the members can be read as plain locals below.
    const auto [engineMode, minimumExtraCutDb, laneMode] = GetParam();
    constexpr double resonanceHz = 2000.0;
    constexpr int fftSize = 4096;
    // Two seconds of audio with the resonance starting halfway, so the half before the onset lets
    // the engine settle on the bare noise.
    const int samples = static_cast<int> (testSampleRate * 2.0);
    const int onset = samples / 2;
    const auto bed = noiseWithResonance (samples, testSampleRate, resonanceHz, onset, 0.1, 0.3, 5);
    const Stereo input { bed, bed };

    auto settings = defaultSettings();
    settings.engineMode = engineMode;
    settings.laneMode = laneMode;
    auto engine = makeEngine();
    // Block size 0 asks for random block sizes, as in the timing tests, so the cut must not depend
    // on how the audio is sliced.
    const auto run = runEngine (engine, input, blockSizes (samples, 0, 3), settings);
    // The engine must not allocate on the audio path, whatever the block sizes.
    EXPECT_EQ (run.allocations, 0u);
    EXPECT_TRUE (run.everyCorrectionValid);

    const int latency = latencies[engineMode];
    // Dropping the latency makes aligned[i] the processed version of bed[i], so both spectra below
    // can use the same sample range.
    const std::vector<float> aligned (run.output.left.begin() + latency, run.output.left.end());
    // Shorter than bed by the latency, so the whole-run spectra stop where the aligned output
    // ends.
    const int usable = static_cast<int> (aligned.size());

    // Right after the onset: the band around the resonance against the bands around it.
    const int windowEnd = onset + static_cast<int> (0.2 * testSampleRate);
    // Both spectra cover the same 0.2 s just after the onset, where the engine has to react to the
    // new resonance.
    const auto before = powerSpectrum (bed, onset, windowEnd, fftSize);
    const auto after = powerSpectrum (aligned, onset, windowEnd, fftSize);
    const auto cutDb = [&] (double lowHz, double highHz)
    {
        // Output over input band power, in dB, so a cut comes out negative and a boost positive.
        return ratioDb (bandPower (after, fftSize, testSampleRate, lowHz, highHz),
                        bandPower (before, fftSize, testSampleRate, lowHz, highHz));
    };
    // A ±3 % band around the resonance: 1940 to 2060 Hz.
    const double resonanceCutDb = cutDb (resonanceHz * 0.97, resonanceHz * 1.03);
    // The smaller, more negative, of the two reference cuts is taken, so the resonance must beat
    // the more-cut neighbour.
    const double elsewhereCutDb = std::min (cutDb (300.0, 1200.0), cutDb (4000.0, 12000.0));
    // For example, with the neighbours cut by at most -0.3 dB and a margin of 0.6, the resonance
    // band must reach -0.9 dB or lower.
    EXPECT_LE (resonanceCutDb, elsewhereCutDb - minimumExtraCutDb);

    // Over the whole run no third-octave band comes out louder than it went in.
    const auto whole = powerSpectrum (bed, 0, usable, fftSize);
    const auto wholeOut = powerSpectrum (aligned, 0, usable, fftSize);
    // Steps of 1.26 are close to a third of an octave; the last band starts below 20 kHz and can
    // reach past it. Any band more than 0.1 dB louder fails.
    for (double lowHz = 50.0; lowHz < 20000.0; lowHz *= 1.26)
    {
        SCOPED_TRACE (testing::Message() << "band from " << lowHz << " Hz");
        EXPECT_LE (ratioDb (bandPower (wholeOut, fftSize, testSampleRate, lowHz, lowHz * 1.26),
                            bandPower (whole, fftSize, testSampleRate, lowHz, lowHz * 1.26)),
                   0.1);
    }
}

// The lane modes 2 and 3 cases feed mono material, so the mid/side paths run with a silent side.
INSTANTIATE_TEST_SUITE_P (EngineModes, Suppression,
                          ::testing::Values (SuppressionCase { 0, 0.6 }, SuppressionCase { 0, 0.6, 2 }, SuppressionCase { 1, 0.8 },
                                             SuppressionCase { 2, 0.6 }, SuppressionCase { 1, 0.8, 2 },
                                             SuppressionCase { 2, 0.6, 3 }),
                          [] (const ::testing::TestParamInfo<SuppressionCase>& info)
                          {
                              // Gives names such as "mode1_lanes2"; the six cases differ in mode
                              // or lane mode, so every name is unique.
                              return "mode" + std::to_string (info.param.engineMode) + "_lanes"
                                     + std::to_string (info.param.laneMode);
                          });

TEST (SpectralEngineLive, CutsASteadyResonanceByTheGainItsCorrectionFramesShow)
{
    // What the correction frames show is what the audio gets: a steady resonance comes out cut
    // by the gain the frames report for its bin, anywhere up to the top of the spectrum, and no
    // band comes out louder. Each case shows a cut of about 1 dB there (a bank that cut only a
    // sliver of the shown gain, or nothing above some frequency, would miss by most of it).
    struct LiveCutCase
    {
        const char* name;
        // With 48 kHz, 2531.25 Hz is bin 27 (2531.25 × 512 / 48000), so the resonance sits on one
        // bin and not between two.
        double resonanceHz;          // on a bin of the Live spectrum: bin * 48000 / 512
        double resonanceAmplitude;
        bool isTurnedUp;             // sensitivity and depth at 100 in every band
    };
    // The default cases stop at 13.5 kHz, while the turned-up ones reach 20 kHz, near the top of
    // the spectrum.
    const LiveCutCase cases[] = {
        { "default settings, 2.5 kHz", 2531.25, 0.02, false },
        { "default settings, 7 kHz", 7031.25, 0.02, false },
        { "default settings, 13.5 kHz", 13500.0, 0.02, false },
        { "turned up, 1 kHz", 1031.25, 0.05, true },
        { "turned up, 8.5 kHz", 8531.25, 0.05, true },
        { "turned up, 12.2 kHz", 12187.5, 0.05, true },
        { "turned up, 16 kHz", 15937.5, 0.05, true },
        { "turned up, 20 kHz", 19968.75, 0.05, true },
    };
    constexpr double noiseAmplitude = 0.1;
    constexpr double toleranceDb = 0.5;
    // A shown cut weaker than -0.75 dB stops the case, since matching the audio to a near-unity
    // gain would prove little.
    constexpr double meaningfulCutDb = -0.75;
    constexpr int fftSize = 8192;
    // With blocks of this size, each processBlock call runs exactly one frame, so every block has
    // a frame to read.
    constexpr int hop = 128;
    const int samples = static_cast<int> (testSampleRate * 3.0);
    // The first second is left out of both the frame average and the spectra, while the engine
    // settles.
    const int settled = static_cast<int> (testSampleRate);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto bed = noiseWithResonance (samples, testSampleRate, c.resonanceHz, 0, noiseAmplitude,
                                             c.resonanceAmplitude, 21);
        auto settings = defaultSettings();
        settings.engineMode = 0;
        if (c.isTurnedUp)
        {
            // The chained assignment sets the plain, Lo and Hi values alike, so no band keeps a
            // default.
            settings.sensitivity = settings.sensitivityLo = settings.sensitivityHi = 100.0f;
            settings.depth = settings.depthLo = settings.depthHi = 100.0f;
        }

        // Hop-sized blocks: every block runs one frame and reports it.
        auto engine = makeEngine();
        std::vector<float> left (static_cast<std::size_t> (samples)), right (left.size());
        // Rounds the frequency to the nearest bin of the 512-point spectrum the gain arrays are
        // read at.
        const auto resonanceBin = static_cast<int> (std::lround (c.resonanceHz * 512.0 / testSampleRate));
        // Squared gains are summed so the average is a power average, comparable with the power
        // spectra below.
        double shownPower = 0.0;
        int shownFrames = 0;
        std::size_t allocations = 0;
        // Only whole hops are processed; a remainder shorter than a hop would stay zero in left
        // and right.
        for (int offset = 0; offset + hop <= samples; offset += hop)
        {
            const float* ins[2] = { bed.data() + offset, bed.data() + offset };
            float* outs[2] = { left.data() + offset, right.data() + offset };
            // Counts only what this one processBlock call allocates; the test's own vectors were
            // allocated before it.
            AllocationCounter guard;
            const auto result = SpectralEngine::processBlock (engine, ins, outs, 2, hop, settings);
            allocations += guard.count();
            // ASSERT ends the test at the first block without a valid frame, since the averages
            // below would then miss frames.
            ASSERT_EQ (result.correction.valid, 1);
            if (offset >= settled)
            {
                // Both inputs are the same bed, so lane 1's gain stands for the channel measured
                // below.
                const double gain = result.correction.gainLane1.data[resonanceBin];
                shownPower += gain * gain;
                ++shownFrames;
            }
        }
        EXPECT_EQ (allocations, 0u);
        EXPECT_EQ (left, right);
        // shownFrames is non-zero, since the run is three seconds long and the average starts
        // after one.
        const double shownDb = 10.0 * std::log10 (shownPower / shownFrames);
        ASSERT_LT (shownDb, meaningfulCutDb);

        // Mode 0 was set above, so its latency aligns the output.
        const std::vector<float> aligned (left.begin() + latencies[0], left.end());
        const int end = static_cast<int> (aligned.size());
        const auto in = powerSpectrum (bed, settled, end, fftSize);
        const auto out = powerSpectrum (aligned, settled, end, fftSize);
        // A ±15 Hz band holds only a few bins of the 8192-point spectrum around the resonance, so
        // little noise power dilutes the cut.
        constexpr double halfWidthHz = 15.0;
        const double cutDb = ratioDb (bandPower (out, fftSize, testSampleRate, c.resonanceHz - halfWidthHz, c.resonanceHz + halfWidthHz),
                                      bandPower (in, fftSize, testSampleRate, c.resonanceHz - halfWidthHz, c.resonanceHz + halfWidthHz));
        // The audible cut must be within 0.5 dB of the mean gain the frames reported for that bin.
        EXPECT_NEAR (cutDb, shownDb, toleranceDb);

        for (double lowHz = 50.0; lowHz < 20000.0; lowHz *= 1.26)
        {
            SCOPED_TRACE (testing::Message() << "band from " << lowHz << " Hz");
            EXPECT_LE (ratioDb (bandPower (out, fftSize, testSampleRate, lowHz, lowHz * 1.26),
                                bandPower (in, fftSize, testSampleRate, lowHz, lowHz * 1.26)),
                       0.1);
        }
    }
}

// Every sensitivity and depth is at its top, with no character guard and the fastest attack and
// release. Every reported gain must still stay at 0.001 (-60 dB) or above, while some bin must go
// below 1.
TEST (SpectralEngineGains, StayWithinTheFloorAndUnityUnderExtremeSettings)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        auto settings = defaultSettings();
        settings.engineMode = engineMode;
        settings.sensitivity = settings.sensitivityLo = settings.sensitivityHi = 100.0f;
        settings.depth = settings.depthLo = settings.depthHi = 100.0f;
        settings.characterGuard = settings.characterGuardLo = settings.characterGuardHi = 0.0f;
        settings.attackMs = settings.attackMsLo = settings.attackMsHi = 1.0f;
        settings.releaseMs = settings.releaseMsLo = settings.releaseMsHi = 10.0f;
        const int samples = 30000;
        const auto input = programme (samples);

        auto engine = makeEngine();
        // Starting at 1 lets EXPECT_LT prove that at least one bin was really cut.
        float lowestGain = 1.0f;
        int offset = 0;
        for (const int size : blockSizes (samples, 512))
        {
            std::vector<float> outLeft (static_cast<std::size_t> (size)), outRight (static_cast<std::size_t> (size));
            const float* ins[2] = { input.left.data() + offset, input.right.data() + offset };
            float* outs[2] = { outLeft.data(), outRight.data() };
            const auto result = SpectralEngine::processBlock (engine, ins, outs, 2, size, settings);
            // Only blocks that ran a frame carry a correction; the rest are skipped.
            if (result.correction.valid != 0)
            {
                ASSERT_TRUE (isCorrectionSound (result.correction));
                // Both lanes are scanned up to their own count, so a low gain in either lane
                // counts.
                for (const auto& gains : { result.correction.gainLane1, result.correction.gainLane2 })
                    for (int k = 0; k < gains.count; ++k)
                        lowestGain = std::min (lowestGain, gains.data[k]);
            }
            // Keeps the input pointers in step with the slices that blockSizes produced.
            offset += size;
        }
        EXPECT_GE (lowestGain, 0.001f);
        EXPECT_LT (lowestGain, 1.0f);
    }
}

// ---------------------------------------------------------------------------------------------
// Channels.

TEST (SpectralEngineChannels, SilentStaysSilentAndIdenticalStaysIdenticalInLeftRightModes)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        // Lane modes 0 and 1 are the left/right modes, where channels are processed apart.
        for (int laneMode : { 0, 1 })
        {
            SCOPED_TRACE (testing::Message() << "engine mode " << engineMode << ", lane mode " << laneMode);
            auto settings = defaultSettings();
            settings.engineMode = engineMode;
            settings.laneMode = laneMode;
            settings.depth = 100.0f;
            const int samples = 20000;
            const auto programmeSignal = programme (samples);

            auto engine = makeEngine();
            // The right input is exact zeros, so any non-zero sample on the right would have come
            // from the left.
            const Stereo oneSilent { programmeSignal.left, std::vector<float> (static_cast<std::size_t> (samples), 0.0f) };
            const auto silentRun = runEngine (engine, oneSilent, blockSizes (samples, 0), settings);
            // Exact zero, not just small: the left channel must not leak into the right, even at
            // full depth.
            EXPECT_EQ (peakOf (silentRun.output.right), 0.0);
            EXPECT_GT (peakOf (silentRun.output.left), 0.0);

            // Without this reset the second run would start from the state the first run left.
            SpectralEngine::reset (engine);
            const Stereo same { programmeSignal.left, programmeSignal.left };
            const auto sameRun = runEngine (engine, same, blockSizes (samples, 0), settings);
            // Identical inputs must give bit-identical outputs.
            EXPECT_EQ (sameRun.output.left, sameRun.output.right);
        }
    }
}

// In mid/side modes identical channels give a side of zero, and it must stay zero: any side
// content would make left and right differ.
TEST (SpectralEngineChannels, IdenticalChannelsKeepAZeroSideInMidSideModes)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        for (int laneMode : { 2, 3 })
        {
            SCOPED_TRACE (testing::Message() << "engine mode " << engineMode << ", lane mode " << laneMode);
            auto settings = defaultSettings();
            settings.engineMode = engineMode;
            settings.laneMode = laneMode;
            settings.depth = 100.0f;
            const int samples = 20000;
            const auto signal = programme (samples);
            auto engine = makeEngine();
            const auto run = runEngine (engine, { signal.left, signal.left }, blockSizes (samples, 0), settings);
            EXPECT_EQ (run.output.left, run.output.right);
            // Rules out passing the equality test with two silent outputs.
            EXPECT_GT (peakOf (run.output.left), 0.0);
        }
    }
}

TEST (SpectralEngineChannels, MonoInputWritesOnlyChannelZero)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        auto settings = defaultSettings();
        settings.engineMode = engineMode;
        const int samples = 12000;
        const auto signal = programme (samples);
        auto engine = makeEngine();
        std::vector<float> left (static_cast<std::size_t> (samples)), untouched (static_cast<std::size_t> (samples), 0.75f);
        int offset = 0;
        for (const int size : blockSizes (samples, 0))
        {
            // With one channel the second input pointer is null and must not be read.
            const float* ins[2] = { signal.left.data() + offset, nullptr };
            // The second output pointer is still valid but must not be written; it starts at 0.75
            // so any write shows.
            float* outs[2] = { left.data() + offset, untouched.data() + offset };
            EXPECT_TRUE (SpectralEngine::processBlock (engine, ins, outs, 1, size, settings).processed);
            offset += size;
        }
        // Every sample of the unused channel must still hold 0.75.
        EXPECT_EQ (untouched, std::vector<float> (static_cast<std::size_t> (samples), 0.75f));
        EXPECT_GT (peakOf (left), 0.0);
    }
}

// ---------------------------------------------------------------------------------------------
// Robustness.

TEST (SpectralEngineRobustness, NonFiniteInputGivesFiniteOutputAndProcessingRecovers)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        const int samples = 40000;
        auto input = programme (samples);
        auto cleaned = input;
        // Steps through 5000 to 5597 in threes, 200 positions, putting NaN in the left at i and
        // -infinity in the right at i + 1.
        for (int i = 5000; i < 5600; i += 3)
        {
            input.left[static_cast<std::size_t> (i)] = std::nanf ("");
            input.right[static_cast<std::size_t> (i + 1)] = -std::numeric_limits<float>::infinity();
            // The expected output treats each bad sample as zero and leaves the rest untouched.
            cleaned.left[static_cast<std::size_t> (i)] = 0.0f;
            cleaned.right[static_cast<std::size_t> (i + 1)] = 0.0f;
        }
        auto engine = makeEngine();
        // Neutral settings at lane mode 0, so apart from the bad samples the output should be the
        // delayed input.
        const auto run = runEngine (engine, input, blockSizes (samples, 0), neutralByDepth (engineMode, 0));
        for (const auto* channel : { &run.output.left, &run.output.right })
            for (const float sample : *channel)
                ASSERT_TRUE (std::isfinite (sample));
        // The bad samples were processed as silence; everything else is the delayed input.
        EXPECT_LE (delayedErrorDb (run.output.left, cleaned.left, latencies[engineMode], 0, samples), timingToleranceDb[engineMode]);
        EXPECT_LE (delayedErrorDb (run.output.right, cleaned.right, latencies[engineMode], 0, samples), timingToleranceDb[engineMode]);
    }
}

TEST (SpectralEngineRobustness, SubnormalOutputIsFlushedToZero)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        const int samples = 12000;
        // Both values are below the smallest normal float, so every input sample is subnormal.
        const Stereo tiny { std::vector<float> (static_cast<std::size_t> (samples), 1.0e-39f),
                            std::vector<float> (static_cast<std::size_t> (samples), -3.0e-40f) };
        auto settings = defaultSettings();
        settings.engineMode = engineMode;
        // Both the processed and the bypass path must flush, each on a fresh engine.
        for (const bool bypass : { false, true })
        {
            settings.bypass = bypass;
            auto engine = makeEngine();
            const auto run = runEngine (engine, tiny, blockSizes (samples, 0), settings);
            for (const auto* channel : { &run.output.left, &run.output.right })
                for (const float sample : *channel)
                    ASSERT_TRUE (sample == 0.0f || std::fpclassify (sample) == FP_NORMAL);
        }
    }
}

TEST (SpectralEngineRobustness, RandomSettingsEveryBlockStayFiniteAndBoundedAtBothRateLimits)
{
    struct Case { double sampleRate; int samples; };
    // The two rates are the lowest and highest that create accepts.
    for (const auto& c : { Case { 8000.0, 60000 }, Case { 384000.0, 150000 } })
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz");
        const auto input = programme (c.samples, c.sampleRate, 21);
        const double inputPeak = std::max (peakOf (input.left), peakOf (input.right));
        auto engine = makeEngine (c.sampleRate);
        NoiseSource random (1234);
        const auto uniform = [&random] (float low, float high)
        { return low + (high - low) * static_cast<float> ((random.nextBipolar() + 1.0) * 0.5); };
        const auto run = runEngine (engine, input, blockSizes (c.samples, 0, 77), defaultSettings(), 2,
                                    [&] (int block, EngineSettings& s)
                                    {
                                        // Every value anywhere in (and a little beyond) its range;
                                        // now and then a non-finite one.
                                        for (int index = 0; index < engineSettingsValueCount; ++index)
                                            if (float* field = settingFieldPointer (s, index))
                                                *field = uniform (-10.0f, 21000.0f) * (random.nextInt (0, 3) == 0 ? 0.01f : 1.0f);
                                        // Set after the loop, so depth ends inside 0 to 100
                                        // whatever the loop wrote.
                                        s.depth = uniform (0.0f, 100.0f);
                                        // Trim is kept at or below +12 dB, which sets the 4× bound
                                        // checked at the end.
                                        s.outputTrimDb = uniform (-30.0f, 12.0f);
                                        // Modes and bypass change every few blocks, so frames run in between.
                                        if (block % 9 == 0)
                                        {
                                            // The range starts at -1, below the modes 0 to 2 the
                                            // other tests use, so the engine also meets a mode
                                            // outside them.
                                            s.engineMode = random.nextInt (-1, 3);
                                            s.laneMode = random.nextInt (0, 4);
                                            s.bypass = random.nextInt (0, 5) == 0;
                                        }
                                        // A NaN sensitivity every 13th block, on top of any
                                        // non-finite values from the loop.
                                        if (block % 13 == 0)
                                            s.sensitivity = std::nanf ("");
                                    });
        EXPECT_EQ (run.allocations, 0u);
        // Despite changes every block, frames must keep running and reporting.
        EXPECT_GT (run.blocksWithCorrection, 10);
        EXPECT_TRUE (run.everyCorrectionValid);
        // The loudest trim is +12 dB (x 3.98); nothing may go beyond it.
        for (const auto* channel : { &run.output.left, &run.output.right })
            for (const float sample : *channel)
                ASSERT_TRUE (std::isfinite (sample) && std::abs (sample) <= 4.0 * inputPeak);
    }
}

TEST (SpectralEngineRobustness, ABrokenFrameSequenceRecoversByItself)
{
    // One lane of the running STFT mode is thrown out of step; the engine must notice, start the
    // mode afresh, and go back to processed output after the warm-up.
    for (int engineMode : { 1, 2 })
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        const int samples = 60000;
        const auto input = programme (samples);
        auto engine = makeEngine();
        int correctionsAfterBreak = 0;
        int offset = 0;
        std::vector<float> left (static_cast<std::size_t> (samples)), right (static_cast<std::size_t> (samples));
        const auto settings = neutralByDepth (engineMode, 0);
        // Fixed 700-sample blocks, so block 30 starts at sample 21000.
        const auto sizes = blockSizes (samples, 700);
        for (std::size_t b = 0; b < sizes.size(); ++b)
        {
            // Resetting one lane by hand, before block 30 runs, leaves that lane out of step with
            // the other.
            if (b == 30)
            {
                if (engineMode == 1)
                    engine->qualityLanes[1].reset();
                else
                    engine->deepLanes[1].reset();
            }
            const float* ins[2] = { input.left.data() + offset, input.right.data() + offset };
            float* outs[2] = { left.data() + offset, right.data() + offset };
            const auto result = SpectralEngine::processBlock (engine, ins, outs, 2, sizes[b], settings);
            // Only frames after the break count, so recovery must happen without outside help.
            if (b > 30 && result.correction.valid != 0)
                ++correctionsAfterBreak;
            offset += sizes[b];
        }
        // More than ten valid frames after the break show the mode was restarted and back in use.
        EXPECT_GT (correctionsAfterBreak, 10);
        // The timeline never slipped: before, during and after the break the output is the input
        // delayed by the latency.
        EXPECT_LE (delayedErrorDb (left, input.left, latencies[engineMode], 0, samples), timingToleranceDb[engineMode]);
        // Both channels are checked, the reset lane's and the other one's.
        EXPECT_LE (delayedErrorDb (right, input.right, latencies[engineMode], 0, samples), timingToleranceDb[engineMode]);
    }
}

TEST (SpectralEngineReset, ReturnsToTheStateJustAfterCreation)
{
    const int samples = 20000;
    const auto input = programme (samples);
    auto settings = defaultSettings();
    settings.engineMode = 2;
    settings.laneMode = 3;
    settings.depth = 100.0f;

    auto fresh = makeEngine();
    // The output of a fresh engine is the reference the reset engine must reproduce.
    const auto expected = runEngine (fresh, input, blockSizes (samples, 0), settings);

    auto used = makeEngine();
    // A different programme and 333-sample blocks leave the engine in a state unlike a fresh one.
    runEngine (used, programme (samples, testSampleRate, 77), blockSizes (samples, 333), settings);
    SpectralEngine::reset (used);
    const auto again = runEngine (used, input, blockSizes (samples, 0), settings);
    // Exact equality: any state left over by reset would change some sample.
    EXPECT_EQ (again.output.left, expected.output.left);
    EXPECT_EQ (again.output.right, expected.output.right);
}

TEST (SpectralEngineTrim, ScalesTheProcessedOutput)
{
    struct Case { float trimDb; double gain; };
    // Each gain is 10^(dB / 20): -24 dB gives 0.0631, +12 dB gives 3.981 and -6 dB gives 0.501.
    for (const auto& c : { Case { -24.0f, 0.06309573 }, Case { 12.0f, 3.9810717 }, Case { -6.0f, 0.50118723 } })
    {
        SCOPED_TRACE (c.trimDb);
        const int samples = 6000;
        const auto input = programme (samples);
        // Neutral mode 0 settings, so the trim is the only change from the delayed input.
        auto settings = neutralByDepth (0, 0);
        settings.outputTrimDb = c.trimDb;
        auto engine = makeEngine();
        const auto run = runEngine (engine, input, blockSizes (samples, 128), settings);
        // Each sampled output is compared with the input 384 samples earlier, the delay this check
        // takes for mode 0; starting at 1000 keeps that index in range.
        for (int i = 1000; i < samples; i += 97)
            EXPECT_NEAR (run.output.left[static_cast<std::size_t> (i)], c.gain * input.left[static_cast<std::size_t> (i - 384)], 1e-6);
    }
}

} // namespace
} // namespace brindlewood::quenchlet
