#pragma once

#include <juce_graphics/juce_graphics.h>

// The inset plate: the recessed surface behind a group of controls, in five looks.
namespace brindlewood::ui_pro
{

/** Selects a plate look; any value other than the named ones paints like `plain` without
    mottle, speckle or edge highlight. */
using InsetPlateStyle = int;

/** The named plate looks. */
namespace InsetPlateStyles
{
    constexpr InsetPlateStyle plain = 0;        ///< With mottle and speckle.
    constexpr InsetPlateStyle recessed = 1;     ///< Inner shadow and inner outline.
    constexpr InsetPlateStyle darkFlat = 2;     ///< The editor's knob areas.
    constexpr InsetPlateStyle accentTinted = 3; ///< Accent tint and glow outline.
    constexpr InsetPlateStyle translucent = 4;  ///< Translucent with a dashed outline.
} // namespace InsetPlateStyles

/** Corner radius of a plate style in pixels. */
float plateRadius (InsetPlateStyle style);
/** Colour at the top of a style's body gradient. */
juce::Colour plateTopColour (InsetPlateStyle style);
/** Base fill of a style, also its body gradient's stop at 0.35. */
juce::Colour plateBaseColour (InsetPlateStyle style);
/** Colour at the bottom of a style's body gradient. */
juce::Colour plateBottomColour (InsetPlateStyle style);
/** Outline colour of a style (the accent for accentTinted, the dashed colour for translucent). */
juce::Colour plateOutlineColour (InsetPlateStyle style, juce::Colour accent);
/** Alpha of a style's outline. */
float plateOutlineAlpha (InsetPlateStyle style);

/** Paints a plate of the given style in `rect`; `accent` tints style 3. Leaves the graphics
    state as it found it; nothing for an empty rectangle. */
void paintInsetPlate (juce::Graphics& g, juce::Rectangle<float> rect, InsetPlateStyle style, juce::Colour accent);

/** paintInsetPlate with the palette's accent. */
void paintInsetPlateDefault (juce::Graphics& g, juce::Rectangle<float> rect, InsetPlateStyle style);

/** Four faint light and dark blobs and a wash, clipped inside the plate's outline. */
void paintMottle (juce::Graphics& g, juce::Rectangle<float> rect, float radius);

/** A sparse, deterministic pattern of dark specks that depends only on `rect`. */
void paintSpeckle (juce::Graphics& g, juce::Rectangle<float> rect, float radius);

/** An elliptical radial blob from `inner` at the centre to `outer` at the bottom-right corner. */
void paintRadialBlob (juce::Graphics& g, juce::Rectangle<float> rect, juce::Colour inner, juce::Colour outer);

} // namespace brindlewood::ui_pro
