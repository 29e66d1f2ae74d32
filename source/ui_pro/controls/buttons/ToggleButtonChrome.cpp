/*
 * Paints the chrome shared by the kit's toggle buttons in two calls around each button's own face.
 * paintToggleButtonBody comes first and draws a drop shadow, the toggle body fill through
 * paintToggleBody and an outline in the caller's colour. paintToggleButtonOverlay comes last and
 * darkens a pressed button or lightens a hovered one.
 */
#include "ui_pro/controls/buttons/ToggleButtonChrome.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    const juce::Colour shadowColour { 0x55000000 };
    const juce::Colour outlineColour { 0xff1a2228 };
    const juce::Colour pressedOverlay { 0x33000000 };
    const juce::Colour hoverOverlay { 0x12ffffff };
    constexpr float shadowDrop = 1.0f;
} // namespace

juce::Colour toggleButtonOutlineColour()
{
    return outlineColour;
}

void paintToggleButtonBody (juce::Graphics& g, juce::Rectangle<float> bounds, bool isOn, juce::Colour accent,
                            juce::Colour outline)
{
    g.setColour (shadowColour);
    // The shadow is the body shape shifted 1 px down, so only a 1 px strip below the body shows.
    g.fillRoundedRectangle (bounds.translated (0.0f, shadowDrop), toggleButtonRadius);

    paintToggleBody (g, bounds, isOn, accent, toggleButtonRadius);

    g.setColour (outline);
    // The outline rectangle is inset half a pixel on each side and clamped at zero size, so the
    // stroke stays within the bounds and a button under 1 px never gets a negative rectangle.
    g.drawRoundedRectangle (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                            juce::jmax (bounds.getHeight() - 1.0f, 0.0f), toggleButtonRadius, strokeWidths().outline);
}

void paintToggleButtonOverlay (juce::Graphics& g, juce::Rectangle<float> bounds, bool isHighlighted, bool isDown)
{
    // The press check comes first below, so a pressed button never shows the hover tint.
    if (! isDown && ! isHighlighted)
        return;
    g.setColour (isDown ? pressedOverlay : hoverOverlay);
    g.fillRoundedRectangle (bounds, toggleButtonRadius);
}

} // namespace brindlewood::ui_pro::controls
