#pragma once

#include "ui_pro/controls/chips/ReadingChip.h"

namespace brindlewood::ui_pro::controls
{

/** Footer chip showing the plug-in latency: "LATENCY" over milliseconds with one decimal.
    Read-only; the owner pushes values from its status timer. Message thread only. */
class LatencyControl : public ReadingChip
{
public:
    /** Latency 0 ms, sized from the tokens. */
    LatencyControl();

    /** Shows the latency in milliseconds (sanitised as sanitiseLatencyMs); repaints only on change. */
    void setLatencyMs (float milliseconds);

    /** The latency sanitised and written with one decimal and " ms", e.g. "32.0 ms". */
    static juce::String formatLatencyMs (float milliseconds);
    /** Non-finite or not above 0 gives 0; above 999.9 gives 999.9. */
    static float sanitiseLatencyMs (float milliseconds);

    juce::String getValueText() const override;

private:
    float latencyMs = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LatencyControl)
};

} // namespace brindlewood::ui_pro::controls
