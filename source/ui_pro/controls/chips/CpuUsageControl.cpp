/*
 * Footer chip for the processing load. setUsagePercent sanitises the value through the shared chip
 * rule and hands it to ReadingChip::showReading, which repaints only when the formatted text
 * changes. getValueText sanitises the stored value again and writes it with one decimal and "%".
 */
#include "ui_pro/controls/chips/CpuUsageControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/chips/StatusChip.h"

namespace brindlewood::ui_pro::controls
{

CpuUsageControl::CpuUsageControl() : ReadingChip (cpuUsageMetrics(), "CPU:") {}

void CpuUsageControl::setUsagePercent (float percent)
{
    showReading (usagePercent, sanitiseUsagePercent (percent));
}

juce::String CpuUsageControl::getValueText() const { return formatUsagePercent (usagePercent); }

juce::String CpuUsageControl::formatUsagePercent (float percent)
{
    return formatOneDecimal (sanitiseUsagePercent (percent)) + "%";
}

float CpuUsageControl::sanitiseUsagePercent (float percent)
{
    return sanitiseChipReading (percent);
}

} // namespace brindlewood::ui_pro::controls
