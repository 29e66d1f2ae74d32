/*
 * The editor's bottom bar keeps only the item list, hands all item handling to bar_items, and
 * paints itself from the editor layout metrics. resized re-applies the stored rectangles, which
 * are in bar coordinates and so do not change when the bar's size changes.
 */
#include "ui_pro/layout/FooterBar.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"

#include <algorithm>

namespace brindlewood::ui_pro::layout
{
namespace
{
    constexpr float topHighlightAlpha = 0.04f;
    constexpr float outlineInset = 0.5f;
} // namespace

FooterBar::FooterBar() = default;

FooterBar::~FooterBar() = default;

void FooterBar::addItem (juce::Component& component, juce::Rectangle<int> bounds)
{
    bar_items::add (*this, items, component, bounds);
}

void FooterBar::removeItem (juce::Component* component)
{
    bar_items::remove (*this, items, component);
}

void FooterBar::clearItems()
{
    bar_items::clear (*this, items);
}

juce::Rectangle<int> FooterBar::getItemBounds (const juce::Component* component) const
{
    return bar_items::boundsOf (items, component);
}

juce::Rectangle<int> FooterBar::getContentBounds() const
{
    const auto& metrics = editorLayoutMetrics();
    // With insets of 12 and 6, a 400 by 40 bar gives content (12, 6, 376, 28).
    return bar_items::insetContent (getLocalBounds(), metrics.footerItemInsetX, metrics.footerItemInsetY);
}

void FooterBar::paint (juce::Graphics& g)
{
    const auto& metrics = editorLayoutMetrics();
    const auto bounds = getLocalBounds();
    const auto radius = (float) metrics.footerRadius;
    const auto width = (float) bounds.getWidth();

    // The body goes down first so the divider, highlight and outline are drawn over it.
    paintControlBody (g, bounds.toFloat(), metrics.footerFill, radius);

    g.setColour (metrics.footerDivider);
    // Row 0 takes the divider and row 1 a faint white highlight, giving a bevel along the top
    // edge.
    g.drawHorizontalLine (0, 0.0f, width);
    g.setColour (juce::Colours::white.withAlpha (topHighlightAlpha));
    g.drawHorizontalLine (1, 0.0f, width);

    g.setColour (metrics.footerOutline);
    // The half-pixel inset centres a 1-pixel stroke on whole pixels; width and height shrink by 1
    // to match and stay at 0 or more for a bar smaller than a pixel.
    g.drawRoundedRectangle ((float) bounds.getX() + outlineInset, (float) bounds.getY() + outlineInset,
                            std::max (width - 1.0f, 0.0f), std::max ((float) bounds.getHeight() - 1.0f, 0.0f), radius,
                            strokeWidths().outline);
}

void FooterBar::resized()
{
    bar_items::place (*this, items);
}

} // namespace brindlewood::ui_pro::layout
