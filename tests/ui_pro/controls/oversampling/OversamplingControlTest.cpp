/*
 * Tests an oversampling chip that shows a factor and, given owner callbacks and a host component,
 * opens a popup panel of four choice rows over its window. The OversamplingInWindow fixture places
 * the chip in a footer bar of a design-sized window, drives it by calling mouse handlers directly
 * and counts popup open and close reports, while Owner keeps the chosen index and logs picks. The
 * cases cover the choice tables, panel placement, row hit testing, and how picks, closing,
 * disabling and callbacks that drop the chooser or delete the chip leave chip and window.
 */
#include "ui_pro/controls/oversampling/OversamplingControl.h"

#include "ui_pro/controls/ControlTestSupport.h"
#include "ui_pro/controls/oversampling/OversamplingPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

// The chip slot lies at (1510, 6) in the footer bar, which sits at (12, 883) in the window, so the
// chip occupies (1522, 889, 72, 44) in window coordinates; placedPanel is where the 180 x 168
// panel lands for that chip.
const juce::Rectangle<int> footerBar { 12, 883, 1648, 56 };
const juce::Rectangle<int> chipSlot { 1510, 6, 72, 44 };    // in the footer bar
const juce::Rectangle<int> placedPanel { 1414, 713, 180, 168 }; // in the window
const juce::Point<float> chipCentre { 36.0f, 22.0f };
// Row centres in the window, top to bottom: Master, Mix, Design, Live.
const juce::Point<float> rowCentre[] = { { 1500.0f, 740.0f }, { 1500.0f, 778.0f },
                                         { 1500.0f, 816.0f }, { 1500.0f, 854.0f } };

/** An owner that keeps the choice, logs picks and may refuse choosing. */
struct Owner
{
    // Starts at 1, the Design choice, which matches the chip's default of 2x.
    int choice = 1;
    bool available = true;
    std::vector<int> picks;

    // Each lambda captures this, so the Owner must outlive any chip holding these callbacks;
    // onSelectChoice records the pick and also updates choice, so getChoice reads it back.
    OversamplingControlCallbacks callbacks()
    {
        OversamplingControlCallbacks c;
        c.getChoice = [this] { return choice; };
        c.onSelectChoice = [this] (int k)
        {
            picks.push_back (k);
            choice = k;
        };
        c.isAvailable = [this] { return available; };
        return c;
    }
};

/** The chip in the footer of a design-sized window, counting popup reports. */
class OversamplingInWindow : public ::testing::Test
{
protected:
    OversamplingInWindow()
    {
        chip.onPopupOpened = [this] { ++opens; };
        chip.onPopupClosed = [this] { ++closes; };
    }

    // Callers use this only while the popup is open; the check reports a failure if it is not.
    OversamplingControl::Popup& popup()
    {
        auto* p = chip.getPopup();
        EXPECT_NE (p, nullptr);
        return *p;
    }

    void clickChip() { chip.mouseUp (mouseEventAt (chip, chipCentre)); }
    // The popup covers the whole window, so its local positions equal window coordinates such as
    // rowCentre.
    void clickPopupAt (juce::Point<float> position) { popup().mouseUp (mouseEventAt (popup(), position)); }

    Owner owner;
    OversamplingControl chip;
    test::WindowTree tree { chip, footerBar, chipSlot };
    int opens = 0;
    int closes = 0;
};

TEST (OversamplingControl, ChoicesNamesAndFactors)
{
    struct Case { int choice; int factor; const char* name; const char* label; };
    // Choices 0 to 3 map to factors 1, 2, 4 and 8; any other index falls back to factor 2 with an
    // empty name, so its label is just " (2x)".
    const Case cases[] = {
        { 0, 1, "Live", "Live (1x)" },     { 1, 2, "Design", "Design (2x)" }, { 2, 4, "Mix", "Mix (4x)" },
        { 3, 8, "Master", "Master (8x)" }, { 4, 2, "", " (2x)" },             { -1, 2, "", " (2x)" },
        { 7, 2, "", " (2x)" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.choice);
        EXPECT_EQ (oversamplingFactorForChoice (c.choice), c.factor);
        EXPECT_EQ (oversamplingChoiceName (c.choice), c.name);
        EXPECT_EQ (oversamplingChoiceLabel (c.choice), c.label);
    }
    // The popup lists choices from highest factor to lowest, so row 0 is Master (3) and row 3 is
    // Live (0).
    EXPECT_EQ (OversamplingControl::makeChoiceOrder(), (std::array<int, 4> { 3, 2, 1, 0 }));
}

TEST (OversamplingControl, StartsAsAFixedTwoTimesChipInItsTokenSize)
{
    OversamplingControl chip;
    EXPECT_EQ (chip.getDisplayText(), "OS:\n2x");
    EXPECT_EQ (chip.getChoice(), 1);
    EXPECT_FALSE (chip.canOpenPopup());
    // A fresh chip has no callbacks, so it shows choice 1 as a fixed 2x and cannot open its popup;
    // its bounds start at the 72 x 44 token size.
    EXPECT_EQ (chip.getBounds(), juce::Rectangle<int> (0, 0, 72, 44));
    EXPECT_EQ (chip.getPreferredBounds(), chip.getBounds());
}

TEST_F (OversamplingInWindow, FixedFactorIsSanitisedAndDropsTheChooser)
{
    struct Case { int factor; const char* shown; };
    const Case cases[] = { { 1, "1x" }, { 0, "1x" }, { -4, "1x" }, { 2, "2x" }, { 16, "16x" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.factor);
        // Callbacks are installed again on each pass because the previous pass's setFixedFactor
        // dropped them.
        chip.setCallbacks (owner.callbacks());
        chip.openPopup();
        ASSERT_TRUE (chip.isPopupOpen());
        const int closesBefore = closes;

        // Factors below 1 show as 1x. Fixing the factor closes the open popup with exactly one
        // close report, and a later click on the chip opens nothing.
        chip.setFixedFactor (c.factor);
        EXPECT_EQ (chip.getValueText(), c.shown);
        EXPECT_FALSE (chip.canOpenPopup());
        EXPECT_FALSE (chip.isPopupOpen());
        EXPECT_EQ (closes, closesBefore + 1);
        clickChip();
        EXPECT_FALSE (chip.isPopupOpen());
    }
}

TEST_F (OversamplingInWindow, SetChoiceStoresAnyValueAndShowsItsFactor)
{
    chip.setCallbacks (owner.callbacks());
    // setChoice stores 7 as given and getChoice reports it instead of the owner's 1. The chip
    // shows the fallback 2x and cannot open its popup, even though callbacks are set.
    chip.setChoice (7);
    EXPECT_EQ (chip.getChoice(), 7);
    EXPECT_EQ (chip.getValueText(), "2x");
    EXPECT_FALSE (chip.canOpenPopup());
    chip.setChoice (3);
    EXPECT_EQ (chip.getValueText(), "8x");
}

TEST_F (OversamplingInWindow, ChipWithoutCallbacksOpensNothingButStillLightsUp)
{
    const auto idle = test::snapshotOf (chip);
    chip.mouseMove (mouseEventAt (chip, chipCentre));
    const auto hovered = test::snapshotOf (chip);
    clickChip();
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (opens, 0);
    // A quiet spot of the body (right of the text) is brighter while hovered.
    EXPECT_GT (test::channelSum (hovered.getPixelAt (66, 38)), test::channelSum (idle.getPixelAt (66, 38)));
}

TEST_F (OversamplingInWindow, UnavailableChooserShowsNoChevronAndStaysShut)
{
    chip.setCallbacks (owner.callbacks());
    const auto withChevron = test::snapshotOf (chip);
    owner.available = false;
    chip.refresh();
    EXPECT_FALSE (chip.canOpenPopup());
    const auto without = test::snapshotOf (chip);
    clickChip();
    EXPECT_FALSE (chip.isPopupOpen());

    // The chevron's apex at (65, 20): drawn in the chevron grey only while choosing is possible.
    EXPECT_GT (test::channelSum (withChevron.getPixelAt (65, 20)), test::channelSum (without.getPixelAt (65, 20)) + 60);
}

TEST_F (OversamplingInWindow, OwnersChoiceDecidesTheFactorAndTheMarkedRow)
{
    owner.choice = 3;
    chip.setCallbacks (owner.callbacks());
    EXPECT_EQ (chip.getValueText(), "8x");
    EXPECT_EQ (chip.getFactor(), 8);
    // getFactor asks the owner's getChoice each time, so a changed choice is seen without a
    // refresh.
    owner.choice = 0; // answered before any refresh
    EXPECT_EQ (chip.getFactor(), 1);
    owner.choice = 3;

    chip.openPopup();
    const auto image = test::snapshotOf (tree.root);
    // Master's row (the top one) carries the selected fill; Mix's does not.
    const auto master = image.getPixelAt (1430, 730);
    // (1430, 730) and (1430, 768) lie inside the top two rows, whose vertical spans start at 721
    // and 759.
    const auto mix = image.getPixelAt (1430, 768);
    const auto warmth = [] (juce::Colour c) { return (int) c.getRed() - (int) c.getBlue(); };
    EXPECT_GT (warmth (master), warmth (mix)); // the warm selected tint
}

TEST_F (OversamplingInWindow, OpensAboveTheChipOverTheWindow)
{
    chip.setCallbacks (owner.callbacks());
    clickChip();
    ASSERT_TRUE (chip.isPopupOpen());
    EXPECT_EQ (opens, 1);
    // The popup becomes a child of the window and covers all of it, so it catches clicks anywhere;
    // the panel itself occupies only placedPanel within it.
    EXPECT_EQ (popup().getParentComponent(), &tree.root);
    EXPECT_EQ (popup().getBounds(), tree.root.getLocalBounds());
    EXPECT_EQ (chip.getBoundsInHost(), juce::Rectangle<int> (1522, 889, 72, 44));
    EXPECT_EQ (chip.getPopupBounds(), placedPanel);

    // Calling the chip's mouseUp directly while the popup is open closes it, with a single close
    // report.
    clickChip(); // a click on the chip itself (when it gets one) closes
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (closes, 1);
}

TEST (OversamplingControl, PanelPlacementTable)
{
    const juce::Rectangle<int> design { 0, 0, 1672, 951 };
    struct Case { const char* name; juce::Rectangle<int> control, area, expected; };
    // The panel's right edge lines up with the control's right edge, and its bottom sits 8 px
    // above the control's top. The panel is then clamped to stay 12 px inside the area. For the
    // footer chip: x = 1594 - 180 = 1414, y = 889 - 8 - 168 = 713. When the area is too small, as
    // for the 150 x 120 host, the top-left margin wins and gives (12, 12).
    const Case cases[] = {
        { "footer", { 1522, 889, 72, 44 }, design, placedPanel },
        { "near the top", { 100, 20, 72, 44 }, design, { 12, 12, 180, 168 } },
        { "near the left", { 20, 600, 72, 44 }, design, { 12, 424, 180, 168 } },
        { "past the right", { 1650, 600, 72, 44 }, design, { 1480, 424, 180, 168 } },
        { "past the bottom", { 300, 1100, 72, 44 }, design, { 192, 771, 180, 168 } },
        { "small host", { 10, 60, 72, 44 }, { 0, 0, 150, 120 }, { 12, 12, 180, 168 } },
        { "offset host", { 400, 500, 72, 44 }, { 100, 100, 600, 600 }, { 292, 324, 180, 168 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (OversamplingControl::computePopupBounds (c.control, c.area), c.expected);
    }
}

TEST (OversamplingControl, HostIsTheGrandparentElseTheParent)
{
    OversamplingControl chip;
    EXPECT_EQ (chip.getPopupHost(), nullptr);
    // With no host, a chip at (0, 0) would place the panel at (-108, -176), so both coordinates
    // clamp to the 12 px margin.
    EXPECT_EQ (chip.getPopupBounds(), juce::Rectangle<int> (12, 12, 180, 168)); // design area, at the top

    juce::Component parent;
    parent.setSize (800, 400);
    parent.addAndMakeVisible (chip);
    chip.setBounds (600, 300, 72, 44);
    EXPECT_EQ (chip.getPopupHost(), &parent);
    // With only a parent, the parent is the host: x = 672 - 180 = 492, y = 300 - 8 - 168 = 124.
    EXPECT_EQ (chip.getPopupBounds(), juce::Rectangle<int> (492, 124, 180, 168));

    juce::Component window;
    window.setSize (1000, 700);
    window.addAndMakeVisible (parent);
    parent.setTopLeftPosition (100, 250);
    EXPECT_EQ (chip.getPopupHost(), &window);
    // Once a grandparent exists it becomes the host, and the chip's bounds in it are offset by the
    // parent's position (100, 250).
    EXPECT_EQ (chip.getBoundsInHost(), juce::Rectangle<int> (700, 550, 72, 44));
    // Detaches the children before the locals go out of scope, which happens in reverse order of
    // declaration.
    window.removeChildComponent (&parent);
    parent.removeChildComponent (&chip);
}

TEST (OversamplingControl, WithoutAHostThePopupStaysClosed)
{
    Owner owner;
    OversamplingControl chip;
    int opens = 0;
    chip.onPopupOpened = [&opens] { ++opens; };
    chip.setCallbacks (owner.callbacks());
    chip.openPopup();
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (opens, 0);
}

TEST_F (OversamplingInWindow, RowHitTesting)
{
    chip.setCallbacks (owner.callbacks());
    chip.openPopup();
    struct Case { juce::Point<float> point; int row; };
    // Rows start 8 px inside the panel and span x 1422 to 1586 from y = 721, each 38 px high. So y
    // = 873 is the bottom padding and x = 1418 is the left padding.
    const Case cases[] = {
        { { 1422.0f, 721.0f }, 0 },  { { 1585.9f, 758.9f }, 0 }, { { 1500.0f, 759.0f }, 1 },
        { { 1500.0f, 797.0f }, 2 },  { { 1500.0f, 872.9f }, 3 }, { { 1500.0f, 873.0f }, -1 }, // bottom padding
        { { 1418.0f, 740.0f }, -1 }, { { 1500.0f, 700.0f }, -1 }, { { 1300.0f, 740.0f }, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (popup().rowAt (c.point), c.row);
    }
}

TEST_F (OversamplingInWindow, ChoosingAnotherRowReportsOnceAndCloses)
{
    chip.setCallbacks (owner.callbacks());
    chip.openPopup();
    // Row 1 is Mix, choice 2. The pick is reported once, and the popup is deleted and removed from
    // the window, leaving the root with one child.
    clickPopupAt (rowCentre[1]); // Mix
    EXPECT_EQ (owner.picks, std::vector<int> { 2 });
    EXPECT_EQ (chip.getChoice(), 2);
    EXPECT_EQ (chip.getValueText(), "4x");
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (chip.getPopup(), nullptr);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (tree.root.getNumChildComponents(), 1);
}

TEST_F (OversamplingInWindow, ChoosingTheCurrentRowDoesNothing)
{
    chip.setCallbacks (owner.callbacks());
    chip.openPopup();
    // Row 2 is Design, the owner's current choice 1, so no pick is reported and the popup stays
    // open; selectChoice likewise returns false for the current choice.
    clickPopupAt (rowCentre[2]); // Design, already chosen
    EXPECT_TRUE (owner.picks.empty());
    EXPECT_TRUE (chip.isPopupOpen());
    EXPECT_FALSE (chip.selectChoice (1));
    EXPECT_EQ (closes, 0);
}

TEST_F (OversamplingInWindow, ClickOutsideThePanelOrEscapeCloses)
{
    chip.setCallbacks (owner.callbacks());
    chip.openPopup();
    // keyPressed returns false for keys it does not handle, while Escape is consumed and closes
    // the popup.
    EXPECT_FALSE (popup().keyPressed (juce::KeyPress ('x')));
    EXPECT_TRUE (popup().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_FALSE (chip.isPopupOpen());

    chip.openPopup();
    // (200, 200) lies inside the popup's window-wide area but outside the panel, so the click
    // closes it without a pick.
    clickPopupAt ({ 200.0f, 200.0f });
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (closes, 2);
    EXPECT_TRUE (owner.picks.empty());
}

TEST_F (OversamplingInWindow, CallbackMayDropTheChooserWhileThePopupIsRunning)
{
    // The owner answers a pick by fixing the factor: that drops our callbacks and deletes the
    // popup whose handler is still on the stack (ASan watches this).
    auto callbacks = owner.callbacks();
    // Only the pick handler is replaced, so getChoice and isAvailable still read the owner.
    callbacks.onSelectChoice = [this] (int k)
    {
        owner.picks.push_back (k);
        chip.setFixedFactor (1);
    };
    chip.setCallbacks (std::move (callbacks));
    chip.openPopup();
    clickPopupAt (rowCentre[0]);
    EXPECT_EQ (owner.picks, std::vector<int> { 3 });
    EXPECT_FALSE (chip.isPopupOpen());
    // The factor fixed inside the callback is what the chip shows afterwards. Only one close is
    // reported, even though the popup was torn down from within its own click handler.
    EXPECT_EQ (chip.getValueText(), "1x"); // the owner's word stands
    EXPECT_EQ (closes, 1);
}

TEST (OversamplingControl, CallbackMayDeleteTheChip)
{
    Owner owner;
    juce::Component window, bar;
    window.setSize (1672, 951);
    window.addAndMakeVisible (bar);
    bar.setBounds (footerBar);
    auto chip = std::make_unique<OversamplingControl>();
    bar.addAndMakeVisible (*chip);
    chip->setBounds (chipSlot);
    auto callbacks = owner.callbacks();
    // The lambda captures the unique_ptr by reference, so the test sees it null afterwards.
    // Deleting the chip from the pick callback also takes its popup out of the window, leaving
    // only the footer bar.
    callbacks.onSelectChoice = [&chip] (int) { chip.reset(); };
    chip->setCallbacks (std::move (callbacks));
    chip->openPopup();
    auto* popup = chip->getPopup();
    ASSERT_NE (popup, nullptr);
    popup->mouseUp (mouseEventAt (*popup, rowCentre[3]));
    EXPECT_EQ (chip, nullptr);
    EXPECT_EQ (window.getNumChildComponents(), 1);
}

TEST_F (OversamplingInWindow, DisabledChipIgnoresTheMouseAndClosesItsPopup)
{
    chip.setCallbacks (owner.callbacks());
    chip.openPopup();
    // Disabling closes the open popup and reports the close. Afterwards hover, clicks and
    // openPopup do nothing, so opens stays at 1.
    chip.setEnabled (false);
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (closes, 1);

    chip.mouseMove (mouseEventAt (chip, chipCentre));
    clickChip();
    chip.openPopup();
    EXPECT_FALSE (chip.isPopupOpen());
    EXPECT_EQ (opens, 1);
}

TEST_F (OversamplingInWindow, RepaintsOnlyOnChange)
{
    chip.setCallbacks (owner.callbacks());
    chip.setVisible (true);
    test::RepaintCounter repaints (chip);
    // Refreshing with the choice and availability unchanged repaints nothing; a new choice and
    // then the chevron's removal each repaint once.
    chip.refresh();
    chip.refresh();
    EXPECT_EQ (repaints.count(), 0);
    owner.choice = 2;
    chip.refresh();
    EXPECT_EQ (repaints.count(), 1);
    owner.available = false; // the chevron goes
    chip.refresh();
    EXPECT_EQ (repaints.count(), 2);

    chip.mouseMove (mouseEventAt (chip, chipCentre));
    // Only changes of hover repaint: the first move starts the hover and the first exit ends it.
    // The second move and second exit change nothing, which gives four repaints in all.
    chip.mouseMove (mouseEventAt (chip, chipCentre + juce::Point<float> (3.0f, 1.0f)));
    chip.mouseExit (mouseEventAt (chip, chipCentre));
    chip.mouseExit (mouseEventAt (chip, chipCentre));
    EXPECT_EQ (repaints.count(), 4);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
