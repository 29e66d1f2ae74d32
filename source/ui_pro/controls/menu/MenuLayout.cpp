/*
 * Pure arithmetic that turns token measures and a scale into row heights, row rectangles and the
 * panel's place; it keeps no state and draws nothing.
 */
#include "ui_pro/controls/menu/MenuLayout.h"

#include "ui_pro/DesignTokens.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Smaller scales read as this floor, e.g. scale 0.1 sizes a 42-pixel row as 0.25 × 42 = 10.5,
    // rounded to 10.
    constexpr float minScale = 0.25f;
}

float scaledMenuMeasureFloat (float scale, float value)
{
    return std::max (scale, minScale) * value;
}

int scaledMenuMeasure (float scale, float value)
{
    return juce::roundToInt (scaledMenuMeasureFloat (scale, value));
}

int menuRowHeight (int kind, float scale)
{
    const auto& m = menuMetrics();
    if (kind == MenuItem::separator)
        return scaledMenuMeasure (scale, (float) m.separatorRowHeight);
    if (kind == MenuItem::groupHeader)
        return scaledMenuMeasure (scale, (float) m.groupHeaderRowHeight);
    return scaledMenuMeasure (scale, (float) m.itemRowHeight);
}

int menuContentHeight (const std::vector<MenuItem>& rows, float scale)
{
    // Padding counts above and below the rows, so an empty list still has twice the padding as its
    // height.
    int height = 2 * scaledMenuMeasure (scale, (float) menuMetrics().popupPadding);
    for (const auto& row : rows)
        height += menuRowHeight (row.kind, scale);
    return height;
}

juce::Rectangle<int> menuRowBounds (const std::vector<MenuItem>& rows, int index, juce::Rectangle<int> panel,
                                    float scale)
{
    if (index < 0 || index >= (int) rows.size())
        return {};
    const int padding = scaledMenuMeasure (scale, (float) menuMetrics().popupPadding);
    int top = panel.getY() + padding;
    // A row's top is the padding plus every earlier row's height, found by a linear walk.
    for (int i = 0; i < index; ++i)
        top += menuRowHeight (rows[(size_t) i].kind, scale);
    return { panel.getX() + padding, top, std::max (panel.getWidth() - 2 * padding, 0),
             menuRowHeight (rows[(size_t) index].kind, scale) };
}

juce::Rectangle<int> placeMenuPanel (juce::Rectangle<int> button, juce::Rectangle<int> area, int contentHeight,
                                     float scale)
{
    const auto& m = menuMetrics();
    const int width = scaledMenuMeasure (scale, (float) m.popupWidth);
    const int minHeight = scaledMenuMeasure (scale, (float) m.popupMinHeight);
    // Content below the minimum is raised to it and content above the maximum is cut, leaving
    // later rows past the panel's bottom.
    const int height = contentHeight < minHeight
                           ? minHeight
                           : std::min (contentHeight, scaledMenuMeasure (scale, (float) m.popupMaxHeight));
    const int margin = scaledMenuMeasure (scale, (float) m.popupMargin);
    const int gap = scaledMenuMeasure (scale, (float) m.popupGap);

    int x = std::max (button.getRight() - width, area.getX() + margin);
    // The right-margin clamp runs only when the panel fits between both margins; otherwise the
    // left margin wins and the panel may overhang the right edge.
    if (area.getRight() - margin - width >= area.getX() + margin)
        x = std::min (x, area.getRight() - margin - width);

    // Vertically the same: a gap below the button, pulled up to stay a margin above the bottom
    // only when the height fits.
    int y = std::max (button.getBottom() + gap, area.getY() + margin);
    if (area.getBottom() - margin - height >= area.getY() + margin)
        y = std::min (y, area.getBottom() - margin - height);

    return { x, y, width, height };
}

} // namespace brindlewood::ui_pro::controls
