/*
 * Tests the support and diagnostics panel that the editor shows in its overlay. It covers opening
 * the panel from the menu or directly, the product, format, host, channel and audio facts it
 * gathers, and its life as the overlay animates it in and out. The fixture gives the overlay an
 * injected clock, so time only moves when a test calls finishAnimation, never through a real
 * timer. A second group builds editors on bare processors to check how channel counts and plug-in
 * clients turn into reported facts. A display-bound group sends Escape through a real desktop
 * window.
 */
#include "CommandsTestSupport.h"

#include "editor/QuenchletEditor.h"
#include "helpers/UiTestSupport.h"
#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace brindlewood::quenchlet
{
namespace
{

using ui_pro::controls::SupportDiagnosticsPanel;

/** Accepts any channel counts, so that layouts the plug-in refuses can be reported. */
struct AnyLayoutProcessor : public QuenchletProcessor
{
    // Returning true for every layout lets setPlayConfigDetails keep counts such as 2 in and 6
    // out, so the test can see the names the editor gives them.
    bool isBusesLayoutSupported (const BusesLayout&) const override { return true; }
};

// Opens an editor on the shared processor fixture and replaces the overlay's clock, so animations
// advance only when nowMs is moved by hand.
class EditorSupport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture owns the editor; the raw pointer stays usable until the fixture closes it.
        editor = &fixture.open();
        // The lambda captures this and reads nowMs at each call, so later changes to nowMs reach
        // the overlay.
        editor->getOverlay().setClock ([this] { return nowMs; });
        // The full design canvas size, which gives a canvas scale of 1.
        editor->setSize (1672, 868);
    }

    /** Lets the overlay's animation run to its end. */
    void finishAnimation()
    {
        // Advances the injected clock by a full second, then runs one timer tick so the overlay
        // sees the new time. The tests rely on this to finish any open or close animation, and a
        // closing panel is deleted at that point.
        nowMs += 1000.0;
        editor->getOverlay().timerCallback();
    }

    void pressEscape()
    {
        // Calls the overlay's key handler directly, without a window or focus;
        // EditorSupportOnDisplay covers the path through the window system.
        editor->getOverlay().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey), &editor->getOverlay());
    }

    test::ProcessorWithEditor fixture;
    // Non-owning; the editor belongs to fixture.
    QuenchletEditor* editor = nullptr;
    // Milliseconds returned by the overlay's clock; it starts at 0 and only finishAnimation moves
    // it.
    double nowMs = 0.0;
};

TEST_F (EditorSupport, PanelShowsTheProductAndTheCurrentAudioFacts)
{
    // Opening through the menu item id "support" must make the panel the overlay's active content,
    // just as openSupportPanel does.
    editor->getMenu().activateItemById ("support");
    auto* panel = editor->getSupportPanel();
    ASSERT_NE (panel, nullptr);
    EXPECT_EQ (editor->getOverlay().getActiveContent(), panel);

    const auto& config = panel->getConfig();
    EXPECT_EQ (config.productName, "Quenchlet");
    EXPECT_EQ (config.version, "1.0.0");
    EXPECT_EQ (config.format, "Unknown"); // no plug-in client set the wrapper type here
    EXPECT_EQ (config.architecture, "x64");
    EXPECT_EQ (config.pluginType, "Adaptive spectral resonance control");
    EXPECT_EQ (config.osName, juce::SystemStats::getOperatingSystemName());
    EXPECT_EQ (config.channelLayout, "Stereo");
    EXPECT_EQ (config.numInputs, 2);
    EXPECT_EQ (config.numOutputs, 2);
    EXPECT_EQ (config.bufferSize, 512);
    EXPECT_DOUBLE_EQ (config.sampleRate, 48000.0);
    // RAM depends on the machine, so it is only checked to be positive.
    EXPECT_GT (config.ramMb, 0);
    EXPECT_EQ (config.supportUrl, "mailto:support@brindlewood.audio");
    EXPECT_EQ (config.supportEmail, "support@brindlewood.audio");
    // The manual and quick-start links stay empty because the shipped manifest sets none, as
    // ProductInfoTest's shipped case also expects.
    EXPECT_EQ (config.userManualUrl, "");
    EXPECT_EQ (config.quickStartUrl, "");
    EXPECT_EQ (config.configFolder, juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                                        .getChildFile ("Brindlewood/Quenchlet"));
}

// A second request, from the menu or direct, must reuse the open panel and queue nothing behind
// it. Escape starts the slide-out, and the panel is deleted only when that animation ends.
TEST_F (EditorSupport, OpeningTwiceKeepsOnePanelAndEscapeDeletesIt)
{
    editor->openSupportPanel();
    finishAnimation();
    // SafePointer clears itself when its component is deleted, so the test can check deletion
    // without touching freed memory.
    const juce::Component::SafePointer<SupportDiagnosticsPanel> first (editor->getSupportPanel());
    ASSERT_NE (first.getComponent(), nullptr);

    editor->getMenu().activateItemById ("support");
    editor->openSupportPanel();
    EXPECT_EQ (editor->getSupportPanel(), first.getComponent());
    EXPECT_EQ (editor->getOverlay().getActiveContent(), first.getComponent());
    // With nothing queued, the overlay will not open another panel after this one closes.
    EXPECT_EQ (editor->getOverlay().getQueuedContent(), nullptr);

    pressEscape();
    // Still there while it slides out, and a request meanwhile opens nothing new.
    editor->openSupportPanel();
    EXPECT_EQ (editor->getSupportPanel(), first.getComponent());
    finishAnimation();
    // Deletion happens at the end of the close animation, not when Escape is pressed.
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (editor->getSupportPanel(), nullptr);
    EXPECT_FALSE (editor->getOverlay().isVisible());
}

// The panel gathers its facts when it opens and keeps nothing from an earlier opening. After the
// processor is prepared again at 96 kHz with 128-sample blocks, the new panel must report those
// values.
TEST_F (EditorSupport, ReopeningGathersTheFactsAnew)
{
    editor->openSupportPanel();
    finishAnimation();
    pressEscape();
    finishAnimation();
    ASSERT_EQ (editor->getSupportPanel(), nullptr);

    // Releasing, setting the play config and preparing again is the same order a host uses when it
    // changes sample rate and block size.
    fixture.processor.releaseResources();
    fixture.processor.setPlayConfigDetails (2, 2, 96000.0, 128);
    fixture.processor.prepareToPlay (96000.0, 128);
    editor->openSupportPanel();
    ASSERT_NE (editor->getSupportPanel(), nullptr);
    EXPECT_DOUBLE_EQ (editor->getSupportPanel()->getConfig().sampleRate, 96000.0);
    EXPECT_EQ (editor->getSupportPanel()->getConfig().bufferSize, 128);
}

TEST_F (EditorSupport, CloseButtonClosesAndDeletesThePanel)
{
    editor->openSupportPanel();
    finishAnimation();
    auto* panel = editor->getSupportPanel();
    ASSERT_NE (panel, nullptr);
    auto buttons = panel->getButtons();
    // The panel's button count is fixed at 9 here, so any change to its set of buttons fails this
    // check.
    ASSERT_EQ (buttons.size(), 9);

    panel->onClose(); // what the Close button runs
    // The overlay must already be closing straight after onClose, before any time has passed.
    EXPECT_FALSE (editor->getOverlay().isOpening());
    finishAnimation();
    EXPECT_EQ (editor->getSupportPanel(), nullptr);
}

// onResetDsp must return every parameter to its default and record the change as one undo step
// named "Reset to Init".
TEST_F (EditorSupport, ResetDspResetsEveryParameter)
{
    // The parameters are moved first, so a reset that did nothing could not pass.
    fixture.moveAllAwayFromDefaults();
    editor->openSupportPanel();
    editor->getSupportPanel()->onResetDsp();
    for (auto* parameter : fixture.processor.getParameters())
        EXPECT_FLOAT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (64);
    EXPECT_EQ (fixture.undoManager().getUndoDescription(), "Reset to Init");
}

TEST_F (EditorSupport, ClosingTheWindowWithThePanelOpenDeletesIt)
{
    editor->openSupportPanel();
    const juce::Component::SafePointer<SupportDiagnosticsPanel> panel (editor->getSupportPanel());
    // Destroying the editor while its panel's opening animation has not been advanced must delete
    // the panel too, which the cleared SafePointer shows.
    fixture.editor.reset();
    EXPECT_EQ (panel.getComponent(), nullptr);
}

//==============================================================================
TEST (EditorSupportFacts, ChannelLayoutNamesTheCounts)
{
    // Each case sets channel counts on a processor that accepts any layout. 1 in and 1 out is
    // "Mono", any other mix of up to two channels is "Stereo", and larger counts are written as
    // inputs.outputs, so 2 in and 6 out gives "2.6".
    struct Case { int inputs, outputs; const char* layout; };
    const Case cases[] = {
        { 1, 1, "Mono" }, { 1, 2, "Stereo" }, { 2, 1, "Stereo" }, { 2, 2, "Stereo" }, { 2, 6, "2.6" }, { 6, 6, "6.6" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout);
        // A fresh processor for each case keeps one layout from carrying over into the next.
        AnyLayoutProcessor processor;
        processor.setPlayConfigDetails (c.inputs, c.outputs, 44100.0, 256);
        // These asserts confirm the processor took the layout before the editor's naming is
        // judged.
        ASSERT_EQ (processor.getTotalNumInputChannels(), c.inputs);
        ASSERT_EQ (processor.getTotalNumOutputChannels(), c.outputs);
        QuenchletEditor editor (processor);
        // makeSupportConfig gathers the facts without opening the panel.
        const auto config = editor.makeSupportConfig();
        EXPECT_EQ (config.channelLayout, c.layout);
        EXPECT_EQ (config.numInputs, c.inputs);
        EXPECT_EQ (config.numOutputs, c.outputs);
    }
}

// The format and host come from JUCE's wrapper and host detection (VST3), or from what a
// client set (CLAP, whose host names itself).
TEST (EditorSupportFacts, FormatAndHostFollowThePluginClient)
{
    {
        // The wrapper type is read when a processor is constructed. It is set just before the
        // constructor and put back to Undefined right after, so processors built later in the run
        // are not affected.
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_VST3);
        QuenchletProcessor processor;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        QuenchletEditor editor (processor);
        const auto config = editor.makeSupportConfig();
        EXPECT_EQ (config.format, "VST3");
        // The host is compared with JUCE's own detection rather than a fixed text, because it
        // depends on the process running the test.
        EXPECT_EQ (config.hostName, juce::PluginHostType().getHostDescription());
    }
    {
        QuenchletProcessor processor;
        // A format and host name set by the client must reach both the open panel's config and the
        // text report.
        processor.setPluginFormatName ("CLAP");
        processor.setHostName ("Bitwig Studio 5.1");
        QuenchletEditor editor (processor);
        editor.openSupportPanel();
        ASSERT_NE (editor.getSupportPanel(), nullptr);
        EXPECT_EQ (editor.getSupportPanel()->getConfig().format, "CLAP");
        EXPECT_EQ (editor.getSupportPanel()->getConfig().hostName, "Bitwig Studio 5.1");
        // The report is built from the panel's config, so both client-set values must appear in
        // it.
        const auto report = editor.getSupportPanel()->buildDiagnosticsReport();
        EXPECT_TRUE (report.contains ("CLAP"));
        EXPECT_TRUE (report.contains ("Bitwig Studio 5.1"));
    }
}

//==============================================================================
// Escape as the window system delivers it.
class EditorSupportOnDisplay : public EditorSupport
{
protected:
    // Skips when no display is available, before the base fixture opens anything.
    void SetUp() override
    {
        QUENCHLET_REQUIRE_DISPLAY();
        EditorSupport::SetUp();
        // TearDown destroys this window before the fixture's members go, so the window never
        // outlives the editor it shows.
        window = std::make_unique<ui_pro::test::DesktopWindow> (*editor);
    }

    void TearDown() override { window.reset(); }

    std::unique_ptr<ui_pro::test::DesktopWindow> window;
};

TEST_F (EditorSupportOnDisplay, EscapeKeyClosesAndDeletesThePanel)
{
    editor->openSupportPanel();
    finishAnimation();
    const juce::Component::SafePointer<SupportDiagnosticsPanel> panel (editor->getSupportPanel());
    ASSERT_NE (panel.getComponent(), nullptr);
    // Focus must land on the overlay for a key pressed through the window system to reach its
    // Escape handling.
    ASSERT_TRUE (window->focus (editor->getOverlay()));

    // press returns true only when some component used the key.
    EXPECT_TRUE (window->press (juce::KeyPress (juce::KeyPress::escapeKey)));
    finishAnimation();
    EXPECT_EQ (panel.getComponent(), nullptr);
    EXPECT_EQ (editor->getSupportPanel(), nullptr);
}

} // namespace
} // namespace brindlewood::quenchlet
