/*
 * Checks the two-button undo and redo control. Each button is 36 px wide with a 6-px gap between
 * them, and is enabled only when its predicate is set and answers true. A click asks the predicate
 * again, runs the action and then refreshes the enabled state. History plays the owner: its undo
 * moves one step from the undoable depth to the redoable depth, and redo moves it back. The tests
 * cover clicks, hit-testing, owner-supplied tooltips, repainting only on change, disabled and
 * hovered drawing checked in snapshots, and an action that deletes the control.
 */
#include "ui_pro/controls/commands/UndoRedoControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

// overUndo lies in the undo bounds (0, 0, 36, 32), overGap at x = 39 lies in the gap from 36 to
// 41, and overRedo lies in the redo bounds (42, 0, 36, 32).
const juce::Point<float> overUndo { 18.0f, 16.0f };
const juce::Point<float> overGap { 39.0f, 16.0f };
const juce::Point<float> overRedo { 60.0f, 16.0f };
// The outline colour of an enabled button, sampled at (18, 0) on the undo button's top edge to
// tell enabled drawing from disabled.
const juce::Colour enabledOutline { 0xff252d34 };

/** An owner with a history depth and counters for what ran. */
struct History
{
    // undoable and redoable are the depths the predicates read. From the defaults 1 and 0, one
    // undo leaves 0 and 1, which turns undo off and redo on.
    int undoable = 1;
    int redoable = 0;
    int undos = 0;
    int redos = 0;

    UndoRedoActions actions()
    {
        UndoRedoActions a;
        a.canUndo = [this] { return undoable > 0; };
        a.canRedo = [this] { return redoable > 0; };
        a.undo = [this] { ++undos; --undoable; ++redoable; };
        a.redo = [this] { ++redos; --redoable; ++undoable; };
        return a;
    }
};

TEST (UndoRedoControl, ButtonsNeedAPredicateThatAnswersTrue)
{
    // Unlike copy and paste, an unset predicate keeps a button off even when its action is set, as
    // the "no predicates" row expects.
    struct Case { const char* name; bool withPredicates; bool canUndo; bool canRedo; bool undoOn; bool redoOn; };
    const Case cases[] = {
        { "no predicates", false, true, true, false, false },
        { "undo only", true, true, false, true, false },
        { "redo only", true, false, true, false, true },
        { "both", true, true, true, true, true },
        { "neither", true, false, false, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int ran = 0;
        UndoRedoActions actions;
        actions.undo = [&ran] { ++ran; };
        actions.redo = [&ran] { ++ran; };
        if (c.withPredicates)
        {
            // The predicates capture the case by reference, which holds because the control lives
            // only within this loop iteration.
            actions.canUndo = [&c] { return c.canUndo; };
            actions.canRedo = [&c] { return c.canRedo; };
        }
        UndoRedoControl control;
        control.setActions (std::move (actions));
        EXPECT_EQ (control.isUndoEnabled(), c.undoOn);
        EXPECT_EQ (control.isRedoEnabled(), c.redoOn);

        control.mouseUp (mouseEventAt (control, overUndo));
        control.mouseUp (mouseEventAt (control, overRedo));
        EXPECT_EQ (ran, (c.undoOn ? 1 : 0) + (c.redoOn ? 1 : 0));
    }
}

TEST (UndoRedoControl, EachReleaseOverAnEnabledButtonRunsItOnce)
{
    History history;
    UndoRedoControl control;
    control.setActions (history.actions());

    control.mouseUp (mouseEventAt (control, overUndo));
    EXPECT_EQ (history.undos, 1);
    // The predicates are asked again after the action: undo is now off, redo on.
    EXPECT_FALSE (control.isUndoEnabled());
    EXPECT_TRUE (control.isRedoEnabled());

    // undoable is now 0, so the second release over undo runs nothing.
    control.mouseUp (mouseEventAt (control, overUndo));
    EXPECT_EQ (history.undos, 1);

    // A release in the gap runs nothing, while a right-button release over redo does run redo.
    // That is the opposite of CopyPasteControl, which needs a left release.
    control.mouseUp (mouseEventAt (control, overGap));
    control.mouseUp (mouseEventAt (control, overRedo, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (history.redos, 1); // any button acts
}

TEST (UndoRedoControl, PredicatesAreAskedAgainAtEachClick)
{
    History history;
    history.undoable = 0;
    UndoRedoControl control;
    control.setActions (history.actions());
    ASSERT_FALSE (control.isUndoEnabled());

    // The owner's depth changes without a refresh, so the button still reads as disabled.
    // clickUndo must ask the predicate at click time rather than trust that stale state, and so
    // runs undo.
    history.undoable = 1; // the owner's state moved on without a refresh
    control.clickUndo();
    EXPECT_EQ (history.undos, 1);
}

TEST (UndoRedoControl, ButtonAtTable)
{
    UndoRedoControl control;
    struct Case { juce::Point<float> point; int button; };
    const Case cases[] = {
        { { 0.0f, 0.0f }, 1 },  { { 35.9f, 31.9f }, 1 }, { { 36.0f, 10.0f }, 0 }, { { 41.9f, 10.0f }, 0 },
        { { 42.0f, 10.0f }, 2 }, { { 77.9f, 10.0f }, 2 }, { { 78.0f, 10.0f }, 0 }, { { 20.0f, 32.0f }, 0 },
    };
    // The intervals are half-open. 35.9 is still undo, 36.0 to 41.9 are the gap, 42.0 to 77.9 are
    // redo, and 78.0 or y = 32 are outside.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (control.buttonAt (c.point), c.button);
    }
    EXPECT_EQ (control.getUndoButtonBounds(), juce::Rectangle<int> (0, 0, 36, 32));
    EXPECT_EQ (control.getRedoButtonBounds(), juce::Rectangle<int> (42, 0, 36, 32));
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (0, 0, 78, 32));
}

TEST (UndoRedoControl, TooltipsComeFromTheOwnerOrAreEmpty)
{
    UndoRedoControl control;
    // There is no default text here, unlike CopyPasteControl: a tooltip is empty until the owner
    // supplies its function. Setting only undoTooltip leaves redo empty.
    EXPECT_EQ (control.getUndoTooltip(), juce::String());
    EXPECT_EQ (control.getRedoTooltip(), juce::String());
    UndoRedoActions actions;
    actions.undoTooltip = [] { return juce::String ("Undo Move crossover"); };
    control.setActions (std::move (actions));
    EXPECT_EQ (control.getUndoTooltip(), "Undo Move crossover");
    EXPECT_EQ (control.getRedoTooltip(), juce::String());
}

TEST (UndoRedoControl, RepaintsOnlyWhenHoverOrStateChanges)
{
    History history;
    UndoRedoControl control;
    control.setActions (history.actions());
    control.setVisible (true);

    test::RepaintCounter repaints (control);

    // Refreshes with unchanged predicates must not repaint.
    control.refresh(); // the owner's 30 Hz refresh with nothing new
    control.refresh();
    EXPECT_EQ (repaints.count(), 0);

    // The first hover over undo repaints once, and a move within the same button does not. Moving
    // to the gap clears the hover and repaints (count 2), while the mouseExit that follows has
    // nothing hovered to clear.
    control.mouseMove (mouseEventAt (control, overUndo));
    control.mouseMove (mouseEventAt (control, overUndo + juce::Point<float> (4.0f, 4.0f)));
    EXPECT_EQ (repaints.count(), 1);
    control.mouseMove (mouseEventAt (control, overGap));
    control.mouseExit (mouseEventAt (control, overGap));
    EXPECT_EQ (repaints.count(), 2);

    // The owner's state now turns undo off, so the next refresh must repaint (count 3).
    history.undoable = 0;
    control.refresh();
    EXPECT_EQ (repaints.count(), 3);
}

TEST (UndoRedoControl, DisabledControlIgnoresTheMouse)
{
    History history;
    UndoRedoControl control;
    control.setActions (history.actions());
    // A disabled control must record no hover and run no undo, and its snapshot must not show the
    // enabled outline at (18, 0).
    control.setEnabled (false);
    control.mouseMove (mouseEventAt (control, overUndo));
    control.mouseUp (mouseEventAt (control, overUndo));
    EXPECT_EQ (control.getHoveredButton(), 0);
    EXPECT_EQ (history.undos, 0);

    // Both buttons are drawn disabled: faint outline instead of the normal one.
    const auto image = test::snapshotOf (control);
    EXPECT_FALSE (coloursNear (image.getPixelAt (18, 0), enabledOutline, 3));
}

TEST (UndoRedoControl, HoveredEnabledButtonLightsUp)
{
    History history;
    UndoRedoControl control;
    control.setActions (history.actions());
    // The snapshots before and after hovering undo are compared at (5, 27) in the lower-left of
    // the button body. The hovered pixel must have a larger channel sum, and the top edge must
    // keep the enabled outline.
    const auto before = test::snapshotOf (control);
    control.mouseMove (mouseEventAt (control, overUndo));
    const auto after = test::snapshotOf (control);
    // Away from the arrow, the lit body is the toggle body's brighter base.
    EXPECT_GT (test::channelSum (after.getPixelAt (5, 27)), test::channelSum (before.getPixelAt (5, 27)));
    EXPECT_TRUE (coloursNear (after.getPixelAt (18, 0), enabledOutline, 3));
}

TEST (UndoRedoControl, ActionMayDeleteTheControl)
{
    auto control = std::make_unique<UndoRedoControl>();
    UndoRedoActions actions;
    actions.canUndo = [] { return true; };
    // The undo action resets the owning pointer, so the control is destroyed inside its own
    // mouseUp. The only expectation is that the pointer ends up null.
    actions.undo = [&control] { control.reset(); };
    control->setActions (std::move (actions));
    control->mouseUp (mouseEventAt (*control, overUndo));
    EXPECT_EQ (control, nullptr);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
