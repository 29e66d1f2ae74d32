/*
 * Paints the raised panel in layers: a base from paintRaisedPanel, a faint white radial glow from
 * the centre, and a sheen. On top comes an optional two-column divider whose place the owner sets
 * with setDivider. Clicks pass through to what lies beneath.
 */
#include "ui_pro/primitives/SidePanel.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
    const juce::Colour panelBase { 0xff181c21 };
    constexpr float panelRadius = 5.0f;
    constexpr float glowCentreAlpha = 0.04f;
    constexpr float glowMidAlpha = 0.012f;
    constexpr float glowMidStop = 0.55f;
    constexpr float glowReachFraction = 0.55f;
    constexpr float sheenAlpha = 0.2f;
    constexpr float dividerAlpha = 0.3f;
    constexpr float dividerHighlightAlpha = 0.04f;
} // namespace

SidePanel::SidePanel()
{
    setInterceptsMouseClicks (false, false);
}

SidePanel::~SidePanel() = default;

void SidePanel::setDivider (int x, int top, int bottom)
{
    // Setting the same divider again costs no repaint.
    if (x == dividerX && top == dividerTop && bottom == dividerBottom)
        return;
    dividerX = x;
    dividerTop = top;
    dividerBottom = bottom;
    repaint();
}

void SidePanel::paint (juce::Graphics& g)
{
    const auto r = getLocalBounds().toFloat();
    paintRaisedPanel (g, r, panelBase, panelRadius);

    {
        // Restoring the state at the end of the block keeps the gradient fill from staying set for
        // paintSheen and the divider.
        juce::Graphics::ScopedSaveState saved (g);
        const auto centre = r.getCentre();
        // A 300 x 600 panel gives a reach of 330. The edge point lies diagonally, so the glow's
        // radius is about 467 px.
        const float reach = glowReachFraction * juce::jmax (r.getWidth(), r.getHeight());
        juce::ColourGradient glow (juce::Colours::white.withAlpha (glowCentreAlpha), centre.x, centre.y,
                                   juce::Colours::white.withAlpha (0.0f), centre.x + reach, centre.y + reach, true);
        glow.addColour (glowMidStop, juce::Colours::white.withAlpha (glowMidAlpha));
        g.setGradientFill (glow);
        g.fillRect (r);
    }

    paintSheen (g, r, panelRadius, sheenAlpha);

    // With the default x of -1, the divider stays hidden until setDivider gives it a column and a
    // non-empty row span.
    if (dividerX >= 0 && dividerTop < dividerBottom)
    {
        g.setColour (palette()[PaletteColour::textSecondary].withAlpha (dividerAlpha));
        g.drawVerticalLine (dividerX, (float) dividerTop, (float) dividerBottom);
        g.setColour (juce::Colours::white.withAlpha (dividerHighlightAlpha));
        g.drawVerticalLine (dividerX + 1, (float) dividerTop, (float) dividerBottom);
    }
}

} // namespace brindlewood::ui_pro::primitives
