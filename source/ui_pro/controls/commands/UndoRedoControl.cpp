/*
 * Draws an undo and a redo button side by side in one component and runs the owner's actions when
 * they are clicked. refresh caches the predicate answers in undoEnabled and redoEnabled, and
 * paint, click and the button enablement read those cached flags. Mouse moves record which button
 * is under the pointer for hover painting; a mouse up over a button goes through click, which asks
 * the predicates again before running the action and stops if the action deleted the control.
 */
#include "ui_pro/controls/commands/UndoRedoControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/commands/CommandButtonFace.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Values of hoveredButton and results of buttonAt, as returned by getHoveredButton.
    constexpr int noButton = 0;
    constexpr int undoButton = 1;
    constexpr int redoButton = 2;

    // The arrow's box inside a button, and the shape of its curve (pixels).
    constexpr float arrowInsetX = 9.0f;          // left edge of the arrow box
    constexpr float arrowInsetY = 8.0f;          // top of the curve
    constexpr float curveFootDrop = 4.0f;        // curve start below the mid line
    constexpr float curveTailInset = 2.0f;       // curve start in from the box edge
    constexpr float curveTopDrop = 1.0f;         // first control point below the top
    constexpr float curveBendShift = 1.0f;       // second control point off the box centre
    constexpr float arrowTipInset = 4.0f;        // tip in from the box edge
    constexpr float arrowTipDrop = 1.0f;         // tip below the mid line

    // Unlike isAllowed in EditorCommandController, an unset predicate counts as false here, so a
    // button without canUndo or canRedo stays disabled.
    bool isTrue (const std::function<bool()>& predicate)
    {
        return predicate && predicate();
    }
} // namespace

UndoRedoControl::UndoRedoControl()
{
    const auto& m = undoRedoMetrics();
    setSize (m.width, m.height);
    refresh();
}

void UndoRedoControl::setActions (UndoRedoActions newActions)
{
    actions = std::move (newActions);
    refresh();
}

void UndoRedoControl::clearActions()
{
    actions = {};
    refresh();
}

void UndoRedoControl::refresh()
{
    const bool newUndo = isTrue (actions.canUndo);
    const bool newRedo = isTrue (actions.canRedo);
    // Nothing changed, so no repaint; refresh can be called repeatedly at little cost.
    if (newUndo == undoEnabled && newRedo == redoEnabled)
        return;
    undoEnabled = newUndo;
    redoEnabled = newRedo;
    repaint();
}

void UndoRedoControl::click (bool isUndo)
{
    // Asks the predicates first, so a flag left stale since the last refresh is not trusted.
    refresh();
    if (! (isUndo ? undoEnabled : redoEnabled))
    {
        refresh();
        return;
    }

    // Binds by reference into actions; the copy below keeps the function alive if it calls
    // setActions and replaces the record.
    if (const auto& action = isUndo ? actions.undo : actions.redo)
    {
        // The action may replace our record or delete us while it runs.
        const auto toRun = action;
        // If the action deleted this control, the SafePointer is null and refresh is not called on
        // a destroyed object.
        const juce::Component::SafePointer<UndoRedoControl> self (this);
        toRun();
        if (self == nullptr)
            return;
    }
    refresh();
}

void UndoRedoControl::clickUndo() { click (true); }
void UndoRedoControl::clickRedo() { click (false); }

juce::String UndoRedoControl::getUndoTooltip() const
{
    return actions.undoTooltip ? actions.undoTooltip() : juce::String();
}

juce::String UndoRedoControl::getRedoTooltip() const
{
    return actions.redoTooltip ? actions.redoTooltip() : juce::String();
}

juce::Rectangle<int> UndoRedoControl::getUndoButtonBounds() const
{
    const auto& m = undoRedoMetrics();
    return { 0, 0, m.buttonWidth, m.buttonHeight };
}

juce::Rectangle<int> UndoRedoControl::getRedoButtonBounds() const
{
    const auto& m = undoRedoMetrics();
    // The redo button starts one button width plus the gap to the right of the origin.
    return { m.buttonWidth + m.buttonGap, 0, m.buttonWidth, m.buttonHeight };
}

juce::Rectangle<int> UndoRedoControl::getPreferredBounds() const
{
    const auto& m = undoRedoMetrics();
    return { m.width, m.height };
}

int UndoRedoControl::buttonAt (juce::Point<float> position) const
{
    // Undo is tested first; a point in the gap between the buttons returns noButton.
    if (getUndoButtonBounds().toFloat().contains (position))
        return undoButton;
    if (getRedoButtonBounds().toFloat().contains (position))
        return redoButton;
    return noButton;
}

void UndoRedoControl::drawButton (juce::Graphics& g, juce::Rectangle<int> area, bool isUndo, bool isButtonEnabled,
                                  bool isHovered) const
{
    const auto& m = undoRedoMetrics();
    paintCommandButtonFace (g, area, isButtonEnabled, isHovered);
    const auto iconColour = commandIconColour (isButtonEnabled, isHovered);

    const float left = (float) area.getX() + arrowInsetX;
    const float top = (float) area.getY() + arrowInsetY;
    // Width is clamped at zero so a small area gives a degenerate path rather than a reversed one.
    // For a 36 by 32 area at the origin: left 9, top 8, width 18, middle 8 + 16 * 0.5 = 16.
    const float width = (float) std::max (area.getWidth() - 2 * (int) arrowInsetX, 0);
    const float middle = top + (float) std::max (area.getHeight() - 2 * (int) arrowInsetY, 0) * 0.5f;
    const float headHalf = m.arrowHeadHalfHeight;

    // Undo bends to the left, redo is its mirror image: x measured from the left or the right.
    const auto x = [&] (float fromEdge) { return isUndo ? left + fromEdge : left + width - fromEdge; };
    const float bendX = isUndo ? left + width * 0.5f - curveBendShift : left + width * 0.5f + curveBendShift;

    juce::Path arrow;
    // The curve starts low at the tail, rises toward the top through the two control points and
    // comes down to the head's base at the mid line.
    arrow.startNewSubPath (x (width - curveTailInset), middle + curveFootDrop);
    // The curve ends where the head's two strokes end.
    const float headEndX = x (arrowTipInset + m.arrowHeadLength);
    arrow.cubicTo (x (width - curveTailInset), top + curveTopDrop, bendX, top, headEndX, middle);

    const juce::Point<float> tip (x (arrowTipInset), middle + arrowTipDrop);
    arrow.startNewSubPath (tip);
    // Two strokes from the tip back to headEndX, headHalf above and below the lowered mid line,
    // form the chevron.
    arrow.lineTo (headEndX, middle - headHalf + arrowTipDrop);
    arrow.startNewSubPath (tip);
    arrow.lineTo (headEndX, middle + headHalf + arrowTipDrop);

    g.setColour (iconColour);
    g.strokePath (arrow, juce::PathStrokeType (m.arrowStroke, juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
}

void UndoRedoControl::paint (juce::Graphics& g)
{
    // A disabled component paints both buttons disabled whatever the cached flags say.
    const bool enabled = isEnabled();
    drawButton (g, getUndoButtonBounds(), true, enabled && undoEnabled, hoveredButton == undoButton);
    drawButton (g, getRedoButtonBounds(), false, enabled && redoEnabled, hoveredButton == redoButton);
}

void UndoRedoControl::setHoveredButton (int button)
{
    // Skips the repaint when the pointer moves within the same button.
    if (button == hoveredButton)
        return;
    hoveredButton = button;
    repaint();
}

void UndoRedoControl::mouseMove (const juce::MouseEvent& event)
{
    // Hover is not tracked while disabled; enablementChanged cleared it.
    if (isEnabled())
        setHoveredButton (buttonAt (event.position));
}

void UndoRedoControl::mouseExit (const juce::MouseEvent&)
{
    setHoveredButton (noButton);
}

void UndoRedoControl::mouseUp (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;
    // The release position decides, so pressing on undo and releasing over redo runs redo.
    const int button = buttonAt (event.position);
    if (button == undoButton)
        clickUndo();
    else if (button == redoButton)
        clickRedo();
}

void UndoRedoControl::enablementChanged()
{
    // Clears the hover so a button does not stay highlighted across a change of enablement.
    hoveredButton = noButton;
    repaint();
}

} // namespace brindlewood::ui_pro::controls
