/*
 * Paints the face shared by the command buttons and picks their icon colour, all from the
 * undo/redo token block. An enabled hovered button gets the lit toggle body; otherwise the unlit
 * body is overlaid with a translucent tint, and an outline is drawn last.
 */
#include "ui_pro/controls/commands/CommandButtonFace.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float bodyTintAlpha = 0.92f;
    constexpr int bodyTintInset = 1;
}

void paintCommandButtonFace (juce::Graphics& g, juce::Rectangle<int> area, bool isEnabled, bool isHovered)
{
    const auto& m = undoRedoMetrics();
    // Hover lights the face only when enabled, so a disabled button looks the same under the
    // pointer.
    const bool lit = isEnabled && isHovered;
    const auto radius = (float) m.radius;

    paintToggleBody (g, area.toFloat(), lit, palette()[PaletteColour::accent], radius);
    if (! lit)
    {
        g.setColour ((isEnabled ? m.body : m.bodyDisabled).withAlpha (bodyTintAlpha));
        // Inset by one pixel with the radius reduced by one (never below 0) so the tint sits
        // inside the outline's curve.
        g.fillRoundedRectangle (area.reduced (bodyTintInset).toFloat(), std::max (radius - 1.0f, 0.0f));
    }

    g.setColour (isEnabled ? m.outline : palette()[PaletteColour::disabledCommandOutline]);
    const juce::Rectangle<float> outline ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                                          (float) std::max (area.getWidth() - 1, 0),
                                          (float) std::max (area.getHeight() - 1, 0));
    g.drawRoundedRectangle (outline, radius, strokeWidths().outline);
}

juce::Colour commandIconColour (bool isEnabled, bool isHovered)
{
    const auto& m = undoRedoMetrics();
    // Disabled wins over hover.
    if (! isEnabled)
        return m.iconDisabled;
    return isHovered ? m.iconHover : m.icon;
}

} // namespace brindlewood::ui_pro::controls
