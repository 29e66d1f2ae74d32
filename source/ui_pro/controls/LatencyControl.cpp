/*
 * Footer chip for latency in milliseconds, built like the CPU chip. setLatencyMs sanitises through
 * sanitiseChipReading, stores the value and repaints only on a change. paint lays the shared
 * status-chip body, then the "LATENCY" caption over the formatted value, using the latency
 * metrics.
 */
#include "ui_pro/controls/LatencyControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/StatusChip.h"

namespace brindlewood::ui_pro::controls
{

LatencyControl::LatencyControl()
{
    const auto& metrics = latencyMetrics();
    setSize (metrics.width, metrics.height);
}

void LatencyControl::setLatencyMs (float milliseconds)
{
    const float sanitised = sanitiseLatencyMs (milliseconds);
    // This is exact float equality on the sanitised value, so a timer pushing an unchanged latency
    // triggers no repaint.
    if (sanitised == latencyMs)
        return;
    latencyMs = sanitised;
    repaint();
}

juce::String LatencyControl::getCaption() const { return "LATENCY"; }
juce::String LatencyControl::getValueText() const { return formatLatencyMs (latencyMs); }
juce::String LatencyControl::getDisplayText() const { return getCaption() + "\n" + getValueText(); }

juce::Rectangle<int> LatencyControl::getPreferredBounds() const
{
    const auto& metrics = latencyMetrics();
    return { metrics.width, metrics.height };
}

juce::String LatencyControl::formatLatencyMs (float milliseconds)
{
    // Unlike the CPU chip's "%", the unit here is " ms" with a leading space.
    return formatOneDecimal (sanitiseLatencyMs (milliseconds)) + " ms";
}

float LatencyControl::sanitiseLatencyMs (float milliseconds)
{
    return sanitiseChipReading (milliseconds);
}

void LatencyControl::paint (juce::Graphics& g)
{
    const auto look = statusChipLook (latencyMetrics());
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    paintStatusChipBody (g, bounds, look, enabled);
    // The width is clamped at 0, so a chip narrower than twice the text inset passes no negative
    // width to drawStatusChipTexts.
    const int textWidth = std::max (bounds.getWidth() - 2 * look.textInsetX, 0);
    drawStatusChipTexts (g, bounds, look, getCaption(), getValueText(), textWidth, enabled);
}

} // namespace brindlewood::ui_pro::controls
