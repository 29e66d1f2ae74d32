#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro
{
struct StatusChipMetrics;
} // namespace brindlewood::ui_pro

namespace brindlewood::ui_pro::controls
{

/** What the footer's reading chips (CPU load, latency, sample rate) share: a fixed caption over
    a value text, sized and painted from the chip's metrics block, deaf to clicks. A chip keeps
    its own reading and says how it reads. Message thread only. */
class ReadingChip : public juce::Component
{
public:
    /** The caption line. */
    juce::String getCaption() const { return caption; }
    /** The stored reading, sanitised again and formatted. */
    virtual juce::String getValueText() const = 0;
    /** Caption, a line break and the value text. */
    juce::String getDisplayText() const { return getCaption() + "\n" + getValueText(); }
    /** The token size at the origin. */
    juce::Rectangle<int> getPreferredBounds() const;

    void paint (juce::Graphics& g) override;
    /** A chip reacts to no click. */
    void mouseUp (const juce::MouseEvent&) override {}

protected:
    /** Sized from `metrics`, which must outlive the chip (the tokens' blocks do). */
    ReadingChip (const StatusChipMetrics& metrics, const juce::String& caption);

    /** After the reading changed: repaints the value line, unless it reads as `textBefore`
        (the value text before the change) still. Readings refresh 30 times a second and
        mostly read the same at one decimal. */
    void repaintValueIfChanged (const juce::String& textBefore);

private:
    const StatusChipMetrics& metrics;
    const juce::String caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReadingChip)
};

} // namespace brindlewood::ui_pro::controls
