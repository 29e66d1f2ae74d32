/*
 * Checks the A/B switch. It is a 70 by 32 control split into slot A, a divider and slot B. It
 * reports the slot released under the pointer to its owner through callbacks, then shows whatever
 * slot the owner's getActiveSlot returns. The isAvailable callback and the enabled state both
 * block clicks and grey the active underline. Hover is tracked per slot, and repaints happen only
 * when the hovered slot or the owner's answer changes. The owner may clear the callbacks or delete
 * the control from inside onSelectSlot.
 */
#include "ui_pro/controls/commands/ABControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

// Reference colours for the underline and hover-fill probes.
const juce::Colour accent { 0xfff67f2d };
const juce::Colour unavailableGrey { 0xff4a535b };
const juce::Colour hoverFill { 0xff11181d };

// Points inside slot A, the divider and slot B, at half the control's height.
const juce::Point<float> overA { 10.0f, 16.0f };
const juce::Point<float> overDivider { 35.0f, 16.0f };
const juce::Point<float> overB { 60.0f, 16.0f };
// Pixels clear of the letters: the underline's middle, and a corner of slot B's hover fill.
constexpr int underlineAX = 14, underlineBX = 56, underlineY = 26;
constexpr int hoverProbeBX = 48, hoverProbeY = 6;

/** An owner that keeps the active slot, records selections and may refuse use. */
struct Owner
{
    // The owner's record: the slot it reports as active, whether use is allowed, and each slot
    // passed to onSelectSlot, in order.
    ABSlot active = ABSlot::A;
    bool available = true;
    std::vector<ABSlot> selected;

    // With followSelection false, the owner records a pick but keeps its own active slot. This
    // lets a test tell the control's own state apart from the owner's answer.
    ABControlCallbacks callbacks (bool followSelection = true)
    {
        ABControlCallbacks c;
        c.getActiveSlot = [this] { return active; };
        c.onSelectSlot = [this, followSelection] (ABSlot s)
        {
            selected.push_back (s);
            if (followSelection)
                active = s;
        };
        c.isAvailable = [this] { return available; };
        return c;
    }
};

TEST (ABControl, SlotAtSplitsTheControlIntoTwoSlotsAndADivider)
{
    ABControl control;
    struct Case { juce::Point<float> point; int slot; };
    // slotAt gives 1 for A, 0 for the divider and for any point outside, and 2 for B. Right and
    // bottom edges are exclusive: x 28.0 already falls on the divider, while x 70.0 and y 32.0
    // fall outside.
    const Case cases[] = {
        { { 0.0f, 0.0f }, 1 },   { { 27.9f, 31.9f }, 1 }, { { 28.0f, 16.0f }, 0 }, { { 41.9f, 16.0f }, 0 },
        { { 42.0f, 16.0f }, 2 }, { { 69.9f, 0.0f }, 2 },  { { 70.0f, 16.0f }, 0 }, { { 10.0f, 32.0f }, 0 },
        { { -0.1f, 16.0f }, 0 }, { { 50.0f, -1.0f }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (control.slotAt (c.point), c.slot);
    }
    // The 70 pixel width splits as 28 + 14 + 28.
    EXPECT_EQ (control.getSlotABounds(), juce::Rectangle<int> (0, 0, 28, 32));
    EXPECT_EQ (control.getDividerBounds(), juce::Rectangle<int> (28, 0, 14, 32));
    EXPECT_EQ (control.getSlotBBounds(), juce::Rectangle<int> (42, 0, 28, 32));
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (0, 0, 70, 32));
    EXPECT_EQ (control.getPreferredBounds(), control.getBounds());
}

TEST (ABControl, ReleasesSelectTheSlotUnderThePointer)
{
    Owner owner;
    ABControl control;
    control.setCallbacks (owner.callbacks());

    control.mouseUp (mouseEventAt (control, overB));
    EXPECT_EQ (control.getActiveSlot(), ABSlot::B);
    // A release over the divider reports nothing, while a right-button release over A still
    // selects A. The recorded sequence is therefore B, then A.
    control.mouseUp (mouseEventAt (control, overDivider));
    control.mouseUp (mouseEventAt (control, overA, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (owner.selected, (std::vector<ABSlot> { ABSlot::B, ABSlot::A }));
    EXPECT_EQ (control.getActiveSlot(), ABSlot::A);
}

TEST (ABControl, ClickingTheActiveSlotReportsItAgain)
{
    Owner owner;
    ABControl control;
    control.setCallbacks (owner.callbacks());
    // The second release is reported even though A is already active.
    control.mouseUp (mouseEventAt (control, overA));
    control.mouseUp (mouseEventAt (control, overA));
    EXPECT_EQ (owner.selected, (std::vector<ABSlot> { ABSlot::A, ABSlot::A }));
}

TEST (ABControl, ShowsTheOwnersAnswerNotTheClick)
{
    Owner owner;
    ABControl control;
    control.setCallbacks (owner.callbacks (false)); // the owner keeps A whatever is picked
    // selectB reports B, but the control shows A because it reads the active slot back from the
    // owner.
    control.selectB();
    EXPECT_EQ (owner.selected, std::vector<ABSlot> { ABSlot::B });
    EXPECT_EQ (control.getActiveSlot(), ABSlot::A);

    // Without a getActiveSlot answer the pick stays.
    ABControl bare;
    int reports = 0;
    ABControlCallbacks onlySelect;
    onlySelect.onSelectSlot = [&reports] (ABSlot) { ++reports; };
    bare.setCallbacks (std::move (onlySelect));
    bare.selectB();
    EXPECT_EQ (bare.getActiveSlot(), ABSlot::B);
    EXPECT_EQ (reports, 1);
}

TEST (ABControl, SetActiveSlotMarksWithoutReportingUntilTheNextRefresh)
{
    Owner owner;
    ABControl control;
    control.setCallbacks (owner.callbacks());
    // setActiveSlot changes only the control's own mark. refresh then reloads the owner's answer:
    // A here, and B once the owner's own slot changes.
    control.setActiveSlot (ABSlot::B);
    EXPECT_EQ (control.getActiveSlot(), ABSlot::B);
    EXPECT_TRUE (owner.selected.empty());
    control.refresh();
    EXPECT_EQ (control.getActiveSlot(), ABSlot::A);

    owner.active = ABSlot::B;
    control.refresh();
    EXPECT_EQ (control.getActiveSlot(), ABSlot::B);
}

TEST (ABControl, UnavailableControlIgnoresClicksAndPaintsGrey)
{
    Owner owner;
    owner.available = false;
    ABControl control;
    control.setCallbacks (owner.callbacks());
    EXPECT_FALSE (control.isAvailable());

    // This move still records B as hovered. The hover fill only shows once the owner becomes
    // available again, as the lit snapshot checks.
    control.mouseMove (mouseEventAt (control, overB));
    control.mouseUp (mouseEventAt (control, overB));
    control.selectB();
    EXPECT_TRUE (owner.selected.empty());
    EXPECT_EQ (control.getActiveSlot(), ABSlot::A);

    const auto image = test::snapshotOf (control);
    EXPECT_TRUE (coloursNear (image.getPixelAt (underlineAX, underlineY), unavailableGrey, 2));
    EXPECT_FALSE (coloursNear (image.getPixelAt (hoverProbeBX, hoverProbeY), hoverFill, 1));

    owner.available = true;
    control.refresh();
    const auto lit = test::snapshotOf (control);
    EXPECT_TRUE (coloursNear (lit.getPixelAt (underlineAX, underlineY), accent, 2));
    EXPECT_TRUE (coloursNear (lit.getPixelAt (hoverProbeBX, hoverProbeY), hoverFill, 1));
}

TEST (ABControl, UnderlineFollowsTheActiveSlotWhileTheOtherIsHovered)
{
    ABControl control;
    control.setActiveSlot (ABSlot::B);
    control.mouseMove (mouseEventAt (control, overA));
    const auto image = test::snapshotOf (control);
    EXPECT_TRUE (coloursNear (image.getPixelAt (underlineBX, underlineY), accent, 2));
    // The wide tolerance checks that slot A's underline is nowhere near the accent, not merely
    // slightly off it.
    EXPECT_FALSE (coloursNear (image.getPixelAt (underlineAX, underlineY), accent, 40));
}

TEST (ABControl, HoverRepaintsOnlyWhenTheSlotChanges)
{
    ABControl control;
    control.setVisible (true);

    test::RepaintCounter repaints (control);

    // Both moves stay inside A, so only the first repaints. Moving onto the divider changes the
    // hovered slot to 0 and repaints once more. Leaving from the divider, where nothing is
    // hovered, asks for no repaint.
    control.mouseMove (mouseEventAt (control, overA));
    control.mouseMove (mouseEventAt (control, overA + juce::Point<float> (5.0f, 3.0f)));
    EXPECT_EQ (control.getHoveredSlot(), 1);
    EXPECT_EQ (repaints.count(), 1);

    control.mouseMove (mouseEventAt (control, overDivider));
    EXPECT_EQ (control.getHoveredSlot(), 0);
    EXPECT_EQ (repaints.count(), 2);
    control.mouseExit (mouseEventAt (control, overDivider));
    EXPECT_EQ (repaints.count(), 2);
}

TEST (ABControl, RefreshRepaintsOnlyWhenTheOwnersAnswerChanges)
{
    Owner owner;
    ABControl control;
    control.setCallbacks (owner.callbacks());
    control.setVisible (true);

    test::RepaintCounter repaints (control);

    // Refreshing with an unchanged answer does not repaint. A change in availability or in the
    // active slot repaints once each.
    control.refresh();
    control.refresh();
    EXPECT_EQ (repaints.count(), 0);
    owner.available = false;
    control.refresh();
    EXPECT_EQ (repaints.count(), 1);
    owner.active = ABSlot::B;
    control.refresh();
    EXPECT_EQ (repaints.count(), 2);
}

TEST (ABControl, DisabledControlIgnoresTheMouse)
{
    Owner owner;
    ABControl control;
    control.setCallbacks (owner.callbacks());
    control.setEnabled (false);

    control.mouseMove (mouseEventAt (control, overB));
    control.mouseUp (mouseEventAt (control, overB));
    EXPECT_EQ (control.getHoveredSlot(), 0);
    EXPECT_TRUE (owner.selected.empty());

    // A disabled control looks unavailable: grey underline, no glow.
    const auto image = test::snapshotOf (control);
    EXPECT_TRUE (coloursNear (image.getPixelAt (underlineAX, underlineY), unavailableGrey, 2));
}

TEST (ABControl, DisablingClearsTheHover)
{
    ABControl control;
    control.mouseMove (mouseEventAt (control, overB));
    ASSERT_EQ (control.getHoveredSlot(), 2);
    // Disabling drops the hover recorded by the earlier move from 2 to 0.
    control.setEnabled (false);
    EXPECT_EQ (control.getHoveredSlot(), 0);
}

TEST (ABControl, OwnerMayDropTheCallbacksOrDeleteTheControlWhileSwitching)
{
    {
        ABControl control;
        Owner owner;
        auto callbacks = owner.callbacks();
        callbacks.onSelectSlot = [&control, &owner] (ABSlot s)
        {
            owner.selected.push_back (s);
            control.clearCallbacks(); // destroys the function that is running
        };
        control.setCallbacks (std::move (callbacks));
        control.selectB();
        EXPECT_EQ (owner.selected, std::vector<ABSlot> { ABSlot::B });
        // With the callbacks cleared there is no getActiveSlot to ask, so the picked B stays
        // shown.
        EXPECT_EQ (control.getActiveSlot(), ABSlot::B);
    }
    {
        auto control = std::make_unique<ABControl>();
        ABControlCallbacks callbacks;
        callbacks.onSelectSlot = [&control] (ABSlot) { control.reset(); };
        control->setCallbacks (std::move (callbacks));
        // The callback deletes the control from inside its own mouseUp. The test needs that call
        // to return without any further use of the deleted control.
        control->mouseUp (mouseEventAt (*control, overB));
        EXPECT_EQ (control, nullptr);
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls
