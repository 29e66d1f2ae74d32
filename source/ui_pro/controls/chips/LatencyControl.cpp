/*
 * Footer chip for the plug-in latency. setLatencyMs sanitises the value through the shared chip
 * rule and passes it to ReadingChip::showReading, which repaints only when the shown text changes.
 * getValueText sanitises the stored milliseconds again and appends " ms" to the one-decimal text.
 */
#include "ui_pro/controls/chips/LatencyControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/chips/StatusChip.h"

namespace brindlewood::ui_pro::controls
{

LatencyControl::LatencyControl() : ReadingChip (latencyMetrics(), "LATENCY") {}

void LatencyControl::setLatencyMs (float milliseconds)
{
    showReading (latencyMs, sanitiseLatencyMs (milliseconds));
}

juce::String LatencyControl::getValueText() const { return formatLatencyMs (latencyMs); }

juce::String LatencyControl::formatLatencyMs (float milliseconds)
{
    return formatOneDecimal (sanitiseLatencyMs (milliseconds)) + " ms";
}

float LatencyControl::sanitiseLatencyMs (float milliseconds)
{
    return sanitiseChipReading (milliseconds);
}

} // namespace brindlewood::ui_pro::controls
