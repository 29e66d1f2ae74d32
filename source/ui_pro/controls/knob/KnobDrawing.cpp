/*
 * Works out a knob's geometry from its rectangle and value, then paints it. computeKnobGeometry
 * shrinks the box by a 1-pixel margin and derives every radius and the value angle from that box
 * and the knob tokens. drawKnob saves the graphics state, paints the face (only when the face box
 * is not empty), then the arcs, then the pointer, so each layer sits on the one before. The
 * enabled look and the disabled look use the same shapes: a disabled knob only swaps colours,
 * scales alphas down and drops the glow.
 */
#include "ui_pro/controls/knob/KnobDrawing.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    // The knob keeps a 1-pixel margin inside its box so that the halo's antialiasing stays inside.
    constexpr float boxMargin = 1.0f;

    // Face decoration, as fractions of the face (box or radius).
    constexpr float faceHighlightInset = 0.04f;  // of the face radius
    constexpr float faceShadeInset = 0.02f;      // of the face radius
    constexpr float faceShadeStart = 0.62f;      // of the face height, from its top
    constexpr float innerRingInset = 0.12f;      // of the face radius
    // The pointer is 52% of the face radius minus a token offset, but never shorter than
    // minPointerLength (1 pixel).
    constexpr float pointerLengthFraction = 0.52f;
    constexpr float minPointerLength = 1.0f;

    // Glow under the value arc: two wider, translucent strokes of the accent.
    constexpr float outerGlowExtraWidth = 4.0f;
    // The outer glow is the wider and fainter stroke and the inner glow is narrower and denser, so
    // the accent fades outwards from the solid arc.
    constexpr float outerGlowAlpha = 0.22f;
    constexpr float innerGlowExtraWidth = 2.0f;
    constexpr float innerGlowAlpha = 0.40f;

    // Alphas of the enabled and disabled looks.
    constexpr float highlightDisabledAlphaScale = 0.25f;
    constexpr float shadeDisabledAlphaScale = 0.55f;
    constexpr float outerRingAlpha = 0.9f;
    constexpr float innerRingAlpha = 1.0f;
    constexpr float disabledRingAlpha = 0.35f;
    constexpr float disabledTrackAlpha = 0.35f;
    constexpr float haloDisabledAlphaScale = 0.35f;
    constexpr float valueHighlightDisabledAlphaScale = 0.3f;

    // Both radii are equal, so the arc is circular. The final true starts it as a new sub-path, so
    // each call gives one separate open arc.
    juce::Path arcPath (juce::Point<float> centre, float radius, float fromAngle, float toAngle)
    {
        juce::Path path;
        path.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, fromAngle, toAngle, true);
        return path;
    }

    // Rounded caps reach half the stroke width past each end angle, so every arc ends in a round
    // tip.
    juce::PathStrokeType roundStroke (float width)
    {
        return { width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };
    }

    // An enabled face gets the shaded cap from paintKnobCap; a disabled face is filled with one
    // flat colour. The highlight, shade and rings are painted over either one.
    void paintFace (juce::Graphics& g, const KnobGeometry& geo, bool isEnabled)
    {
        const auto& metrics = knobMetrics();
        const auto& face = geo.face;
        const float r = geo.faceRadius;

        if (isEnabled)
            paintKnobCap (g, face, metrics.capTop, metrics.capBottom);
        else
        {
            g.setColour (metrics.disabledFace);
            g.fillEllipse (face);
        }

        // A soft light from the top of the face.
        const juce::Point<float> highlightCentre (face.getX() + metrics.highlightCentreX * face.getWidth(),
                                                  face.getY() + metrics.highlightCentreY * face.getHeight());
        // The radial gradient runs from highlightCentre to a point moved by highlightReach on both
        // axes, so its radius is reach times the square root of 2. For example, a reach of 10
        // fades to clear over about 14.1 pixels.
        const float highlightReach = metrics.highlightGradientOffset * r;
        const auto highlight = isEnabled ? metrics.highlight
                                         : metrics.highlight.withMultipliedAlpha (highlightDisabledAlphaScale);
        g.setGradientFill ({ highlight, highlightCentre, metrics.clearWhite,
                             highlightCentre.translated (highlightReach, highlightReach), true });
        g.fillEllipse (face.reduced (faceHighlightInset * r));

        // A faint darkening towards the bottom of the face.
        const auto shade = isEnabled ? metrics.shade : metrics.shade.withMultipliedAlpha (shadeDisabledAlphaScale);
        // This is a linear gradient that is clear down to 62% of the face height and reaches the
        // shade colour at the bottom edge. For a face 40 high at y 10, the darkening starts at y
        // 34.
        g.setGradientFill ({ metrics.clearWhite, geo.centre.x, face.getY() + faceShadeStart * face.getHeight(),
                             shade, geo.centre.x, face.getBottom(), false });
        g.fillEllipse (face.reduced (faceShadeInset * r));

        // The rings are drawn after both gradients, so they stay crisp on top of them.
        g.setColour (metrics.outerRing.withAlpha (isEnabled ? outerRingAlpha : disabledRingAlpha));
        g.drawEllipse (face, metrics.outerRingWidth);
        g.setColour (metrics.innerRing.withAlpha (isEnabled ? innerRingAlpha : disabledRingAlpha));
        g.drawEllipse (face.reduced (innerRingInset * r), metrics.innerRingWidth);
    }

    void paintArcs (juce::Graphics& g, const KnobGeometry& geo, juce::Rectangle<float> box, juce::Colour accent,
                    bool isEnabled)
    {
        const auto& metrics = knobMetrics();
        // The arc ends at 2.75 pi, which is 270 degrees clockwise from the start.
        const float arcEnd = knobArcStartAngle + knobArcSweepAngle;

        g.setColour (isEnabled ? metrics.track : metrics.track.withAlpha (disabledTrackAlpha));
        g.strokePath (arcPath (geo.centre, geo.arcRadius, knobArcStartAngle, arcEnd), roundStroke (metrics.trackWidth));

        // The halo is stroked along its own full arc at haloRadius, outside the track, whatever
        // the value is.
        g.setColour (isEnabled ? metrics.halo : metrics.halo.withMultipliedAlpha (haloDisabledAlphaScale));
        g.strokePath (arcPath (geo.centre, geo.haloRadius, knobArcStartAngle, arcEnd), roundStroke (metrics.haloWidth));

        // The value arc follows the track's radius from the start angle up to valueAngle, so it
        // covers the part of the track that the value has reached.
        const auto valueArc = arcPath (geo.centre, geo.arcRadius, knobArcStartAngle, geo.valueAngle);
        if (isEnabled)
        {
            // Both glows go down before the solid accent stroke, so the solid arc lies on top of
            // them at full width.
            g.setColour (accent.withAlpha (outerGlowAlpha));
            g.strokePath (valueArc, roundStroke (metrics.trackWidth + outerGlowExtraWidth));
            g.setColour (accent.withAlpha (innerGlowAlpha));
            g.strokePath (valueArc, roundStroke (metrics.trackWidth + innerGlowExtraWidth));
        }
        g.setColour (isEnabled ? accent : metrics.disabledColour);
        g.strokePath (valueArc, roundStroke (metrics.trackWidth));

        // A pale sheen along the inner edge of the value arc, fading towards the bottom.
        const auto sheenTop = isEnabled ? metrics.valueHighlightTop
                                        : metrics.valueHighlightTop.withMultipliedAlpha (valueHighlightDisabledAlphaScale);
        // The sheen's gradient spans the whole margin box vertically, not just the arc. Its colour
        // therefore depends on how high on the knob each point of the arc lies.
        g.setGradientFill ({ sheenTop, geo.centre.x, box.getY(), metrics.valueHighlightBottom, geo.centre.x,
                             box.getBottom(), false });
        g.strokePath (arcPath (geo.centre, geo.arcRadius + metrics.valueHighlightRadiusOffset, knobArcStartAngle,
                               geo.valueAngle),
                      roundStroke (metrics.valueHighlightWidth));
    }

    void paintPointer (juce::Graphics& g, const KnobGeometry& geo, juce::Colour accent, bool isEnabled)
    {
        const auto& metrics = knobMetrics();
        // Both ends lie on the same ray at valueAngle, which uses JUCE's convention of 0 at twelve
        // o'clock, clockwise. The line goes from the inner radius out to the tip.
        const auto inner = geo.centre.getPointOnCircumference (geo.pointerInnerRadius, geo.valueAngle);
        const auto outer = geo.centre.getPointOnCircumference (geo.pointerOuterRadius, geo.valueAngle);
        g.setColour (isEnabled ? accent : metrics.disabledColour);
        g.drawLine ({ inner, outer }, metrics.pointerWidth);
    }

    // The box is moved in by boxMargin on each side. Width and height are clamped at 0, so a box 2
    // pixels wide or less becomes empty instead of negative.
    juce::Rectangle<float> marginBox (juce::Rectangle<float> knobBounds)
    {
        return { knobBounds.getX() + boxMargin, knobBounds.getY() + boxMargin,
                 std::max (knobBounds.getWidth() - 2.0f * boxMargin, 0.0f),
                 std::max (knobBounds.getHeight() - 2.0f * boxMargin, 0.0f) };
    }
} // namespace

// The value is not clamped here, so a value outside 0 to 1 sweeps the arc past its ends.
KnobGeometry computeKnobGeometry (juce::Rectangle<float> knobBounds, float value)
{
    const auto& metrics = knobMetrics();
    const auto box = marginBox (knobBounds);

    KnobGeometry geo;
    geo.centre = box.getCentre();
    // The smaller side sets the radius, so in a box that is not square the knob fits the short
    // side and sits centred.
    geo.outerRadius = std::min (box.getWidth(), box.getHeight()) / 2.0f;

    const float inset = metrics.faceInset;
    geo.face = { box.getX() + inset, box.getY() + inset, std::max (box.getWidth() - 2.0f * inset, 0.0f),
                 std::max (box.getHeight() - 2.0f * inset, 0.0f) };
    geo.faceRadius = std::min (geo.face.getWidth(), geo.face.getHeight()) / 2.0f;

    const float halfTrack = metrics.trackWidth / 2.0f;
    // The track sits just outside the face's outer ring, but never so far out that the halo
    // would leave the box.
    geo.arcRadius = std::min (geo.outerRadius - halfTrack - metrics.trackToHaloGap - metrics.haloWidth,
                              geo.faceRadius + metrics.outerRingWidth / 2.0f + metrics.ringToTrackGap + halfTrack);
    // The halo sits just outside the track, but it is pulled in whenever that would take it within
    // one halo width of the box edge.
    geo.haloRadius = std::min (halfTrack + geo.arcRadius + metrics.trackToHaloGap + metrics.haloWidth / 2.0f,
                               geo.outerRadius - metrics.haloWidth);

    // Value 0 maps to 1.25 pi (lower left) and value 1 to 2.75 pi (lower right). Value 0.5 gives
    // 0.75 pi + 1.25 pi = 2 pi, which is twelve o'clock.
    geo.valueAngle = value * knobArcSweepAngle + knobArcStartAngle;

    // The tip stops pointerTipInset short of the face edge. When the face is smaller than the
    // inset, the tip is clamped to the centre.
    geo.pointerOuterRadius = std::max (geo.faceRadius - metrics.pointerTipInset, 0.0f);
    const float pointerLength = std::max (pointerLengthFraction * geo.faceRadius - metrics.pointerLengthOffset,
                                          minPointerLength);
    // When the pointer is longer than the tip radius, the inner end is clamped to the centre.
    geo.pointerInnerRadius = std::max (geo.pointerOuterRadius - pointerLength, 0.0f);
    return geo;
}

void drawKnob (juce::Graphics& g, juce::Rectangle<float> knobBounds, float value, juce::Colour accent, bool isEnabled)
{
    if (knobBounds.getWidth() <= 0.0f || knobBounds.getHeight() <= 0.0f)
        return;

    // This restores the caller's colour and fill when drawing ends, because every painter below
    // changes them.
    const juce::Graphics::ScopedSaveState savedState (g);
    const auto geo = computeKnobGeometry (knobBounds, value);
    // A face too small to hold a cap shows nothing but its arcs.
    if (! geo.face.isEmpty())
        paintFace (g, geo, isEnabled);
    // The arcs get the margin box only as the extent of the sheen gradient. All the shapes come
    // from geo.
    paintArcs (g, geo, marginBox (knobBounds), accent, isEnabled);
    paintPointer (g, geo, accent, isEnabled);
}

} // namespace brindlewood::ui_pro::controls
