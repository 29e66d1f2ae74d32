/*
 * Shows a sample rate as a status chip with a fixed "SR" caption above the rate in kHz with one
 * decimal. setSampleRate stores a sanitised rate and repaints only when it changes. paint draws
 * the chip body and both texts with the shared status chip helpers, sized from the sample-rate
 * metrics. formatSampleRate sanitises its input too, so any raw value formats the same way as a
 * stored one.
 */
#include "ui_pro/controls/SampleRateControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/StatusChip.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr double hzPerKilohertz = 1000.0;
}

SampleRateControl::SampleRateControl()
{
    const auto& metrics = sampleRateMetrics();
    setSize (metrics.width, metrics.height);
}

void SampleRateControl::setSampleRate (double sampleRateHz)
{
    // Comparing after sanitising means two out-of-range inputs that clamp to the same rate cause
    // no repaint.
    const double sanitised = sanitiseSampleRate (sampleRateHz);
    if (sanitised == rateHz)
        return;
    rateHz = sanitised;
    repaint();
}

juce::String SampleRateControl::getCaption() const { return "SR"; }
juce::String SampleRateControl::getValueText() const { return formatSampleRate (rateHz); }
juce::String SampleRateControl::getDisplayText() const { return getCaption() + "\n" + getValueText(); }

juce::Rectangle<int> SampleRateControl::getPreferredBounds() const
{
    const auto& metrics = sampleRateMetrics();
    return { metrics.width, metrics.height };
}

juce::String SampleRateControl::formatSampleRate (double sampleRateHz)
{
    // The rate is divided by 1000 before formatting, so 44100 Hz becomes 44.1 with " kHz"
    // appended.
    return formatOneDecimal (sanitiseSampleRate (sampleRateHz) / hzPerKilohertz) + " kHz";
}

double SampleRateControl::sanitiseSampleRate (double sampleRateHz)
{
    // NaN, infinities, zero and negative rates take the default instead of being clamped to the
    // minimum; the negated "> 0" test is also false for NaN.
    if (! std::isfinite (sampleRateHz) || ! (sampleRateHz > 0.0))
        return defaultSampleRateHz;
    return juce::jlimit (minSampleRateHz, maxSampleRateHz, sampleRateHz);
}

void SampleRateControl::paint (juce::Graphics& g)
{
    const auto look = statusChipLook (sampleRateMetrics());
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    paintStatusChipBody (g, bounds, look, enabled);
    // Kept at zero so a chip narrower than its two side insets gets no text width rather than a
    // negative one.
    const int textWidth = std::max (bounds.getWidth() - 2 * look.textInsetX, 0);
    drawStatusChipTexts (g, bounds, look, getCaption(), getValueText(), textWidth, enabled);
}

} // namespace brindlewood::ui_pro::controls
