#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::primitives
{

/** The raised background of the input/output column, with an optional vertical divider;
    lets clicks through. Message thread. */
class SidePanel : public juce::Component
{
public:
    SidePanel();
    ~SidePanel() override;

    /** Places the divider at column `x` from row `top` to `bottom` (x below 0 or top not above
        bottom: none); repaints when any value changed. */
    void setDivider (int x, int top, int bottom);

    void paint (juce::Graphics& g) override;

private:
    int dividerX = -1;
    int dividerTop = 0;
    int dividerBottom = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SidePanel)
};

} // namespace brindlewood::ui_pro::primitives
