/*
 * Draws the corner grip as three parallel 45° strokes around a point inset from the bottom-right
 * corner, coloured from resizeGripMetrics by drag and hover state.
 */
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"

#include "ui_pro/DesignTokens.h"

namespace brindlewood::ui_pro::chrome
{

void ResizeHandleLookAndFeel::drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver,
                                                 bool isMouseDragging)
{
    constexpr int strokeCount = 3;
    const auto& grip = resizeGripMetrics();
    // Dragging takes precedence over hover, so the grip keeps its dragging colour while the mouse
    // is also over it.
    g.setColour (isMouseDragging ? grip.dragging : (isMouseOver ? grip.hover : grip.normal));

    const auto cx = (float) (width - grip.gripInset);
    const auto cy = (float) (height - grip.gripInset);
    const juce::PathStrokeType stroke (grip.strokeThickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    for (int i = 0; i < strokeCount; ++i)
    {
        // The first stroke has no length: with round caps it is the dot in the corner.
        const auto offset = (float) (grip.strokeStep * i);
        juce::Path diagonal;
        // Stroke i runs from i steps left of the corner point to i steps above it, so the
        // diagonals nest outward from the dot.
        diagonal.startNewSubPath (cx - offset, cy);
        diagonal.lineTo (cx, cy - offset);
        g.strokePath (diagonal, stroke);
    }
}

} // namespace brindlewood::ui_pro::chrome
