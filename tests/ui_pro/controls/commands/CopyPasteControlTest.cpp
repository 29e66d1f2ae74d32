/*
 * Checks the two-button copy and paste control from the outside. Each test builds a
 * CopyPasteActions bundle, hands it over with setActions, then drives the control through its
 * mouse handlers using events from mouseEventAt. A button counts as enabled only when its action
 * is set and its predicate, if any, does not refuse. Only a left-button release over an enabled
 * button runs that button's action. The tests also cover fixed geometry and hit-testing, default
 * tooltips, repainting only on real changes, a disabled control, and actions that clear the
 * control's actions or destroy the control while they run.
 */
#include "ui_pro/controls/commands/CopyPasteControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::mouseEventAt;

// Inside the copy button's bounds (0, 0, 20, 32), checked in GeometryAndButtonAt; overPaste lies
// inside the paste button's bounds (24, 0, 20, 32).
const juce::Point<float> overCopy { 10.0f, 16.0f };
const juce::Point<float> overPaste { 34.0f, 16.0f };

TEST (CopyPasteControl, ButtonsNeedAnActionAndNoRefusingPredicate)
{
    // The copyOn and pasteOn columns give the expected enabled state. An unset predicate counts as
    // allowed, so "both, no predicates" enables both buttons. A predicate set without its action
    // enables nothing.
    struct Case { const char* name; bool copySet; bool pasteSet; int canCopy; int canPaste; bool copyOn; bool pasteOn; };
    // can*: -1 unset, 0 false, 1 true
    const Case cases[] = {
        { "nothing", false, false, -1, -1, false, false },
        { "copy only", true, false, -1, -1, true, false },
        { "both, no predicates", true, true, -1, -1, true, true },
        { "paste refused", true, true, 1, 0, true, false },
        { "predicate without action", false, false, 1, 1, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        int copies = 0, pastes = 0;
        CopyPasteActions actions;
        if (c.copySet) actions.copy = [&copies] { ++copies; };
        if (c.pasteSet) actions.paste = [&pastes] { ++pastes; };
        // The predicates capture the case by reference, which holds because the control they are
        // given to lives only within this loop iteration.
        if (c.canCopy >= 0) actions.canCopy = [&c] { return c.canCopy == 1; };
        if (c.canPaste >= 0) actions.canPaste = [&c] { return c.canPaste == 1; };

        CopyPasteControl control;
        control.setActions (std::move (actions));
        EXPECT_EQ (control.isCopyEnabled(), c.copyOn);
        EXPECT_EQ (control.isPasteEnabled(), c.pasteOn);
        // Both buttons are clicked in every case, so a disabled button must swallow its release:
        // each counter is expected to be 1 exactly when its button is enabled, and 0 otherwise.
        control.mouseUp (mouseEventAt (control, overCopy));
        control.mouseUp (mouseEventAt (control, overPaste));
        EXPECT_EQ (copies, c.copyOn ? 1 : 0);
        EXPECT_EQ (pastes, c.pasteOn ? 1 : 0);
    }
}

TEST (CopyPasteControl, OnlyALeftReleaseOverAButtonActs)
{
    int copies = 0, pastes = 0;
    CopyPasteActions actions;
    actions.copy = [&copies] { ++copies; };
    actions.paste = [&pastes] { ++pastes; };
    CopyPasteControl control;
    control.setActions (std::move (actions));

    // Right and middle releases over copy must do nothing, and so must a left release in the 4-px
    // gap between x = 20 and x = 24.
    control.mouseUp (mouseEventAt (control, overCopy, juce::ModifierKeys::rightButtonModifier));
    control.mouseUp (mouseEventAt (control, overCopy, juce::ModifierKeys::middleButtonModifier));
    control.mouseUp (mouseEventAt (control, { 22.0f, 10.0f })); // between the buttons
    EXPECT_EQ (copies + pastes, 0);

    control.mouseUp (mouseEventAt (control, overCopy));
    control.mouseUp (mouseEventAt (control, overPaste));
    EXPECT_EQ (copies, 1);
    EXPECT_EQ (pastes, 1);
}

TEST (CopyPasteControl, GeometryAndButtonAt)
{
    CopyPasteControl control;
    // The preferred size is 44 x 32: two 20-px buttons with a 4-px gap between them. The control
    // also does not take keyboard focus.
    EXPECT_EQ (control.getBounds(), juce::Rectangle<int> (0, 0, 44, 32));
    EXPECT_EQ (control.getPreferredBounds(), control.getBounds());
    EXPECT_EQ (control.getCopyButtonBounds(), juce::Rectangle<int> (0, 0, 20, 32));
    EXPECT_EQ (control.getPasteButtonBounds(), juce::Rectangle<int> (24, 0, 20, 32));
    EXPECT_FALSE (control.getWantsKeyboardFocus());

    struct Case { juce::Point<float> point; int button; };
    // Each button's interval is half-open, and buttonAt returns 1 for copy, 2 for paste and 0
    // elsewhere. So 19.9 is still copy, 20.0 and 22.0 fall in the gap, 24.0 to 43.9 are paste, and
    // 44.0 or y = 32 are outside.
    const Case cases[] = {
        { { 0.0f, 0.0f }, 1 },  { { 19.9f, 31.9f }, 1 }, { { 20.0f, 5.0f }, 0 }, { { 22.0f, 10.0f }, 0 },
        { { 24.0f, 5.0f }, 2 }, { { 43.9f, 5.0f }, 2 },  { { 44.0f, 5.0f }, 0 }, { { 5.0f, 32.0f }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.point.toString());
        EXPECT_EQ (CopyPasteControl::buttonAt (c.point), c.button);
    }
}

TEST (CopyPasteControl, TooltipsDefaultToTheCommandNames)
{
    CopyPasteControl control;
    // With no tooltip functions set, the tooltips are the command names. Setting only pasteTooltip
    // replaces just the paste text and leaves copy at its default.
    EXPECT_EQ (control.getCopyTooltip(), "Copy");
    EXPECT_EQ (control.getPasteTooltip(), "Paste");
    CopyPasteActions actions;
    actions.pasteTooltip = [] { return juce::String ("Paste settings"); };
    control.setActions (std::move (actions));
    EXPECT_EQ (control.getCopyTooltip(), "Copy");
    EXPECT_EQ (control.getPasteTooltip(), "Paste settings");
}

TEST (CopyPasteControl, RepaintsOnlyWhenHoverOrStateChanges)
{
    bool canPaste = true;
    CopyPasteActions actions;
    actions.copy = [] {};
    actions.paste = [] {};
    actions.canPaste = [&canPaste] { return canPaste; };
    CopyPasteControl control;
    control.setActions (std::move (actions));
    control.setVisible (true);

    // Counts only the repaints requested from here on, so the refresh and hover steps below are
    // measured by themselves.
    test::RepaintCounter repaints (control);

    // A refresh with unchanged predicates, and a mouseExit when nothing is hovered, must not
    // repaint. Hovering copy repaints once, a move within the same button does not, and a refresh
    // after canPaste flips repaints once more.
    control.refresh();
    control.mouseExit (mouseEventAt (control, overCopy)); // nothing hovered: nothing to redraw
    EXPECT_EQ (repaints.count(), 0);
    control.mouseMove (mouseEventAt (control, overCopy));
    control.mouseMove (mouseEventAt (control, overCopy + juce::Point<float> (3.0f, 3.0f)));
    EXPECT_EQ (repaints.count(), 1);
    canPaste = false;
    control.refresh();
    EXPECT_EQ (repaints.count(), 2);
}

TEST (CopyPasteControl, DisabledControlIgnoresTheMouse)
{
    int copies = 0;
    CopyPasteActions actions;
    actions.copy = [&copies] { ++copies; };
    CopyPasteControl control;
    control.setActions (std::move (actions));
    // A disabled control must record no hover (getHoveredButton stays 0) and must ignore the click
    // on copy.
    control.setEnabled (false);
    control.mouseMove (mouseEventAt (control, overCopy));
    control.mouseUp (mouseEventAt (control, overCopy));
    EXPECT_EQ (control.getHoveredButton(), 0);
    EXPECT_EQ (copies, 0);
}

TEST (CopyPasteControl, ActionMayReplaceTheRecordOrDeleteTheControl)
{
    {
        // The paste action calls clearActions while it is still running. Afterwards the click must
        // have counted exactly once and paste must read as disabled.
        CopyPasteControl control;
        int pastes = 0;
        CopyPasteActions actions;
        actions.paste = [&control, &pastes]
        {
            ++pastes;
            control.clearActions(); // destroys the running function's original
        };
        control.setActions (std::move (actions));
        control.mouseUp (mouseEventAt (control, overPaste));
        EXPECT_EQ (pastes, 1);
        EXPECT_FALSE (control.isPasteEnabled());
    }
    {
        auto control = std::make_unique<CopyPasteControl>();
        CopyPasteActions actions;
        // Resetting the unique_ptr destroys the control inside its own mouseUp. The expectation
        // below only needs the pointer to be null afterwards, so it holds only if mouseUp survives
        // the deletion.
        actions.copy = [&control] { control.reset(); };
        control->setActions (std::move (actions));
        control->mouseUp (mouseEventAt (*control, overCopy));
        EXPECT_EQ (control, nullptr);
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls
