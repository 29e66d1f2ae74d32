#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::primitives
{

/** The editor window's opaque background: a dark rounded body with gradient, tint, grain,
    shade, outline and top highlights. Message thread. */
class RootBackground : public juce::Component
{
public:
    RootBackground();

    /** Local bounds inset by the content inset on every side; sizes below 1 become 0. */
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RootBackground)
};

} // namespace brindlewood::ui_pro::primitives
