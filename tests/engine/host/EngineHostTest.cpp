/*
 * Tests EngineHost, which runs on a QuenchletProcessor's parameter tree. prepare fixes the rate,
 * maximum block size and channel count once. process runs each block through the engine mode the
 * parameter selects, while reset, release and readCorrectionSnapshot change or expose the host's
 * state. The cases cover accepted and refused preparations, silencing of blocks that do not fit,
 * latency per mode, slicing of long blocks, the bypass delay, the published correction snapshot
 * and allocation-free processing.
 */
#include "engine/host/EngineHost.h"

#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"
#include "engine/settings/ParameterIds.h"
#include "processor/QuenchletProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

constexpr double sampleRate = 48000.0;

// The processor only lends its parameter tree; each test drives an engine host of its own.
class EngineHostTest : public ::testing::Test
{
protected:
    // The value is converted from the parameter's own range to 0..1 before it is set, so callers
    // pass plain values such as a mode number.
    void setParameter (const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        // A failing ASSERT inside this void helper returns from the helper only, not from the
        // calling test.
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    static juce::AudioBuffer<float> noiseBuffer (int channels, int samples, std::uint64_t seed)
    {
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int ch = 0; ch < channels; ++ch)
        {
            // seed + ch gives each channel its own noise.
            const auto noise = test::whiteNoise (samples, 0.5, seed + (std::uint64_t) ch);
            buffer.copyFrom (ch, 0, noise.data(), samples);
        }
        return buffer;
    }

    static bool isSilent (const juce::AudioBuffer<float>& buffer)
    {
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            if (buffer.getMagnitude (ch, 0, buffer.getNumSamples()) != 0.0f)
                return false;
        return true;
    }

    CorrectionSnapshot snapshotOf (const EngineHost& engineHost)
    {
        // Fills the heap-held snapshot, then returns a copy of it by value.
        engineHost.readCorrectionSnapshot (*snapshot);
        return *snapshot;
    }

    // Declared before host, so the tree the host is built on already exists when the host is
    // constructed.
    QuenchletProcessor processor;
    EngineHost host { processor.getValueTreeState() };
    std::unique_ptr<CorrectionSnapshot> snapshot = std::make_unique<CorrectionSnapshot>();
};

TEST_F (EngineHostTest, LatencyIsTheEngineModesConstantDelay)
{
    EXPECT_EQ (EngineHost::latencyFor (0), 384);
    EXPECT_EQ (EngineHost::latencyFor (1), 2047);
    EXPECT_EQ (EngineHost::latencyFor (2), 4095);
    // An out-of-range mode gets mode 1's latency.
    EXPECT_EQ (EngineHost::latencyFor (7), 2047);
}

TEST_F (EngineHostTest, PreparesWithDefaultParameters)
{
    EXPECT_TRUE (host.prepare (44100.0, 512, 2));
    EXPECT_TRUE (host.isPrepared());
    // With default parameters the host runs mode 1.
    EXPECT_EQ (host.getLatencySamples(), EngineHost::latencyFor (1));
}

TEST_F (EngineHostTest, RefusesPreparationsOutsideItsRange)
{
    struct Case
    {
        const char* name;
        double rate;
        int maxBlock;
        int channels;
    };
    // Each row crosses one limit: rates of 4000 Hz, 400000 Hz or non-finite, a block of 0 or 1025
    // samples, and 0 or 3 channels.
    const Case cases[] = {
        { "4000 Hz", 4000.0, 512, 2 },
        { "NaN rate", std::numeric_limits<double>::quiet_NaN(), 512, 2 },
        { "infinite rate", std::numeric_limits<double>::infinity(), 512, 2 },
        { "400 kHz", 400000.0, 512, 2 },
        { "empty block", sampleRate, 0, 2 },
        { "1025-sample block", sampleRate, 1025, 2 },
        { "no channels", sampleRate, 512, 0 },
        { "three channels", sampleRate, 512, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_FALSE (host.prepare (c.rate, c.maxBlock, c.channels));
        EXPECT_FALSE (host.isPrepared());
        // A refused preparation leaves the host unprepared with latency 0.
        EXPECT_EQ (host.getLatencySamples(), 0);
    }
}

TEST_F (EngineHostTest, SecondPreparationIsRefusedAndTheFirstStays)
{
    ASSERT_TRUE (host.prepare (sampleRate, 256, 2));
    // Refused even though only the channel count differs; the first preparation stays, as the
    // two-channel block still processes.
    EXPECT_FALSE (host.prepare (sampleRate, 256, 1));

    auto buffer = noiseBuffer (2, 256, 3);
    EXPECT_TRUE (host.process (buffer));
    EXPECT_EQ (host.getLatencySamples(), EngineHost::latencyFor (1));

    host.release();
    // After release, a new preparation, here mono, is accepted.
    EXPECT_TRUE (host.prepare (sampleRate, 256, 1));
}

TEST_F (EngineHostTest, BlocksThatDoNotFitAreSilenced)
{
    ASSERT_TRUE (host.prepare (sampleRate, 512, 2));

    auto mono = noiseBuffer (1, 512, 5);
    // A block with fewer channels than prepared is refused and zeroed.
    EXPECT_FALSE (host.process (mono));
    EXPECT_TRUE (isSilent (mono));

    auto stereo = noiseBuffer (2, 512, 6);
    float* const same[] = { stereo.getWritePointer (0), stereo.getWritePointer (0) };
    // Both channel pointers point at the same memory; the host refuses aliased channels and zeroes
    // the block.
    juce::AudioBuffer<float> aliased (same, 2, 512);
    EXPECT_FALSE (host.process (aliased));
    EXPECT_TRUE (isSilent (aliased));

    auto unprepared = noiseBuffer (2, 64, 7);
    host.release();
    // Processing on a released host is refused and the block is silenced.
    EXPECT_FALSE (host.process (unprepared));
    EXPECT_TRUE (isSilent (unprepared));
}

TEST_F (EngineHostTest, ModeChangeShowsInTheLatencyOfTheNextBlock)
{
    ASSERT_TRUE (host.prepare (sampleRate, 128, 2));
    // Each mode differs from the one before it, so every step is a real change.
    for (const int mode : { 2, 0, 1 })
    {
        SCOPED_TRACE (mode);
        setParameter (ParamIds::engineMode, (float) mode);
        auto buffer = noiseBuffer (2, 128, 8);
        host.process (buffer);
        // The latency follows the parameter once a block has been processed.
        EXPECT_EQ (host.getLatencySamples(), EngineHost::latencyFor (mode));
    }
}

TEST_F (EngineHostTest, ResetTakesTheLatencyFromTheParameterAndKeepsThePreparation)
{
    host.reset();
    EXPECT_EQ (host.getLatencySamples(), 0) << "an unprepared host ignores reset";

    ASSERT_TRUE (host.prepare (sampleRate, 256, 2));
    setParameter (ParamIds::engineMode, 0.0f);
    // reset reads the mode parameter again, so mode 0's latency of 384 applies without any process
    // call.
    host.reset();
    EXPECT_TRUE (host.isPrepared());
    EXPECT_EQ (host.getLatencySamples(), 384);
}

// The engine is prepared for small slices but must process a host block of any length, exactly
// as if the host had sent the same audio in small blocks.
TEST_F (EngineHostTest, LongBlocksAreProcessedInSlices)
{
    // 12288 is 48 blocks of 256 and 3 blocks of 4096, so both loops end exactly on the last
    // sample.
    constexpr int total = 12288;
    const auto left = test::noiseWithResonance (total, sampleRate, 3000.0, 2000, 0.1, 0.5, 21);
    const auto right = test::whiteNoise (total, 0.2, 22);

    auto renderInBlocks = [&] (int preparedBlock, int hostBlock)
    {
        EngineHost engineHost (processor.getValueTreeState());
        EXPECT_TRUE (engineHost.prepare (sampleRate, preparedBlock, 2));
        std::vector<std::vector<float>> out (2, std::vector<float> (total));
        juce::AudioBuffer<float> buffer (2, hostBlock);
        for (int start = 0; start < total; start += hostBlock)
        {
            buffer.copyFrom (0, 0, left.data() + start, hostBlock);
            buffer.copyFrom (1, 0, right.data() + start, hostBlock);
            EXPECT_TRUE (engineHost.process (buffer));
            std::copy_n (buffer.getReadPointer (0), hostBlock, out[0].data() + start);
            std::copy_n (buffer.getReadPointer (1), hostBlock, out[1].data() + start);
        }
        return out;
    };

    const auto reference = renderInBlocks (256, 256);
    // Prepared for 256-sample blocks but handed 4096-sample blocks, which the host must split.
    const auto sliced = renderInBlocks (256, 4096);
    // Positive energy in the band around the 3000 Hz resonance shows the comparison is not between
    // two silent outputs.
    ASSERT_GT (test::bandEnergy (reference[0], 6000, 8000, sampleRate, 2500.0, 3500.0, 4), 0.0);
    // Exact equality: slicing must not change a single sample.
    EXPECT_EQ (sliced, reference);
}

TEST_F (EngineHostTest, BypassPathDelaysTheInputByTheLatency)
{
    constexpr int total = 8192;
    const auto noise = test::whiteNoise (total, 0.5, 31);

    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        // The mode is set before the host is built and prepared, so each fresh host starts in that
        // mode.
        setParameter (ParamIds::engineMode, (float) mode);
        EngineHost engineHost (processor.getValueTreeState());
        ASSERT_TRUE (engineHost.prepare (sampleRate, 1024, 1));

        std::vector<float> out ((size_t) total);
        juce::AudioBuffer<float> buffer (1, 2048);
        for (int start = 0; start < total; start += 2048)
        {
            buffer.copyFrom (0, 0, noise.data() + start, 2048);
            // With true as the second argument the host takes the bypass path; the 2048-sample
            // blocks are also longer than the prepared 1024.
            engineHost.process (buffer, true);
            std::copy_n (buffer.getReadPointer (0), 2048, out.data() + start);
        }

        const auto latency = engineHost.getLatencySamples();
        EXPECT_EQ (latency, EngineHost::latencyFor (mode));
        for (int i = 0; i < total; ++i)
            ASSERT_NEAR (out[(size_t) i], i >= latency ? noise[(size_t) (i - latency)] : 0.0f, 1.0e-6f) << "sample " << i;
    }
}

TEST_F (EngineHostTest, PublishesTheCorrectionOfAnalysedFrames)
{
    EXPECT_FALSE (snapshotOf (host).valid) << "nothing before preparation";

    ASSERT_TRUE (host.prepare (sampleRate, 512, 2));
    EXPECT_FALSE (snapshotOf (host).valid) << "nothing before the first frame";

    auto buffer = noiseBuffer (2, 512, 41);
    // 16 blocks of 512 give 8192 samples, enough for analysed frames to reach the snapshot.
    for (int block = 0; block < 16; ++block)
        host.process (buffer);

    const auto copy = snapshotOf (host);
    ASSERT_TRUE (copy.valid);
    EXPECT_EQ (copy.binCount, 1025);
    EXPECT_EQ (copy.laneCount, 2);
    EXPECT_EQ (copy.engineMode, 1);
    EXPECT_EQ (copy.sampleRate, (float) sampleRate);
    // The last of the 1025 bins sits at the Nyquist frequency, 24000 Hz at this rate.
    EXPECT_NEAR (copy.binHz[1024], sampleRate / 2.0, 1.0);
    for (int i = 0; i < copy.binCount; ++i)
    {
        ASSERT_GE (copy.gainLane1[(size_t) i], 0.0f);
        ASSERT_LE (copy.gainLane1[(size_t) i], 1.0f);
    }

    host.release();
    const auto afterRelease = snapshotOf (host);
    // Release clears the snapshot's validity along with its bin and lane counts.
    EXPECT_FALSE (afterRelease.valid);
    EXPECT_EQ (afterRelease.binCount, 0);
    EXPECT_EQ (afterRelease.laneCount, 0);
}

TEST_F (EngineHostTest, ProcessingAllocatesNothing)
{
    ASSERT_TRUE (host.prepare (sampleRate, 1024, 2));
    auto small = noiseBuffer (2, 1024, 51);
    auto large = noiseBuffer (2, 4096, 52);

    // The counted loop mixes prepared-size blocks, longer blocks that need slicing, and bypass
    // calls.
    test::AllocationCounter guard;
    for (int block = 0; block < 8; ++block)
    {
        host.process (small);
        host.process (large);
        host.process (small, true);
    }
    EXPECT_EQ (guard.count(), 0u);
}

} // namespace
} // namespace brindlewood::quenchlet
