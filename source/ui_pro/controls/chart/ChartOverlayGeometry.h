#pragma once

#include <juce_graphics/juce_graphics.h>

#include <algorithm>

// Geometry and colours shared by the chart overlay and its frequency tags.
namespace brindlewood::ui_pro::controls::chart_overlay
{

/** Ends of the chart's frequency axis in Hz. */
inline constexpr float axisMinHz = 20.0f;
inline constexpr float axisMaxHz = 20000.0f;
/** Smallest ratio between the two crossovers: half an octave (single-precision sqrt 2). */
inline constexpr float halfOctaveRatio = 1.4142135f;
/** A crossover at or beyond these is parked at an axis end (it creates no band). */
inline constexpr float parkedLowHz = 20.5f;
inline constexpr float parkedHighHz = 19999.5f;

/** Height of the strips above and below the handles that let clicks through to the chart. */
inline constexpr int edgeStrip = 9;
/** Mix tag size in pixels. */
inline constexpr float mixTagWidth = 64.0f;
inline constexpr float mixTagHeight = 18.0f;
/** Frequency tag size and top in pixels (the tag is centred on its handle's line). */
inline constexpr int frequencyTagWidth = 22;
inline constexpr int frequencyTagHeight = 74;
inline constexpr int frequencyTagTop = 15;

/** Plate fill of the mix and frequency tags. */
inline const juce::Colour tagPlateColour { 0xff0a0d11 };
/** Text of the mix and frequency tags. */
inline const juce::Colour tagTextColour { 0xffe6e8ec };

/** A band's extent along x in overlay columns. */
struct BandSpan
{
    float start, end;
    /** end - start. */
    float length() const noexcept { return end - start; }
};

/** The overlay's x span of a band (0 low, 1 mid, anything else high) for the crossover columns. */
inline BandSpan bandSpan (int band, float lowX, float highX, float overlayWidth)
{
    if (band == 0)
        return { 0.0f, lowX };
    if (band == 1)
        return { lowX, highX };
    return { highX, overlayWidth };
}

/** Height between the edge strips used for painting (may be 0). */
inline int paintHeight (int overlayHeight) { return std::max (overlayHeight - 2 * edgeStrip, 0); }
/** Height between the edge strips used to place tags and map drags (at least 1). */
inline int placementHeight (int overlayHeight) { return std::max (overlayHeight - 2 * edgeStrip, 1); }

} // namespace brindlewood::ui_pro::controls::chart_overlay
