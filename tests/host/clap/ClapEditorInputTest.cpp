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

class ClapEditorInputOnDisplay : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { atoms = std::make_unique<brindlewood::test::XDisplayAtoms>(); }
    static void TearDownTestSuite() { atoms.reset(); }

    void SetUp() override
    {
        if (! atoms->hasDisplay())
            GTEST_SKIP() << "needs an X display";
    }

    static std::unique_ptr<brindlewood::test::XDisplayAtoms> atoms;
};

std::unique_ptr<brindlewood::test::XDisplayAtoms> ClapEditorInputOnDisplay::atoms;

TEST_F (ClapEditorInputOnDisplay, HeaderClicksReachTheHost)
{
    ClapModule module;
    HostFeatures features;
    features.offersTimerSupport = false;
    features.offersPosixFdSupport = true;
    features.offersGui = true;
    TestHost host (features);
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    const auto* gui = instance.extension<clap_plugin_gui_t> (CLAP_EXT_GUI);
    const auto* plugin = instance.get();

    brindlewood::test::HostWindow window (smallEditorWidth, smallEditorHeight);
    ASSERT_TRUE (window.isOpen());
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));
    ASSERT_TRUE (gui->set_size (plugin, smallEditorWidth, smallEditorHeight));
    clap_window_t parent {};
    parent.api = CLAP_WINDOW_API_X11;
    parent.x11 = window.id();
    ASSERT_TRUE (gui->set_parent (plugin, &parent));
    ASSERT_TRUE (gui->show (plugin));

    const auto pump = [&] (const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds (10))
    {
        return brindlewood::test::pumpUntil ([&] { pumpRegisteredFds (instance, host); }, condition, limit);
    };
    constexpr std::size_t paintedColours = 16;
    ASSERT_TRUE (pump ([&] { return window.countChildren() == 1 && window.grab().countColours() >= paintedColours; }))
        << "the editor maps and paints";

    ASSERT_TRUE (instance.activate (48000.0, 512));
    auto audio = std::make_unique<ProcessingThread> (instance, 512);
    ASSERT_DOUBLE_EQ (instance.value (sensitivity), defaultSensitivity);

    // The host moves a parameter while the editor is open: that is slot A's state now.
    audio->setParam (sensitivity, hostSensitivity);
    ASSERT_TRUE (pump ([&] { return instance.value (sensitivity) == hostSensitivity; }));

    const auto seenByHost = [&] (double expected) { return [&audio, expected] { return audio->hostView (sensitivity) == expected; }; };
    HostedEditorSession session;
    session.pumpUntil = pump;
    session.pumpOnce = [&] { pumpRegisteredFds (instance, host); };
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

    EXPECT_GE (window.grab().countColours(), paintedColours);
    EXPECT_TRUE (audio->allWell());
    audio.reset();
    gui->destroy (plugin);
    instance.deactivate();
}

} // namespace
} // namespace brindlewood::quenchlet::test
