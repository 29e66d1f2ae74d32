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

    /** Stores a sanitised reading and repaints the value line, only when the reading changes
        what the chip shows: readings refresh 30 times a second and mostly read the same at
        one decimal. */
    template <typename Reading>
    void showReading (Reading& stored, Reading sanitised)
    {
        if (sanitised == stored)
            return;
        const auto textBefore = getValueText();
        stored = sanitised;
        repaintValueIfChanged (textBefore);
    }

private:
    /** Repaints the value line, unless it reads as `textBefore` still. */
    void repaintValueIfChanged (const juce::String& textBefore);

    const StatusChipMetrics& metrics;
    const juce::String caption;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ReadingChip)
};

} // namespace brindlewood::ui_pro::controls
