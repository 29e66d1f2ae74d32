#include "processor/QuenchletProcessor.h"

#include "ProcessorTestSupport.h"
#include "engine/settings/StateText.h"
#include "engine/settings/ParameterIds.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace brindlewood::quenchlet
{
namespace
{

using test::parameterValue;
using test::setParameter;
using test::timerTick;

// Counts the parameter changes the processor announces to its host, and notes whether each
// arrived on the message thread. Changes may arrive on several threads at once.
class HostListener : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        ++changes[index];
        if (! juce::MessageManager::existsAndIsCurrentThread())
            ++changesOffMessageThread;
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int changesOf (int index)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return changes[index];
    }

    int offMessageThread()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return changesOffMessageThread;
    }

private:
    std::mutex mutex;
    std::map<int, int> changes;
    int changesOffMessageThread = 0;
};

class GainLinkTest : public ::testing::Test
{
protected:
    GainLinkTest() { processor->addListener (&host); }
    ~GainLinkTest() override { processor->removeListener (&host); }

    int changesOf (const char* id) { return host.changesOf (processor->getValueTreeState().getParameter (id)->getParameterIndex()); }

    std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
    HostListener host;
};

TEST_F (GainLinkTest, LinkedGainsFollowEachOtherOnce)
{
    struct Case
    {
        const char* link;
        const char* moved;
        const char* follower;
        float value;
    };
    const Case cases[] = {
        { ParamIds::inputGainLink, ParamIds::inputGainDbA, ParamIds::inputGainDbB, 6.0f },
        { ParamIds::inputGainLink, ParamIds::inputGainDbB, ParamIds::inputGainDbA, -3.5f },
        { ParamIds::outputGainLink, ParamIds::outputTrimDb, ParamIds::outputTrimDbB, 4.0f },
        { ParamIds::outputGainLink, ParamIds::outputTrimDbB, ParamIds::outputTrimDb, -12.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.moved) + " -> " + c.follower);
        ASSERT_EQ (parameterValue (*processor, c.link), 1.0f) << "links are on by default";
        const auto movedBefore = changesOf (c.moved);
        const auto followerBefore = changesOf (c.follower);

        setParameter (*processor, c.moved, c.value);
        timerTick (*processor);
        timerTick (*processor);

        EXPECT_FLOAT_EQ (parameterValue (*processor, c.follower), c.value);
        EXPECT_EQ (changesOf (c.moved) - movedBefore, 1) << "no ping-pong back to the moved gain";
        EXPECT_EQ (changesOf (c.follower) - followerBefore, 1);
    }
}

TEST_F (GainLinkTest, UnlinkedGainsAreIndependent)
{
    setParameter (*processor, ParamIds::inputGainLink, 0.0f);
    setParameter (*processor, ParamIds::outputGainLink, 0.0f);

    setParameter (*processor, ParamIds::inputGainDbA, 6.0f);
    setParameter (*processor, ParamIds::inputGainDbB, -2.0f);
    setParameter (*processor, ParamIds::outputTrimDb, 3.0f);
    timerTick (*processor);

    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbA), 6.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbB), -2.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDbB), 0.0f);
}

TEST_F (GainLinkTest, SwitchingALinkOnCopiesAIntoB)
{
    setParameter (*processor, ParamIds::inputGainLink, 0.0f);
    setParameter (*processor, ParamIds::outputGainLink, 0.0f);
    setParameter (*processor, ParamIds::inputGainDbA, 7.5f);
    setParameter (*processor, ParamIds::inputGainDbB, -4.0f);
    setParameter (*processor, ParamIds::outputTrimDb, -6.0f);
    setParameter (*processor, ParamIds::outputTrimDbB, 2.0f);

    setParameter (*processor, ParamIds::inputGainLink, 1.0f);
    setParameter (*processor, ParamIds::outputGainLink, 1.0f);
    timerTick (*processor);

    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbB), 7.5f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbA), 7.5f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDbB), -6.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDb), -6.0f);

    setParameter (*processor, ParamIds::inputGainLink, 0.0f);
    timerTick (*processor);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbB), 7.5f) << "switching off changes nothing";
}

// A gain automated on the audio thread moves its partner on the message thread, where the host
// is told about it.
TEST_F (GainLinkTest, ChangesFromTheAudioThreadAreMirroredOnTheMessageThread)
{
    std::thread audioThread ([this] { setParameter (*processor, ParamIds::inputGainDbA, -9.0f); });
    audioThread.join();
    const auto offThreadBefore = host.offMessageThread();

    timerTick (*processor);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbB), -9.0f);
    EXPECT_EQ (changesOf (ParamIds::inputGainDbB), 1);
    EXPECT_EQ (host.offMessageThread(), offThreadBefore);
}

// Both gains of a pair moved at once from two threads: no lock is held across the pair, so
// this can never deadlock, and the pair ends up equal.
TEST_F (GainLinkTest, BothGainsMovedFromTwoThreadsEndEqual)
{
    constexpr int moves = 200;
    std::thread audioThread ([this]
    {
        for (int i = 0; i < moves; ++i)
            setParameter (*processor, ParamIds::outputTrimDb, (float) (i % 24) - 12.0f);
    });
    for (int i = 0; i < moves; ++i)
        setParameter (*processor, ParamIds::outputTrimDbB, (float) (i % 12) - 6.0f);
    audioThread.join();

    timerTick (*processor);
    EXPECT_EQ (parameterValue (*processor, ParamIds::outputTrimDb), parameterValue (*processor, ParamIds::outputTrimDbB));
}

// A text in the original format carries no second trim; the link brings it along at once.
TEST_F (GainLinkTest, StateLoadOfTheTrimMovesTheLinkedTrim)
{
    auto settings = defaultSettings();
    settings.outputTrimDb = -6.0f;
    const auto text = writeStateText (settings);

    processor->setStateInformation (text.data(), (int) text.size());
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDb), -6.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDbB), -6.0f);
}

// A state saved while both gains of a linked pair differed (a host set both, or saved before the
// timer made them follow) comes back as saved; only a gain that moves afterwards pulls its partner.
TEST_F (GainLinkTest, StateLoadKeepsUnequalLinkedGainsAsSaved)
{
    StateExtras extras = defaultStateExtras();
    extras.values[ExtraKey::InputGainDbA] = 5.0f;
    extras.values[ExtraKey::InputGainDbB] = -3.0f;
    extras.values[ExtraKey::OutputTrimDbB] = 2.0f;
    auto settings = defaultSettings();
    settings.outputTrimDb = -6.0f;
    const auto text = writeStateText (settings, extras);

    setParameter (*processor, ParamIds::inputGainDbA, 1.0f); // noted before the load; must not act after it
    processor->setStateInformation (text.data(), (int) text.size());
    timerTick (*processor);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbA), 5.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::inputGainDbB), -3.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDb), -6.0f);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDbB), 2.0f);

    setParameter (*processor, ParamIds::outputTrimDbB, -1.0f);
    timerTick (*processor);
    EXPECT_FLOAT_EQ (parameterValue (*processor, ParamIds::outputTrimDb), -1.0f);
}

} // namespace
} // namespace brindlewood::quenchlet
