#include "editor/CorrectionCurveRaster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
 #include <emmintrin.h>
#endif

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

#if ! defined(__SSE2__)
    /** Adds where the line x = x0 crosses a disc of radius r around c. */
    void addDisc (Span& span, juce::Point<float> c, float x0, float r) noexcept
    {
        const auto dx = x0 - c.x;
        if (std::abs (dx) > r)
            return;
        const auto dy = std::sqrt (r * r - dx * dx);
        span.add (c.y - dy, c.y + dy);
    }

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
#endif

    /** A colour weighed by an extra opacity, split as a pixel's blend uses it. */
    struct BlendSource
    {
        juce::uint32 ag, rb;  // left unset by default: tables of them are filled before use

        BlendSource() = default;
        /** As juce::PixelRGB::blend (source, extraAlpha) weighs the source. */
        BlendSource (juce::PixelARGB source, juce::uint32 extraAlpha) noexcept
            : ag (juce::maskPixelComponents (extraAlpha * source.getOddBytes())),
              rb (juce::maskPixelComponents (extraAlpha * source.getEvenBytes()))
        {
        }
    };

    /** Blends a weighed source over an RGB pixel, with the arithmetic of
        juce::PixelRGB::blend (source, extraAlpha), the weighing done beforehand. */
    inline void blendPixel (juce::PixelRGB& pixel, BlendSource source) noexcept
    {
        const auto alpha = 0x100u - (source.ag >> 16);
        const auto ag = juce::clampPixelComponents (source.ag + (pixel.getGreen() * alpha >> 8));
        const auto rb = juce::clampPixelComponents (source.rb + juce::maskPixelComponents (pixel.getEvenBytes() * alpha));
        pixel.setARGB (0xff, (juce::uint8) (rb >> 16), (juce::uint8) (ag & 0xffu), (juce::uint8) (rb & 0xffu));
    }

    /** The opacity, 0..255, of a row of a column from the spans measured across it: the share
        of the row they cover together. */
    class RowOpacity
    {
    public:
        explicit RowOpacity (const Span (&spansToUse)[samplesAcross]) noexcept
#if defined(__SSE2__)
            : lo (_mm_setr_ps (spansToUse[0].lo, spansToUse[1].lo, spansToUse[2].lo, spansToUse[3].lo)),
              hi (_mm_setr_ps (spansToUse[0].hi, spansToUse[1].hi, spansToUse[2].hi, spansToUse[3].hi))
#else
            : spans (spansToUse)
#endif
        {
        }

        int operator() (int row) const noexcept
        {
#if defined(__SSE2__)
            static_assert (samplesAcross == 4);
            // An empty span (lo above hi, both at the float limits) covers 0, as it must.
            const auto c = _mm_max_ps (_mm_setzero_ps(), _mm_sub_ps (_mm_min_ps (_mm_set1_ps ((float) row + 1.0f), hi),
                                                                       _mm_max_ps (_mm_set1_ps ((float) row), lo)));
            // Summed in the order of the spans; rounded to the nearest, ties to even.
            auto sum = _mm_add_ss (c, _mm_shuffle_ps (c, c, 1));
            sum = _mm_add_ss (sum, _mm_shuffle_ps (c, c, 2));
            sum = _mm_add_ss (sum, _mm_shuffle_ps (c, c, 3));
            const auto share = _mm_min_ss (_mm_div_ss (sum, _mm_set_ss ((float) samplesAcross)), _mm_set_ss (1.0f));
            return _mm_cvtss_si32 (_mm_mul_ss (_mm_set_ss (255.0f), share));
#else
            float coverage = 0.0f;
            for (const auto& span : spans)
                if (! span.isEmpty())
                    coverage += span.coverageOf (row);
            return juce::roundToInt (255.0f * std::min (1.0f, coverage / (float) samplesAcross));
#endif
        }

    private:
#if defined(__SSE2__)
        const __m128 lo, hi;
#else
        const Span (&spans)[samplesAcross];
#endif
    };

    /** Blends a column's rows by their coverage, summed over the spans measured across it,
        within the clip's rows of the column. `wholeSource (row)` gives the BlendSource of a
        row covered whole, `partSource (row, alpha)` that of a row at an opacity 1..254. */
    template <typename WholeSource, typename PartSource>
    void blendColumn (juce::Image::BitmapData& pixels, int column, ColumnClip::Rows clipRows, const Span (&spans)[samplesAcross],
                      WholeSource&& wholeSource, PartSource&& partSource)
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

        const RowOpacity opacityOf (spans);
        const auto shapeFirst = (int) std::floor (all.lo);
        const auto shapeEnd = (int) std::ceil (all.hi);
        auto* const line = pixels.getPixelPointer (column, 0);
        const auto pixelAt = [line, &pixels] (int row) -> juce::PixelRGB&
        { return *reinterpret_cast<juce::PixelRGB*> (line + (size_t) row * (size_t) pixels.lineStride); };
        const auto blendPart = [&] (int from, int to)
        {
            for (int row = from; row < to; ++row)
            {
                const auto alpha = opacityOf (row);
                if (alpha >= 255)
                    blendPixel (pixelAt (row), wholeSource (row));
                else if (alpha > 0)
                    blendPixel (pixelAt (row), partSource (row, (juce::uint32) alpha));
            }
        };
        for (const auto rows : clipRows)
        {
            const auto first = std::max (shapeFirst, rows.getStart());
            const auto end = std::min (shapeEnd, rows.getEnd());
            if (first >= end)
                continue;
            const auto wholeFirst = std::clamp (innerFirst, first, end);
            const auto wholeEnd = std::clamp (innerEnd, wholeFirst, end);
            blendPart (first, wholeFirst);
            for (int row = wholeFirst; row < wholeEnd; ++row)
                blendPixel (pixelAt (row), wholeSource (row));
            blendPart (wholeEnd, end);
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

    /** Measures where a stroke of half-width r, from its prepared points, crosses each sample
        line of a column; `first` is the first point that can reach the column. */
    void measureStrokeSpans (const std::vector<StrokePoint>& prepared, size_t first, int column, float r,
                             Span (&spans)[samplesAcross]) noexcept
    {
#if defined(__SSE2__)
        // The four sample lines at once, with the same arithmetic and tests as one at a time.
        const auto x0 = _mm_setr_ps (sampleX (column, 0), sampleX (column, 1), sampleX (column, 2), sampleX (column, 3));
        const auto rv = _mm_set1_ps (r);
        const auto rr = _mm_set1_ps (r * r);
        const auto reachRight = _mm_add_ps (x0, rv), reachLeft = _mm_sub_ps (x0, rv);
        const auto lastReach = sampleX (column, samplesAcross - 1) + r;
        const auto signBit = _mm_set1_ps (-0.0f);
        const auto above = _mm_set1_ps (std::numeric_limits<float>::max());
        const auto below = _mm_set1_ps (std::numeric_limits<float>::lowest());
        const auto pick = [] (__m128 mask, __m128 value, __m128 otherwise)
        { return _mm_or_ps (_mm_and_ps (mask, value), _mm_andnot_ps (mask, otherwise)); };
        auto lo = above, hi = below;
        for (auto i = first; i < prepared.size() && prepared[i].p.x <= lastReach; ++i)
        {
            const auto& point = prepared[i];
            const auto px = _mm_set1_ps (point.p.x), py = _mm_set1_ps (point.p.y);
            const auto near = _mm_and_ps (_mm_cmple_ps (px, reachRight), _mm_cmpge_ps (px, reachLeft));

            // The disc around the point.
            const auto dx = _mm_sub_ps (x0, px);
            const auto inDisc = _mm_and_ps (near, _mm_cmple_ps (_mm_andnot_ps (signBit, dx), rv));
            const auto dy = _mm_sqrt_ps (_mm_max_ps (_mm_sub_ps (rr, _mm_mul_ps (dx, dx)), _mm_setzero_ps()));
            lo = _mm_min_ps (lo, pick (inDisc, _mm_sub_ps (py, dy), above));
            hi = _mm_max_ps (hi, pick (inDisc, _mm_add_ps (py, dy), below));

            // The band of the segment that starts there.
            if (! point.hasBody)
                continue;
            const auto onBody = _mm_and_ps (_mm_cmple_ps (px, x0), _mm_cmple_ps (x0, _mm_set1_ps (point.endX)));
            const auto y = _mm_add_ps (py, _mm_mul_ps (_mm_set1_ps (point.slope), _mm_sub_ps (x0, px)));
            const auto halfHeight = _mm_set1_ps (point.halfHeight);
            lo = _mm_min_ps (lo, pick (onBody, _mm_max_ps (_mm_sub_ps (y, halfHeight), _mm_set1_ps (point.top)), above));
            hi = _mm_max_ps (hi, pick (onBody, _mm_min_ps (_mm_add_ps (y, halfHeight), _mm_set1_ps (point.bottom)), below));
        }
        alignas (16) float los[samplesAcross], his[samplesAcross];
        _mm_store_ps (los, lo);
        _mm_store_ps (his, hi);
        for (int s = 0; s < samplesAcross; ++s)
            spans[s] = { los[s], his[s] };
#else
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
#endif
    }
} // namespace

void stroke (juce::Image::BitmapData& pixels, const ColumnClip& clip, const Points& points, float scale, float width,
             juce::Colour colour, std::vector<StrokePoint>& prepared)
{
    const auto bounds = clip.getBounds().getIntersection ({ pixels.width, pixels.height });
    if (points.empty() || bounds.isEmpty())
        return;

    const auto r = 0.5f * width * scale;
    // Each segment's slope and band are worked out once, not for every sample that crosses it.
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

    const auto columns = columnsOf (prepared.front().p.x, prepared.back().p.x, r, bounds);
    // The colour at every opacity: one colour for the whole stroke.
    std::array<BlendSource, 256> sources;
    const auto colour32 = colour.getPixelARGB();
    for (juce::uint32 alpha = 0; alpha < sources.size(); ++alpha)
        sources[alpha] = BlendSource (colour32, alpha);

    size_t first = 0;  // first segment that can reach the current column
    for (int column = columns.getStart(); column < columns.getEnd(); ++column)
    {
        while (first + 1 < prepared.size() && prepared[first + 1].p.x < (float) column - r)
            ++first;
        const auto clipRows = clip.rowsOf (column);
        if (clipRows.isEmpty())
            continue;

        Span spans[samplesAcross];
        measureStrokeSpans (prepared, first, column, r, spans);
        blendColumn (
            pixels, column, clipRows, spans, [&sources] (int) { return sources[255]; },
            [&sources] (int, juce::uint32 alpha) { return sources[alpha]; });
    }
}

void fillFromRow (juce::Image::BitmapData& pixels, const ColumnClip& clip, const Points& points, float scale, float fromY,
                  juce::Colour colourAtY1, float y1, juce::Colour colourAtY2, float y2)
{
    const auto bounds = clip.getBounds().getIntersection ({ pixels.width, pixels.height });
    if (points.size() < 2 || bounds.isEmpty())
        return;

    const auto at = [&points, scale] (size_t i) { return points[i] * scale; };
    const auto left = at (0).x, right = at (points.size() - 1).x;
    const auto columns = columnsOf (left, right, 0.0f, bounds);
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
    std::array<BlendSource, tabledRows> wholeRows;
    const auto tabled = bounds.getHeight() <= tabledRows;
    if (tabled)
        for (int row = bounds.getY(); row < bounds.getBottom(); ++row)
        {
            const auto i = (size_t) (row - bounds.getY());
            rowColours[i] = colourAt (row);
            wholeRows[i] = BlendSource (rowColours[i], 255u);
        }
    const auto wholeSource = [&] (int row)
    { return tabled ? wholeRows[(size_t) (row - bounds.getY())] : BlendSource (colourAt (row), 255u); };
    const auto partSource = [&] (int row, juce::uint32 alpha)
    { return BlendSource (tabled ? rowColours[(size_t) (row - bounds.getY())] : colourAt (row), alpha); };

    size_t segment = 0;
    for (int column = columns.getStart(); column < columns.getEnd(); ++column)
    {
        const auto clipRows = clip.rowsOf (column);
        if (clipRows.isEmpty())
            continue;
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
        blendColumn (pixels, column, clipRows, spans, wholeSource, partSource);
    }
}

} // namespace brindlewood::quenchlet::CorrectionCurveRaster

namespace brindlewood::quenchlet::CorrectionCurveRaster
{

void ColumnClip::set (const juce::RectangleList<int>& region, int width, int height)
{
    const juce::Rectangle<int> image { width, height };
    bounds = region.getBounds().getIntersection (image);
    startOfColumn.assign ((size_t) bounds.getWidth() + 1, 0);
    for (const auto& area : region)
    {
        const auto part = area.getIntersection (image);
        for (int column = part.getX(); column < part.getRight(); ++column)
            ++startOfColumn[(size_t) (column - bounds.getX()) + 1];
    }
    for (size_t i = 1; i < startOfColumn.size(); ++i)
        startOfColumn[i] += startOfColumn[i - 1];
    rows.resize (startOfColumn.back());
    nextOfColumn.assign (startOfColumn.begin(), startOfColumn.end());
    for (const auto& area : region)
    {
        const auto part = area.getIntersection (image);
        for (int column = part.getX(); column < part.getRight(); ++column)
            rows[nextOfColumn[(size_t) (column - bounds.getX())]++] = { part.getY(), part.getBottom() };
    }
}

void LayerRuns::measure (const juce::Image::BitmapData& layer)
{
    startOfRow.assign (1, 0);
    runs.clear();
    for (int y = 0; y < layer.height; ++y)
    {
        const auto* source = reinterpret_cast<const juce::PixelARGB*> (layer.getLinePointer (y));
        for (int x = 0; x < layer.width;)
        {
            if (source[x].getAlpha() == 0)
            {
                ++x;
                continue;
            }
            const auto start = x;
            while (x < layer.width && source[x].getAlpha() != 0)
                ++x;
            runs.push_back ({ start, x });
        }
        startOfRow.push_back (runs.size());
    }
}

void blendOver (juce::Image::BitmapData& pixels, juce::Rectangle<int> clip, const juce::Image::BitmapData& layer,
                const LayerRuns& runs)
{
    clip = clip.getIntersection ({ std::min (pixels.width, layer.width), std::min ({ pixels.height, layer.height, runs.getNumRows() }) });
    const juce::Range<int> columns { clip.getX(), clip.getRight() };
    for (int y = clip.getY(); y < clip.getBottom(); ++y)
    {
        // Most of an overlay is clear: only its runs of pixels that are not.
        for (const auto run : runs.runsOf (y))
        {
            const auto part = run.getIntersectionWith (columns);
            if (part.isEmpty())
                continue;
            const auto* source = reinterpret_cast<const juce::PixelARGB*> (layer.getPixelPointer (part.getStart(), y));
            auto* target = pixels.getPixelPointer (part.getStart(), y);
            for (int x = 0; x < part.getLength(); ++x, target += pixels.pixelStride)
                reinterpret_cast<juce::PixelRGB*> (target)->blend (source[x]);
        }
    }
}

} // namespace brindlewood::quenchlet::CorrectionCurveRaster
