/*
 * Keeps a plate's style and accent index and repaints only when either changes. It paints the
 * whole bounds through paintInsetPlate, using the accent colour looked up from the index.
 * getContentBounds gives children the padded interior.
 */
#include "ui_pro/primitives/InsetPlate.h"

#include "ui_pro/DesignTokens.h"

namespace brindlewood::ui_pro::primitives
{

InsetPlate::InsetPlate (InsetPlateStyle initialStyle) : style (initialStyle) {}

InsetPlate::~InsetPlate() = default;

void InsetPlate::setStyle (InsetPlateStyle newStyle)
{
    if (newStyle == style)
        return;
    style = newStyle;
    repaint();
}

void InsetPlate::setAccentIndex (int newAccentIndex)
{
    if (newAccentIndex == accentIndex)
        return;
    accentIndex = newAccentIndex;
    repaint();
}

juce::Colour InsetPlate::getAccentColour() const
{
    return accentColour (accentIndex);
}

juce::Rectangle<int> InsetPlate::getContentBounds() const
{
    const int padding = insetPlateMetrics().contentPadding;
    const int width = getWidth() - 2 * padding, height = getHeight() - 2 * padding;
    // Negative sizes clamp to 0: a padding of 8 on a 10 px wide plate gives 10 - 16 = -6, returned
    // as width 0.
    return { padding, padding, width < 1 ? 0 : width, height < 1 ? 0 : height };
}

void InsetPlate::paint (juce::Graphics& g)
{
    paintInsetPlate (g, getLocalBounds().toFloat(), style, getAccentColour());
}

} // namespace brindlewood::ui_pro::primitives
