/*
 * Draws a caption in bold primary text above a two-row rule, a light row over a black one, across
 * the full width at the bottom. setText repaints only when the text changes.
 */
#include "ui_pro/primitives/SectionTitle.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
    constexpr int ruleBand = 6; // rows kept below the text for the rules
    constexpr float fontHeight = 13.0f;
    const juce::Colour ruleColour { 0xff3a4650 };
} // namespace

SectionTitle::SectionTitle (juce::String initialText) : text (std::move (initialText))
{
    setInterceptsMouseClicks (false, false);
}

SectionTitle::~SectionTitle() = default;

void SectionTitle::setText (const juce::String& newText)
{
    if (newText == text)
        return;
    text = newText;
    repaint();
}

void SectionTitle::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    // The rule takes at most ruleBand rows from the bottom. At 20 px high, the caption gets rows 0
    // to 13 and the rule rows 14 and 15. A component under 6 px high gives all its rows to the
    // rule, so no text shows.
    const int ruleTop = juce::jmin (bounds.getHeight(), ruleBand);
    const int ruleRow = bounds.getBottom() - ruleTop;

    g.setColour (palette()[PaletteColour::textPrimary]);
    g.setFont (makeBoldFont (fontHeight));
    g.drawText (text, bounds.withHeight (bounds.getHeight() - ruleTop), juce::Justification::centredLeft, true);

    g.setColour (ruleColour);
    g.drawHorizontalLine (ruleRow, (float) bounds.getX(), (float) bounds.getRight());
    g.setColour (juce::Colours::black);
    g.drawHorizontalLine (ruleRow + 1, (float) bounds.getX(), (float) bounds.getRight());
}

} // namespace brindlewood::ui_pro::primitives
