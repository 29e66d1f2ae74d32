#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** A two-state text pill: shows its label (or "ON"/"OFF" without one) in the accent when on.
    Style 1 draws a plain lamp instead of text. A click toggles it. Message thread. */
class OnOffButton : public juce::Button
{
public:
    /** Text pill style. */
    static constexpr int textPillStyle = 0;
    /** Plain lamp style. */
    static constexpr int lampStyle = 1;

    /** A button named "OnOff", off, with no label, the text pill style and the given accent. */
    explicit OnOffButton (juce::Colour accent);
    ~OnOffButton() override;

    /** Sets the accent used when on; repaints only when it changed. */
    void setAccentColour (juce::Colour newAccent);
    /** Sets the label shown in both states (empty: "ON"/"OFF"); repaints only when it changed. */
    void setLabel (const juce::String& newLabel);
    /** Sets the style (textPillStyle or lampStyle); repaints only when it changed. */
    void setStyle (int newStyle);

    void paintButton (juce::Graphics& g, bool isHighlighted, bool isDown) override;

private:
    juce::Colour accent;
    juce::String label;
    int style = textPillStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnOffButton)
};

} // namespace brindlewood::ui_pro::controls
