#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** Footer chip showing the processing load: "CPU:" over a percentage with one decimal.
    Read-only; the owner pushes values from its status timer. Message thread only. */
class CpuUsageControl : public juce::Component
{
public:
    /** Load 0 %, sized from the tokens. */
    CpuUsageControl();

    /** Shows the load in percent (sanitised as sanitiseUsagePercent); repaints only on change. */
    void setUsagePercent (float percent);

    /** The caption line, "CPU:". */
    juce::String getCaption() const;
    /** The stored load, sanitised again and formatted. */
    juce::String getValueText() const;
    /** Caption, a line break and the value text. */
    juce::String getDisplayText() const;
    /** The token size at the origin. */
    juce::Rectangle<int> getPreferredBounds() const;

    /** The load sanitised and written with one decimal and "%", e.g. "12.5%". */
    static juce::String formatUsagePercent (float percent);
    /** Non-finite or not above 0 gives 0; above 999.9 gives 999.9. */
    static float sanitiseUsagePercent (float percent);

    void paint (juce::Graphics& g) override;
    /** A chip reacts to no click. */
    void mouseUp (const juce::MouseEvent&) override {}

private:
    float usagePercent = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CpuUsageControl)
};

} // namespace brindlewood::ui_pro::controls
