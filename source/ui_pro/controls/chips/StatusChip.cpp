/*
 * Builds one StatusChipLook from either metrics block and paints a chip from it:
 * paintStatusChipBody fills and outlines the body, then drawStatusChipTexts lays the caption and
 * value rows over it, so the body has to be painted first. The two number helpers make a reading
 * safe to show and print it with one decimal.
 */
#include "ui_pro/controls/chips/StatusChip.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{

StatusChipLook statusChipLook (const StatusChipMetrics& m)
{
    // Positional aggregate initialisation: the values must follow StatusChipLook's field order,
    // and because several fields share a type, reordering that struct would swap offsets or
    // colours without a compile error.
    return { m.radius, m.textInsetX, m.captionTop, m.valueTop, m.captionFontHeight, m.valueFontHeight,
             m.body, m.bodyDisabled, m.outline, m.captionColour, m.valueColour, m.disabledText };
}

StatusChipLook statusChipLook (const OutputModeMetrics& m)
{
    return { m.radius, m.textInsetX, m.captionTop, m.valueTop, m.captionFontHeight, m.valueFontHeight,
             m.body, m.bodyDisabled, m.outline, m.captionColour, m.valueColour, m.disabledText };
}

float sanitiseChipReading (float value) noexcept
{
    // The negated test also catches NaN and -0 (which would print as "-0.0").
    if (! std::isfinite (value) || ! (value > 0.0f))
        return 0.0f;
    // Finite positive readings pass through up to the cap, e.g. 12.5 stays 12.5 and 1500 becomes
    // 999.9.
    return std::min (value, maxChipReading);
}

juce::String formatOneDecimal (double value)
{
    return juce::String (value, 1, false);
}

void paintStatusChipBody (juce::Graphics& g, juce::Rectangle<int> bounds, const StatusChipLook& look, bool isEnabled)
{
    // The half-pixel shift and one-pixel-smaller size keep the stroke on pixel centres inside the
    // bounds; e.g. 60 x 36 bounds give a body at (0.5, 0.5) of 59 x 35, and empty bounds give size
    // 0, not -1.
    const juce::Rectangle<float> body ((float) bounds.getX() + 0.5f, (float) bounds.getY() + 0.5f,
                                       (float) std::max (bounds.getWidth() - 1, 0),
                                       (float) std::max (bounds.getHeight() - 1, 0));
    const auto radius = (float) look.radius;
    paintControlBody (g, body, isEnabled ? look.body : look.bodyDisabled, radius);
    g.setColour (look.outline);
    g.drawRoundedRectangle (body, radius, strokeWidths().outline);
}

void drawStatusChipTexts (juce::Graphics& g, juce::Rectangle<int> bounds, const StatusChipLook& look,
                          const juce::String& caption, const juce::String& value, int textWidth, bool isEnabled)
{
    const int x = bounds.getX() + look.textInsetX;

    g.setFont (makeFont (look.captionFontHeight));
    g.setColour (isEnabled ? look.captionColour : look.disabledText);
    // Both rows start at the same inset x and share textWidth; the final true makes drawText end
    // overflowing text with an ellipsis.
    g.drawText (caption, x, bounds.getY() + look.captionTop, textWidth, statusChipCaptionRowHeight,
                juce::Justification::centredLeft, true);

    g.setFont (makeFont (look.valueFontHeight));
    g.setColour (isEnabled ? look.valueColour : look.disabledText);
    g.drawText (value, x, bounds.getY() + look.valueTop, textWidth, statusChipValueRowHeight,
                juce::Justification::centredLeft, true);
}

} // namespace brindlewood::ui_pro::controls
