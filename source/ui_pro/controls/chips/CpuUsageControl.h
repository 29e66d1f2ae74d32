#pragma once

#include "ui_pro/controls/chips/ReadingChip.h"

namespace brindlewood::ui_pro::controls
{

/** Footer chip showing the processing load: "CPU:" over a percentage with one decimal.
    Read-only; the owner pushes values from its status timer. Message thread only. */
class CpuUsageControl : public ReadingChip
{
public:
    /** Load 0 %, sized from the tokens. */
    CpuUsageControl();

    /** Shows the load in percent (sanitised as sanitiseUsagePercent); repaints only on change. */
    void setUsagePercent (float percent);

    /** The load sanitised and written with one decimal and "%", e.g. "12.5%". */
    static juce::String formatUsagePercent (float percent);
    /** Non-finite or not above 0 gives 0; above 999.9 gives 999.9. */
    static float sanitiseUsagePercent (float percent);

    juce::String getValueText() const override;

private:
    float usagePercent = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CpuUsageControl)
};

} // namespace brindlewood::ui_pro::controls
