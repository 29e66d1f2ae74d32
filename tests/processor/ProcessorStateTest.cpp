#include "processor/QuenchletProcessor.h"

#include "ProcessorTestSupport.h"
#include "helpers/Signals.h"
#include "engine/settings/StateText.h"
#include "engine/settings/ParameterFacts.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

using test::parameterValue;
using test::prepare;
using test::setParameter;

struct ParameterValue
{
    const char* id;
    float value;
};

// A non-default value for every parameter, in host order (links off, so that each gain keeps its
// own value while they are set one by one).
const std::array<ParameterValue, parameterCount> everyParameterChanged { {
    { ParamIds::sensitivity, 73.4f }, { ParamIds::depth, 12.3f }, { ParamIds::characterGuard, 88.8f },
    { ParamIds::sharpnessFocus, 21.7f }, { ParamIds::laneMode, 3.0f }, { ParamIds::engineMode, 0.0f },
    { ParamIds::attack, 42.5f }, { ParamIds::release, 777.7f }, { ParamIds::outputTrimDb, -7.3f },
    { ParamIds::bypass, 1.0f }, { ParamIds::inputGainLink, 0.0f }, { ParamIds::outputGainLink, 0.0f },
    { ParamIds::inputAutoGain, 1.0f }, { ParamIds::outputAutoGain, 1.0f }, { ParamIds::inputGainDbA, 5.5f },
    { ParamIds::inputGainDbB, -11.2f }, { ParamIds::outputTrimDbB, 3.3f }, { ParamIds::lowMidHz1, 150.0f },
    { ParamIds::lowMidHz2, 310.0f }, { ParamIds::midHighHz1, 5000.0f }, { ParamIds::midHighHz2, 9000.0f },
    { ParamIds::sensLo, 11.1f }, { ParamIds::sensHi, 92.2f }, { ParamIds::depthLo, 33.3f },
    { ParamIds::depthHi, 66.6f }, { ParamIds::guardLo, 5.5f }, { ParamIds::guardHi, 95.5f },
    { ParamIds::focusLo, 44.4f }, { ParamIds::focusHi, 55.5f }, { ParamIds::attackLo, 2.5f },
    { ParamIds::attackHi, 200.1f }, { ParamIds::releaseLo, 20.2f }, { ParamIds::releaseHi, 1999.9f },
    { ParamIds::bandMixLo1, 10.1f }, { ParamIds::bandMixLo2, 20.2f }, { ParamIds::bandMixMid1, 30.3f },
    { ParamIds::bandMixMid2, 40.4f }, { ParamIds::bandMixHi1, 50.5f }, { ParamIds::bandMixHi2, 60.6f },
} };

void applyAll (QuenchletProcessor& processor, const std::array<ParameterValue, parameterCount>& values)
{
    for (const auto& entry : values)
        setParameter (processor, entry.id, entry.value);
}

std::vector<float> allValues (QuenchletProcessor& processor)
{
    std::vector<float> values;
    for (const auto* id : parameterIdsInHostOrder)
        values.push_back (parameterValue (processor, id));
    return values;
}

std::string stateOf (QuenchletProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block.toString().toStdString();
}

void load (QuenchletProcessor& processor, const std::string& text)
{
    processor.setStateInformation (text.data(), (int) text.size());
}

// The text with the value of one key's line replaced.
std::string withValue (std::string text, const std::string& key, const std::string& value)
{
    const auto line = "\n" + text;
    const auto found = line.find ("\n" + key + "=");
    EXPECT_NE (found, std::string::npos) << key;
    if (found == std::string::npos)
        return text;
    const auto valueStart = found + key.size() + 1;
    return text.replace (valueStart, text.find ('\n', valueStart) - valueStart, value);
}

// The full state text of a processor whose parameters are at their defaults except the given ones.
std::string stateTextWith (std::initializer_list<ParameterValue> values)
{
    auto scratch = std::make_unique<QuenchletProcessor>();
    for (const auto& entry : values)
        setParameter (*scratch, entry.id, entry.value);
    return stateOf (*scratch);
}

TEST (ProcessorState, RoundTripRestoresAllParameters)
{
    auto source = std::make_unique<QuenchletProcessor>();
    applyAll (*source, everyParameterChanged);
    for (const auto& entry : everyParameterChanged)
        ASSERT_NEAR (parameterValue (*source, entry.id), entry.value, 0.051f) << entry.id;

    const auto text = stateOf (*source);
    auto restored = std::make_unique<QuenchletProcessor>();
    load (*restored, text);

    const auto expected = allValues (*source);
    const auto actual = allValues (*restored);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (actual[i], expected[i]) << parameterIdsInHostOrder[i];
    EXPECT_EQ (stateOf (*restored), text);
}

// Random values for every parameter as a host may leave them: crossover pairs closer than half an
// octave, and both links on with unequal gains (automation moved both, or the state was saved
// before the processor's timer made the pair follow). A load into a new instance brings back
// every value bit for bit, the links leave them alone afterwards, and saving gives the same bytes.
TEST (ProcessorState, RandomValuesComeBackBitForBit)
{
    constexpr std::uint32_t seeds[] = { 8, 9, 10, 11, 12, 13 };
    for (const auto seed : seeds)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        auto source = std::make_unique<QuenchletProcessor>();
        for (auto* parameter : source->getParameters())
        {
            // A switch is on or off: JUCE keeps an in-between value a host sends it as given.
            const bool isSwitch = dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr;
            parameter->setValueNotifyingHost (isSwitch ? std::round (unit (random)) : unit (random));
        }
        const float lowMid = 100.0f + std::floor (unit (random) * 5000.0f);
        setParameter (*source, ParamIds::lowMidHz1, lowMid);
        setParameter (*source, ParamIds::midHighHz1, lowMid + 1.0f + std::floor (unit (random) * lowMid * 0.4f));
        setParameter (*source, ParamIds::inputGainLink, 1.0f);
        setParameter (*source, ParamIds::outputGainLink, 1.0f);
        setParameter (*source, ParamIds::inputGainDbA, -10.0f + std::floor (unit (random) * 100.0f) * 0.1f);
        setParameter (*source, ParamIds::inputGainDbB, 3.0f + std::floor (unit (random) * 100.0f) * 0.1f);
        setParameter (*source, ParamIds::outputTrimDb, -12.0f + std::floor (unit (random) * 100.0f) * 0.1f);
        setParameter (*source, ParamIds::outputTrimDbB, 1.0f + std::floor (unit (random) * 100.0f) * 0.1f);

        // Saved before the timer runs, as a validator does.
        const auto text = stateOf (*source);
        std::vector<float> saved;
        for (auto* parameter : source->getParameters())
            saved.push_back (parameter->getValue());

        auto restored = std::make_unique<QuenchletProcessor>();
        load (*restored, text);
        test::timerTick (*restored);

        const auto& parameters = restored->getParameters();
        for (int i = 0; i < parameters.size(); ++i)
            EXPECT_EQ (parameters[i]->getValue(), saved[(size_t) i]) << parameterIdsInHostOrder[(size_t) i];
        EXPECT_EQ (stateOf (*restored), text);

        // The links act again on the next gain that moves.
        setParameter (*restored, ParamIds::inputGainDbA, 6.0f);
        test::timerTick (*restored);
        EXPECT_FLOAT_EQ (parameterValue (*restored, ParamIds::inputGainDbB), 6.0f);
    }
}

// The close pair comes back as set, but the engine runs on the spaced pair: the restored instance
// sounds exactly like the one the state came from.
TEST (ProcessorState, RestoredCloseCrossoversSoundAsBefore)
{
    auto source = std::make_unique<QuenchletProcessor>();
    setParameter (*source, ParamIds::lowMidHz1, 1000.0f);
    setParameter (*source, ParamIds::midHighHz1, 1200.0f);
    setParameter (*source, ParamIds::depth, 100.0f);
    setParameter (*source, ParamIds::engineMode, 0.0f);
    auto restored = std::make_unique<QuenchletProcessor>();
    load (*restored, stateOf (*source));
    EXPECT_EQ (parameterValue (*restored, ParamIds::lowMidHz1), 1000.0f);
    EXPECT_EQ (parameterValue (*restored, ParamIds::midHighHz1), 1200.0f);

    constexpr int block = 256;
    prepare (*source, 48000.0, block);
    prepare (*restored, 48000.0, block);
    const auto noise = test::whiteNoise (48 * block, 0.3, 77);
    const std::vector<std::vector<float>> input { noise, noise };
    EXPECT_EQ (test::render (*restored, input, block), test::render (*source, input, block));
}

TEST (ProcessorState, RejectedTextsChangeNothing)
{
    auto processor = std::make_unique<QuenchletProcessor>();
    applyAll (*processor, everyParameterChanged);
    prepare (*processor, 48000.0, 512);
    const auto good = stateOf (*processor);
    const auto valuesBefore = allValues (*processor);
    const auto latencyBefore = processor->getLatencySamples();

    auto withoutLastFeed = good;
    withoutLastFeed.pop_back();
    std::string crlf;
    for (const char c : good)
        crlf += c == '\n' ? std::string ("\r\n") : std::string (1, c);

    struct Case
    {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        { "carriage returns", crlf },
        { "no final line feed", withoutLastFeed },
        { "zero-led version", withValue (good, "version", "01") },
        { "unknown engine mode", withValue (good, "engine_mode", "Live") },
        { "lane mode out of range", withValue (good, "lane_mode", "4") },
        { "upper-case hex", withValue (good, "depth", "f32:42C80000") },
        { "NaN depth", withValue (good, "depth", "f32:7fc00000") },
        // 20001 Hz: above the crossovers' range.
        { "crossover out of range", withValue (good, "mid_high_hz_a", "f32:469c4200") },
        { "band mix out of range", withValue (good, "band_mix_lo_a", "f32:42ca0000") },
        { "XML", "<?xml version=\"1.0\"?><QuenchletState/>" },
        { "binary", std::string ("\x01\x02\x00\xff", 4) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        load (*processor, c.text);
        EXPECT_EQ (allValues (*processor), valuesBefore);
        EXPECT_EQ (stateOf (*processor), good);
        EXPECT_EQ (processor->getLatencySamples(), latencyBefore);
        EXPECT_FALSE (processor->isSuspended());
    }

    processor->setStateInformation (nullptr, 10);
    processor->setStateInformation (good.data(), 0);
    EXPECT_EQ (allValues (*processor), valuesBefore);
}

TEST (ProcessorState, LoadReportsTheNewLatencyAtOnce)
{
    auto processor = std::make_unique<QuenchletProcessor>();
    prepare (*processor, 48000.0, 512);
    ASSERT_EQ (processor->getLatencySamples(), 2047);

    auto deep = defaultSettings();
    deep.engineMode = 2;
    load (*processor, writeStateText (deep));
    EXPECT_EQ (processor->getLatencySamples(), 4095);
    EXPECT_FALSE (processor->isSuspended());
}

TEST (ProcessorState, LoadBeforePreparationSetsTheParametersAndStaysSuspended)
{
    auto processor = std::make_unique<QuenchletProcessor>();
    auto live = defaultSettings();
    live.engineMode = 0;
    live.sensitivity = 80.0f;
    load (*processor, writeStateText (live));

    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::sensitivity), 80.0f);
    EXPECT_TRUE (processor->isSuspended());

    prepare (*processor, 48000.0, 256);
    EXPECT_FALSE (processor->isSuspended());
    EXPECT_EQ (processor->getLatencySamples(), 384);
}

// When the audio thread does not leave its block in time, the state waits for the next timer
// tick instead of being dropped; meanwhile the host reads back the state it set.
TEST (ProcessorState, LoadDuringAStuckBlockIsAppliedOnTheNextTick)
{
    auto processor = std::make_unique<QuenchletProcessor>();
    prepare (*processor, 48000.0, 256);
    const auto text = stateTextWith ({ { ParamIds::depth, 90.0f }, { ParamIds::engineMode, 2.0f } });

    QuenchletProcessorTestAccess::enterBlock (*processor);
    load (*processor, text);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::depth), 50.0f) << "not applied while a block is in flight";
    EXPECT_FALSE (processor->isSuspended()) << "the earlier suspension is restored";
    EXPECT_EQ (stateOf (*processor), text);

    test::timerTick (*processor);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::depth), 50.0f) << "still stuck";

    QuenchletProcessorTestAccess::leaveBlock (*processor);
    test::timerTick (*processor);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::depth), 90.0f);
    EXPECT_EQ (processor->getLatencySamples(), 4095);
    EXPECT_EQ (stateOf (*processor), text);
}

// One thread plays blocks without pause while the host loads states on another: every load
// lands, the last one wins, and nothing crashes.
TEST (ProcessorState, LoadsWhileTheAudioThreadProcesses)
{
    auto processor = std::make_unique<QuenchletProcessor>();
    prepare (*processor, 48000.0, 256);

    std::atomic<bool> isPlaying { true };
    std::atomic<int> blocksPlayed { 0 };
    std::thread audioThread ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        const auto noise = test::whiteNoise (256, 0.5, 123);
        while (isPlaying.load())
        {
            buffer.copyFrom (0, 0, noise.data(), 256);
            buffer.copyFrom (1, 0, noise.data(), 256);
            processor->processBlock (buffer, midi);
            blocksPlayed.fetch_add (1);
            std::this_thread::yield(); // the pause a device leaves between two callbacks
        }
    });

    constexpr int loads = 24;
    std::string last;
    for (int i = 0; i < loads; ++i)
    {
        last = stateTextWith ({ { ParamIds::sensitivity, (float) i }, { ParamIds::engineMode, (float) (i % 3) } });
        load (*processor, last);
        EXPECT_EQ (stateOf (*processor), last) << "load " << i;
    }

    while (blocksPlayed.load() < 8)
        std::this_thread::yield();
    isPlaying.store (false);
    audioThread.join();

    // This audio thread ignores the suspension a host would honour, so a block may have ended
    // with the mode it started with; the next block and tick settle the latency.
    test::timerTick (*processor);
    test::render (*processor, { std::vector<float> (256), std::vector<float> (256) }, 256);
    test::timerTick (*processor);
    EXPECT_EQ (stateOf (*processor), last);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::sensitivity), (float) (loads - 1));
    EXPECT_EQ (processor->getLatencySamples(), EngineHost::latencyFor ((loads - 1) % 3));
    EXPECT_FALSE (processor->isSuspended());
}

// A session the host opens cannot be undone: whether the host loads the state on the message
// thread, on a thread of its own or while a block holds the load back to the next timer tick,
// the undo history is empty afterwards, and the next change is a step of its own, unnamed.
TEST (ProcessorState, LoadedStateLeavesNothingToUndo)
{
    enum class Loader { messageThread, hostThread, nextTick };
    struct Case { const char* name; Loader loader; };
    const Case cases[] = { { "message thread", Loader::messageThread },
                           { "host thread", Loader::hostThread },
                           { "next timer tick", Loader::nextTick } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = std::make_unique<QuenchletProcessor>();
        prepare (*processor, 48000.0, 256);
        auto& undo = processor->getUndoManager();
        auto& tree = processor->getValueTreeState();

        // An edit in the history and a named transaction pending, as a paste leaves it.
        undo.beginNewTransaction();
        setParameter (*processor, ParamIds::depth, 20.0f);
        tree.copyState();
        ASSERT_TRUE (undo.canUndo());
        undo.beginNewTransaction ("Move crossover");

        const auto text = stateTextWith ({ { ParamIds::sensitivity, 81.0f }, { ParamIds::depth, 64.0f } });
        switch (c.loader)
        {
            case Loader::messageThread:
                load (*processor, text);
                break;
            case Loader::hostThread:
            {
                // The message loop keeps running while the host's thread loads.
                std::atomic<bool> loaded { false };
                std::thread host ([&] { load (*processor, text); loaded.store (true); });
                const auto deadline = juce::Time::getMillisecondCounter() + 5000;
                while ((! loaded.load() || undo.canUndo()) && juce::Time::getMillisecondCounter() < deadline)
                    juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
                host.join();
                break;
            }
            case Loader::nextTick:
                QuenchletProcessorTestAccess::enterBlock (*processor);
                load (*processor, text);
                QuenchletProcessorTestAccess::leaveBlock (*processor);
                test::timerTick (*processor);
                break;
        }

        EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::sensitivity), 81.0f);
        tree.copyState();  // what the tree's own timer does next
        EXPECT_FALSE (undo.canUndo());
        EXPECT_FALSE (undo.canRedo());
        EXPECT_FALSE (undo.undo());
        EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::depth), 64.0f);

        setParameter (*processor, ParamIds::depth, 30.0f);
        tree.copyState();
        ASSERT_TRUE (undo.canUndo());
        EXPECT_EQ (undo.getUndoDescription(), juce::String()) << "no name left pending by the load";
        EXPECT_TRUE (undo.undo());
        EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::depth), 64.0f);
        EXPECT_FALSE (undo.canUndo());
    }
}

} // namespace
} // namespace brindlewood::quenchlet
