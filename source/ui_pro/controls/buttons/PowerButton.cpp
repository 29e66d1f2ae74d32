/*
 * Draws a toggle button whose face is a power symbol between the shared toggle body and the hover
 * or press overlay. The symbol is built once as a path in a 24 x 24 design box. Each paint scales
 * a copy into the inset area and strokes it in the accent, over a wider translucent accent glow,
 * when on, or in a fixed grey when off. setAccentColour repaints only on a change.
 */
#include "ui_pro/controls/buttons/PowerButton.h"

#include "ui_pro/controls/buttons/ToggleButtonChrome.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // The icon in a 24 x 24 design box: a ring open at the top (angles clockwise from
    // twelve o'clock) and a stem from the centre up through the gap.
    constexpr float iconCentre = 12.0f;
    constexpr float ringRadius = 9.6f;
    constexpr float ringStartRadians = 0.6974336f;
    constexpr float ringEndRadians = 5.5857515f;
    constexpr float stemTop = -1.2f;

    constexpr float iconInsetFraction = 0.22f; // of the width, on every side
    const juce::Colour offColour { 0xff4a535b };
    constexpr float glowAlpha = 0.3f, glowThickness = 3.4f;
    constexpr float iconThickness = 1.6f;

    juce::Path makePowerIcon()
    {
        juce::Path path;
        // The final true starts the arc as its own sub-path, so the ring and the stem are drawn as
        // separate strokes with the gap at the top left open.
        path.addCentredArc (iconCentre, iconCentre, ringRadius, ringRadius, 0.0f, ringStartRadians, ringEndRadians, true);
        path.startNewSubPath (iconCentre, iconCentre);
        // The stem ends at y = -1.2, above the ring's top at 12 - 9.6 = 2.4, so it pokes through
        // the gap and out of the ring.
        path.lineTo (iconCentre, stemTop);
        return path;
    }
} // namespace

// The icon is built once here in design units and only transformed at paint time.
PowerButton::PowerButton (juce::Colour accentToUse) : juce::Button ("Power"), icon (makePowerIcon()), accent (accentToUse)
{
    setClickingTogglesState (true);
}

PowerButton::~PowerButton() = default;

void PowerButton::setAccentColour (juce::Colour newAccent)
{
    if (newAccent == accent)
        return;
    accent = newAccent;
    repaint();
}

void PowerButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool isOn = getToggleState();
    paintToggleButtonBody (g, bounds, isOn, accent, toggleButtonOutlineColour());

    // The inset comes from the width alone and applies to both axes: a 30 x 30 button is inset 6.6
    // px, leaving a 16.8 x 16.8 area, and a button much wider than tall can end up with zero
    // height.
    const float inset = iconInsetFraction * bounds.getWidth();
    const juce::Rectangle<float> area (bounds.getX() + inset, bounds.getY() + inset,
                                       juce::jmax (bounds.getWidth() - 2.0f * inset, 0.0f),
                                       juce::jmax (bounds.getHeight() - 2.0f * inset, 0.0f));
    if (! area.isEmpty())
    {
        // A copy is transformed so the stored icon stays in design units; scaling the member
        // itself would compound the scale on every paint.
        auto shape = icon;
        // Proportions are kept, so the symbol fits the smaller side of the area and is centred in
        // the other.
        shape.applyTransform (icon.getTransformToScaleToFit (area, true, juce::Justification::centred));
        if (isOn)
        {
            // The wide glow is stroked first so the thin icon stroke lies on top of it.
            g.setColour (accent.withAlpha (glowAlpha));
            g.strokePath (shape, juce::PathStrokeType (glowThickness, juce::PathStrokeType::curved,
                                                       juce::PathStrokeType::rounded));
        }
        g.setColour (isOn ? accent : offColour);
        g.strokePath (shape, juce::PathStrokeType (iconThickness, juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    }

    paintToggleButtonOverlay (g, bounds, isHighlighted, isDown);
}

} // namespace brindlewood::ui_pro::controls
