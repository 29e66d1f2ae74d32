#include "editor/CorrectionCurves.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
    constexpr float log10AxisMin = 1.30103f;  // log10 (20)
    constexpr float axisDecades = 3.0f;
    constexpr float minimumGain = 1.0e-6f;
    constexpr float minimumPointSpacingPx = 0.2f;
    constexpr float correctionInsetPx = 7.0f;  // 0 dB and 12 dB lie this far inside the plot
    constexpr float levelInsetPx = 9.0f;
} // namespace

float correctionAxisPosition (float hz)
{
    const auto clampedHz = std::clamp (hz, correctionAxisMinHz, correctionAxisMaxHz);
    return std::clamp ((std::log10 (clampedHz) - log10AxisMin) / axisDecades, 0.0f, 1.0f);
}

float correctionReductionDb (float gain)
{
    const auto g = std::clamp (gain, minimumGain, 1.0f);
    return std::clamp (-20.0f * std::log10 (g), 0.0f, correctionRangeDb);
}

void buildCorrectionCurves (const CorrectionSnapshot& snapshot, juce::Rectangle<float> plot, int lane,
                            CorrectionCurves& curves)
{
    curves.levelLine.clear();
    curves.correctionLine.clear();
    curves.correctionFill.clear();
    curves.started = false;
    curves.pointCount = 0;
    curves.maxReductionDb = 0.0f;
    curves.lastX = -1000.0f;
    curves.hasAudio = snapshot.valid && snapshot.binCount >= 2;
    if (! curves.hasAudio)
        return;

    const auto zeroDbY = plot.getY() + correctionInsetPx;
    const auto correctionSpan = plot.getHeight() - 2.0f * correctionInsetPx;
    const auto levelBottom = plot.getBottom() - levelInsetPx;
    const auto levelSpan = plot.getHeight() - 2.0f * levelInsetPx;
    const auto bins = std::min (snapshot.binCount, maxCorrectionBins);

    for (std::int32_t i = 0; i < bins; ++i)
    {
        const auto hz = snapshot.binHz[(size_t) i];
        if (! std::isfinite (hz) || hz < correctionAxisMinHz || hz > correctionAxisMaxHz)
            continue;

        float level = 0.0f, gain = 1.0f;
        if (lane < 0)
        {
            level = 0.5f * (snapshot.levelLane1[(size_t) i] + snapshot.levelLane2[(size_t) i]);
            gain = 0.5f * (snapshot.gainLane1[(size_t) i] + snapshot.gainLane2[(size_t) i]);
        }
        else if (lane == 0)
        {
            level = snapshot.levelLane1[(size_t) i];
            gain = snapshot.gainLane1[(size_t) i];
        }
        else
        {
            level = snapshot.levelLane2[(size_t) i];
            gain = snapshot.gainLane2[(size_t) i];
        }

        const auto reductionDb = correctionReductionDb (gain);
        curves.maxReductionDb = std::max (curves.maxReductionDb, reductionDb);

        const auto x = plot.getX() + plot.getWidth() * correctionAxisPosition (hz);
        if (curves.started && x <= curves.lastX + minimumPointSpacingPx)
            continue;
        curves.lastX = x;

        const auto yLevel = levelBottom - levelSpan * std::clamp (level, 0.0f, 1.0f);
        const auto yCorrection = zeroDbY + correctionSpan * std::clamp (reductionDb / correctionRangeDb, 0.0f, 1.0f);
        if (! curves.started)
        {
            curves.levelLine.startNewSubPath (x, yLevel);
            curves.correctionLine.startNewSubPath (x, yCorrection);
            curves.correctionFill.startNewSubPath (x, zeroDbY);
            curves.correctionFill.lineTo (x, yCorrection);
            curves.started = true;
        }
        else
        {
            curves.levelLine.lineTo (x, yLevel);
            curves.correctionLine.lineTo (x, yCorrection);
            curves.correctionFill.lineTo (x, yCorrection);
        }
        ++curves.pointCount;
    }

    if (curves.started)
    {
        curves.correctionFill.lineTo (curves.lastX, zeroDbY);
        curves.correctionFill.closeSubPath();
    }
}

juce::String correctionPeakText (float maxReductionDb)
{
    return "LIVE MAX " + juce::String (maxReductionDb, 1) + " dB";
}

} // namespace brindlewood::quenchlet
