#include "helpers/HostWindow.h"
#include "helpers/XDisplayAtoms.h"
#include "host/EditorEndToEnd.h"
#include "host/clap/ClapTestInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A user at a Linux CLAP host: the editor embedded in the host's X window at its smallest size,
// the header's A/B switch, INIT and undo/redo clicked with real pointer events, and the results
// checked where the host sees them: the values the plug-in reports while processing; and the
// support sheet's copied report naming the format and the host.
namespace brindlewood::quenchlet::test
{
namespace
{

const clap_id sensitivity = expectedParamId ("sensitivity");
constexpr double defaultSensitivity = 50.0;
constexpr double hostSensitivity = 70.0;

/** Quenchlet.clap in a host with fd support and a GUI: its editor embedded in the host's X window
    at its smallest size, mapped and painted, then activated with the host's audio thread running. */
class ClapEditorInputOnDisplay : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { atoms = std::make_unique<brindlewood::test::XDisplayAtoms>(); }
    static void TearDownTestSuite() { atoms.reset(); }

    void SetUp() override
    {
        if (! atoms->hasDisplay())
            GTEST_SKIP() << "needs an X display";

        ASSERT_TRUE (instance.isValid()) << module.error();
        gui = instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
        const auto* plugin = instance.get();
        ASSERT_TRUE (window.isOpen());
        ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
        hasGui = true;
        ASSERT_TRUE (gui->set_size (plugin, smallEditorWidth, smallEditorHeight));
        clap_window_t parent {};
        parent.api = CLAP_WINDOW_API_X11;
        parent.x11 = window.id();
        ASSERT_TRUE (gui->set_parent (plugin, &parent));
        ASSERT_TRUE (gui->show (plugin));
        ASSERT_TRUE (pump ([&] { return window.countChildren() == 1 && isPainted(); })) << "the editor maps and paints";

        ASSERT_TRUE (instance.activate (48000.0, 512));
        audio = std::make_unique<ProcessingThread> (instance, 512);
        ASSERT_DOUBLE_EQ (instance.value (sensitivity), defaultSensitivity);
    }

    void TearDown() override
    {
        if (hasGui)
        {
            EXPECT_TRUE (isPainted());
        }
        if (audio != nullptr)
        {
            EXPECT_TRUE (audio->allWell());
        }
        audio.reset();
        if (hasGui)
            gui->destroy (instance.get());
        instance.deactivate();
    }

    bool pump (const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds (10))
    {
        return brindlewood::test::pumpUntil ([this] { pumpRegisteredFds (instance, host); }, condition, limit);
    }

    bool isPainted() const
    {
        constexpr std::size_t paintedColours = 16;
        return window.grab().countColours() >= paintedColours;
    }

    static HostFeatures editorHostFeatures()
    {
        HostFeatures features;
        features.offersTimerSupport = false;
        features.offersPosixFdSupport = true;
        features.offersGui = true;
        return features;
    }

    static std::unique_ptr<brindlewood::test::XDisplayAtoms> atoms;

    ClapModule module;
    TestHost host { editorHostFeatures() };
    PluginInstance instance { module, host };
    brindlewood::test::HostWindow window { smallEditorWidth, smallEditorHeight };
    const clap_plugin_gui_t* gui = nullptr;
    bool hasGui = false;
    std::unique_ptr<ProcessingThread> audio;
};

std::unique_ptr<brindlewood::test::XDisplayAtoms> ClapEditorInputOnDisplay::atoms;

TEST_F (ClapEditorInputOnDisplay, HeaderClicksReachTheHost)
{
    // The host moves a parameter while the editor is open: that is slot A's state now.
    audio->setParam (sensitivity, hostSensitivity);
    ASSERT_TRUE (pump ([&] { return instance.value (sensitivity) == hostSensitivity; }));

    const auto seenByHost = [&] (double expected) { return [this, expected] { return audio->hostView (sensitivity) == expected; }; };
    HostedEditorSession session;
    session.pumpUntil = [this] (const std::function<bool()>& condition, std::chrono::milliseconds limit) { return pump (condition, limit); };
    session.pumpOnce = [this] { pumpRegisteredFds (instance, host); };
    session.hostSeesOpened = seenByHost (defaultSensitivity);
    session.hostSeesMoved = seenByHost (hostSensitivity);
    EXPECT_EQ (clickThroughTheHeader (window, session), "CLAP");

    // The copied report names the host by the name and version it gave in clap_host.
    std::string report;
    pump ([&]
    {
        report = window.readClipboard (session.pumpOnce, std::chrono::milliseconds (500));
        return ! reportValueOf (report, "Host").empty();
    });
    EXPECT_EQ (reportValueOf (report, "Host"), std::string (host.get()->name) + " " + host.get()->version) << report;
    EXPECT_DOUBLE_EQ (instance.value (sensitivity), defaultSensitivity) << "the plug-in ends where the host sees it";
}

TEST_F (ClapEditorInputOnDisplay, OpeningASessionLeavesNothingToUndo)
{
    // After a load the host asks the plug-in for its values (rescan) instead of hearing them in
    // blocks, so the host's view here is the plug-in's answer.
    const auto plugInHolds = [this] (double expected) { return [this, expected] { return instance.value (sensitivity) == expected; }; };
    std::string session;
    HostedSessionLoad load;
    load.pumpUntil = [this] (const std::function<bool()>& condition, std::chrono::milliseconds limit) { return pump (condition, limit); };
    load.moveSensitivity = [this] { audio->setParam (sensitivity, hostSensitivity); };
    load.saveSession = [&] { ASSERT_TRUE (instance.saveState (session)); };
    load.openSession = [&] { ASSERT_TRUE (instance.loadState (session)); };
    load.hostSeesDefault = plugInHolds (defaultSensitivity);
    load.hostSeesSession = plugInHolds (hostSensitivity);
    openSessionThenTryUndo (window, load);
}

TEST_F (ClapEditorInputOnDisplay, DraggingTheCreateBandTagWithTheTransportStoppedLeavesNoStalePixels)
{
    // Audio until the chart shows its curves, then the transport stops: the picture holds still.
    ASSERT_TRUE (pump ([&] { return audio->blocks() >= 100; }));
    audio.reset();
    const auto still = [&]
    {
        auto previous = window.grab();
        return pump ([&]
        {
            pump ([] { return false; }, std::chrono::milliseconds (250));
            auto now = window.grab();
            const bool same = now.pixels == previous.pixels;
            previous = std::move (now);
            return same;
        }, std::chrono::seconds (20));
    };
    ASSERT_TRUE (still());
    const auto before = window.grab();

    // The left "Create band" tag stands on the chart's left edge, half beyond the overlay; a
    // user drags it to the right to make a low band.
    window.drag (createBandTag.x, createBandTag.y, createBandTag.x + 200, createBandTag.y, [this] { pumpRegisteredFds (instance, host); });
    ASSERT_TRUE (still());
    const auto dragged = window.grab();
    EXPECT_NE (dragged.pixels, before.pixels) << "the drag moved the tag";

    // What the window shows now must be what a whole repaint shows.
    window.exposeAll();
    ASSERT_TRUE (still());
    const auto whole = window.grab();
    ASSERT_EQ (whole.pixels.size(), dragged.pixels.size());
    constexpr int rounding = 2;  // JUCE draws a part's last column a step short per shape crossing it
    EXPECT_EQ (pixelsUnalike (whole.pixels, dragged.pixels, rounding), 0u) << "pixels the drag left unlike a whole repaint";
}

} // namespace
} // namespace brindlewood::quenchlet::test
