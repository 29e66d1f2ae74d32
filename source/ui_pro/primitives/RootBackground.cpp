/*
 * Paints the editor's opaque backdrop as layers, each over the last, inside one rounded rectangle:
 * a solid fill, a vertical gradient body, an off-centre radial tint, grain, an inner shade, an
 * outline, an edge highlight and a short top line. getContentBounds gives children the inset
 * interior.
 */
#include "ui_pro/primitives/RootBackground.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/NoiseTextures.h"
#include "ui_pro/PaintLibrary.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
    constexpr float gradientMidStop = 0.55f;
    constexpr float tintCentreAlpha = 0.14f;
    constexpr float tintMidAlpha = 0.055f;
    constexpr float tintMidStop = 0.38f;
    constexpr float tintClearStop = 0.72f;
    constexpr float tintVerticalOffset = 0.18f; // of the height, above and below the middle
    constexpr float tintHorizontalReach = 0.48f; // of the width
    constexpr float grainOpacity = 0.018f;
    constexpr float edgeHighlightAlpha = 0.05f;
    constexpr float topLineAlpha = 0.045f;
    constexpr float topLineOffset = 1.0f;
} // namespace

RootBackground::RootBackground()
{
    // Declaring the component opaque is sound because paint begins with fillAll, which covers
    // every pixel.
    setOpaque (true);
}

juce::Rectangle<int> RootBackground::getContentBounds() const
{
    const int inset = componentMetrics().rootContentInset;
    const int width = getWidth() - 2 * inset, height = getHeight() - 2 * inset;
    return { inset, inset, width < 1 ? 0 : width, height < 1 ? 0 : height };
}

void RootBackground::paint (juce::Graphics& g)
{
    const auto& colours = palette();
    const auto bounds = getLocalBounds().toFloat();
    // Pulled in by half a pixel on each side so that strokes along the edge land on pixel centres.
    // jmax keeps a 0 or 1 px component from getting a negative size.
    const juce::Rectangle<float> r (bounds.getX() + 0.5f, bounds.getY() + 0.5f, juce::jmax (bounds.getWidth() - 1.0f, 0.0f),
                                    juce::jmax (bounds.getHeight() - 1.0f, 0.0f));
    const auto radius = (float) cornerRadii().rootBackground;
    const float cx = r.getCentreX();

    g.fillAll (colours[PaletteColour::rootFill]);

    juce::ColourGradient body (colours[PaletteColour::rootGradientTop], cx, r.getY(), colours[PaletteColour::rootFill],
                               cx, r.getBottom(), false);
    body.addColour (gradientMidStop, colours[PaletteColour::rootGradientMid]);
    g.setGradientFill (body);
    g.fillRoundedRectangle (r, radius);

    const auto tint = colours[PaletteColour::rootRadialTint];
    const float middleY = r.getY() + 0.5f * r.getHeight();
    // The tint's centre sits 18% of the height above the middle. The second point, 48% of the
    // width to the right and 18% below, sets the radius. The tint fades to clear by 72% of that
    // radius.
    juce::ColourGradient glow (tint.withAlpha (tintCentreAlpha), cx, middleY - tintVerticalOffset * r.getHeight(),
                               juce::Colours::transparentBlack, cx + tintHorizontalReach * r.getWidth(),
                               middleY + tintVerticalOffset * r.getHeight(), true);
    glow.addColour (tintMidStop, tint.withAlpha (tintMidAlpha));
    glow.addColour (tintClearStop, juce::Colours::transparentBlack);
    g.setGradientFill (glow);
    g.fillRoundedRectangle (r, radius);

    paintGrain (g, r, radius, grainOpacity);
    paintInnerShade (g, r, radius);

    g.setColour (colours[PaletteColour::outline]);
    g.drawRoundedRectangle (r, radius, strokeWidths().outline);

    paintEdgeHighlight (g, r, radius, edgeHighlightAlpha);

    g.setColour (juce::Colours::white.withAlpha (topLineAlpha));
    // The top line stops one corner radius short of each end so it stays on the straight part of
    // the edge.
    g.drawLine (r.getX() + radius, r.getY() + topLineOffset, r.getRight() - radius, r.getY() + topLineOffset,
                strokeWidths().outline);
}

} // namespace brindlewood::ui_pro::primitives
