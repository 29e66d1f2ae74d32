#include "editor/CorrectionCurveRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace brindlewood::quenchlet::CorrectionCurveRaster
{
namespace
{
    using Points = std::vector<juce::Point<float>>;

    constexpr int samplesAcross = 4;  // points across a column at which coverage is measured
    constexpr float tiny = 1.0e-6f;

    /** Rows [lo, hi] that a shape covers on one vertical line, in pixels. */
    struct Span
    {
        float lo = std::numeric_limits<float>::max();
        float hi = std::numeric_limits<float>::lowest();

        bool isEmpty() const noexcept { return lo > hi; }
        void add (float a, float b) noexcept
        {
            lo = std::min (lo, a);
            hi = std::max (hi, b);
        }
        /** How much of the row [row, row + 1] the span covers, 0..1. */
        float coverageOf (int row) const noexcept
        {
            return std::max (0.0f, std::min ((float) row + 1.0f, hi) - std::max ((float) row, lo));
        }
    };

    /** Adds where the line x = x0 crosses a disc of radius r around c. */
    void addDisc (Span& span, juce::Point<float> c, float x0, float r) noexcept
    {
        const auto dx = x0 - c.x;
        if (std::abs (dx) > r)
            return;
        const auto dy = std::sqrt (r * r - dx * dx);
        span.add (c.y - dy, c.y + dy);
    }

    /** A polyline's point in pixels, with the band of the segment that starts there. */
    struct StrokePoint
    {
        juce::Point<float> p;
        float endX = 0.0f;                   // where the segment ends (at the next point)
        float slope = 0.0f, halfHeight = 0.0f;
        float top = 0.0f, bottom = 0.0f;     // how far its round ends reach up and down
        bool hasBody = false;                // a segment follows that is not vertical
    };

    /** Adds where the line x = x0 crosses the band of half-width r along the segment from
        `s`, for x0 between the segment's ends (the discs at its ends round off the rest). */
    void addSegmentBody (Span& span, const StrokePoint& s, float x0) noexcept
    {
        if (! s.hasBody || x0 < s.p.x || x0 > s.endX)
            return;
        const auto y = s.p.y + s.slope * (x0 - s.p.x);
        // A steep band ends where the segment does (its round ends take over from there).
        span.add (std::max (y - s.halfHeight, s.top), std::min (y + s.halfHeight, s.bottom));
    }

    /** Blends a column's rows by their coverage, summed over the spans measured across it. */
    template <typename ColourOfRow>
    void blendColumn (juce::Image::BitmapData& pixels, int column, juce::Rectangle<int> clip, const Span (&spans)[samplesAcross],
                      ColourOfRow&& colourOfRow)
    {
        Span all;
        for (const auto& span : spans)
            if (! span.isEmpty())
                all.add (span.lo, span.hi);
        if (all.isEmpty())
            return;

        // Rows that every span covers whole are covered whole: no need to add them up.
        Span inner { std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max() };
        for (const auto& span : spans)
        {
            inner.lo = std::max (inner.lo, span.lo);
            inner.hi = std::min (inner.hi, span.hi);
        }
        const auto innerFirst = inner.isEmpty() ? 0 : (int) std::ceil (inner.lo);
        const auto innerEnd = inner.isEmpty() ? 0 : (int) std::floor (inner.hi);

        const auto firstRow = std::max (clip.getY(), (int) std::floor (all.lo));
        const auto endRow = std::min (clip.getBottom(), (int) std::ceil (all.hi));
        for (int row = firstRow; row < endRow; ++row)
        {
            auto* pixel = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (column, row));
            if (row >= innerFirst && row < innerEnd)
            {
                pixel->blend (colourOfRow (row), 255u);
                continue;
            }
            float coverage = 0.0f;
            for (const auto& span : spans)
                if (! span.isEmpty())
                    coverage += span.coverageOf (row);
            const auto alpha = juce::roundToInt (255.0f * std::min (1.0f, coverage / (float) samplesAcross));
            if (alpha > 0)
                pixel->blend (colourOfRow (row), (juce::uint32) alpha);
        }
    }

    /** Columns a shape from x0 to x1 (pixels), widened by `reach`, touches within the clip. */
    juce::Range<int> columnsOf (float x0, float x1, float reach, juce::Rectangle<int> clip) noexcept
    {
        return { std::max (clip.getX(), (int) std::floor (x0 - reach)), std::min (clip.getRight(), (int) std::ceil (x1 + reach) + 1) };
    }

    float sampleX (int column, int sample) noexcept
    {
        return (float) column + ((float) sample + 0.5f) / (float) samplesAcross;
    }
} // namespace

void stroke (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const Points& points, float scale, float width,
             juce::Colour colour)
{
    clip = clip.getIntersection ({ pixels.width, pixels.height });
    if (points.empty() || clip.isEmpty())
        return;

    const auto r = 0.5f * width * scale;
    // Each segment's slope and band are worked out once, not for every sample that crosses
    // it (kept per thread for its storage: the message thread strokes every tick).
    thread_local std::vector<StrokePoint> prepared;
    prepared.resize (points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        auto& s = prepared[i];
        s.p = points[i] * scale;
        if (i == 0)
            continue;
        auto& previous = prepared[i - 1];
        const auto dx = s.p.x - previous.p.x;
        previous.endX = s.p.x;
        previous.hasBody = dx >= tiny;
        if (! previous.hasBody)
            continue;
        previous.slope = (s.p.y - previous.p.y) / dx;
        previous.halfHeight = r * std::sqrt (1.0f + previous.slope * previous.slope);
        previous.top = std::min (previous.p.y, s.p.y) - r;
        previous.bottom = std::max (previous.p.y, s.p.y) + r;
    }
    prepared.back().hasBody = false;

    const auto columns = columnsOf (prepared.front().p.x, prepared.back().p.x, r, clip);
    const auto colour32 = colour.getPixelARGB();

    size_t first = 0;  // first segment that can reach the current column
    for (int column = columns.getStart(); column < columns.getEnd(); ++column)
    {
        while (first + 1 < prepared.size() && prepared[first + 1].p.x < (float) column - r)
            ++first;

        Span spans[samplesAcross];
        for (int s = 0; s < samplesAcross; ++s)
        {
            const auto x0 = sampleX (column, s);
            for (auto i = first; i < prepared.size() && prepared[i].p.x <= x0 + r; ++i)
            {
                const auto& point = prepared[i];
                if (point.p.x >= x0 - r)
                    addDisc (spans[s], point.p, x0, r);
                if (point.p.x <= x0)
                    addSegmentBody (spans[s], point, x0);
            }
        }
        blendColumn (pixels, column, clip, spans, [&colour32] (int) { return colour32; });
    }
}

void fillFromRow (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const Points& points, float scale, float fromY,
                  juce::Colour colourAtY1, float y1, juce::Colour colourAtY2, float y2)
{
    clip = clip.getIntersection ({ pixels.width, pixels.height });
    if (points.size() < 2 || clip.isEmpty())
        return;

    const auto at = [&points, scale] (size_t i) { return points[i] * scale; };
    const auto left = at (0).x, right = at (points.size() - 1).x;
    const auto columns = columnsOf (left, right, 0.0f, clip);
    const auto fromRow = fromY * scale;
    const auto span = std::abs (y2 - y1) > tiny ? y2 - y1 : 1.0f;
    const auto colourAt = [&] (int row)
    {
        const auto y = ((float) row + 0.5f) / scale;
        return colourAtY1.interpolatedWith (colourAtY2, std::clamp ((y - y1) / span, 0.0f, 1.0f)).getPixelARGB();
    };
    // The colour of each row, worked out once for all the columns (on the stack: no allocation).
    constexpr int tabledRows = 2048;
    std::array<juce::PixelARGB, tabledRows> rowColours;
    const auto tabled = clip.getHeight() <= tabledRows;
    if (tabled)
        for (int row = clip.getY(); row < clip.getBottom(); ++row)
            rowColours[(size_t) (row - clip.getY())] = colourAt (row);
    const auto colourOfRow = [&] (int row) { return tabled ? rowColours[(size_t) (row - clip.getY())] : colourAt (row); };

    size_t segment = 0;
    for (int column = columns.getStart(); column < columns.getEnd(); ++column)
    {
        Span spans[samplesAcross];
        for (int s = 0; s < samplesAcross; ++s)
        {
            const auto x0 = sampleX (column, s);
            if (x0 < left || x0 > right)
                continue;
            while (segment + 2 < points.size() && at (segment + 1).x < x0)
                ++segment;
            const auto p = at (segment), q = at (segment + 1);
            const auto t = q.x - p.x > tiny ? std::clamp ((x0 - p.x) / (q.x - p.x), 0.0f, 1.0f) : 1.0f;
            const auto y = p.y + (q.y - p.y) * t;
            spans[s].add (std::min (fromRow, y), std::max (fromRow, y));
        }
        blendColumn (pixels, column, clip, spans, colourOfRow);
    }
}

} // namespace brindlewood::quenchlet::CorrectionCurveRaster

namespace brindlewood::quenchlet::CorrectionCurveRaster
{

void measureRows (const juce::Image::BitmapData& layer, RowExtents& rows)
{
    rows.assign ((size_t) std::max (0, layer.height), {});
    for (int y = 0; y < layer.height; ++y)
    {
        const auto* source = reinterpret_cast<const juce::PixelARGB*> (layer.getLinePointer (y));
        int first = 0, end = layer.width;
        while (first < end && source[first].getAlpha() == 0)
            ++first;
        while (end > first && source[end - 1].getAlpha() == 0)
            --end;
        rows[(size_t) y] = { first, end };
    }
}

void blendOver (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const juce::Image::BitmapData& layer,
                const RowExtents& rows)
{
    clip = clip.getIntersection ({ std::min (pixels.width, layer.width), std::min (std::min (pixels.height, layer.height), (int) rows.size()) });
    for (int y = clip.getY(); y < clip.getBottom(); ++y)
    {
        // Most of an overlay is clear: only the columns between a row's first and last
        // pixels that are not.
        const auto columns = rows[(size_t) y].getIntersectionWith ({ clip.getX(), clip.getRight() });
        if (columns.isEmpty())
            continue;
        auto* source = reinterpret_cast<const juce::PixelARGB*> (layer.getPixelPointer (columns.getStart(), y));
        auto* target = pixels.getPixelPointer (columns.getStart(), y);
        for (int x = 0; x < columns.getLength(); ++x, target += pixels.pixelStride)
            if (source[x].getAlpha() != 0)
                reinterpret_cast<juce::PixelRGB*> (target)->blend (source[x]);
    }
}

} // namespace brindlewood::quenchlet::CorrectionCurveRaster
