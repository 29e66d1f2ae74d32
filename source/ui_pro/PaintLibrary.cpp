/*
 * Paints the kit's surfaces from a few shared steps: rounded-rectangle clipping, top and left
 * inner shadows, a radial corner shade and a one-pixel glow outline. Each step is a private helper
 * that changes the fill or colour and relies on its caller to have saved the graphics state. Most
 * public painters reject an empty rectangle, take a ScopedSaveState and layer fills in a fixed
 * order, so later layers sit over earlier ones. Composite painters reuse the others:
 * paintRaisedPanel ends with paintEdgeHighlight, and paintToggleBody and paintMeterTrack start
 * from paintControlBody.
 */
#include "ui_pro/PaintLibrary.h"

#include <algorithm>

namespace brindlewood::ui_pro
{
namespace
{
    using juce::Colour;
    using juce::ColourGradient;
    namespace Colours = juce::Colours;
    using juce::Rectangle;

    // Inner shadows along the top and left edges.
    constexpr float topShadowDepthFraction = 0.3f;
    // The gradient fades over 30 % of the height, up to 8 px, inside a strip up to 10 px tall.
    // Rows of the strip past the gradient's end take its transparent end colour.
    constexpr float topShadowMaxDepth = 8.0f;
    constexpr float topShadowMaxFill = 10.0f;
    constexpr float leftShadowDepthFraction = 0.3f;
    constexpr float leftShadowMaxDepth = 6.0f;
    constexpr float leftShadowMaxFill = 8.0f;

    // Radial shade: transparent centre, dark towards the corners.
    constexpr float shadeReachFraction = 0.55f;
    constexpr float shadeAlpha = 0.22f;
    constexpr float shadeClearStop = 0.55f;

    // Raised panel gradient.
    constexpr float panelTopBrighten = 0.06f;
    constexpr float panelBottomDarken = 0.09f;
    constexpr float panelBaseStop = 0.42f;
    constexpr float panelLowerStop = 0.78f;
    constexpr float panelLowerDarken = 0.05f;
    constexpr float panelEdgeHighlightAlpha = 0.06f;

    // Control body gradient and shadows.
    constexpr float bodyFillDarken = 0.07f;
    constexpr float bodyTopDarken = 0.14f;
    constexpr float bodyMidStop = 0.35f;
    constexpr float bodyTopShadowAlpha = 0.32f;
    // 0.176 is 0.55 × 0.32, the same left-to-top share that paintSheen applies through
    // leftSheenShare.
    constexpr float bodyLeftShadowAlpha = 0.176f;

    constexpr float hairlineThickness = 1.0f;
    // Half a pixel centres a one-pixel line on a single pixel row instead of straddling two.
    constexpr float hairlineOffset = 0.5f;
    constexpr float leftHighlightShare = 0.65f;
    constexpr float leftSheenShare = 0.55f;

    constexpr float glowOutlineAlpha = 0.07f;
    constexpr float glowDotCentreAlpha = 0.1f;
    constexpr float glowDotMidAlpha = 0.03f;
    constexpr float glowDotMidStop = 0.55f;

    // Knob cap geometry as fractions of the cap.
    constexpr float capInnerInset = 0.04f;
    constexpr float capHighlightX = 0.32f, capHighlightY = 0.18f, capHighlightReach = 0.85f, capHighlightAlpha = 0.22f;
    constexpr float capShadowX = 0.72f, capShadowY = 0.85f, capShadowReach = 0.75f, capShadowAlpha = 0.35f;
    constexpr float capRimAlpha = 0.1f;

    // Toggle body.
    const Colour toggleBaseOn { 0xff14181c };
    const Colour toggleBaseOff { 0xff0a0d10 };
    constexpr float toggleOffHighlightAlpha = 0.05f;
    constexpr float toggleOnTintAlpha = 0.025f;
    constexpr float toggleOnGlowStrength = 0.08f;

    const Colour meterTrackBase { 0xff070a0c };

    bool isEmpty (Rectangle<float> rect)
    {
        return rect.getWidth() <= 0.0f || rect.getHeight() <= 0.0f;
    }

    void fillTopShadow (juce::Graphics& g, Rectangle<float> r, float alpha)
    {
        // Example: a 20 px tall body gets depth min(6, 8) = 6 and a strip of min(20, 10) = 10 px.
        // Black at `alpha` on the top edge fades to clear 6 px down, and the last 4 px stay
        // transparent.
        const float depth = std::min (topShadowDepthFraction * r.getHeight(), topShadowMaxDepth);
        g.setGradientFill (ColourGradient (Colours::black.withAlpha (alpha), r.getX(), r.getY(),
                                           Colours::transparentBlack, r.getX(), r.getY() + depth, false));
        g.fillRect (Rectangle<float> (r.getX(), r.getY(), r.getWidth(),
                                      std::max (std::min (r.getHeight(), topShadowMaxFill), 0.0f)));
    }

    void fillLeftShadow (juce::Graphics& g, Rectangle<float> r, float alpha)
    {
        // This mirrors fillTopShadow along the x axis with smaller limits: the fade covers 30 % of
        // the width, up to 6 px, inside a strip up to 8 px wide.
        const float depth = std::min (leftShadowDepthFraction * r.getWidth(), leftShadowMaxDepth);
        g.setGradientFill (ColourGradient (Colours::black.withAlpha (alpha), r.getX(), r.getY(),
                                           Colours::transparentBlack, r.getX() + depth, r.getY(), false));
        g.fillRect (Rectangle<float> (r.getX(), r.getY(), std::max (std::min (r.getWidth(), leftShadowMaxFill), 0.0f),
                                      r.getHeight()));
    }

    void fillRadialShade (juce::Graphics& g, Rectangle<float> r)
    {
        const auto centre = r.getCentre();
        // The gradient is radial, so its radius is the distance to (centre + reach, centre +
        // reach), which is reach × √2. Example, 200 × 100: reach is 110 and the radius about
        // 155.6. The 0.55 stop keeps the inner 85.6 px clear, and the corners, 111.8 px out, get
        // about 0.08 alpha.
        const float reach = shadeReachFraction * std::max (r.getWidth(), r.getHeight());
        ColourGradient shade (Colours::transparentBlack, centre.x, centre.y,
                              Colours::black.withAlpha (shadeAlpha), centre.x + reach, centre.y + reach, true);
        shade.addColour (shadeClearStop, Colours::transparentBlack);
        g.setGradientFill (shade);
        g.fillRect (r);
    }

    void drawGlowOutline (juce::Graphics& g, Rectangle<float> r, Colour colour, float radius, float strength)
    {
        // Strength is capped at 1, so the outline never exceeds 0.07 alpha. The rectangle grows by
        // one pixel on each side and the radius grows by one, keeping the outline concentric with
        // the body.
        g.setColour (colour.withAlpha (std::min (strength, 1.0f) * glowOutlineAlpha));
        g.drawRoundedRectangle (Rectangle<float> (r.getX() - 1.0f, r.getY() - 1.0f, std::max (r.getWidth() + 2.0f, 0.0f),
                                                  std::max (r.getHeight() + 2.0f, 0.0f)),
                                radius + 1.0f, hairlineThickness);
    }
} // namespace

void clipToRoundedRect (juce::Graphics& g, juce::Rectangle<float> rect, float radius)
{
    juce::Path clip;
    clip.addRoundedRectangle (rect, radius);
    g.reduceClipRegion (clip);
}

void paintRaisedPanel (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour base, float radius)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);

    g.setColour (base);
    g.fillRoundedRectangle (rect, radius);

    // The gradient runs top to bottom: 6 % brighter at the top, the base itself at 42 %, 5 %
    // darker at 78 % and 9 % darker at the bottom. It is laid over a solid fill of the base.
    ColourGradient body (base.brighter (panelTopBrighten), rect.getX(), rect.getY(),
                         base.darker (panelBottomDarken), rect.getX(), rect.getBottom(), false);
    body.addColour (panelBaseStop, base);
    body.addColour (panelLowerStop, base.darker (panelLowerDarken));
    g.setGradientFill (body);
    g.fillRoundedRectangle (rect, radius);

    {
        // This inner scope drops the shade's clip before paintEdgeHighlight runs, since that
        // function sets its own clip.
        juce::Graphics::ScopedSaveState clipped (g);
        clipToRoundedRect (g, rect, radius);
        fillRadialShade (g, rect);
    }
    paintEdgeHighlight (g, rect, radius, panelEdgeHighlightAlpha);
}

void paintControlBody (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour base, float radius)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);

    g.setColour (base.darker (bodyFillDarken));
    g.fillRoundedRectangle (rect, radius);

    // The body is darkest at the top (14 % darker) and reaches the plain base at the bottom. The
    // 35 % stop uses the same 7 % darkening as the solid fill beneath it.
    ColourGradient body (base.darker (bodyTopDarken), rect.getX(), rect.getY(), base, rect.getX(), rect.getBottom(),
                         false);
    body.addColour (bodyMidStop, base.darker (bodyFillDarken));
    g.setGradientFill (body);
    g.fillRoundedRectangle (rect, radius);

    // The clip stays in place for both shadows, and the outer ScopedSaveState removes it on
    // return.
    clipToRoundedRect (g, rect, radius);
    fillTopShadow (g, rect, bodyTopShadowAlpha);
    fillLeftShadow (g, rect, bodyLeftShadowAlpha);
}

void paintInnerShade (juce::Graphics& g, juce::Rectangle<float> rect, float radius)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, rect, radius);
    fillRadialShade (g, rect);
}

void paintEdgeHighlight (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float alpha)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, rect, radius);

    const float x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    g.setColour (juce::Colours::white.withAlpha (alpha));
    // Both lines are shortened by the radius at each end so they stop where the corner arcs begin.
    // The left line is drawn at 65 % of `alpha`.
    g.drawLine (x + radius, y + hairlineOffset, x + w - radius, y + hairlineOffset, hairlineThickness);
    g.setColour (juce::Colours::white.withAlpha (leftHighlightShare * alpha));
    g.drawLine (x + hairlineOffset, y + radius, x + hairlineOffset, y + h - radius, hairlineThickness);
}

void paintSheen (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float alpha)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    clipToRoundedRect (g, rect, radius);
    fillTopShadow (g, rect, alpha);
    fillLeftShadow (g, rect, leftSheenShare * alpha);
}

void paintGlowOutline (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour colour, float radius,
                       float strength)
{
    if (isEmpty (rect) || ! (strength > 0.0f))
        return;
    juce::Graphics::ScopedSaveState saved (g);
    drawGlowOutline (g, rect, colour, radius, strength);
}

void paintGlowDot (juce::Graphics& g, float centreX, float centreY, float radius, juce::Colour colour,
                   float strength)
{
    if (! (radius > 0.0f) || ! (strength > 0.0f))
        return;
    juce::Graphics::ScopedSaveState saved (g);

    // Example: at strength 0.5 the centre is 0.05 alpha and the 55 % stop is 0.015. The gradient's
    // radius is radius × √2, so the ellipse's edge sits at about 71 % of it, where alpha has
    // fallen to about 0.65 of the mid-stop value.
    const float s = std::min (strength, 1.0f);
    ColourGradient glow (colour.withAlpha (glowDotCentreAlpha * s), centreX, centreY, colour.withAlpha (0.0f),
                         centreX + radius, centreY + radius, true);
    glow.addColour (glowDotMidStop, colour.withAlpha (glowDotMidAlpha * s));
    g.setGradientFill (glow);
    g.fillEllipse (centreX - radius, centreY - radius, 2.0f * radius, 2.0f * radius);
}

void paintKnobCap (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour top, juce::Colour bottom)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);

    const float x = rect.getX(), y = rect.getY(), w = rect.getWidth(), h = rect.getHeight();
    // m is half the shorter side, so the highlight and shadow reach scale with the round part of
    // the cap, not its longer side.
    const float m = 0.5f * std::min (w, h);

    g.setGradientFill (ColourGradient (top, x + w / 2, y, bottom, x + w / 2, y + h, false));
    g.fillEllipse (rect);

    // The inner ellipse is inset by 4 % of the width on every side, vertical sides included. For a
    // 40 × 40 cap that is 1.6 px, leaving a 36.8 px ellipse.
    const Rectangle<float> inner (x + capInnerInset * w, y + capInnerInset * w,
                                  std::max (w - 2.0f * capInnerInset * w, 0.0f),
                                  std::max (h - 2.0f * capInnerInset * w, 0.0f));

    // The highlight centres at 32 % across and 18 % down and fades to clear over 0.85 m
    // diagonally. For a 40 px cap that is (12.8, 7.2) from the top-left, with m = 20 and a 17 px
    // diagonal offset.
    const juce::Point<float> highlight (x + capHighlightX * w, y + capHighlightY * h);
    g.setGradientFill (ColourGradient (Colours::white.withAlpha (capHighlightAlpha), highlight,
                                       Colours::white.withAlpha (0.0f),
                                       highlight.translated (capHighlightReach * m, capHighlightReach * m), true));
    g.fillEllipse (inner);

    // The shadow works the other way: clear at 72 % across and 85 % down, darkening to 0.35 black
    // along 0.75 m, so it gathers in the lower right.
    const juce::Point<float> shadow (x + capShadowX * w, y + capShadowY * h);
    g.setGradientFill (ColourGradient (Colours::transparentBlack, shadow, Colours::black.withAlpha (capShadowAlpha),
                                       shadow.translated (capShadowReach * m, capShadowReach * m), true));
    g.fillEllipse (inner);

    g.setColour (Colours::white.withAlpha (capRimAlpha));
    // The rim ellipse is shrunk by a pixel and offset by half a pixel, so its one-pixel stroke
    // lands inside the rectangle.
    g.drawEllipse (x + hairlineOffset, y + hairlineOffset, std::max (w - 1.0f, 0.0f), std::max (h - 1.0f, 0.0f),
                   hairlineThickness);
}

void paintToggleBody (juce::Graphics& g, juce::Rectangle<float> rect, bool isOn, juce::Colour accent, float radius)
{
    if (isEmpty (rect))
        return;
    juce::Graphics::ScopedSaveState saved (g);

    // paintControlBody saves and restores its own state, so its clip is already gone when the tint
    // below is drawn.
    paintControlBody (g, rect, isOn ? toggleBaseOn : toggleBaseOff, radius);
    if (! isOn)
    {
        paintEdgeHighlight (g, rect, radius, toggleOffHighlightAlpha);
        return;
    }

    g.setColour (accent.withAlpha (toggleOnTintAlpha));
    // The tint is inset one pixel, with the radius reduced by one to follow the same corners, at
    // 0.025 accent alpha.
    g.fillRoundedRectangle (Rectangle<float> (rect.getX() + 1.0f, rect.getY() + 1.0f,
                                              std::max (rect.getWidth() - 2.0f, 0.0f),
                                              std::max (rect.getHeight() - 2.0f, 0.0f)),
                            std::max (radius - 1.0f, 0.0f));
    // Through drawGlowOutline, strength 0.08 gives an outline alpha of 0.08 × 0.07 = 0.0056.
    drawGlowOutline (g, rect, accent, radius, toggleOnGlowStrength);
}

void paintMeterTrack (juce::Graphics& g, juce::Rectangle<float> rect, float radius)
{
    // There is no empty check here; paintControlBody performs it.
    paintControlBody (g, rect, meterTrackBase, radius);
}

} // namespace brindlewood::ui_pro
