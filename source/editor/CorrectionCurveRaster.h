#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace brindlewood::quenchlet
{

/** Draws a chart's curves straight into the pixels of an RGB image, one pixel column at a
    time: a pixel's coverage is exact along its column and sampled at four points across it,
    so the result is antialiased like a rendered path at a fraction of the cost (no edge table
    to build and sort for a polyline of thousands of points). Points are in chart units, in
    the order of x; `scale` maps them to pixels. Strokes have round joints and ends. */
namespace CorrectionCurveRaster
{
    /** Strokes the polyline `width` units wide in `colour`, within `clip` (pixels; its
        rectangles must not overlap, as a juce::RectangleList keeps them). */
    void stroke (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& clip,
                 const std::vector<juce::Point<float>>& points, float scale, float width, juce::Colour colour);

    /** Fills between the row `fromY` (units) and the polyline, across the polyline's x range,
        with a colour that runs linearly from `colourAtY1` at row `y1` to `colourAtY2` at row
        `y2` (units), as a vertical linear gradient does; within `clip` as for stroke(). */
    void fillFromRow (juce::Image::BitmapData& pixels, const juce::RectangleList<int>& clip,
                      const std::vector<juce::Point<float>>& points, float scale, float fromY, juce::Colour colourAtY1,
                      float y1, juce::Colour colourAtY2, float y2);
    /** For each row of a premultiplied ARGB layer, the columns from its first to its last
        pixel that is not clear (empty for a clear row). */
    using RowExtents = std::vector<juce::Range<int>>;
    void measureRows (const juce::Image::BitmapData& layer, RowExtents& rows);

    /** Blends the premultiplied ARGB `layer` over the RGB `pixels` within `clip`, as drawing
        the image would, skipping its clear pixels; `rows` are the layer's, from measureRows. */
    void blendOver (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const juce::Image::BitmapData& layer,
                    const RowExtents& rows);
} // namespace CorrectionCurveRaster

} // namespace brindlewood::quenchlet
