#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** A two-state button showing a power symbol, in the accent with a soft glow when on.
    A click toggles it. Message thread. */
class PowerButton : public juce::Button
{
public:
    /** A button named "Power", off, with the given accent. */
    explicit PowerButton (juce::Colour accent);
    ~PowerButton() override;

    /** Sets the accent used when on; repaints only when it changed. */
    void setAccentColour (juce::Colour newAccent);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Path icon;
    juce::Colour accent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerButton)
};

} // namespace brindlewood::ui_pro::controls
