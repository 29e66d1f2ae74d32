// Opens the editor of the built Quenchlet.vst3 the way a host does: in a real window (an X
// display is needed; the tests skip without one), resized through the plug-in view's size
// constraint, with audio running on another thread, closed and opened again.

#include "helpers/Signals.h"
#include "helpers/UiTestSupport.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <thread>

namespace brindlewood::quenchlet
{
namespace
{

constexpr int settleWaitMs = 5000;
constexpr int pumpSliceMs = 10;

class Vst3EditorOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QUENCHLET_REQUIRE_DISPLAY();
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, std::filesystem::weakly_canonical (QUENCHLET_VST3_BUNDLE).string());
        ASSERT_EQ (found.size(), 1);
        juce::String error;
        instance = format.createInstanceFromDescription (*found[0], 48000.0, 512, error);
        ASSERT_NE (instance, nullptr) << error;
        instance->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        stopAudio();
        editor.reset();
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
    }

    template <typename Condition>
    static bool pumpUntil (Condition&& isDone)
    {
        auto* messageManager = juce::MessageManager::getInstance();
        for (int waitedMs = 0; ! isDone() && waitedMs < settleWaitMs; waitedMs += pumpSliceMs)
            messageManager->runDispatchLoopUntil (pumpSliceMs);
        return isDone();
    }

    /** Opens the plug-in's editor in a window of its own on the desktop. */
    void openEditor()
    {
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return editor->getPeer() != nullptr && editor->getWidth() == 836; }));
    }

    void closeEditor()
    {
        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    void startAudio()
    {
        running = true;
        audio = std::thread ([this]
        {
            auto noise = test::whiteNoise (512, 0.3, 7);
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;
            while (running.load())
            {
                for (int ch = 0; ch < 2; ++ch)
                    buffer.copyFrom (ch, 0, noise.data(), 512);
                instance->processBlock (buffer, midi);
                blocks.fetch_add (1);
                std::this_thread::sleep_for (std::chrono::milliseconds (2));
            }
        });
    }

    void stopAudio()
    {
        running = false;
        if (audio.joinable())
            audio.join();
    }

    juce::VST3PluginFormat format;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::atomic<bool> running { false };
    std::atomic<int> blocks { 0 };
    std::thread audio;
};

TEST_F (Vst3EditorOnDisplay, OpensResizesWithinItsConstraintsAndReopens)
{
    startAudio();
    openEditor();
    EXPECT_EQ (editor->getBounds().getWidth(), 836);
    EXPECT_EQ (editor->getHeight(), 434);

    // The host's window asks for a size; the plug-in view answers with the nearest it allows.
    struct Case { int w, h; int expectedW, expectedH; };
    const Case cases[] = {
        { 2000, 868, 1672, 868 },
        { 5000, 5000, 3344, 1736 },
        { 100, 100, 836, 434 },
        { 1000, 1000, 1000, 520 },  // the VST3 client rounds the height up
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        editor->setSize (c.w, c.h);
        EXPECT_TRUE (pumpUntil ([&] { return editor->getWidth() == c.expectedW && editor->getHeight() == c.expectedH; }))
            << editor->getWidth() << " x " << editor->getHeight();
    }

    const auto blocksBefore = blocks.load();
    EXPECT_TRUE (pumpUntil ([&] { return blocks.load() > blocksBefore + 20; }));

    closeEditor();
    openEditor();  // a second window on the same instance, audio still running
    EXPECT_EQ (editor->getHeight(), 434);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (200);
    closeEditor();
    stopAudio();
    EXPECT_GT (blocks.load(), 0);
}

} // namespace
} // namespace brindlewood::quenchlet
