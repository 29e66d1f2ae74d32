#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** A two-state button showing two interlocking rings (a chain link), in the accent when on.
    A click toggles it. Message thread. */
class LinkIconButton : public juce::Button
{
public:
    /** A button named "Link", off, with the given accent. */
    explicit LinkIconButton (juce::Colour accent);
    ~LinkIconButton() override;

    /** Sets the accent used when on; repaints only when it changed. */
    void setAccentColour (juce::Colour newAccent);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Colour accent;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkIconButton)
};

} // namespace brindlewood::ui_pro::controls
