#pragma once

#include "ui_pro/InsetPlatePainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::primitives
{

/** The plate behind a group of controls, painted in one of the inset-plate styles with an
    accent by index. Message thread. */
class InsetPlate : public juce::Component
{
public:
    /** A plate of the given style with the default accent (index 0). */
    explicit InsetPlate (InsetPlateStyle style);
    ~InsetPlate() override;

    /** Sets the style; repaints only when it changed. */
    void setStyle (InsetPlateStyle newStyle);
    /** Sets the accent index (see accentColour); repaints only when it changed. */
    void setAccentIndex (int newAccentIndex);

    /** The accent colour of the plate's accent index. */
    juce::Colour getAccentColour() const;
    /** Local bounds inset by the plate's content padding; sizes below 1 become 0. */
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;

private:
    InsetPlateStyle style;
    int accentIndex = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InsetPlate)
};

} // namespace brindlewood::ui_pro::primitives
