#pragma once

#include "engine/core/CorrectionSnapshot.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace brindlewood::quenchlet
{

/** The curves a correction chart draws from one snapshot, in the chart's coordinates: the
    level line and the correction line (the fill runs from the 0 dB row down to it), as points
    in the order of x, with the peak reduction. */
struct CorrectionCurves
{
    CorrectionCurves();

    bool hasAudio = false;        ///< The snapshot is valid with at least two bins; else "WAITING FOR AUDIO".
    bool started = false;         ///< At least one bin lay in 20..20000 Hz, so the point lists hold points.
    int pointCount = 0;           ///< Points of the correction line: at most two per pixel column.
    float maxReductionDb = 0.0f;  ///< Largest reduction of any bin in range, 0..12 dB.
    float zeroDbY = 0.0f;         ///< Row of 0 dB, where the fill begins.
    std::vector<juce::Point<float>> levelPoints;       ///< Storage kept between builds.
    std::vector<juce::Point<float>> correctionPoints;
    /** Each bin's frequency as last built and its position on the axis: the bins keep their
        frequencies from snapshot to snapshot, so positions are worked out again only when a
        frequency changes. */
    std::vector<float> binHz, binAxisPosition;
};

/** Lowest and highest frequency of the chart's axis, in Hz. */
inline constexpr float correctionAxisMinHz = 20.0f;
inline constexpr float correctionAxisMaxHz = 20000.0f;
/** Deepest reduction the chart shows, in dB. */
inline constexpr float correctionRangeDb = 12.0f;

/** Position 0..1 of a frequency on the chart's log axis (20 Hz .. 20 kHz, clamped). */
float correctionAxisPosition (float hz);

/** Reduction in dB (0..12) that a bin gain (1 = none) stands for. */
float correctionReductionDb (float gain);

/** Rebuilds `curves` (its point lists keep their storage) from a snapshot for the plot rectangle and
    a lane: -1 the mean of both lanes, 0 lane 1, 1 or more lane 2. The bins that fall into one
    pixel column (`pixelsPerUnit` columns per unit of the plot's coordinates) give each curve at
    most two points, the column's lowest and highest value in the order of their bins, so a
    narrow peak or dip keeps its depth. Message thread. */
void buildCorrectionCurves (const CorrectionSnapshot& snapshot, juce::Rectangle<float> plot, int lane,
                            CorrectionCurves& curves, float pixelsPerUnit = 1.0f);

/** The chart's peak readout for a reduction in dB: "LIVE MAX 12.0 dB". */
juce::String correctionPeakText (float maxReductionDb);

} // namespace brindlewood::quenchlet
