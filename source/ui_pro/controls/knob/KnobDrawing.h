#pragma once

#include <juce_graphics/juce_graphics.h>

// How KnobControl draws its knob: the geometry of face, arc, halo and pointer derived from
// the knob rectangle, and the painter that draws them. Angles follow JUCE's convention
// (radians, 0 at twelve o'clock, clockwise); the arc spans 270 degrees from lower left
// (1.25 pi) to lower right (2.75 pi).
namespace brindlewood::ui_pro::controls
{

/** Where each part of a knob is drawn, in the painting component's coordinates (pixels). */
struct KnobGeometry
{
    juce::Point<float> centre;       ///< Centre of face and arcs.
    float outerRadius = 0.0f;        ///< Radius of the box the knob may use.
    juce::Rectangle<float> face;     ///< The round face (cap) box.
    float faceRadius = 0.0f;         ///< Half the face's smaller side.
    float arcRadius = 0.0f;          ///< Centre line of the track and value arc.
    float haloRadius = 0.0f;         ///< Centre line of the thin halo outside the track.
    float valueAngle = 0.0f;         ///< End angle of the value arc, 1.25 pi to 2.75 pi.
    float pointerInnerRadius = 0.0f; ///< Distance of the pointer's inner end from the centre.
    float pointerOuterRadius = 0.0f; ///< Distance of the pointer's tip from the centre.
};

/** Start angle of the arc (value 0), radians. */
inline constexpr float knobArcStartAngle = 1.25f * juce::MathConstants<float>::pi;

/** Angle the arc sweeps over the value range (270 degrees), radians. */
inline constexpr float knobArcSweepAngle = 1.5f * juce::MathConstants<float>::pi;

/** Geometry of a knob drawn in `knobBounds` showing `value` (0 to 1); sizes from the knob tokens. */
KnobGeometry computeKnobGeometry (juce::Rectangle<float> knobBounds, float value);

/** Paints the knob (face, rings, track, halo, value arc and pointer) into `knobBounds`; draws
    nothing when the box has no width or height. `value` is 0 to 1; `accent` colours the value
    arc and pointer; a disabled knob is drawn flat and grey without glow. Message thread. */
void drawKnob (juce::Graphics& g, juce::Rectangle<float> knobBounds, float value, juce::Colour accent,
               bool isEnabled);

} // namespace brindlewood::ui_pro::controls
