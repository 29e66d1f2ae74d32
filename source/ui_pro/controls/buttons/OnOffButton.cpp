/*
 * Draws a toggle button in one of two faces over the shared toggle body. The text pill shows the
 * label, or ON/OFF when there is none, in the accent when on and in primary text when off. The
 * lamp shows no text; when it is on it fills the inside with a translucent accent and a white
 * gloss strip. Each setter stores its value and repaints only on a change, and a click toggles the
 * state through juce::Button.
 */
#include "ui_pro/controls/buttons/OnOffButton.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/buttons/ToggleButtonChrome.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float fontHeight = 14.0f;
    const juce::Colour lampOffOutline { 0xff4a5560 };
    constexpr float lampInset = 2.0f, lampRadius = 3.0f, lampAlpha = 0.85f;
    constexpr float glossInset = 3.0f, glossRadius = 2.0f, glossAlpha = 0.18f;
    constexpr float glossHeightFraction = 0.3f, glossMinHeight = 2.0f;
} // namespace

OnOffButton::OnOffButton (juce::Colour accentToUse) : juce::Button ("OnOff"), accent (accentToUse)
{
    setClickingTogglesState (true);
}

OnOffButton::~OnOffButton() = default;

void OnOffButton::setAccentColour (juce::Colour newAccent)
{
    if (newAccent == accent)
        return;
    accent = newAccent;
    repaint();
}

void OnOffButton::setLabel (const juce::String& newLabel)
{
    if (newLabel == label)
        return;
    label = newLabel;
    repaint();
}

void OnOffButton::setStyle (int newStyle)
{
    if (newStyle == style)
        return;
    style = newStyle;
    repaint();
}

void OnOffButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    const auto bounds = getLocalBounds().toFloat();
    const bool isOn = getToggleState();
    // Only lampStyle selects the lamp; any other style value draws the text pill.
    const bool isLamp = style == lampStyle;
    // An off lamp gets its own outline colour; every other case uses the shared toggle outline.
    paintToggleButtonBody (g, bounds, isOn, accent, isLamp && ! isOn ? lampOffOutline : toggleButtonOutlineColour());

    if (! isLamp)
    {
        g.setColour (isOn ? accent : palette()[PaletteColour::textPrimary]);
        g.setFont (makeBoldFont (fontHeight));
        // The last argument lets juce shorten a label that does not fit with an ellipsis.
        g.drawText (label.isNotEmpty() ? label : juce::String (isOn ? "ON" : "OFF"), getLocalBounds(),
                    juce::Justification::centred, true);
    }
    else if (isOn)
    {
        const float x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
        g.setColour (accent.withAlpha (lampAlpha));
        // The fill is inset 2 px on each side, and its size is clamped at zero so a tiny button
        // never gets a negative rectangle.
        g.fillRoundedRectangle (x + lampInset, y + lampInset, juce::jmax (w - 2.0f * lampInset, 0.0f),
                                juce::jmax (h - 2.0f * lampInset, 0.0f), lampRadius);
        g.setColour (juce::Colours::white.withAlpha (glossAlpha));
        // The gloss is 30% of the height but at least 2 px: a 20 px button gets 6 px, and a 5 px
        // button gets 2 px instead of 1.5.
        g.fillRoundedRectangle (x + glossInset, y + glossInset, juce::jmax (w - 2.0f * glossInset, 0.0f),
                                juce::jmax (glossHeightFraction * h, glossMinHeight), glossRadius);
    }

    paintToggleButtonOverlay (g, bounds, isHighlighted, isDown);
}

} // namespace brindlewood::ui_pro::controls
