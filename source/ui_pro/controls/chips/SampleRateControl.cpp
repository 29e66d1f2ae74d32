/*
 * Footer chip for the sample rate. Readings are stored in Hz after sanitising, and the value text
 * divides them by 1000 before the one-decimal formatting. For example, 44100 Hz is formatted from
 * 44.1 and followed by " kHz".
 */
#include "ui_pro/controls/chips/SampleRateControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/chips/StatusChip.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr double hzPerKilohertz = 1000.0;
}

SampleRateControl::SampleRateControl() : ReadingChip (sampleRateMetrics(), "SR") {}

void SampleRateControl::setSampleRate (double sampleRateHz)
{
    showReading (rateHz, sanitiseSampleRate (sampleRateHz));
}

juce::String SampleRateControl::getValueText() const { return formatSampleRate (rateHz); }

juce::String SampleRateControl::formatSampleRate (double sampleRateHz)
{
    return formatOneDecimal (sanitiseSampleRate (sampleRateHz) / hzPerKilohertz) + " kHz";
}

double SampleRateControl::sanitiseSampleRate (double sampleRateHz)
{
    // NaN, infinities, zero and negative rates fall back to defaultSampleRateHz rather than to the
    // clamp's lower bound.
    if (! std::isfinite (sampleRateHz) || ! (sampleRateHz > 0.0))
        return defaultSampleRateHz;
    // Any other rate is clamped into minSampleRateHz..maxSampleRateHz.
    return juce::jlimit (minSampleRateHz, maxSampleRateHz, sampleRateHz);
}

} // namespace brindlewood::ui_pro::controls
