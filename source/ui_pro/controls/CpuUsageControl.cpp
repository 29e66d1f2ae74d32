/*
 * Read-only footer chip that holds one sanitised load reading and paints it through the shared
 * status-chip helpers. setUsagePercent stores the reading and repaints. paint draws the chip body,
 * then the "CPU:" caption and the formatted value inside the token look's text insets.
 */
#include "ui_pro/controls/CpuUsageControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/StatusChip.h"

namespace brindlewood::ui_pro::controls
{

CpuUsageControl::CpuUsageControl()
{
    const auto& metrics = cpuUsageMetrics();
    setSize (metrics.width, metrics.height);
}

void CpuUsageControl::setUsagePercent (float percent)
{
    const float sanitised = sanitiseUsagePercent (percent);
    // The comparison uses the sanitised value, so readings that sanitise to the same number cause
    // no repaint.
    if (sanitised == usagePercent)
        return;
    usagePercent = sanitised;
    repaint();
}

juce::String CpuUsageControl::getCaption() const { return "CPU:"; }
juce::String CpuUsageControl::getValueText() const { return formatUsagePercent (usagePercent); }
juce::String CpuUsageControl::getDisplayText() const { return getCaption() + "\n" + getValueText(); }

juce::Rectangle<int> CpuUsageControl::getPreferredBounds() const
{
    const auto& metrics = cpuUsageMetrics();
    return { metrics.width, metrics.height };
}

juce::String CpuUsageControl::formatUsagePercent (float percent)
{
    return formatOneDecimal (sanitiseUsagePercent (percent)) + "%";
}

float CpuUsageControl::sanitiseUsagePercent (float percent)
{
    return sanitiseChipReading (percent);
}

void CpuUsageControl::paint (juce::Graphics& g)
{
    const auto look = statusChipLook (cpuUsageMetrics());
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    paintStatusChipBody (g, bounds, look, enabled);
    // The text width is the bounds minus the look's horizontal inset on each side, floored at 0
    // for a chip narrower than both insets together.
    const int textWidth = std::max (bounds.getWidth() - 2 * look.textInsetX, 0);
    drawStatusChipTexts (g, bounds, look, getCaption(), getValueText(), textWidth, enabled);
}

} // namespace brindlewood::ui_pro::controls
