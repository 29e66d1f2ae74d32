/*
 * Tests MenuControl, a header button that opens a popup list of MenuItem rows, together with its
 * Popup. Table-driven cases call the control directly to check label cleanup, which rows can be
 * chosen, scale clamping, row heights and panel placement. The MenuInWindow fixture mounts the
 * menu in a design-sized window tree and drives the popup with synthetic mouse and key events. A
 * click on the button opens the popup as the window root's top child, and a click on a selectable
 * row calls onItemSelected, whose return value decides whether the list stays open. The onOpen and
 * onClose counters check that each transition is reported exactly once, including when the
 * callback swaps the rows, closes the menu, clears itself or deletes the menu mid-call.
 */
#include "ui_pro/controls/menu/MenuControl.h"

#include "ui_pro/controls/ControlTestSupport.h"
#include "ui_pro/controls/menu/MenuPopup.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

// Design-sized header strip; its 1672 width is also the right limit that panels are pushed back
// inside.
const juce::Rectangle<int> headerBar { 0, 0, 1672, 68 };
const juce::Rectangle<int> menuSlot { 1620, 18, 38, 32 }; // header slot 4
// Expected fill of the popup panel, compared within a tolerance of 3 per channel in the paint
// test.
const juce::Colour panelFill { 0xf80b1013 };

// Builds a bare item of the given kind; enabled, target and the other fields keep the defaults
// MenuItem gives them.
MenuItem row (const juce::String& id, int kind = MenuItem::action, const juce::String& label = "Row")
{
    MenuItem item;
    item.id = id;
    item.kind = kind;
    item.label = label;
    return item;
}

// Makes count action rows with ids "row0", "row1", … and the default label "Row".
std::vector<MenuItem> actionRows (int count)
{
    std::vector<MenuItem> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back (row ("row" + juce::String (i)));
    return rows;
}

/** A menu in the header slot of a design-sized window, recording its callbacks. */
class MenuInWindow : public ::testing::Test
{
protected:
    // Every test that uses this fixture starts with two action rows, so the open panel is
    // twoRowPanel.
    MenuInWindow()
    {
        // Records the chosen id and returns keepOpen; a true return keeps the list open after the
        // choice.
        menu.onItemSelected = [this] (const MenuItem& item)
        {
            chosen.push_back (item.id);
            return keepOpen;
        };
        menu.onOpen = [this] { ++opens; };
        menu.onClose = [this] { ++closes; };
        menu.setItems (actionRows (2));
    }

    // Returns the live popup; it is only valid while the menu is open, and closing destroys it.
    MenuControl::Popup& popup()
    {
        auto* p = menu.getPopup();
        EXPECT_NE (p, nullptr);
        return *p;
    }

    // Popup positions are in root coordinates, because the popup covers the whole window starting
    // at its origin.
    void clickPopupAt (juce::Point<float> position) { popup().mouseUp (mouseEventAt (popup(), position)); }

    MenuControl menu;
    // Declared after menu so the tree is built once the menu exists and can place it at menuSlot
    // inside the header bar.
    test::WindowTree tree { menu, headerBar, menuSlot };
    std::vector<juce::String> chosen;
    bool keepOpen = false;
    int opens = 0;
    int closes = 0;
};

// Panel of the two-row list at scale 1: right edge on the button's, 8 below it, 220 high.
const juce::Rectangle<int> twoRowPanel { 1338, 58, 320, 220 };
// At scale 1 the rows start at y 66 and are 42 high, so y 80 is in row 0 (66..108) and y 120 is in
// row 1 (108..150).
const juce::Point<float> firstRow { 1400.0f, 80.0f };
const juce::Point<float> secondRow { 1400.0f, 120.0f };

// Choice kinds (action, link, toggle, plain) with blank labels are stored as "Untitled".
// Separators, group headers and unknown kinds keep an empty string, and labels that have text are
// trimmed.
TEST (MenuControl, SetItemsTrimsLabelsAndNamesUnlabelledChoices)
{
    struct Case { int kind; const char* label; const char* stored; };
    const Case cases[] = {
        { MenuItem::action, "  Save preset  ", "Save preset" },
        { MenuItem::action, "", "Untitled" },      { MenuItem::action, "   ", "Untitled" },
        { MenuItem::link, "\t", "Untitled" },      { MenuItem::toggle, "", "Untitled" },
        { MenuItem::plain, "", "Untitled" },       { MenuItem::separator, "", "" },
        { MenuItem::groupHeader, "  ", "" },       { 9, "", "" },
        { MenuItem::groupHeader, " Help ", "Help" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.kind) + " '" + c.label + "'");
        MenuControl menu;
        // A fresh menu per case, so no item left from an earlier case can affect the stored label.
        menu.setItems ({ row ("id", c.kind, c.label) });
        EXPECT_EQ (menu.getItems().front().label, c.stored);
    }
}

// A row can be chosen only if it is enabled, has a non-blank id and has a choosable kind; a link
// also needs a non-blank target.
TEST (MenuControl, SelectableRowsTable)
{
    struct Case { const char* name; MenuItem item; bool selectable; };
    auto link = row ("site", MenuItem::link);
    link.target = "https://example.com";
    auto blankTarget = link;
    blankTarget.target = "  ";
    auto disabled = row ("x");
    disabled.enabled = false;
    auto disabledToggle = row ("t", MenuItem::toggle);
    disabledToggle.enabled = false;
    disabledToggle.checked = true;

    const Case cases[] = {
        { "action", row ("a"), true },
        { "plain", row ("p", MenuItem::plain), true },
        { "toggle", row ("t", MenuItem::toggle), true },
        { "link with target", link, true },
        { "link with blank target", blankTarget, false },
        { "blank id", row ("  "), false },
        { "disabled", disabled, false },
        { "disabled toggle", disabledToggle, false },
        { "separator", row ("s", MenuItem::separator), false },
        { "group header", row ("g", MenuItem::groupHeader), false },
        { "unknown kind", row ("u", 6), false },
        { "negative kind", row ("n", -1), false },
        { "EULA", makeEulaMenuItem ("https://brindlewood.example/eula"), true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (MenuControl::isSelectable (c.item), c.selectable);
    }
}

// makeEulaMenuItem yields a link row with id "eula" in group "Legal", and activateItemById passes
// the whole item, target included, to the callback.
TEST (MenuControl, EulaRowIsALinkReportedWithItsAddress)
{
    MenuControl menu;
    std::vector<MenuItem> reported;
    menu.onItemSelected = [&reported] (const MenuItem& item)
    {
        reported.push_back (item);
        return false;
    };
    menu.setItems ({ row ("about"), makeEulaMenuItem ("https://brindlewood.example/eula") });
    ASSERT_TRUE (menu.activateItemById ("eula"));
    ASSERT_EQ (reported.size(), 1u);
    EXPECT_EQ (reported[0].kind, MenuItem::link);
    EXPECT_EQ (reported[0].label, "EULA");
    EXPECT_EQ (reported[0].detail, "View the End User License Agreement");
    EXPECT_EQ (reported[0].target, "https://brindlewood.example/eula");
    EXPECT_EQ (reported[0].group, "Legal");

    // A case-different id and an unknown id both return false without calling the callback, so
    // reported stays at one.
    EXPECT_FALSE (menu.activateItemById ("EULA")); // ids match exactly
    EXPECT_FALSE (menu.activateItemById ("missing"));
    EXPECT_EQ (reported.size(), 1u);
}

// Scale is clamped to 0.25..4, a NaN or infinite value resets it to 1, and a change of 0.0005 is
// dropped while 0.002 is kept.
TEST (MenuControl, ScaleIsClampedAndSmallChangesAreIgnored)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case { float from; float set; float stored; };
    const Case cases[] = {
        { 1.0f, 0.1f, 0.25f }, { 1.0f, -3.0f, 0.25f }, { 2.0f, nan, 1.0f }, { 2.0f, inf, 1.0f },
        { 1.0f, 5.0f, 4.0f },  { 1.0f, 1.0005f, 1.0f }, { 1.0f, 0.9995f, 1.0f }, { 1.0f, 1.002f, 1.002f },
        { 1.0f, 1.5f, 1.5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.from) + " -> " + juce::String (c.set));
        MenuControl menu;
        menu.setScale (c.from);
        menu.setScale (c.set);
        EXPECT_FLOAT_EQ (menu.getScale(), c.stored);
    }

    MenuControl menu;
    menu.setVisible (true);
    // Counting starts only after the menu is visible, so only the two setScale calls below can add
    // repaints.
    test::RepaintCounter repaints (menu);
    menu.setScale (1.0005f);
    EXPECT_EQ (repaints.count(), 0);
    menu.setScale (2.0f);
    EXPECT_EQ (repaints.count(), 1);
}

// computePopupBounds is static: the panel hangs 8×scale below the button with its right edge on
// the button's, and it is kept 12×scale inside the area.
TEST (MenuControl, PanelGeometryAtSeveralScales)
{
    const juce::Rectangle<int> design { 0, 0, 1672, 951 };
    struct Case
    {
        const char* name;
        float scale;
        std::vector<MenuItem> rows;
        juce::Rectangle<int> button, area, expected;
    };
    auto mixed = actionRows (2);
    mixed.insert (mixed.begin(), row ("", MenuItem::separator));
    mixed.insert (mixed.begin(), row ("", MenuItem::groupHeader, "Presets"));
    std::vector<MenuItem> tall = actionRows (12);
    for (int i = 0; i < 2; ++i)
    {
        tall.push_back (row ("", MenuItem::separator));
        tall.push_back (row ("", MenuItem::groupHeader, "Group"));
    }
    // Worked example for "double": right limit 1672−24=1648, so x=1648−640=1008, and
    // y=18+32+16=66. For "low window": the bottom limit is 951−12=939, so y=939−220=719. The
    // expected heights show content below 220×scale raised to it and content above 620 capped.
    const Case cases[] = {
        { "two rows", 1.0f, actionRows (2), menuSlot, design, { 1338, 58, 320, 220 } },
        { "double", 2.0f, actionRows (2), menuSlot, design, { 1008, 66, 640, 440 } },   // pushed 24 in
        { "one and a half", 1.5f, actionRows (2), menuSlot, design, { 1174, 62, 480, 330 } },
        { "half", 0.5f, actionRows (2), menuSlot, design, { 1498, 54, 160, 110 } },
        { "floor", 0.1f, actionRows (2), menuSlot, design, { 1578, 52, 80, 55 } },      // 0.25
        { "header and separator", 1.0f, mixed, menuSlot, design, { 1338, 58, 320, 220 } },
        { "content height", 1.0f, tall, menuSlot, design, { 1338, 58, 320, 612 } },    // 16+504+68+24
        { "capped", 1.0f, actionRows (30), menuSlot, design, { 1338, 58, 320, 620 } },
        { "near the left edge", 1.0f, actionRows (2), { 4, 18, 38, 32 }, design, { 12, 58, 320, 220 } },
        { "low window", 1.0f, actionRows (2), { 1620, 700, 38, 32 }, design, { 1338, 719, 320, 220 } },
        { "window too small", 1.0f, actionRows (2), { 250, 10, 38, 32 }, { 0, 0, 300, 200 }, { 12, 50, 320, 220 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MenuControl menu;
        menu.setScale (c.scale);
        menu.setItems (c.rows);
        // The content height comes from the menu, so the rows and the scale reach the placement
        // only through getContentHeight and getScale.
        EXPECT_EQ (MenuControl::computePopupBounds (c.button, c.area, menu.getContentHeight(), menu.getScale()),
                   c.expected);
    }
}

// Base heights are action 42, group header 34 and separator 12, multiplied by the scale and
// rounded half to even.
TEST (MenuControl, RowHeightsScaleWithTiesToEven)
{
    MenuControl menu;
    menu.setScale (0.25f);
    EXPECT_EQ (menu.getRowHeight (MenuItem::action), 10);      // 10.5
    EXPECT_EQ (menu.getRowHeight (MenuItem::groupHeader), 8);  // 8.5
    EXPECT_EQ (menu.getRowHeight (MenuItem::separator), 3);
    EXPECT_EQ (menu.getRowHeight (42), 10);                    // unknown kinds take a full row
    menu.setScale (1.5f);
    EXPECT_EQ (menu.getRowHeight (MenuItem::action), 63);
    EXPECT_EQ (menu.getRowHeight (MenuItem::groupHeader), 51);
    EXPECT_EQ (menu.getRowHeight (MenuItem::separator), 18);
    // The 0.1 is clamped to 0.25 first, giving 12×0.25=3 for both the integer and the float
    // helper.
    EXPECT_EQ (MenuControl::scaled (0.1f, 12.0f), 3);
    EXPECT_FLOAT_EQ (MenuControl::scaledFloat (0.1f, 12.0f), 3.0f);
}

TEST_F (MenuInWindow, ButtonOpensThePopupOverTheWholeWindow)
{
    EXPECT_EQ (menu.getBounds(), menuSlot);
    // (19, 16) is the centre of the 38×32 button in its own coordinates.
    menu.mouseUp (mouseEventAt (menu, { 19.0f, 16.0f }));
    ASSERT_TRUE (menu.isOpen());
    EXPECT_EQ (opens, 1);
    EXPECT_EQ (popup().getParentComponent(), &tree.root);
    // The popup spans the whole root, so it catches clicks anywhere in the window, including on
    // the button under it.
    EXPECT_EQ (popup().getBounds(), tree.root.getLocalBounds());
    // Being the last child puts the popup above every sibling for painting and mouse hits.
    EXPECT_EQ (tree.root.getIndexOfChildComponent (&popup()), tree.root.getNumChildComponents() - 1);
    EXPECT_TRUE (popup().getWantsKeyboardFocus());
    EXPECT_EQ (menu.getPopupBounds(), twoRowPanel);

    // Opening an open menu neither creates a second popup nor calls onOpen again.
    menu.open(); // already open: nothing new
    EXPECT_EQ (opens, 1);
}

TEST_F (MenuInWindow, ClickOnTheButtonWhileOpenClosesWithoutReopening)
{
    menu.open();
    // The popup covers the button, so it receives the click, outside its panel.
    clickPopupAt ({ 1639.0f, 34.0f });
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (menu.getPopup(), nullptr);
    EXPECT_EQ (opens, 1);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (tree.root.getNumChildComponents(), 1); // only the header bar is left
}

// Rows are half-open ranges, so y 142.0 belongs to the separator. rowAt returns the index of
// unselectable rows too, and −1 for the 8-wide padding and outside the panel.
TEST_F (MenuInWindow, RowHitTesting)
{
    std::vector<MenuItem> rows { row ("", MenuItem::groupHeader, "Presets"), row ("save"),
                                 row ("", MenuItem::separator), row ("load") };
    menu.setItems (rows);
    menu.open();
    // Panel (1338, 58, 320, 220); rows from y 66: header 34, action 42, separator 12, action 42.
    struct Case { juce::Point<float> point; int row; };
    const Case cases[] = {
        { { 1346.0f, 66.0f }, 0 },  { { 1649.9f, 99.9f }, 0 }, { { 1400.0f, 100.0f }, 1 },
        { { 1400.0f, 141.9f }, 1 }, { { 1400.0f, 142.0f }, 2 }, { { 1400.0f, 154.0f }, 3 },
        { { 1400.0f, 195.9f }, 3 }, { { 1400.0f, 196.0f }, -1 }, // inside the panel, below the rows
        { { 1340.0f, 120.0f }, -1 },                               // in the panel's padding
        { { 1300.0f, 120.0f }, -1 }, { { 1400.0f, 30.0f }, -1 },   // outside the panel
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (popup().rowAt (c.point), c.row);
    }
}

TEST_F (MenuInWindow, RowsBeyondTheMaximumHeightCannotBeReached)
{
    menu.setItems (actionRows (30));
    menu.open();
    ASSERT_EQ (menu.getPopupBounds(), juce::Rectangle<int> (1338, 58, 320, 620));
    // The fifteenth row spans y 654..696 but the panel ends at 678.
    EXPECT_EQ (popup().rowAt ({ 1400.0f, 670.0f }), 14);
    EXPECT_EQ (popup().rowAt ({ 1400.0f, 680.0f }), -1);
    clickPopupAt ({ 1400.0f, 690.0f }); // outside the panel: closes
    EXPECT_TRUE (chosen.empty());
    EXPECT_FALSE (menu.isOpen());
}

// A repaint is counted only when the hovered index changes: into row 0, then to row 1, then to −1
// on exit, which makes three.
TEST_F (MenuInWindow, HoverFollowsThePointerAndRepaintsOnChangeOnly)
{
    menu.open();
    test::RepaintCounter repaints (popup());
    popup().mouseMove (mouseEventAt (popup(), firstRow));
    popup().mouseMove (mouseEventAt (popup(), firstRow + juce::Point<float> (10.0f, 2.0f)));
    EXPECT_EQ (popup().getHoveredRow(), 0);
    EXPECT_EQ (repaints.count(), 1);
    popup().mouseMove (mouseEventAt (popup(), secondRow));
    EXPECT_EQ (popup().getHoveredRow(), 1);
    popup().mouseExit (mouseEventAt (popup(), { 0.0f, 0.0f }));
    EXPECT_EQ (popup().getHoveredRow(), -1);
    EXPECT_EQ (repaints.count(), 3);
}

TEST_F (MenuInWindow, EscapeClosesOtherKeysPassThrough)
{
    menu.open();
    // Non-escape keys return false so they can reach other handlers, and the list stays open.
    EXPECT_FALSE (popup().keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (popup().keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (menu.isOpen());
    EXPECT_TRUE (popup().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (menu.getPopup(), nullptr);
    EXPECT_EQ (closes, 1);
}

// With keepOpen false the choice is reported once, and the popup is destroyed before the test
// looks at it again.
TEST_F (MenuInWindow, ChoosingARowReportsItOnceAndCloses)
{
    menu.open();
    clickPopupAt (secondRow);
    EXPECT_EQ (chosen, std::vector<juce::String> { "row1" });
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (menu.getPopup(), nullptr);
    EXPECT_EQ (closes, 1);
}

TEST_F (MenuInWindow, CallbackReturningTrueKeepsTheListOpen)
{
    keepOpen = true;
    menu.open();
    test::RepaintCounter repaints (popup());
    clickPopupAt (firstRow);
    EXPECT_EQ (chosen, std::vector<juce::String> { "row0" });
    EXPECT_TRUE (menu.isOpen());
    EXPECT_EQ (closes, 0);
    // A choice that keeps the list open still repaints the popup at least once.
    EXPECT_GE (repaints.count(), 1);
}

// Clicks on a header, a disabled row or the empty panel area are ignored without closing the list,
// and activateRow refuses unselectable and out-of-range indices.
TEST_F (MenuInWindow, UnselectableRowsAndGapsDoNothing)
{
    auto disabled = row ("off");
    disabled.enabled = false;
    menu.setItems ({ row ("", MenuItem::groupHeader, "Group"), disabled });
    menu.open();
    clickPopupAt ({ 1400.0f, 80.0f });  // the header
    clickPopupAt ({ 1400.0f, 120.0f }); // the disabled row
    clickPopupAt ({ 1400.0f, 200.0f }); // the panel below the rows
    EXPECT_TRUE (chosen.empty());
    EXPECT_TRUE (menu.isOpen());
    EXPECT_FALSE (menu.activateRow (1));
    EXPECT_FALSE (menu.activateRow (-1));
    EXPECT_FALSE (menu.activateRow (2));
}

// The callback runs inside the popup's mouseUp, so setItems here changes the menu's list while the
// popup is still on the stack.
TEST_F (MenuInWindow, CallbackMayReplaceTheRowsWhileThePopupIsRunning)
{
    // Each callback rebuilds the list under the popup that called it; the popup's row copy
    // must stay valid and nothing freed may be touched (ASan watches this).
    menu.onItemSelected = [this] (const MenuItem& item)
    {
        menu.setItems (actionRows (5));
        chosen.push_back (item.id);
        return true;
    };
    menu.open();
    clickPopupAt (secondRow);
    EXPECT_EQ (chosen, std::vector<juce::String> { "row1" });
    EXPECT_TRUE (menu.isOpen());
    EXPECT_EQ (menu.getItems().size(), 5u);

    menu.onItemSelected = [this] (const MenuItem& item)
    {
        // The popup's own mouseUp is still running while it closes, yet onClose is reported once.
        menu.setItems ({}); // an empty list closes the popup that is calling
        chosen.push_back (item.id);
        return true;
    };
    clickPopupAt (firstRow);
    EXPECT_EQ (chosen.back(), "row0");
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (closes, 1);
}

// Closing from inside the callback and then clearing onItemSelected must still leave exactly one
// close report.
TEST_F (MenuInWindow, CallbackMayCloseOrReplaceTheCallbackItself)
{
    menu.onItemSelected = [this] (const MenuItem& item)
    {
        chosen.push_back (item.id);
        menu.close();
        menu.onItemSelected = nullptr; // destroys the running function's original
        return true;
    };
    menu.open();
    clickPopupAt (firstRow);
    EXPECT_EQ (chosen, std::vector<juce::String> { "row0" });
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (closes, 1);
}

// The callback destroys the MenuControl from inside the popup's mouseUp, so the menu's destructor
// must close and detach the popup.
TEST (MenuControl, CallbackMayDeleteTheMenu)
{
    auto menu = std::make_unique<MenuControl>();
    juce::Component root;
    root.setSize (1672, 951);
    root.addAndMakeVisible (*menu);
    menu->setBounds (menuSlot);
    menu->setItems (actionRows (2));
    int closes = 0;
    menu->onClose = [&closes] { ++closes; };
    menu->onItemSelected = [&menu] (const MenuItem&)
    {
        menu.reset();
        return false;
    };
    menu->open();
    auto* popup = menu->getPopup();
    ASSERT_NE (popup, nullptr);
    popup->mouseUp (mouseEventAt (*popup, firstRow));
    EXPECT_EQ (menu, nullptr);
    // The destructor calls onClose, and root has no child left because the popup was removed as
    // well.
    EXPECT_EQ (closes, 1); // the destructor closed the list
    EXPECT_EQ (root.getNumChildComponents(), 0);
}

// Without a parent component there is no root to attach the popup to, so clicks and setOpen
// neither open the list nor call onOpen.
TEST (MenuControl, WithoutAParentTheListStaysClosed)
{
    MenuControl menu;
    int opens = 0;
    menu.onOpen = [&opens] { ++opens; };
    menu.setItems (actionRows (2));
    menu.mouseUp (mouseEventAt (menu, { 19.0f, 16.0f }));
    // The expected placement keeps x at the 12 margin, as in the left-edge case.
    menu.setOpen (true);
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (menu.getPopup(), nullptr);
    EXPECT_EQ (opens, 0);
    // Placement still answers, against the design area.
    EXPECT_EQ (menu.getPopupBounds(), juce::Rectangle<int> (12, 40, 320, 220));
}

// An empty list closes an open popup; closing again while already closed reports nothing.
TEST_F (MenuInWindow, SetItemsWithAnEmptyListCloses)
{
    menu.open();
    menu.setItems ({});
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (closes, 1);
    menu.setItems ({}); // already closed: no second report
    EXPECT_EQ (closes, 1);
}

// Disabling the menu closes its list, and while it is disabled, mouse events and open() are
// ignored.
TEST_F (MenuInWindow, DisabledMenuIgnoresTheMouseAndClosesItsList)
{
    menu.open();
    menu.setEnabled (false);
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (closes, 1);

    menu.mouseMove (mouseEventAt (menu, { 19.0f, 16.0f }));
    menu.mouseUp (mouseEventAt (menu, { 19.0f, 16.0f }));
    menu.open();
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (opens, 1);

    // A disabled parent disables the menu too.
    menu.setEnabled (true);
    menu.open();
    // Disabling the header bar that holds the menu also closes the list.
    tree.bar.setEnabled (false);
    EXPECT_FALSE (menu.isOpen());
    tree.bar.setEnabled (true);
}

// The button repaints only when its hover state flips: once on entry and once on the first exit,
// while a repeated move or exit adds nothing.
TEST_F (MenuInWindow, ButtonHoverRepaintsOnChangeOnly)
{
    menu.setVisible (true);
    test::RepaintCounter repaints (menu);
    menu.mouseMove (mouseEventAt (menu, { 10.0f, 10.0f }));
    menu.mouseMove (mouseEventAt (menu, { 12.0f, 10.0f }));
    EXPECT_EQ (repaints.count(), 1);
    menu.mouseExit (mouseEventAt (menu, { 40.0f, 10.0f }));
    menu.mouseExit (mouseEventAt (menu, { 40.0f, 10.0f }));
    EXPECT_EQ (repaints.count(), 2);
}

// Checks at scales 1 and 2 that the panel is painted where getPopupBounds places it, closing
// between passes so each scale opens fresh.
TEST_F (MenuInWindow, PopupPaintsThePanelWhereItIsPlaced)
{
    for (float scale : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (scale);
        menu.setScale (scale);
        menu.open();
        const auto panel = menu.getPopupBounds();
        // The snapshot is taken of the whole root, because the popup is a child of the root and
        // not of the menu.
        const auto image = test::snapshotOf (tree.root);
        // Inside the panel below the rows: the panel fill (over the window's backdrop).
        EXPECT_TRUE (coloursNear (image.getPixelAt (panel.getX() + 20, panel.getBottom() - 20), panelFill, 3));
        // Left of the panel: only the faint backdrop.
        EXPECT_LT (image.getPixelAt (panel.getX() - 20, panel.getY() + 40).getAlpha(), 8);
        menu.close();
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls
