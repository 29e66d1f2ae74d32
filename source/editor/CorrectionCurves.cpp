/*
 * Turns a correction snapshot into two point lists for drawing. Each bin in the 20 Hz..20 kHz
 * range is placed on a log x axis. Its level is mapped up from the bottom of the plot, and its
 * gain's reduction is mapped down from the 0 dB row. Consecutive bins that fall into one pixel
 * column are gathered in a ColumnExtremes per curve and flushed as at most two points when the
 * column changes. Each bin's axis position is cached in the curves and reused while that bin's
 * frequency stays the same.
 */
#include "editor/CorrectionCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brindlewood::quenchlet
{
namespace
{
    constexpr float log10AxisMin = 1.30103f;  // log10 (20)
    // The axis spans three decades above log10(20), so 200 Hz lies at (2.301 - 1.301) / 3 = 1/3.
    constexpr float axisDecades = 3.0f;
    // Floor for the gain before its log: 1e-6 would be 120 dB, so a zero gain ends at the 12 dB
    // clamp instead of infinity.
    constexpr float minimumGain = 1.0e-6f;
    constexpr float correctionInsetPx = 7.0f;  // 0 dB and 12 dB lie this far inside the plot
    constexpr float levelInsetPx = 9.0f;

    /** The highest and the lowest point of one curve within one pixel column. */
    struct ColumnExtremes
    {
        juce::Point<float> top, bottom;  // smallest and largest y; the earlier bin wins a tie
        bool any = false;

        void clear() noexcept { any = false; }
        bool holdsPoints() const noexcept { return any; }

        void add (float x, float y) noexcept
        {
            if (! any)
            {
                top = bottom = { x, y };
                any = true;
                return;
            }
            // Strict comparisons keep the earlier point when y ties.
            if (y < top.y)
                top = { x, y };
            if (y > bottom.y)
                bottom = { x, y };
        }

        // The extremes are emitted left to right by comparing their x, whichever of them came
        // first.
        juce::Point<float> firstPoint() const noexcept { return top.x <= bottom.x ? top : bottom; }
        juce::Point<float> lastPoint() const noexcept { return top.x <= bottom.x ? bottom : top; }

        /** Adds the points in the order of x. */
        void addTo (std::vector<juce::Point<float>>& points) const
        {
            points.push_back (firstPoint());
            // A column with one bin, or whose extremes coincide, gives a single point.
            if (top != bottom)
                points.push_back (lastPoint());
        }
    };
} // namespace

CorrectionCurves::CorrectionCurves()
{
    // Two points per bin at most, reserved once so that rebuilding never allocates.
    levelPoints.reserve (2 * (size_t) maxCorrectionBins);
    correctionPoints.reserve (2 * (size_t) maxCorrectionBins);
    // NaN never equals a frequency, so each bin's axis position is worked out the first time the
    // bin is seen.
    binHz.assign ((size_t) maxCorrectionBins, std::numeric_limits<float>::quiet_NaN());
    binAxisPosition.assign ((size_t) maxCorrectionBins, 0.0f);
}

float correctionAxisPosition (float hz)
{
    const auto clampedHz = std::clamp (hz, correctionAxisMinHz, correctionAxisMaxHz);
    return std::clamp ((std::log10 (clampedHz) - log10AxisMin) / axisDecades, 0.0f, 1.0f);
}

float correctionReductionDb (float gain)
{
    if (gain >= 1.0f)
        return 0.0f;  // most bins, most of the time
    // Gain 0.5 gives -20 * log10(0.5) ≈ 6.02 dB. Gain 0 is floored to 1e-6, and the result is
    // clamped to 12 dB.
    const auto g = std::clamp (gain, minimumGain, 1.0f);
    return std::clamp (-20.0f * std::log10 (g), 0.0f, correctionRangeDb);
}

void buildCorrectionCurves (const CorrectionSnapshot& snapshot, juce::Rectangle<float> plot, int lane,
                            CorrectionCurves& curves, float pixelsPerUnit)
{
    curves.levelPoints.clear();
    curves.correctionPoints.clear();
    curves.started = false;
    curves.pointCount = 0;
    curves.maxReductionDb = 0.0f;
    // With fewer than two bins, the lists stay empty and started stays false.
    curves.hasAudio = snapshot.valid && snapshot.binCount >= 2;
    if (! curves.hasAudio)
        return;

    // A non-finite or non-positive scale falls back to one column per unit.
    const auto columnsPerUnit = std::isfinite (pixelsPerUnit) && pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
    const auto zeroDbY = plot.getY() + correctionInsetPx;
    curves.zeroDbY = zeroDbY;
    const auto correctionSpan = plot.getHeight() - 2.0f * correctionInsetPx;
    const auto levelBottom = plot.getBottom() - levelInsetPx;
    const auto levelSpan = plot.getHeight() - 2.0f * levelInsetPx;
    const auto bins = std::min (snapshot.binCount, maxCorrectionBins);

    ColumnExtremes level, correction;
    const auto flushColumn = [&]
    {
        // Both extremes get a point for every in-range bin, so an empty correction column means
        // the level column is empty too.
        if (! correction.holdsPoints())
            return;
        level.addTo (curves.levelPoints);
        correction.addTo (curves.correctionPoints);
    };

    // Starts below any real column, so the first in-range bin opens a column; the flush this
    // triggers finds nothing.
    int column = std::numeric_limits<int>::min();
    for (std::int32_t i = 0; i < bins; ++i)
    {
        const auto hz = snapshot.binHz[(size_t) i];
        // Skipped bins count neither toward the peak nor toward any column.
        if (! std::isfinite (hz) || hz < correctionAxisMinHz || hz > correctionAxisMaxHz)
            continue;

        float levelValue = 0.0f, gain = 1.0f;
        if (lane < 0)
        {
            // A negative lane averages the gains before converting them, so the reduction shown is
            // that of the mean gain.
            levelValue = 0.5f * (snapshot.levelLane1[(size_t) i] + snapshot.levelLane2[(size_t) i]);
            gain = 0.5f * (snapshot.gainLane1[(size_t) i] + snapshot.gainLane2[(size_t) i]);
        }
        else if (lane == 0)
        {
            levelValue = snapshot.levelLane1[(size_t) i];
            gain = snapshot.gainLane1[(size_t) i];
        }
        else
        {
            levelValue = snapshot.levelLane2[(size_t) i];
            gain = snapshot.gainLane2[(size_t) i];
        }

        const auto reductionDb = correctionReductionDb (gain);
        curves.maxReductionDb = std::max (curves.maxReductionDb, reductionDb);

        if (curves.binHz[(size_t) i] != hz)
        {
            curves.binHz[(size_t) i] = hz;
            curves.binAxisPosition[(size_t) i] = correctionAxisPosition (hz);
        }
        const auto x = plot.getX() + plot.getWidth() * curves.binAxisPosition[(size_t) i];
        // Columns are counted from the plot's left edge at the paint scale: with scale 2, a bin
        // 100.3 units in lands in column 200.
        const auto binColumn = (int) std::floor ((x - plot.getX()) * columnsPerUnit);
        if (binColumn != column)
        {
            flushColumn();
            level.clear();
            correction.clear();
            column = binColumn;
        }
        level.add (x, levelBottom - levelSpan * std::clamp (levelValue, 0.0f, 1.0f));
        // A 6 dB reduction reaches half of the correction span below zeroDbY.
        correction.add (x, zeroDbY + correctionSpan * std::clamp (reductionDb / correctionRangeDb, 0.0f, 1.0f));
    }
    // The last open column has no later change of column to flush it.
    flushColumn();
    curves.started = ! curves.correctionPoints.empty();
    curves.pointCount = (int) curves.correctionPoints.size();
}

juce::String correctionPeakText (float maxReductionDb)
{
    // One decimal place: 6.02 reads "LIVE MAX 6.0 dB".
    return "LIVE MAX " + juce::String (maxReductionDb, 1) + " dB";
}

} // namespace brindlewood::quenchlet
