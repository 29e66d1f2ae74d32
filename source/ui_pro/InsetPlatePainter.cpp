/*
 * Paints rounded inset plates in five styles, with every size, alpha and colour taken from the
 * InsetPlateMetrics tokens. The style getters resolve a style to its radius, gradient colours and
 * outline; unknown styles fall back to the plain style. paintInsetPlate uses them to layer a drop
 * shadow, base fill, vertical body gradient, style texture, top hairline, style edge treatment and
 * outline, in that order. Mottle, speckle and radial blobs are public helpers it calls for the
 * plain style. Each painter saves the graphics state and restores it on exit.
 */
#include "ui_pro/InsetPlatePainter.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/NoiseTextures.h"
#include "ui_pro/PaintLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace brindlewood::ui_pro
{
namespace
{
    using juce::Colour;
    using juce::Rectangle;

    constexpr float edgeHighlightExtraAlpha = 0.02f;
    constexpr float accentGlowStrength = 0.3f;
    constexpr float bodyBaseStop = 0.35f;
    constexpr float dashOnLength = 4.0f, dashOffLength = 3.0f;

    // Mottle blobs as fractions of the plate: x, y, width, height, alpha share.
    struct Blob { float x, y, w, h, alphaShare; bool isLight; };
    // Light blobs use the light mottle colour and alpha; dark blobs use the dark ones. alphaShare
    // scales that alpha, so the third blob gets 0.035 * 0.7 = 0.0245.
    constexpr Blob mottleBlobs[] = {
        { 0.03f, 0.05f, 0.46f, 0.56f, 1.0f, true },
        { 0.36f, 0.16f, 0.42f, 0.52f, 1.0f, false },
        { 0.58f, 0.48f, 0.34f, 0.38f, 0.7f, true },
        { 0.12f, 0.62f, 0.48f, 0.34f, 0.72f, false },
    };
    constexpr float washEndX = 0.42f, washEndY = 0.08f, washPeakStop = 0.4f;
    constexpr float blobMidStop = 0.45f, blobMidAlphaShare = 0.42f;

    // Speckle grid: margin from the edges, minimum steps, hash constants and speck placement.
    constexpr int speckleMargin = 4;
    constexpr int speckleMinStep = 4;
    constexpr std::uint32_t speckleHashX = 73856093u, speckleHashY = 19349663u;
    constexpr std::uint32_t speckleHitMask = 31u, speckleHitLimit = 2u;
    constexpr float speckleQuarter = 0.25f;
    constexpr float speckleAlphaDivisor = 14.0f, speckleAlphaBase = 0.55f;

    // Shrinks by one pixel on every side, clamping the size at zero so a plate two pixels or
    // thinner gives an empty rectangle rather than a negative one.
    Rectangle<float> insetByOne (Rectangle<float> r)
    {
        return { r.getX() + 1.0f, r.getY() + 1.0f, std::max (r.getWidth() - 2.0f, 0.0f),
                 std::max (r.getHeight() - 2.0f, 0.0f) };
    }

    struct PlateColours { Colour top, base, bottom; };

    // Plain and any unlisted style value share the style-0 colours. This keeps paintInsetPlate
    // defined for every style it is given.
    PlateColours plateColours (InsetPlateStyle style)
    {
        const auto& m = insetPlateMetrics();
        switch (style)
        {
            case InsetPlateStyles::recessed:     return { m.style1Top, m.style1Base, m.style1Bottom };
            case InsetPlateStyles::darkFlat:     return { m.style2Top, m.style2Base, m.style2Bottom };
            case InsetPlateStyles::accentTinted: return { m.style3Top, m.style3Base, m.style3Bottom };
            case InsetPlateStyles::translucent:  return { m.style4Top, m.style4Base, m.style4Bottom };
            default:                             return { m.style0Top, m.style0Base, m.style0Bottom };
        }
    }
} // namespace

// Recessed gives 4, the dark-flat, accent-tinted and translucent styles give 4, and plain or
// unknown styles give the default of 5.
float plateRadius (InsetPlateStyle style)
{
    const auto& m = insetPlateMetrics();
    if (style == InsetPlateStyles::recessed)
        return (float) m.radiusStyle1;
    if (style == InsetPlateStyles::darkFlat || style == InsetPlateStyles::accentTinted
        || style == InsetPlateStyles::translucent)
        return (float) m.radiusStyles2To4;
    return (float) m.radiusDefault;
}

juce::Colour plateTopColour (InsetPlateStyle style) { return plateColours (style).top; }
juce::Colour plateBaseColour (InsetPlateStyle style) { return plateColours (style).base; }
juce::Colour plateBottomColour (InsetPlateStyle style) { return plateColours (style).bottom; }

// Only the accent-tinted outline depends on the accent argument; every other style ignores it.
juce::Colour plateOutlineColour (InsetPlateStyle style, juce::Colour accent)
{
    const auto& m = insetPlateMetrics();
    switch (style)
    {
        case InsetPlateStyles::recessed:     return m.style1Outline;
        case InsetPlateStyles::darkFlat:     return m.style2Outline;
        case InsetPlateStyles::accentTinted: return accent;
        case InsetPlateStyles::translucent:  return m.style4DashedOutline;
        default:                             return m.style0Outline;
    }
}

// Accent-tinted gives 0.88, translucent 0.62, and all others 0.52. The result is applied to the
// outline colour with withAlpha, which replaces that colour's own alpha.
float plateOutlineAlpha (InsetPlateStyle style)
{
    const auto& m = insetPlateMetrics();
    if (style == InsetPlateStyles::accentTinted)
        return m.outlineAlphaStyle3;
    if (style == InsetPlateStyles::translucent)
        return m.dashedOutlineAlphaStyle4;
    return m.outlineAlpha;
}

void paintInsetPlate (juce::Graphics& g, juce::Rectangle<float> rect, InsetPlateStyle style, juce::Colour accent)
{
    // A zero or negative size draws nothing, which also keeps the helpers below from getting
    // inverted rectangles.
    if (rect.getWidth() <= 0.0f || rect.getHeight() <= 0.0f)
        return;
    juce::Graphics::ScopedSaveState saved (g);

    const auto& m = insetPlateMetrics();
    const float radius = plateRadius (style);
    const auto colours = plateColours (style);
    // Half-pixel inset so a 1-pixel outline on a whole-pixel rect covers whole pixels. Example:
    // (0, 0, 100, 40) gives outer (0.5, 0.5, 99, 39) and inner (1.5, 1.5, 97, 37).
    const Rectangle<float> outer (rect.getX() + 0.5f, rect.getY() + 0.5f, std::max (rect.getWidth() - 1.0f, 0.0f),
                                  std::max (rect.getHeight() - 1.0f, 0.0f));
    const auto inner = insetByOne (outer);

    g.setColour (m.dropShadowColour.withAlpha (m.dropShadowAlpha));
    // The shadow is shifted down one pixel, and the base fill drawn next covers all of it except
    // the strip peeking out below the plate.
    g.fillRoundedRectangle (outer.translated (0.0f, 1.0f), radius);

    g.setColour (colours.base);
    // The solid base fills the one-pixel ring between outer and inner that the gradient below
    // leaves uncovered.
    g.fillRoundedRectangle (outer, radius);

    juce::ColourGradient body (colours.top, outer.getX(), outer.getY(), colours.bottom, outer.getX(),
                               outer.getBottom(), false);
    // Three stops: top at 0, base at 0.35 and bottom at 1 down the plate's height.
    body.addColour (bodyBaseStop, colours.base);
    g.setGradientFill (body);
    g.fillRoundedRectangle (inner, radius);

    if (style == InsetPlateStyles::plain)
    {
        paintMottle (g, outer, radius);
        paintSpeckle (g, outer, radius);
    }
    else if (style == InsetPlateStyles::accentTinted)
    {
        g.setColour (accent.withAlpha (m.accentFillAlphaStyle3));
        g.fillRoundedRectangle (inner, radius);
        // The accent tint goes in before the hairline and outline so those stay on top of it.
        paintGlowOutline (g, outer, accent, radius, accentGlowStrength);
    }

    // Example: a plate at y = 10 puts the hairline on row 11, just inside the top edge. It runs
    // from radius past the left edge to radius before the right, so it stops short of both rounded
    // corners.
    const int hairlineRow = (int) (rect.getY() + 0.5f) + 1;
    g.setColour (juce::Colours::white.withAlpha (m.topHairlineAlpha));
    g.drawHorizontalLine (hairlineRow, rect.getX() + 0.5f + radius, outer.getX() + outer.getWidth() - radius);

    if (style == InsetPlateStyles::plain)
    {
        paintEdgeHighlight (g, outer, radius, m.topHairlineAlpha + edgeHighlightExtraAlpha);
    }
    else if (style == InsetPlateStyles::recessed)
    {
        // The inner shadow alpha (0.34) drives the sheen, and then an inner outline of the same
        // alpha is drawn one pixel inside the outer edge.
        paintSheen (g, outer, radius, m.innerShadowAlphaStyle1);
        paintInnerShade (g, outer, radius);
        g.setColour (juce::Colours::black.withAlpha (m.innerShadowAlphaStyle1));
        g.drawRoundedRectangle (inner, radius, strokeWidths().outline);
    }

    const auto outline = plateOutlineColour (style, accent).withAlpha (plateOutlineAlpha (style));
    // The translucent style swaps the solid outline for a dashed one (4 on, 3 off) and returns
    // early. createDashedStroke yields filled outlines, so the result is filled, not stroked.
    if (style == InsetPlateStyles::translucent)
    {
        juce::Path shape;
        shape.addRoundedRectangle (outer, radius);
        juce::Path dashed;
        const float dashes[] = { dashOnLength, dashOffLength };
        juce::PathStrokeType (strokeWidths().outline).createDashedStroke (dashed, shape, dashes, 2);
        g.setColour (outline);
        g.fillPath (dashed);
        return;
    }

    g.setColour (outline);
    g.drawRoundedRectangle (outer, radius, strokeWidths().outline);
}

void paintInsetPlateDefault (juce::Graphics& g, juce::Rectangle<float> rect, InsetPlateStyle style)
{
    // Uses the palette's accent entry, so the accent-tinted style gets the kit accent without the
    // caller passing one.
    paintInsetPlate (g, rect, style, palette()[PaletteColour::accent]);
}

void paintMottle (juce::Graphics& g, juce::Rectangle<float> rect, float radius)
{
    const auto& m = insetPlateMetrics();
    const auto inner = insetByOne (rect);
    juce::Graphics::ScopedSaveState saved (g);
    // Blobs and wash are clipped to the inner rounded rectangle so nothing spills onto the outline
    // ring or past the corners.
    clipToRoundedRect (g, inner, radius);

    const float x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    for (const auto& blob : mottleBlobs)
    {
        const auto colour = blob.isLight ? m.mottleLightColour : m.mottleDarkColour;
        const float alpha = (blob.isLight ? m.mottleLightAlpha : m.mottleDarkAlpha) * blob.alphaShare;
        // Blob geometry is fractional. Example: on a 200 by 100 plate at the origin, the first
        // blob sits at (6, 5) with size 92 by 56.
        paintRadialBlob (g, { x + blob.x * w, y + blob.y * h, blob.w * w, blob.h * h }, colour.withAlpha (alpha),
                         colour.withAlpha (0.0f));
    }

    // A linear wash along a short diagonal from the top-left towards (x + 0.42w, y + 0.08h). It
    // starts transparent and reaches full wash alpha 0.4 of the way along.
    juce::ColourGradient wash (m.washColour.withAlpha (0.0f), x, y, m.washColour.withAlpha (m.washAlpha),
                               x + washEndX * w, y + washEndY * h, false);
    wash.addColour (washPeakStop, m.washColour.withAlpha (m.washAlpha));
    wash.addColour (1.0, m.washColour.withAlpha (0.0f));
    g.setGradientFill (wash);
    g.fillRect (inner);
}

void paintSpeckle (juce::Graphics& g, juce::Rectangle<float> rect, float radius)
{
    const auto& m = insetPlateMetrics();
    juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, insetByOne (rect), radius);

    // The step floors of 4 keep the loops from crawling if the tokens are set tiny; with the
    // current tokens the steps are 13 and 11.
    const int columnStep = std::max (m.speckleColumnStep, speckleMinStep);
    const int rowStep = std::max (m.speckleRowStep, speckleMinStep);
    // Grid bounds stay 4 pixels inside the plate. Example: x from 10 to 110 gives columns 14, 27,
    // …, 105, which is eight columns. A plate under 9 pixels wide or tall gets no speckles.
    const int left = (int) std::floor (rect.getX()) + speckleMargin;
    const int right = (int) std::ceil (rect.getRight()) - speckleMargin;
    const int top = (int) std::floor (rect.getY()) + speckleMargin;
    const int bottom = (int) std::ceil (rect.getBottom()) - speckleMargin;

    for (int py = top; py < bottom; py += rowStep)
    {
        for (int px = left; px < right; px += columnStep)
        {
            // Unsigned products wrap modulo 2^32 (coordinates may be negative).
            const std::uint32_t hv = hashLowBias32 (((std::uint32_t) px * speckleHashX)
                                                    ^ ((std::uint32_t) py * speckleHashY));
            // A grid point gets a speck only when the hash's low five bits are 0, 1 or 2.
            if ((hv & speckleHitMask) > speckleHitLimit)
                continue;
            // Bits 8 to 10 pick 0 to 7, which maps to 0.55 to 1.05 and then, times 0.055, to an
            // alpha of about 0.030 to 0.058. Bits 12 to 13 and 16 to 17 shift the speck by 0,
            // 0.25, 0.5 or 0.75 pixels.
            const float alpha = ((float) ((hv >> 8) & 7u) / speckleAlphaDivisor + speckleAlphaBase) * m.speckleAlpha;
            g.setColour (m.speckleColour.withAlpha (alpha));
            g.fillRect (Rectangle<float> ((float) px + (float) ((hv >> 12) & 3u) * speckleQuarter,
                                          (float) py + (float) ((hv >> 16) & 3u) * speckleQuarter, 1.0f, 1.0f));
        }
    }
}

void paintRadialBlob (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour inner, juce::Colour outer)
{
    juce::Graphics::ScopedSaveState saved (g);
    // The radial gradient is centred on the rect, and its radius reaches the bottom-right corner,
    // which is half the rect's diagonal.
    juce::ColourGradient blob (inner, rect.getCentre(), outer, rect.getBottomRight(), true);
    // The mid stop keeps 42% of the inner alpha at 0.45 of the radius. Example: an inner alpha of
    // 0.035 becomes 0.0147 there.
    blob.addColour (blobMidStop, inner.withMultipliedAlpha (blobMidAlphaShare));
    blob.addColour (1.0, outer);
    g.setGradientFill (blob);
    g.fillEllipse (rect);
}

} // namespace brindlewood::ui_pro
