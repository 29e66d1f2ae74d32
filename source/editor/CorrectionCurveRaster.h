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
    /** A clip region as the rows it holds in each pixel column, for drawing column by column.
        Keeps its storage between uses. */
    class ColumnClip
    {
    public:
        /** The region's rectangles (which must not overlap, as a juce::RectangleList keeps
            them) within an image of `width` x `height` pixels. */
        void set (const juce::RectangleList<int>& region, int width, int height);

        juce::Rectangle<int> getBounds() const noexcept { return bounds; }

        /** Ranges of rows or columns, in a list kept elsewhere. */
        struct Rows
        {
            const juce::Range<int>* first;
            const juce::Range<int>* last;
            const juce::Range<int>* begin() const noexcept { return first; }
            const juce::Range<int>* end() const noexcept { return last; }
            bool isEmpty() const noexcept { return first == last; }
        };
        /** The ranges of rows the region holds in a column (none outside its bounds). */
        Rows rowsOf (int column) const noexcept
        {
            if (column < bounds.getX() || column >= bounds.getRight())
                return { nullptr, nullptr };
            const auto i = (size_t) (column - bounds.getX());
            return { rows.data() + startOfColumn[i], rows.data() + startOfColumn[i + 1] };
        }

    private:
        juce::Rectangle<int> bounds;
        std::vector<size_t> startOfColumn;  // per column of the bounds and one more, into `rows`
        std::vector<size_t> nextOfColumn;   // where set() puts a column's next range
        std::vector<juce::Range<int>> rows;
    };

    /** Where a premultiplied ARGB layer is not clear: for each row, its runs of pixels that
        are not. Keeps its storage between measurements. */
    class LayerRuns
    {
    public:
        /** Measures `layer`. */
        void measure (const juce::Image::BitmapData& layer);

        int getNumRows() const noexcept { return (int) startOfRow.size() - 1; }
        /** The runs of a row, left to right (none for a row out of range). */
        ColumnClip::Rows runsOf (int row) const noexcept
        {
            if (row < 0 || row >= getNumRows())
                return { nullptr, nullptr };
            return { runs.data() + startOfRow[(size_t) row], runs.data() + startOfRow[(size_t) row + 1] };
        }

    private:
        std::vector<size_t> startOfRow { 0 };  // per row and one more, into `runs`
        std::vector<juce::Range<int>> runs;
    };

    /** Blends the premultiplied ARGB `layer` over the RGB `pixels` within `clip`, as drawing
        the image would, over the layer's runs only (`runs` measured from it). */
    void blendOver (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const juce::Image::BitmapData& layer,
                    const LayerRuns& runs);

    /** A polyline's point in pixels, with the band of the segment that starts there. */
    struct StrokePoint
    {
        juce::Point<float> p;
        float endX = 0.0f;                   // where the segment ends (at the next point)
        float slope = 0.0f, halfHeight = 0.0f;
        float top = 0.0f, bottom = 0.0f;     // how far its round ends reach up and down
        bool hasBody = false;                // a segment follows that is not vertical
    };

    /** Strokes the polyline `width` units wide in `colour`, within `clip` (pixels). `scratch`
        keeps its storage between strokes. */
    void stroke (juce::Image::BitmapData& pixels, const ColumnClip& clip, const std::vector<juce::Point<float>>& points,
                 float scale, float width, juce::Colour colour, std::vector<StrokePoint>& scratch);

    /** Fills between the row `fromY` (units) and the polyline, across the polyline's x range,
        with a colour that runs linearly from `colourAtY1` at row `y1` to `colourAtY2` at row
        `y2` (units), as a vertical linear gradient does; within `clip` (pixels). */
    void fillFromRow (juce::Image::BitmapData& pixels, const ColumnClip& clip, const std::vector<juce::Point<float>>& points,
                      float scale, float fromY, juce::Colour colourAtY1, float y1, juce::Colour colourAtY2, float y2);
} // namespace CorrectionCurveRaster

} // namespace brindlewood::quenchlet
