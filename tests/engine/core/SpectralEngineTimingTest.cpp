#include "engine/core/SpectralEngine.h"

#include "engine/core/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <tuple>

namespace brindlewood::quenchlet
{
namespace
{
using namespace test;

// ---------------------------------------------------------------------------------------------
// Exact timing: with no cut, every mode is a pure delay of its constant latency, for any blocks.

using TimingCase = std::tuple<int, int, int>; // engine mode, lane mode, block size (0 = random)

class ExactTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P (ExactTiming, NeutralOutputIsInputDelayedByTheModeLatency)
{
    const auto [engineMode, laneMode, blockSize] = GetParam();
    const int latency = latencies[engineMode];
    const int samples = latency + 12000;
    const auto input = programme (samples);

    struct Neutral { const char* name; EngineSettings settings; };
    for (const auto& neutral : { Neutral { "depth 0", neutralByDepth (engineMode, laneMode) },
                                 Neutral { "band mixes 0", neutralByBandMix (engineMode, laneMode) } })
    {
        SCOPED_TRACE (neutral.name);
        auto engine = makeEngine();
        const auto run = runEngine (engine, input, blockSizes (samples, blockSize), neutral.settings);

        EXPECT_EQ (run.allocations, 0u);
        EXPECT_LE (delayedErrorDb (run.output.left, input.left, latency, 0, samples), timingToleranceDb[engineMode]);
        EXPECT_LE (delayedErrorDb (run.output.right, input.right, latency, 0, samples), timingToleranceDb[engineMode]);
        // Before the latency has passed the output is exactly silent: nothing leaks through early.
        EXPECT_EQ (peakOf ({ run.output.left.begin(), run.output.left.begin() + latency }), 0.0);
        EXPECT_GT (run.blocksWithCorrection, 0);
        EXPECT_TRUE (run.everyCorrectionValid);
    }
}

INSTANTIATE_TEST_SUITE_P (ModesLanesAndBlocks, ExactTiming,
                          ::testing::Combine (::testing::Values (0, 1, 2), ::testing::Values (0, 1, 2, 3),
                                              ::testing::Values (1, 7, 64, 128, 441, 512, 1000, 1024, 0)),
                          [] (const ::testing::TestParamInfo<TimingCase>& info)
                          {
                              const int size = std::get<2> (info.param);
                              return "mode" + std::to_string (std::get<0> (info.param)) + "_lanes"
                                   + std::to_string (std::get<1> (info.param)) + "_"
                                   + (size == 0 ? std::string ("random") : "block" + std::to_string (size));
                          });


// ---------------------------------------------------------------------------------------------
// Block-size independence: with settings that cut, how the host slices the audio into blocks
// changes nothing in the output, also where the relation of the two channels changes.

using SlicingCase = std::tuple<int, int>; // engine mode, lane mode

class BlockSlicing : public ::testing::TestWithParam<SlicingCase> {};

TEST_P (BlockSlicing, OutputDoesNotDependOnTheHostsBlockSizes)
{
    const auto [engineMode, laneMode] = GetParam();
    const int samples = 24000;

    // Near-mono material with a resonance: the right channel is the left plus a little dither,
    // so single samples often look nearly equal while no hop is.
    const auto bed = noiseWithResonance (samples, testSampleRate, 2000.0, samples / 3, 0.1, 0.3, 5);
    const auto dither = whiteNoise (samples, 2.0e-6, 6);
    Stereo nearMono { bed, bed };
    for (std::size_t i = 0; i < nearMono.right.size(); ++i)
        nearMono.right[i] += dither[i];

    // Both channels silent at first, then the left, later the right, each starting mid-hop.
    constexpr int leftOnset = 2001;
    constexpr int rightOnset = 9001;
    Stereo staggered { noiseWithResonance (samples, testSampleRate, 2000.0, samples / 4, 0.1, 0.3, 8),
                       whiteNoise (samples, 0.1, 9) };
    std::fill (staggered.left.begin(), staggered.left.begin() + leftOnset, 0.0f);
    std::fill (staggered.right.begin(), staggered.right.begin() + rightOnset, 0.0f);

    auto settings = defaultSettings();
    settings.engineMode = engineMode;
    settings.laneMode = laneMode;

    struct Signal { const char* name; const Stereo& input; };
    for (const auto& signal : { Signal { "near-mono resonance", nearMono }, Signal { "staggered channels", staggered } })
    {
        SCOPED_TRACE (signal.name);
        auto engine = makeEngine();
        const auto reference = runEngine (engine, signal.input, blockSizes (samples, 1), settings);
        EXPECT_EQ (reference.allocations, 0u);
        EXPECT_GT (delayedErrorDb (reference.output.left, signal.input.left, latencies[engineMode], 0, samples), -80.0)
            << "the settings should cut something";
        for (const int blockSize : { 7, 128, 441, 1024, 0 })
        {
            SCOPED_TRACE (testing::Message() << "blocks of " << (blockSize == 0 ? std::string ("random size") : std::to_string (blockSize)));
            SpectralEngine::reset (engine);
            const auto run = runEngine (engine, signal.input, blockSizes (samples, blockSize), settings);
            EXPECT_EQ (maxDelayedError (run.output.left, reference.output.left, 0, 0, samples), 0.0);
            EXPECT_EQ (maxDelayedError (run.output.right, reference.output.right, 0, 0, samples), 0.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P (ModesAndLanes, BlockSlicing,
                          ::testing::Combine (::testing::Values (0, 1, 2), ::testing::Values (0, 1, 2, 3)),
                          [] (const ::testing::TestParamInfo<SlicingCase>& info)
                          {
                              return "mode" + std::to_string (std::get<0> (info.param)) + "_lanes"
                                   + std::to_string (std::get<1> (info.param));
                          });

// ---------------------------------------------------------------------------------------------
// Creation and the empty slot.

TEST (SpectralEngineCreate, AcceptsOnlySupportedRatesAndBlockSizes)
{
    struct Case { double sampleRate; std::int32_t maxBlock; bool accepted; };
    const Case cases[] = { { 8000.0, 1, true }, { 384000.0, 1024, true }, { 44100.0, 441, true },
                           { 7999.0, 64, false }, { 384001.0, 64, false }, { std::nan (""), 64, false },
                           { 48000.0, 0, false }, { 48000.0, 1025, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz, block " << c.maxBlock);
        std::unique_ptr<SpectralEngine> engine;
        EXPECT_EQ (SpectralEngine::create (engine, c.sampleRate, c.maxBlock), c.accepted);
        EXPECT_EQ (engine != nullptr, c.accepted);
    }
}

TEST (SpectralEngineCreate, RefusesASlotThatHoldsAPreparedEngine)
{
    auto engine = makeEngine();
    const auto* before = engine.get();
    EXPECT_FALSE (SpectralEngine::create (engine, 44100.0, 256));
    EXPECT_EQ (engine.get(), before);
    SpectralEngine::release (engine);
    EXPECT_EQ (engine, nullptr);
    EXPECT_TRUE (SpectralEngine::create (engine, 44100.0, 256));
}

TEST (SpectralEngineCreate, WithoutAnEngineNothingIsProcessedOrWritten)
{
    std::unique_ptr<SpectralEngine> engine;
    std::vector<float> in (64, 0.5f), out (64, 0.25f);
    const float* ins[1] = { in.data() };
    float* outs[1] = { out.data() };
    const auto result = SpectralEngine::processBlock (engine, ins, outs, 1, 64, defaultSettings());
    EXPECT_FALSE (result.processed);
    EXPECT_EQ (out, std::vector<float> (64, 0.25f));
    SpectralEngine::reset (engine);
    SpectralEngine::release (engine);
}

// ---------------------------------------------------------------------------------------------
// Bypass: the cleaned input delayed by the latency; no trim, no frames.

TEST (SpectralEngineBypass, OutputsTheCleanedInputDelayedWithoutTrimOrFrames)
{
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        const int latency = latencies[engineMode];
        const int samples = latency + 6000;
        auto input = programme (samples);
        input.left[100] = std::nanf ("");
        input.right[2000] = std::numeric_limits<float>::infinity();
        auto cleaned = input;
        cleaned.left[100] = 0.0f;
        cleaned.right[2000] = 0.0f;

        auto settings = defaultSettings();
        settings.engineMode = engineMode;
        settings.bypass = true;
        settings.outputTrimDb = -12.0f;
        settings.depth = 100.0f;
        auto engine = makeEngine();
        const auto run = runEngine (engine, input, blockSizes (samples, 0), settings);

        EXPECT_EQ (run.allocations, 0u);
        EXPECT_EQ (run.blocksWithCorrection, 0);
        EXPECT_EQ (maxDelayedError (run.output.left, cleaned.left, latency, 0, samples), 0.0);
        EXPECT_EQ (maxDelayedError (run.output.right, cleaned.right, latency, 0, samples), 0.0);
    }
}

TEST (SpectralEngineBypass, TogglingShiftsNothingInTime)
{
    // With no cut, processed and bypassed output are the same delayed input, so every crossfade
    // between them must be invisible: any shift or replay would show up as an error.
    for (int engineMode = 0; engineMode < 3; ++engineMode)
    {
        SCOPED_TRACE (testing::Message() << "engine mode " << engineMode);
        const int samples = 40000;
        const auto input = programme (samples);
        auto engine = makeEngine();
        const auto run = runEngine (engine, input, blockSizes (samples, 300), neutralByDepth (engineMode, 0), 2,
                                    [] (int block, EngineSettings& settings) { settings.bypass = (block / 17) % 2 == 1; });
        EXPECT_LE (delayedErrorDb (run.output.left, input.left, latencies[engineMode], 0, samples), timingToleranceDb[engineMode]);
        EXPECT_LE (delayedErrorDb (run.output.right, input.right, latencies[engineMode], 0, samples), timingToleranceDb[engineMode]);
    }
}

// ---------------------------------------------------------------------------------------------
// Switching never replays audio that a mode held from before.

TEST (SpectralEngineSwitching, NoStaleAudioIsReplayedAfterASwitchBack)
{
    struct Case { const char* name; std::function<void (EngineSettings&)> away; };
    const Case cases[] = {
        { "bypass on and off", [] (EngineSettings& s) { s.bypass = true; } },
        { "Quality to Live and back", [] (EngineSettings& s) { s.engineMode = 0; } },
        { "Quality to Deep and back", [] (EngineSettings& s) { s.engineMode = 2; } },
        { "L/R to M/S and back", [] (EngineSettings& s) { s.laneMode = 2; } },
    };
    constexpr int blockSize = 256;
    constexpr int loudBlocks = 40;       // the programme, then silence
    constexpr int awayFrom = 41;         // leave while the Quality lanes still hold the programme
    constexpr int awayUntil = 46;
    constexpr int totalBlocks = 120;
    const int samples = blockSize * totalBlocks;
    auto input = programme (samples);
    std::fill (input.left.begin() + loudBlocks * blockSize, input.left.end(), 0.0f);
    std::fill (input.right.begin() + loudBlocks * blockSize, input.right.end(), 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto engine = makeEngine();
        auto base = defaultSettings();
        base.depth = 100.0f;
        const auto run = runEngine (engine, input, blockSizes (samples, blockSize), base, 2,
                                    [&] (int block, EngineSettings& settings)
                                    {
                                        settings = base;
                                        if (block >= awayFrom && block < awayUntil)
                                            c.away (settings);
                                    });
        // Once the programme has left the longest delay, the output must stay silent.
        const int quietFrom = loudBlocks * blockSize + latencies[2] + 1;
        EXPECT_EQ (peakOf ({ run.output.left.begin() + quietFrom, run.output.left.end() }), 0.0);
        EXPECT_EQ (peakOf ({ run.output.right.begin() + quietFrom, run.output.right.end() }), 0.0);
    }
}

TEST (SpectralEngineSwitching, ModeChangesEveryFewBlocksNeverBurstAboveTheInput)
{
    const int samples = 96000;
    const auto input = programme (samples);
    const double inputPeak = std::max (peakOf (input.left), peakOf (input.right));
    NoiseSource random (99);
    auto engine = makeEngine();
    auto settings = defaultSettings();
    settings.depth = settings.depthLo = settings.depthHi = 100.0f;
    const auto run = runEngine (engine, input, blockSizes (samples, 0, 5), settings, 2,
                                [&] (int block, EngineSettings& s)
                                {
                                    if (block % 3 == 0)
                                        s.engineMode = random.nextInt (0, 2);
                                    if (block % 4 == 1)
                                        s.laneMode = random.nextInt (0, 3);
                                });
    EXPECT_EQ (run.allocations, 0u);
    EXPECT_LE (std::max (peakOf (run.output.left), peakOf (run.output.right)), 1.05 * inputPeak);
}

TEST (SpectralEngineSwitching, SwitchesAreCrossfadedWithoutClicks)
{
    // A hard switch between two latencies, or in and out of a trimmed output, jumps by up to the
    // whole difference of the two outputs in one sample. A fade of at least minimumFadeMs spreads
    // that difference out, so no step may exceed the tone's own largest step plus the largest
    // difference spread over minimumFadeMs. At high rates a fade of one hop (128 samples, 0.33 ms
    // at 384 kHz) is far too short for that; switches every block queue up behind running fades.
    struct Case { const char* name; std::function<void (EngineSettings&)> change; int blocksPerSwitch; };
    const Case cases[] = {
        { "bypass with trim", [] (EngineSettings& s) { s.bypass = true; }, 25 },
        { "to Live", [] (EngineSettings& s) { s.engineMode = 0; }, 25 },
        { "to Deep", [] (EngineSettings& s) { s.engineMode = 2; }, 25 },
        { "to M/S", [] (EngineSettings& s) { s.laneMode = 2; }, 25 },
        { "to Live and bypass", [] (EngineSettings& s) { s.engineMode = 0; s.bypass = true; }, 25 },
        { "to Live and bypass every block", [] (EngineSettings& s) { s.engineMode = 0; s.bypass = true; }, 1 },
    };
    constexpr double toneHz = 50.0;
    constexpr double amplitude = 0.5;
    constexpr float trimDb = -12.0f;
    constexpr double trimGain = 0.25118864;
    constexpr double minimumFadeMs = 4.0;
    // The two outputs of a switch differ by at most the trimmed plus the untrimmed tone.
    constexpr double largestDifference = (1.0 + trimGain) * amplitude;
    const int samples = 60000;
    for (const double sampleRate : { 8000.0, 48000.0, 384000.0 })
    {
        const double toneStep = twoPi * toneHz / sampleRate * amplitude;
        const double largestStep = toneStep + largestDifference / (minimumFadeMs * 0.001 * sampleRate);
        const auto tone = sine (toneHz, sampleRate, samples, amplitude);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << c.name << " at " << sampleRate << " Hz");
            auto base = neutralByDepth (1, 0);
            base.outputTrimDb = trimDb;
            auto engine = makeEngine (sampleRate);
            const auto run = runEngine (engine, { tone, tone }, blockSizes (samples, 0, 17), base, 2,
                                        [&] (int block, EngineSettings& settings)
                                        {
                                            settings = base;
                                            if ((block / c.blocksPerSwitch) % 2 == 1)
                                                c.change (settings);
                                        });
            EXPECT_EQ (run.allocations, 0u);
            double step = 0.0;
            for (int i = 1; i < samples; ++i)
                step = std::max (step, std::abs (static_cast<double> (run.output.left[static_cast<std::size_t> (i)])
                                                 - run.output.left[static_cast<std::size_t> (i - 1)]));
            EXPECT_LE (step, largestStep);
        }
    }
}

} // namespace
} // namespace brindlewood::quenchlet
