#include "helpers/HostWindow.h"
#include "helpers/XDisplayAtoms.h"
#include "host/EditorEndToEnd.h"
#include "host/clap/ClapTestInstance.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A user at a Linux CLAP host: the editor embedded in the host's X window at its smallest size,
// the header's A/B switch, INIT and undo/redo clicked with real pointer events, and the results
// checked where the host sees them: the values the plug-in reports while processing.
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

    // B holds the state the editor opened with.
    window.click (slotB.x, slotB.y);
    EXPECT_TRUE (pump (seenByHost (defaultSensitivity))) << "B brings back the state at opening";
    EXPECT_DOUBLE_EQ (instance.value (sensitivity), defaultSensitivity);

    // Clicking the active slot again changes nothing.
    window.click (slotB.x, slotB.y);
    pump ([] { return false; }, std::chrono::milliseconds (300));
    EXPECT_DOUBLE_EQ (audio->hostView (sensitivity), defaultSensitivity);

    window.click (slotA.x, slotA.y);
    EXPECT_TRUE (pump (seenByHost (hostSensitivity))) << "A brings back the host's change";

    // INIT resets to the defaults as one undo step; undo and redo go back and forth over it.
    window.click (initBadge.x, initBadge.y);
    EXPECT_TRUE (pump (seenByHost (defaultSensitivity))) << "INIT resets";
    window.click (undoButton.x, undoButton.y);
    EXPECT_TRUE (pump (seenByHost (hostSensitivity))) << "undo restores the value before the reset";
    window.click (redoButton.x, redoButton.y);
    EXPECT_TRUE (pump (seenByHost (defaultSensitivity))) << "redo resets again";

    // The support sheet's report names the format: copied with its button, read off the clipboard.
    window.click (menuButton.x, menuButton.y);
    pump ([] { return false; }, std::chrono::milliseconds (300));
    window.click (supportMenuRow.x, supportMenuRow.y);
    pump ([] { return false; }, std::chrono::milliseconds (300));
    window.click (copyDiagnosticsButton.x, copyDiagnosticsButton.y);
    std::string report;
    pump ([&]
    {
        report = window.readClipboard ([&] { pumpRegisteredFds (instance, host); }, std::chrono::milliseconds (500));
        return report.find ("Format") != std::string::npos;
    });
    EXPECT_EQ (formatLineOf (report), "CLAP") << report;

    EXPECT_GE (window.grab().countColours(), paintedColours);
    EXPECT_TRUE (audio->allWell());
    audio.reset();
    gui->destroy (plugin);
    instance.deactivate();
}

} // namespace
} // namespace brindlewood::quenchlet::test
