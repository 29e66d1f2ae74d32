/*
 * Drives QuenchletProcessor the way a host does and checks what comes out. Each test uses the
 * fixture's fresh processor or builds its own per case, prepares it through test::prepare, and
 * pushes signals through test::render in blocks. With every band mix at 0 (setNeutral), the output
 * should be the input delayed by the reported latency, so test::maxDelayError measures
 * correctness. Other tests cover fixed host answers, bus layouts, latency reporting after a mode
 * change, host bypass, the level and mono meters, allocation-free processing and the CPU figure.
 */
#include "processor/QuenchletProcessor.h"

#include "ProcessorTestSupport.h"
#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"
#include "processor/BufferLevels.h"
#include "engine/settings/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

using test::prepare;
using test::render;
using test::setNeutral;
using test::setParameter;

// Allowed error when the neutral engine's output is compared with the delayed input; the
// host-bypass test uses the tighter 1e-6 because a bypassed block is a plain delay.
constexpr float delayTolerance = 1.0e-4f;


// The two channels use consecutive seeds so they differ, and a swapped or copied channel shows up
// as a large delay error.
std::vector<std::vector<float>> stereoNoise (int samples, std::uint64_t seed)
{
    return { test::whiteNoise (samples, 0.5, seed), test::whiteNoise (samples, 0.5, seed + 1) };
}

// max_element returns the first of equal maxima, so a tie yields the earliest index; an empty
// signal gives 0.
int peakPosition (const std::vector<float>& signal)
{
    const auto peak = std::max_element (signal.begin(), signal.end(),
                                        [] (float a, float b) { return std::abs (a) < std::abs (b); });
    return (int) std::distance (signal.begin(), peak);
}

class QuenchletProcessorTest : public ::testing::Test
{
protected:
    // A new, unprepared processor for every test; tests that need several configurations make
    // their own instances, so no state carries from one case to the next.
    std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
};

TEST_F (QuenchletProcessorTest, AnswersTheHostsFixedQuestions)
{
    EXPECT_EQ (processor->getName(), "Quenchlet");
    EXPECT_EQ (processor->getNumPrograms(), 1);
    EXPECT_EQ (processor->getProgramName (0), "Default");
    // Index 5 is past the single program, yet the name is still "Default", so the name does not
    // depend on the index.
    EXPECT_EQ (processor->getProgramName (5), "Default");
    EXPECT_EQ (processor->getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor->acceptsMidi());
    EXPECT_FALSE (processor->producesMidi());
    EXPECT_EQ (processor->getParameters().size(), parameterCount);
    EXPECT_EQ (processor->getBypassParameter(), nullptr) << "bypass is an ordinary parameter";

    ASSERT_TRUE (processor->hasEditor());
    // createEditor hands over ownership; the unique_ptr is declared after the fixture member, so
    // the editor is destroyed before its processor.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
    EXPECT_NE (editor, nullptr);
}

TEST_F (QuenchletProcessorTest, AcceptsOnlyEqualMonoOrStereoBuses)
{
    using Set = juce::AudioChannelSet;
    struct Case
    {
        const char* name;
        Set input;
        Set output;
        bool expected;
    };
    // Only matching mono/mono and stereo/stereo pairs are accepted; mixed counts, surround sets
    // and disabled buses are refused.
    const Case cases[] = {
        { "mono", Set::mono(), Set::mono(), true },
        { "stereo", Set::stereo(), Set::stereo(), true },
        { "mono in, stereo out", Set::mono(), Set::stereo(), false },
        { "stereo in, mono out", Set::stereo(), Set::mono(), false },
        { "5.1", Set::create5point1(), Set::create5point1(), false },
        { "LCR", Set::createLCR(), Set::createLCR(), false },
        { "input disabled", Set::disabled(), Set::stereo(), false },
        { "both disabled", Set::disabled(), Set::disabled(), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.expected);
    }

    // A second input bus is refused even though every bus in it is stereo.
    juce::AudioProcessor::BusesLayout twoInputs;
    twoInputs.inputBuses.add (Set::stereo());
    twoInputs.inputBuses.add (Set::stereo());
    twoInputs.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor->checkBusesLayoutSupported (twoInputs));
}

// Every preparation at the edges of the supported range processes every block it is given,
// including blocks longer than the engine's slice and longer than announced.
TEST_F (QuenchletProcessorTest, ProcessesEveryBlockAtThePreparationEdges)
{
    struct Case
    {
        double rate;
        int announcedBlock;
        int actualBlock;
    };
    // The cases cover the lowest and highest rates tested (8 kHz, 384 kHz) with blocks of 1 and
    // 4096, a block of 600 against 512 announced, and an announced size of 0 followed by blocks of
    // 2000.
    const Case cases[] = {
        { 8000.0, 1, 1 },      { 8000.0, 4096, 4096 }, { 384000.0, 1, 1 },
        { 384000.0, 4096, 4096 }, { 48000.0, 512, 600 }, { 44100.0, 0, 2000 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, announced " + juce::String (c.announcedBlock)
                      + ", blocks of " + juce::String (c.actualBlock));
        auto instance = std::make_unique<QuenchletProcessor>();
        setNeutral (*instance);
        prepare (*instance, c.rate, c.announcedBlock);

        EXPECT_FALSE (instance->isSuspended());
        const auto latency = instance->getLatencySamples();
        // No engine mode is set here, and the same latency is expected at every rate; the
        // reporting test below gives 2047 for mode 1 at 48 kHz.
        EXPECT_EQ (latency, EngineHost::latencyFor (1)) << "reported by prepareToPlay itself";

        // latency + 4096 samples, so at least 4096 samples of delayed input reach the output and
        // get compared.
        const auto input = stereoNoise (latency + 4096, 61);
        const auto output = render (*instance, input, c.actualBlock);
        EXPECT_LT (test::maxDelayError (input[0], output[0], latency), delayTolerance);
        EXPECT_LT (test::maxDelayError (input[1], output[1], latency), delayTolerance);
    }
}

TEST_F (QuenchletProcessorTest, RefusedPreparationSuspendsAndSilences)
{
    // 4000 Hz is below every rate the edge test accepts; the processor suspends and reports no
    // latency.
    prepare (*processor, 4000.0, 512);
    EXPECT_TRUE (processor->isSuspended());
    EXPECT_EQ (processor->getLatencySamples(), 0);

    const auto input = stereoNoise (512, 71);
    const auto output = render (*processor, input, 512);
    EXPECT_EQ (output[0], std::vector<float> (512, 0.0f));
    EXPECT_EQ (processor->getOutputLevelDb (0), levelFloorDb);
    // The input meter still reads above the floor while the output stays silent, so input is
    // metered even when processing is refused.
    EXPECT_GT (processor->getInputLevelDb (0), levelFloorDb);

    // Preparing again at a supported rate clears the suspension.
    prepare (*processor, 48000.0, 512);
    EXPECT_FALSE (processor->isSuspended()) << "a later preparation recovers";
}

TEST_F (QuenchletProcessorTest, ReleasedProcessorOutputsSilence)
{
    prepare (*processor, 48000.0, 256);
    render (*processor, stereoNoise (1024, 72), 256);
    // Blocks sent after releaseResources are still accepted, but they come out as silence.
    processor->releaseResources();

    const auto output = render (*processor, stereoNoise (256, 73), 256);
    EXPECT_EQ (output[1], std::vector<float> (256, 0.0f));
    EXPECT_EQ (processor->getOutputLevelDb (1), levelFloorDb);
    // The silenced output has two equal channels, so it counts as mono.
    EXPECT_TRUE (processor->isOutputMono());
}

// The host learns the latency of the engine mode when it prepares, and within one timer tick
// after a mode change made during playback; an impulse comes out exactly that late.
TEST_F (QuenchletProcessorTest, ReportsTheLatencyItMeasurablyHas)
{
    struct Case
    {
        int mode;
        int latency;
    };
    // Latency per engine mode at 48 kHz.
    const Case cases[] = { { 0, 384 }, { 1, 2047 }, { 2, 4095 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        auto instance = std::make_unique<QuenchletProcessor>();
        setNeutral (*instance);
        setParameter (*instance, ParamIds::engineMode, (float) c.mode);
        prepare (*instance, 48000.0, 480);
        ASSERT_EQ (instance->getLatencySamples(), c.latency);

        constexpr int impulseAt = 300;
        // The signal is latency + 2048 long, so the delayed impulse at 300 + latency falls inside
        // the output.
        const auto impulse = test::impulses (c.latency + 2048, { impulseAt });
        const auto output = render (*instance, { impulse, impulse }, 480);
        EXPECT_EQ (peakPosition (output[0]) - impulseAt, c.latency);
        // A peak near 1 at exactly that sample shows that the neutral engine passes the impulse at
        // unity gain and does not smear it.
        EXPECT_NEAR (output[0][(size_t) (impulseAt + c.latency)], 1.0f, 1.0e-3f);
    }

    // The fixture's processor starts in the mode whose latency is 2047.
    prepare (*processor, 48000.0, 256);
    ASSERT_EQ (processor->getLatencySamples(), 2047);
    setParameter (*processor, ParamIds::engineMode, 0.0f);
    // After a mode change during playback, one block and one timer tick are enough for the new
    // latency (384 for mode 0) to be reported.
    render (*processor, stereoNoise (256, 81), 256);
    test::timerTick (*processor);
    EXPECT_EQ (processor->getLatencySamples(), 384);

    setParameter (*processor, ParamIds::engineMode, 2.0f);
    // Unlike the playback case, reset needs no timer tick before the new latency is reported.
    processor->reset();
    EXPECT_EQ (processor->getLatencySamples(), 4095) << "reset reports at once";
}

TEST_F (QuenchletProcessorTest, HostBypassDelaysTheInputByTheReportedLatency)
{
    setParameter (*processor, ParamIds::engineMode, 0.0f);
    prepare (*processor, 48000.0, 512);
    const auto latency = processor->getLatencySamples();
    ASSERT_EQ (latency, 384);

    const auto input = stereoNoise (4096, 91);
    // Host bypass delays the input by the reported latency, so a bypassed track stays aligned with
    // the others.
    const auto bypassed = render (*processor, input, 512, true);
    EXPECT_LT (test::maxDelayError (input[0], bypassed[0], latency), 1.0e-6f);
    EXPECT_LT (test::maxDelayError (input[1], bypassed[1], latency), 1.0e-6f);

    auto unprepared = std::make_unique<QuenchletProcessor>();
    const auto passed = render (*unprepared, input, 512, true);
    // An unprepared processor reports 0 latency, so a bypassed block comes back bit-exact.
    EXPECT_EQ (passed, input) << "with no latency reported, a bypassed block passes unchanged";
}

TEST_F (QuenchletProcessorTest, MetersLevelsAndMonoOutput)
{
    constexpr double rate = 48000.0;
    constexpr int block = 480;
    // 480 samples at 48 kHz hold exactly ten cycles of 1 kHz, so every block has the same RMS.
    const auto sine = test::sine (1000.0, rate, block, 0.5);
    const auto silence = std::vector<float> (block, 0.0f);
    // 20·log10(0.5/√2) = -9.0309 dB, the RMS level of a sine with peak 0.5.
    const float sineDb = -9.0309f;

    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> input;
        float expectedIn0;
        float expectedIn1;
        bool isMono;
    };
    // The mono case has a single input channel, yet channel 1 must read the same level as channel
    // 0.
    const Case cases[] = {
        { "mono", { sine }, sineDb, sineDb, true },
        { "identical stereo", { sine, sine }, sineDb, sineDb, true },
        { "left only", { sine, silence }, sineDb, levelFloorDb, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto instance = std::make_unique<QuenchletProcessor>();
        prepare (*instance, rate, block, (int) c.input.size());
        std::vector<std::vector<float>> output;
        // Eight blocks (3840 samples) run so the meters settle; only the last block's output is
        // kept.
        for (int repeat = 0; repeat < 8; ++repeat)
            output = render (*instance, c.input, block);

        EXPECT_NEAR (instance->getInputLevelDb (0), c.expectedIn0, 0.01f);
        EXPECT_NEAR (instance->getInputLevelDb (1), c.expectedIn1, 0.01f);
        // Index 7 is beyond every layout here and reads the same level as channel 0.
        EXPECT_EQ (instance->getInputLevelDb (7), instance->getInputLevelDb (0));
        float* outputChannel0 = output[0].data();
        // This AudioBuffer refers to the vector's samples without copying them, so rmsLevelDb
        // reads the last rendered block directly.
        const juce::AudioBuffer<float> lastOutput (&outputChannel0, 1, block);
        // The output meter matches the RMS of the last block alone, so it reflects the most recent
        // block and not an average over earlier ones.
        EXPECT_NEAR (instance->getOutputLevelDb (0), rmsLevelDb (lastOutput, 0), 1.0e-4f);
        EXPECT_EQ (instance->isOutputMono(), c.isMono);
    }
}

// A host's audio thread, from its very first block: blocks longer than the engine's slice,
// host bypass, and automation of the gains, their links, the auto-gain switches and the lane
// layout arriving on that thread.
TEST_F (QuenchletProcessorTest, ProcessBlockAllocatesNothing)
{
    // Announced blocks of 512, while the large buffer carries 4096 samples, more than the engine's
    // slice.
    prepare (*processor, 48000.0, 512);
    juce::AudioBuffer<float> small (2, 512);
    juce::AudioBuffer<float> large (2, 4096);
    juce::MidiBuffer midi;
    // Buffers are filled and parameter pointers fetched before the audio thread starts, so that
    // setup happens outside the counted region.
    for (auto* buffer : { &small, &large })
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto noise = test::whiteNoise (buffer->getNumSamples(), 0.5, 100 + (std::uint64_t) ch);
            buffer->copyFrom (ch, 0, noise.data(), buffer->getNumSamples());
        }
    auto& tree = processor->getValueTreeState();
    auto* gainA = tree.getParameter (ParamIds::inputGainDbA);
    auto* trimB = tree.getParameter (ParamIds::outputTrimDbB);
    auto* inputAuto = tree.getParameter (ParamIds::inputAutoGain);
    auto* outputAuto = tree.getParameter (ParamIds::outputAutoGain);
    auto* laneMode = tree.getParameter (ParamIds::laneMode);

    std::size_t allocations = 0;
    std::thread audioThread ([&]
    {
        // The guard is constructed on the audio thread itself, around the block loop only.
        test::AllocationCounter guard;
        for (int block = 0; block < 16; ++block)
        {
            gainA->setValueNotifyingHost ((float) block / 16.0f);
            trimB->setValueNotifyingHost (1.0f - (float) block / 16.0f);
            // inputAuto toggles every 4 blocks and outputAuto every 2; at block 5, 5/4 % 2 = 1 and
            // 5/2 % 2 = 0.
            inputAuto->setValueNotifyingHost ((float) (block / 4 % 2));
            outputAuto->setValueNotifyingHost ((float) (block / 2 % 2));
            // laneMode steps through the normalised values 0, 1/3, 2/3 and 1.
            laneMode->setValueNotifyingHost ((float) (block % 4) / 3.0f);
            processor->processBlock (small, midi);
            processor->processBlock (large, midi);
            processor->processBlockBypassed (small, midi);
        }
        // The count is read while the guard is still alive; join below orders this write before
        // the main thread reads it.
        allocations = guard.count();
    });
    audioThread.join();
    EXPECT_EQ (allocations, 0u);
}

// The CPU figure is measured once blocks run at a known rate, kept while the rate is unknown,
// and starts again from 0 at the next preparation.
TEST_F (QuenchletProcessorTest, CpuLoadIsMeasuredAndKeptWhileTheRateIsUnknown)
{
    prepare (*processor, 48000.0, 512);
    // A fresh preparation starts the figure at 0, before any block runs.
    EXPECT_EQ (processor->getCpuLoadPercent(), 0.0f);
    const std::vector<std::vector<float>> noise { test::whiteNoise (4096, 0.5, 7), test::whiteNoise (4096, 0.5, 8) };
    test::render (*processor, noise, 512);
    const auto measured = processor->getCpuLoadPercent();
    EXPECT_GT (measured, 0.0f) << "processing takes time, so some load is measured";

    // A rate of 0 makes the rate unknown; blocks rendered then leave the measured figure exactly
    // as it was.
    processor->setRateAndBufferSizeDetails (0.0, 512);
    test::render (*processor, noise, 512);
    EXPECT_EQ (processor->getCpuLoadPercent(), measured);

    // Preparing again resets the figure to 0.
    prepare (*processor, 48000.0, 512);
    EXPECT_EQ (processor->getCpuLoadPercent(), 0.0f);
}

} // namespace
} // namespace brindlewood::quenchlet
