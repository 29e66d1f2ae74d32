#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::primitives
{

/** A bold caption above an underline rule (a light line over a black one); lets clicks
    through. Message thread. */
class SectionTitle : public juce::Component
{
public:
    explicit SectionTitle (juce::String text);
    ~SectionTitle() override;

    /** Sets the caption; repaints only when it changed. */
    void setText (const juce::String& newText);

    void paint (juce::Graphics& g) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionTitle)
};

} // namespace brindlewood::ui_pro::primitives
