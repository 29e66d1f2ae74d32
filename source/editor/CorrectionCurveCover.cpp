#include "editor/CorrectionCurveCover.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
    using StripRows = std::array<juce::Range<float>, CorrectionCurveCover::maxStrips>;

    /** Widens the rows of every strip that the segment from a to b, with a stroke reaching
        `reach` beyond it, touches. */
    void coverSegment (StripRows& rows, int stripCount, float left, float stripWidth, juce::Point<float> a,
                       juce::Point<float> b, float reach)
    {
        const auto firstStrip = std::clamp ((int) std::floor ((std::min (a.x, b.x) - reach - left) / stripWidth), 0, stripCount - 1);
        const auto lastStrip = std::clamp ((int) std::floor ((std::max (a.x, b.x) + reach - left) / stripWidth), 0, stripCount - 1);
        const juce::Range<float> segmentRows { std::min (a.y, b.y) - reach, std::max (a.y, b.y) + reach };
        for (int i = firstStrip; i <= lastStrip; ++i)
        {
            auto& strip = rows[(size_t) i];
            strip = strip.isEmpty() ? segmentRows : strip.getUnionWith (segmentRows);
        }
    }

    void coverPolyline (StripRows& rows, int stripCount, float left, float stripWidth,
                        const std::vector<juce::Point<float>>& points, float reach)
    {
        for (size_t i = 0; i < points.size(); ++i)
            coverSegment (rows, stripCount, left, stripWidth, points[i], points[i + 1 < points.size() ? i + 1 : i], reach);
    }
} // namespace

void CorrectionCurveCover::measure (const CorrectionCurves& curves, juce::Rectangle<float> plotArea, float correctionReach,
                                    float levelReach)
{
    plot = plotArea;
    // Whole, even widths keep the strips on whole pixels at the half and the double scale.
    stripWidth = std::max (minimumStripWidth, 2.0f * std::ceil (plot.getWidth() / (float) (2 * maxStrips)));
    stripCount = std::clamp ((int) std::ceil (plot.getWidth() / stripWidth), 1, maxStrips);
    reachX = std::max (correctionReach, levelReach);
    correction.fill ({});
    level.fill ({});
    if (! curves.started)
        return;

    coverPolyline (correction, stripCount, plot.getX(), stripWidth, curves.correctionPoints, correctionReach);
    coverPolyline (level, stripCount, plot.getX(), stripWidth, curves.levelPoints, levelReach);

    // The fill runs from the 0 dB row down to the correction line wherever the line is.
    for (auto& rows : correction)
        if (! rows.isEmpty())
            rows = rows.withStart (std::min (rows.getStart(), curves.zeroDbY - 1.0f));
}

} // namespace brindlewood::quenchlet
