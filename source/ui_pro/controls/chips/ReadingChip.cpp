/*
 * Shared body of the reading chips. The constructor sizes the chip from its metrics block, and
 * paint draws the chip body, then the caption over the subclass's value text across the chip's
 * full width. repaintValueIfChanged is called by showReading with the text from before the store,
 * and it repaints only the value row, only when the formatted text differs.
 */
#include "ui_pro/controls/chips/ReadingChip.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/chips/StatusChip.h"

namespace brindlewood::ui_pro::controls
{

ReadingChip::ReadingChip (const StatusChipMetrics& metricsToUse, const juce::String& captionText)
    : metrics (metricsToUse), caption (captionText)
{
    setSize (metrics.width, metrics.height);
}

juce::Rectangle<int> ReadingChip::getPreferredBounds() const
{
    return { metrics.width, metrics.height };
}

void ReadingChip::repaintValueIfChanged (const juce::String& textBefore)
{
    if (getValueText() == textBefore)
        return;
    // The value's row across the chip, with room for glyphs that reach out of it.
    constexpr int glyphBleed = 2;
    const auto look = statusChipLook (metrics);
    // With valueTop 20, the row runs from y 20 to 20 + statusChipValueRowHeight. It is widened by
    // 2 px above and below, then clipped to the chip's bounds.
    repaint (juce::Rectangle<int> (0, look.valueTop, getWidth(), statusChipValueRowHeight).expanded (0, glyphBleed)
                 .getIntersection (getLocalBounds()));
}

void ReadingChip::paint (juce::Graphics& g)
{
    const auto look = statusChipLook (metrics);
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    paintStatusChipBody (g, bounds, look, enabled);
    // The text spans the chip minus the inset on each side, and never goes below zero width.
    const int textWidth = std::max (bounds.getWidth() - 2 * look.textInsetX, 0);
    drawStatusChipTexts (g, bounds, look, getCaption(), getValueText(), textWidth, enabled);
}

} // namespace brindlewood::ui_pro::controls
