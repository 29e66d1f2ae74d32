// A user at a VST3 host built with JUCE's own hosting: Quenchlet.vst3's editor in the host's
// top-level X window at its smallest size, the header's A/B switch, INIT and undo/redo clicked
// with real pointer events (XTest), and the results checked through the host's parameters.

#include "helpers/HostWindow.h"
#include "helpers/UiTestSupport.h"
#include "host/EditorEndToEnd.h"
#include "engine/settings/ParameterFacts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace brindlewood::quenchlet::test
{
namespace
{

constexpr int pumpSliceMs = 5;
constexpr int messageWaitMs = 10000;

juce::String vst3IdOf (const char* id)
{
    return juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7fffffffu);
}

juce::AudioProcessorParameter* hostParameter (juce::AudioPluginInstance& instance, const char* id)
{
    for (auto* candidate : instance.getParameters())
        if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
            if (hosted->getParameterID() == vst3IdOf (id))
                return candidate;
    return nullptr;
}

// Runs the host's message loop, which also runs the plug-in's (its descriptors are on the
// host's run loop), until the condition holds.
bool pumpUntil (const std::function<bool()>& condition, int limitMs = messageWaitMs)
{
    auto* messageManager = juce::MessageManager::getInstance();
    bool isDone = condition();
    for (int waitedMs = 0; ! isDone && waitedMs < limitMs; waitedMs += pumpSliceMs)
    {
        messageManager->runDispatchLoopUntil (pumpSliceMs);
        isDone = condition();
    }
    return isDone;
}

/** The host's audio thread: blocks of noise through the instance until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instance)
        : thread ([this, &instance]
                  {
                      juce::AudioBuffer<float> buffer (2, 512);
                      juce::MidiBuffer midi;
                      juce::Random random (3);
                      while (keepRunning.load())
                      {
                          for (int ch = 0; ch < 2; ++ch)
                              for (int i = 0; i < buffer.getNumSamples(); ++i)
                                  buffer.setSample (ch, i, 0.25f * (2.0f * random.nextFloat() - 1.0f));
                          instance.processBlock (buffer, midi);
                          for (int ch = 0; ch < 2; ++ch)
                              for (int i = 0; i < buffer.getNumSamples(); ++i)
                                  if (! std::isfinite (buffer.getSample (ch, i)))
                                      allFinite.store (false);
                          std::this_thread::sleep_for (std::chrono::milliseconds (2));
                      }
                  })
    {
    }

    ~AudioThread()
    {
        keepRunning.store (false);
        thread.join();
    }

    std::atomic<bool> allFinite { true };

private:
    std::atomic<bool> keepRunning { true };
    std::thread thread;
};

/** Quenchlet.vst3 prepared in a JUCE host, its editor open at its smallest size in the host's
    top-level window, mapped and painted, with the host's audio thread running. */
class Vst3EditorInputOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QUENCHLET_REQUIRE_DISPLAY();

        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        const auto bundle = juce::String (std::filesystem::weakly_canonical (QUENCHLET_VST3_BUNDLE).string());
        format.findAllTypesForFile (found, bundle);
        ASSERT_EQ (found.size(), 1) << bundle;
        juce::String error;
        instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (48000.0, 512);

        sensitivity = hostParameter (*instance, ParamIds::sensitivity);
        ASSERT_NE (sensitivity, nullptr);
        opened = sensitivity->getValue();
        ASSERT_FLOAT_EQ (opened, sensitivity->getDefaultValue());

        // The host's window: a top-level component holding the hosted editor at (0, 0).
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        hostFrame.setOpaque (true);
        hostFrame.addAndMakeVisible (*editor);
        hostFrame.setBounds (0, 0, editor->getWidth(), editor->getHeight());
        hostFrame.addToDesktop (0);
        hostFrame.setVisible (true);
        EXPECT_EQ (editor->getWidth(), smallEditorWidth);
        EXPECT_EQ (editor->getHeight(), smallEditorHeight);

        window = std::make_unique<brindlewood::test::HostWindow> ((unsigned long) (juce::pointer_sized_uint) hostFrame.getWindowHandle());
        ASSERT_TRUE (window->isOpen());
        ASSERT_TRUE (pumpUntil ([this] { return isPainted(); })) << "the editor maps and paints";
        // The plug-in's view is attached and sized in a few steps: let them finish before clicking.
        pumpUntil ([] { return false; }, 500);
        ASSERT_TRUE (pumpUntil ([this] { return isPainted(); }));

        audio = std::make_unique<AudioThread> (*instance);
    }

    void TearDown() override
    {
        if (window != nullptr)
        {
            EXPECT_TRUE (isPainted());
        }
        if (audio != nullptr)
        {
            EXPECT_TRUE (audio->allFinite.load());
        }
        audio.reset();
        window.reset();
        if (editor != nullptr)
            hostFrame.removeChildComponent (editor.get());
        editor.reset();
        hostFrame.removeFromDesktop();
        if (instance != nullptr)
            instance->releaseResources();
    }

    bool isPainted() const
    {
        constexpr std::size_t paintedColours = 16;
        return window->grab().countColours() >= paintedColours;
    }

    std::function<bool()> hostSees (float expected) const
    {
        return [parameter = sensitivity, expected] { return std::abs (parameter->getValue() - expected) < 1.0e-4f; };
    }

    static bool pumpFor (const std::function<bool()>& condition, std::chrono::milliseconds limit)
    {
        return pumpUntil (condition, (int) limit.count());
    }

    static constexpr float moved = 0.7f; // 70 %

    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::AudioProcessorParameter* sensitivity = nullptr;
    float opened = 0.0f;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    juce::Component hostFrame;
    std::unique_ptr<brindlewood::test::HostWindow> window;
    std::unique_ptr<AudioThread> audio;
};

TEST_F (Vst3EditorInputOnDisplay, HeaderClicksReachTheHost)
{
    // The host moves a parameter while the editor is open: that is slot A's state now.
    sensitivity->setValueNotifyingHost (moved);
    ASSERT_TRUE (pumpUntil (hostSees (moved)));
    // Let the plug-in take the change with a few blocks before the editor is used.
    pumpUntil ([] { return false; }, 300);

    HostedEditorSession session;
    session.pumpUntil = pumpFor;
    session.pumpOnce = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (pumpSliceMs); };
    session.hostSeesOpened = hostSees (opened);
    session.hostSeesMoved = hostSees (moved);
    EXPECT_EQ (clickThroughTheHeader (*window, session), "VST3");
}

TEST_F (Vst3EditorInputOnDisplay, OpeningASessionLeavesNothingToUndo)
{
    juce::MemoryBlock session;
    HostedSessionLoad host;
    host.pumpUntil = pumpFor;
    host.moveSensitivity = [this] { sensitivity->setValueNotifyingHost (moved); };
    host.saveSession = [&] { instance->getStateInformation (session); };
    host.openSession = [&] { instance->setStateInformation (session.getData(), (int) session.getSize()); };
    host.hostSeesDefault = hostSees (opened);
    host.hostSeesSession = hostSees (moved);
    openSessionThenTryUndo (*window, host);
}

} // namespace
} // namespace brindlewood::quenchlet::test
