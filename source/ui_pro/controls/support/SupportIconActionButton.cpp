/*
 * Paints the panel's action buttons. Every length is a design length multiplied by k, the button's
 * drawn height over 46, with 0.45 as the lower limit. The tone picks fill, outline and text
 * colours; pressing darkens the fill and hovering brightens it. A button whose glyph number is 0
 * to 7 draws the glyph at the left with a left-aligned label. Any other glyph number gives a label
 * centred between equal insets.
 */
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/support/SupportIcons.h"
#include "ui_pro/controls/support/SupportPanelStyle.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float designHeight = 46.0f;    // k = height / 46, at least 0.45
    constexpr float smallestUnit = 0.45f;
    constexpr float corner = 6.0f;
    constexpr float glyphInsetX = 14.0f;
    constexpr float glyphHalfSize = 9.0f;
    constexpr float labelAfterGlyph = 42.0f;
    constexpr float labelWidthTrim = 56.0f;
    constexpr float plainLabelInset = 14.0f;
    constexpr float downDarkening = 0.15f;
    constexpr float hoverBrightening = 0.1f;

    struct ToneColours
    {
        juce::Colour fill, outline, text;
    };

    // Tone 1 fills and outlines in the accent colour. Tone 2 keeps the normal fill with a
    // danger-coloured outline and text. Tone 0 and any other number get the normal colours.
    ToneColours coloursFor (int tone)
    {
        using namespace supportstyle;
        const auto accent = accentColour (accentIndex);
        switch (tone)
        {
            case SupportDiagnosticsPanel::IconActionButton::primary: return { accent, accent, primaryText };
            case SupportDiagnosticsPanel::IconActionButton::danger:  return { buttonFill, danger, danger };
            default:                                                  return { buttonFill, buttonOutline, buttonText };
        }
    }
} // namespace

SupportDiagnosticsPanel::IconActionButton::IconActionButton (const juce::String& label, int iconToUse, int toneToUse)
    : juce::Button (label), icon (iconToUse), tone (toneToUse)
{
}

SupportDiagnosticsPanel::IconActionButton::~IconActionButton() = default;

void SupportDiagnosticsPanel::IconActionButton::paintButton (juce::Graphics& g, bool isHighlighted, bool isDown)
{
    // The rectangle is inset half a pixel so the outline stroke falls on pixel centres. jmax keeps
    // the width and height at zero or above for an empty button.
    const juce::Rectangle<float> f (0.5f, 0.5f, juce::jmax ((float) getWidth() - 1.0f, 0.0f),
                                    juce::jmax ((float) getHeight() - 1.0f, 0.0f));
    auto colours = coloursFor (tone);
    // Pressed wins over highlighted, so a button that is both gets only the darker fill.
    if (isDown)
        colours.fill = colours.fill.darker (downDarkening);
    else if (isHighlighted)
        colours.fill = colours.fill.brighter (hoverBrightening);

    // Example: a 46-pixel button has f height 45, so k ≈ 0.978. A 20-pixel button gives 19/46 ≈
    // 0.41, which is raised to 0.45.
    const float k = juce::jmax (f.getHeight() / designHeight, smallestUnit);
    g.setColour (colours.fill);
    g.fillRoundedRectangle (f, corner * k);
    g.setColour (colours.outline);
    g.drawRoundedRectangle (f, corner * k, supportstyle::strokeWidth);

    // Glyph numbers 0 to 7 draw a glyph; 8 (none), negatives and larger values fall to the
    // plain-label branch.
    const bool hasGlyph = icon >= (int) SupportGlyph::document && icon < (int) SupportGlyph::none;
    float labelX, labelWidth;
    auto justification = juce::Justification::centred;
    if (hasGlyph)
    {
        // The glyph box is a square 18k on a side, 14k from the left and vertically centred. At k
        // ≈ 0.978 it sits at x ≈ 14.2, about 17.6 pixels square.
        paintSupportButtonGlyph (g, { f.getX() + glyphInsetX * k, f.getY() + f.getHeight() / 2 - glyphHalfSize * k,
                                      2 * glyphHalfSize * k, 2 * glyphHalfSize * k },
                                 icon, colours.text);
        // The label begins 42k from the left edge, past the glyph. Its width is the button width
        // less 56k.
        labelX = f.getX() + labelAfterGlyph * k;
        labelWidth = f.getWidth() - labelWidthTrim * k;
        justification = juce::Justification::centredLeft;
    }
    else
    {
        labelX = f.getX() + plainLabelInset * k;
        // A plain label gets a 14k inset on both sides; its width is kept at zero or above.
        labelWidth = juce::jmax (f.getWidth() - 2 * plainLabelInset * k, 0.0f);
    }

    // drawText takes an integer rectangle, so the float edges are rounded separately.
    const auto labelArea = juce::Rectangle<int>::leftTopRightBottom (juce::roundToInt (labelX), juce::roundToInt (f.getY()),
                                                                     juce::roundToInt (labelX + labelWidth),
                                                                     juce::roundToInt (f.getBottom()));
    g.setColour (colours.text);
    g.setFont (makeBoldFont (supportstyle::rowTextHeight * k));
    // The stored button text keeps its case; only the painted label is upper-cased.
    g.drawText (getButtonText().toUpperCase(), labelArea, justification, false);
}

} // namespace brindlewood::ui_pro::controls
