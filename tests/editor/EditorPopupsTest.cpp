// The preset browser, the header menu and the support panel in a host's window, clicked and
// typed at with real X input: whichever was opened last is on top and has the pointer and the
// keys, because opening one closes the others.

#include "CommandsTestSupport.h"

#include "editor/QuenchletEditor.h"
#include "helpers/HostWindow.h"
#include "host/EditorEndToEnd.h"
#include "ui_pro/controls/ControlTestSupport.h"
#include "ui_pro/controls/menu/MenuPopup.h"
#include "ui_pro/controls/presets/PresetBrowserPopup.h"
#include "ui_pro/controls/XKeyTyping.h"

#include <gtest/gtest.h>

#include <memory>

namespace brindlewood::quenchlet
{
namespace
{

using ui_pro::controls::SupportDiagnosticsPanel;
using test::WindowPoint;

constexpr unsigned long escapeKeysym = 0xff1b; // XK_Escape

// The preset strip's name, between its "<" and ">" zones: canvas x 1206 to 1360.
constexpr WindowPoint presetName { (1108 + 98 + 1108 + 286 - 34) / 2 / 2, test::headerRowY };

class EditorPopupsOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QUENCHLET_REQUIRE_DISPLAY();
        fixture.open();
        editor().setLinkOpener ([this] (const juce::String& target) { menuLinksOpened.add (target); });

        // A host's X window holds the editor in a frame of the plug-in client's kind: the
        // browser and the menu's list then sit beside the editor in the frame.
        ASSERT_EQ (editor().getWidth(), test::smallEditorWidth);
        window = std::make_unique<brindlewood::test::HostWindow> (editor().getWidth(), editor().getHeight());
        ASSERT_TRUE (window->isOpen());
        hostFrame.setOpaque (true);
        hostFrame.addAndMakeVisible (editor());
        hostFrame.setBounds (0, 0, editor().getWidth(), editor().getHeight());
        hostFrame.addToDesktop (0, (void*) (juce::pointer_sized_uint) window->id());
        hostFrame.setVisible (true);
        constexpr std::size_t paintedColours = 16;
        ASSERT_TRUE (pump ([this] { return window->grab().countColours() >= paintedColours; })) << "the editor paints";
    }

    void TearDown() override
    {
        hostFrame.removeAllChildren();
        hostFrame.removeFromDesktop();
        window.reset();
    }

    QuenchletEditor& editor() { return *fixture.editor; }
    ui_pro::controls::PresetSelector& presets() { return editor().getPresetSelector(); }
    ui_pro::controls::MenuControl& menu() { return editor().getMenu(); }
    ui_pro::overlays::SlideInOverlay& overlay() { return editor().getOverlay(); }

    template <typename Condition>
    static bool pump (Condition condition) { return ui_pro::test::pumpUntil (condition, 10000); }

    void click (WindowPoint point) { window->click (point.x, point.y); }

    /** Clicks the centre of a component inside the window. */
    void click (juce::Component& target)
    {
        const auto centre = hostFrame.getLocalArea (&target, target.getLocalBounds()).getCentre();
        window->click (centre.x, centre.y);
    }

    bool supportPanelShown()
    {
        return editor().getSupportPanel() != nullptr && overlay().getActiveContent() == editor().getSupportPanel()
            && ! overlay().isAnimating() && overlay().getProgress() >= 1.0f;
    }

    bool supportPanelGone() { return editor().getSupportPanel() == nullptr && ! overlay().isVisible(); }

    int rowIndexOf (const char* id)
    {
        const auto& items = menu().getItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].id == id)
                return (int) i;
        return -1;
    }

    /** The browser opened by a click on the preset name, on top, with the keys. */
    void openBrowserByClick()
    {
        click (presetName);
        ASSERT_TRUE (pump ([this] { return presets().isBrowserOpen(); })) << "a click on the preset name opens the browser";
        ASSERT_TRUE (pump ([this] { return presets().getBrowser() != nullptr && presets().getBrowser()->hasKeyboardFocus (false); }));
    }

    /** The menu's list opened by a click on its button while the browser is open: the browser
        closes and the list takes the keys. */
    void openMenuOverBrowser()
    {
        click (test::menuButton);
        ASSERT_TRUE (pump ([this] { return menu().isOpen(); })) << "the menu button answers beside the open browser";
        EXPECT_FALSE (presets().isBrowserOpen());
        EXPECT_EQ (presets().getBrowser(), nullptr);
        ASSERT_TRUE (pump ([this] { return menu().getPopup() != nullptr && menu().getPopup()->hasKeyboardFocus (false); }));
    }

    /** The Support row, pointed at and clicked: it is the row under the pointer, and the panel
        slides in, closing the list, and takes the keys. */
    void chooseSupport()
    {
        window->movePointer (test::supportMenuRow.x, test::supportMenuRow.y);
        ASSERT_TRUE (pump ([this] { return menu().getPopup() != nullptr && menu().getPopup()->getHoveredRow() == rowIndexOf ("support"); }))
            << "the row under the pointer is the Support row";
        click (test::supportMenuRow);
        ASSERT_TRUE (pump ([this] { return supportPanelShown(); })) << "choosing Support slides the panel in";
        EXPECT_FALSE (menu().isOpen());
        EXPECT_FALSE (presets().isBrowserOpen());
        EXPECT_TRUE (pump ([this] { return overlay().hasKeyboardFocus (true); }));
        EXPECT_TRUE (menuLinksOpened.isEmpty()) << "no other row answered";
    }

    juce::Component hostFrame;
    test::ProcessorWithEditor fixture;
    std::unique_ptr<brindlewood::test::HostWindow> window;
    juce::StringArray menuLinksOpened;
};

TEST_F (EditorPopupsOnDisplay, BrowserThenMenuThenSupportLeavesThePanelsButtonsReachable)
{
    fixture.setPlain ("depth", 40.0f);
    openBrowserByClick();
    openMenuOverBrowser();
    chooseSupport();
    EXPECT_FLOAT_EQ (fixture.plain ("depth"), 40.0f) << "the Reset row did not answer";

    auto* panel = editor().getSupportPanel();
    ASSERT_NE (panel, nullptr);
    const auto buttons = panel->getButtons();
    ASSERT_EQ (buttons.size(), 9);
    auto& contactSupport = *buttons[2];
    auto& copyEmail = *buttons[3];
    auto& close = *buttons[8];

    // Links go to a recorder; the clipboard is the real one, read as another program would.
    juce::StringArray linksOpened;
    auto services = ui_pro::controls::DesktopServices::system();
    services.openLink = [&linksOpened] (const juce::String& target) { linksOpened.add (target); };
    panel->setDesktopServices (services);
    juce::SystemClipboard::copyTextToClipboard ("before");

    click (copyEmail);
    const auto email = panel->getConfig().supportEmail.toStdString();
    std::string clipboard;
    EXPECT_TRUE (pump ([&]
    {
        clipboard = window->readClipboard ([] { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); },
                                           std::chrono::milliseconds (500));
        return clipboard == email;
    })) << "Copy Email puts the address on the clipboard, which holds \"" << clipboard << "\"";

    click (contactSupport);
    EXPECT_TRUE (pump ([&] { return linksOpened.size() == 1; })) << "Contact Support opens the support link";

    click (close);
    EXPECT_TRUE (pump ([this] { return supportPanelGone(); })) << "CLOSE slides the panel out and deletes it";
}

TEST_F (EditorPopupsOnDisplay, EscapeClosesWhatWasOpenedLast)
{
    openBrowserByClick();
    openMenuOverBrowser();
    ASSERT_TRUE (ui_pro::test::typeKeyWithModifiers ({}, escapeKeysym));
    EXPECT_TRUE (pump ([this] { return ! menu().isOpen(); })) << "Escape reaches the menu's list";
    EXPECT_FALSE (presets().isBrowserOpen());

    openBrowserByClick();
    openMenuOverBrowser();
    chooseSupport();
    ASSERT_TRUE (ui_pro::test::typeKeyWithModifiers ({}, escapeKeysym));
    EXPECT_TRUE (pump ([this] { return supportPanelGone(); })) << "Escape reaches the support panel";
}

TEST_F (EditorPopupsOnDisplay, OpeningTheBrowserClosesTheMenuAndTheSupportPanel)
{
    // With the list open, a click on the preset name only closes the list, as drop-down lists
    // do; the next click opens the browser.
    click (test::menuButton);
    ASSERT_TRUE (pump ([this] { return menu().isOpen(); }));
    click (presetName);
    ASSERT_TRUE (pump ([this] { return ! menu().isOpen(); }));
    EXPECT_FALSE (presets().isBrowserOpen());
    openBrowserByClick();

    // Opened by its owner while the list is open, the browser closes the list.
    presets().closeBrowser();
    click (test::menuButton);
    ASSERT_TRUE (pump ([this] { return menu().isOpen(); }));
    presets().openBrowser();
    EXPECT_FALSE (menu().isOpen());
    EXPECT_TRUE (pump ([this] { return presets().getBrowser() != nullptr && presets().getBrowser()->hasKeyboardFocus (false); }));

    // The support sheet covers the preset strip; opened by its owner over the sheet, the
    // browser slides the sheet out and keeps the keys.
    presets().closeBrowser();
    editor().openSupportPanel();
    ASSERT_TRUE (pump ([this] { return supportPanelShown(); }));
    presets().openBrowser();
    EXPECT_TRUE (pump ([this] { return supportPanelGone(); }));
    EXPECT_TRUE (presets().isBrowserOpen());
    EXPECT_TRUE (presets().getBrowser()->hasKeyboardFocus (false));
}

} // namespace
} // namespace brindlewood::quenchlet
