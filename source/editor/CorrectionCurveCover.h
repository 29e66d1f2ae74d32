#pragma once

#include "editor/CorrectionCurves.h"

#include <array>

namespace brindlewood::quenchlet
{

/** The rows a chart's curves cover, per vertical strip of the plot: the correction line with
    its fill (from the 0 dB row down to the line) and the level line, each with the reach of
    its stroke. When new curves replace old ones, the union of the two covers is all that
    needs drawing again; a strip holds each curve's full height there, so no change escapes. */
class CorrectionCurveCover
{
public:
    /** Most strips a plot is cut into; wider plots get wider strips. */
    static constexpr int maxStrips = 96;
    /** Narrowest strip, in plot units. */
    static constexpr float minimumStripWidth = 16.0f;

    /** Measures `curves`, built for `plot`, with strokes that reach `correctionReach` and
        `levelReach` units beyond their points. Message thread. */
    void measure (const CorrectionCurves& curves, juce::Rectangle<float> plot, float correctionReach, float levelReach);

    /** The plot the cover was measured over. */
    juce::Rectangle<float> getPlot() const noexcept { return plot; }

    /** Calls `addArea` with rectangles (units) that together hold everything either cover
        covers: runs of neighbouring strips, one list for the correction rows and one for the
        level rows, a run taking in the next strip while that adds little area it did not
        need (each rectangle costs its own clip and copy). Both covers must have been measured
        over the same plot, so that their strips line up. */
    template <typename AreaSink>
    void forEachAreaOfUnion (const CorrectionCurveCover& other, AreaSink&& addArea) const
    {
        forEachRun (correction, other.correction, addArea);
        forEachRun (level, other.level, addArea);
    }

    int getStripCount() const noexcept { return stripCount; }
    /** Rows of the correction line and fill, and of the level line, in a strip (empty where a
        curve does not reach). */
    juce::Range<float> getCorrectionRows (int strip) const noexcept { return correction[(size_t) strip]; }
    juce::Range<float> getLevelRows (int strip) const noexcept { return level[(size_t) strip]; }

private:
    using StripRows = std::array<juce::Range<float>, maxStrips>;

    /** Area, in square units, that a run may take in beyond what its strips need rather than
        end there: about what one more rectangle costs. */
    static constexpr float spareAreaPerRun = 12000.0f;

    template <typename AreaSink>
    void forEachRun (const StripRows& a, const StripRows& b, AreaSink& addArea) const
    {
        const auto unite = [] (juce::Range<float> x, juce::Range<float> y)
        { return x.isEmpty() ? y : y.isEmpty() ? x : x.getUnionWith (y); };

        float runFrom = 0.0f, runTo = 0.0f, runNeeds = 0.0f;
        juce::Range<float> runRows;
        const auto emit = [&]
        {
            if (! runRows.isEmpty())
                addArea (juce::Rectangle<float> (runFrom, runRows.getStart(), runTo - runFrom, runRows.getLength()));
            runRows = {};
        };
        for (int i = 0; i < stripCount; ++i)
        {
            // Strokes at the plot's ends reach out of the first and the last strip.
            const auto left = plot.getX() + stripWidth * (float) i;
            const auto from = i == 0 ? left - reachX : left;
            const auto to = i == stripCount - 1 ? left + stripWidth + reachX : left + stripWidth;
            const auto rows = unite (a[(size_t) i], b[(size_t) i]);
            if (rows.isEmpty())
            {
                emit();
                continue;
            }
            const auto needs = (to - from) * rows.getLength();
            if (! runRows.isEmpty())
            {
                const auto merged = runRows.getUnionWith (rows);
                if ((to - runFrom) * merged.getLength() <= runNeeds + needs + spareAreaPerRun)
                {
                    runRows = merged;
                    runTo = to;
                    runNeeds += needs;
                    continue;
                }
                emit();
            }
            runFrom = from;
            runTo = to;
            runRows = rows;
            runNeeds = needs;
        }
        emit();
    }

    juce::Rectangle<float> plot;
    float stripWidth = minimumStripWidth;
    float reachX = 0.0f;  // how far a stroke reaches sideways beyond its points
    int stripCount = 0;
    StripRows correction {}, level {};
};

} // namespace brindlewood::quenchlet
