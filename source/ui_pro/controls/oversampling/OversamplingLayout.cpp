/*
 * Places the chooser's panel relative to the chip and splits it into equal rows, taking every size
 * from the oversampling tokens.
 */
#include "ui_pro/controls/oversampling/OversamplingLayout.h"

#include "ui_pro/DesignTokens.h"

namespace brindlewood::ui_pro::controls
{

juce::Rectangle<int> placeOversamplingPanel (juce::Rectangle<int> control, juce::Rectangle<int> area)
{
    const auto& m = oversamplingMetrics();
    const int width = m.popupWidth;
    const int height = 2 * m.popupInnerInset + oversamplingChoiceCount * m.popupRowHeight;
    const int margin = m.popupMargin;

    // The panel's right edge aligns with the chip but never goes left of the margin. The min then
    // pulls it inside the right margin only when the panel fits between both margins, so an area
    // that is too narrow leaves it at the left margin.
    int x = std::max (control.getRight() - width, area.getX() + margin);
    if (area.getRight() - margin - width >= area.getX() + margin)
        x = std::min (x, area.getRight() - margin - width);

    int y = std::max (control.getY() - m.popupGap - height, area.getY() + margin);
    if (area.getBottom() - margin - height >= area.getY() + margin)
        y = std::min (y, area.getBottom() - margin - height);

    return { x, y, width, height };
}

juce::Rectangle<int> oversamplingRowBounds (int index, juce::Rectangle<int> panel)
{
    const auto& m = oversamplingMetrics();
    return { panel.getX() + m.popupInnerInset, panel.getY() + m.popupInnerInset + index * m.popupRowHeight,
             std::max (panel.getWidth() - 2 * m.popupInnerInset, 0), m.popupRowHeight };
}

} // namespace brindlewood::ui_pro::controls
