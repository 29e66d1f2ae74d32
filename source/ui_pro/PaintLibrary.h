#pragma once

#include <juce_graphics/juce_graphics.h>

// The kit's surface painters: raised panels, recessed bodies, toggle bodies, meter wells,
// knob caps, hairlines, shades and glows. All draw with juce::Graphics on the message thread,
// draw nothing for a rectangle with no width or height, and leave the graphics state as they
// found it. Radii are corner sizes in pixels; alphas are 0 to 1.
namespace brindlewood::ui_pro
{

/** Reduces the clip region to the rounded rectangle of `rect`; does not save the state. */
void clipToRoundedRect (juce::Graphics& g, juce::Rectangle<float> rect, float radius);

/** Raised panel body: base fill, soft vertical gradient, radial shade and edge highlight. */
void paintRaisedPanel (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour base, float radius);

/** Recessed body of chips and buttons: darkened gradient with top and left inner shadows. */
void paintControlBody (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour base, float radius);

/** Radial darkening towards the edges, clipped to the rounded rectangle. */
void paintInnerShade (juce::Graphics& g, juce::Rectangle<float> rect, float radius);

/** Light hairlines along the top and left edges, white at `alpha` (left at 0.65 of it). */
void paintEdgeHighlight (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float alpha);

/** Dark inner shadow along the top (at `alpha`) and left (at 0.55 of it) edges. */
void paintSheen (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float alpha);

/** Faint outline one pixel outside `rect`; `strength` above 1 counts as 1, 0 or less draws nothing. */
void paintGlowOutline (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour colour, float radius,
                       float strength);

/** Soft round glow of `radius` around (centreX, centreY); nothing when radius or strength is 0 or less. */
void paintGlowDot (juce::Graphics& g, float centreX, float centreY, float radius, juce::Colour colour,
                   float strength);

/** The knob's round cap in `rect`: vertical gradient, highlight, shadow and rim. */
void paintKnobCap (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour top, juce::Colour bottom);

/** Body of the toggle and command buttons, with a faint accent tint and glow when on. */
void paintToggleBody (juce::Graphics& g, juce::Rectangle<float> rect, bool isOn, juce::Colour accent, float radius);

/** The recessed well behind a level meter. */
void paintMeterTrack (juce::Graphics& g, juce::Rectangle<float> rect, float radius);

} // namespace brindlewood::ui_pro
