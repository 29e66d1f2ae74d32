/*
 * Draws a toggle button whose face is two overlapping ring outlines, between the shared toggle
 * body and the hover or press overlay. The rings use the accent when on and the palette's primary
 * text colour when off. A click flips the toggle state through juce::Button, and setAccentColour
 * repaints only on a real change.
 */
#include "ui_pro/controls/buttons/LinkIconButton.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/buttons/ToggleButtonChrome.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float ringWidthFraction = 0.32f, ringMaxWidth = 16.0f;
    constexpr float ringHeightFraction = 0.55f, ringMaxHeight = 10.0f;
    constexpr float ringOverlapFraction = 0.35f;
    constexpr float ringThickness = 1.6f;
} // namespace

LinkIconButton::LinkIconButton (juce::Colour accentToUse) : juce::Button ("Link"), accent (accentToUse)
{
    setClickingTogglesState (true);
}

LinkIconButton::~LinkIconButton() = default;

void LinkIconButton::setAccentColour (juce::Colour newAccent)
{
    if (newAccent == accent)
        return;
    accent = newAccent;
    repaint();
}

void LinkIconButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool isOn = getToggleState();
    paintToggleButtonBody (g, bounds, isOn, accent, toggleButtonOutlineColour());

    // The rings scale with the button but stop growing at 16 x 10 px.
    const float ringWidth = juce::jmin (ringWidthFraction * bounds.getWidth(), ringMaxWidth);
    const float ringHeight = juce::jmin (ringHeightFraction * bounds.getHeight(), ringMaxHeight);
    const float overlap = ringOverlapFraction * ringWidth;
    // The pair spans twice the ring width minus the overlap, so half of that is taken from the
    // centre: a 40 px wide button gives a 12.8 px ring, a 4.48 px overlap and a 21.12 px pair
    // starting 10.56 px left of centre.
    const float left = bounds.getCentreX() - (2.0f * ringWidth - overlap) / 2.0f;
    const float top = bounds.getCentreY() - ringHeight / 2.0f;

    g.setColour (isOn ? accent : palette()[PaletteColour::textPrimary]);
    g.drawEllipse (left, top, ringWidth, ringHeight, ringThickness);
    // The second ring starts where the first ends, pulled back by the overlap.
    g.drawEllipse (left + ringWidth - overlap, top, ringWidth, ringHeight, ringThickness);

    paintToggleButtonOverlay (g, bounds, isHighlighted, isDown);
}

} // namespace brindlewood::ui_pro::controls
