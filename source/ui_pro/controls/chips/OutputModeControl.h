#pragma once

#include "ui_pro/controls/knob/KnobControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** "Mono", "Stereo" or "Multi" for the modes 0, 1 and 2; empty for any other mode. */
juce::String outputModeName (int mode);

/** Footer chip showing the output's channel mode: "OUT:" over the mode name in a fixed text
    column, with an embedded compact knob beside it that the owner may show or hide (it is
    connected to nothing). Read-only; message thread only. */
class OutputModeControl : public juce::Component
{
public:
    /** Mode 1 (Stereo), sized from the tokens, knob shown in its token rectangle. */
    OutputModeControl();

    /** Stores the mode as given (0 Mono, 1 Stereo, 2 Multi; others show an empty value);
        repaints only on change. */
    void setMode (int newMode);
    /** Shows or hides the embedded knob; repaints only on change. */
    void setKnobVisible (bool shouldBeVisible);

    /** The stored mode. */
    int getMode() const noexcept { return mode; }
    /** The caption line, "OUT:". */
    juce::String getCaption() const;
    /** The mode's name, or empty for an unknown mode. */
    juce::String getValueText() const;
    /** Caption, a line break and the value text. */
    juce::String getDisplayText() const;
    /** The token size at the origin, (0, 0, 174, 44). */
    juce::Rectangle<int> getPreferredBounds() const;
    /** The embedded knob's bounds: the token rectangle, cut to the chip's own bounds. */
    juce::Rectangle<int> getKnobBounds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    /** A chip reacts to no click. */
    void mouseUp (const juce::MouseEvent&) override {}

private:
    int mode = 1;
    KnobControl knob;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputModeControl)
};

} // namespace brindlewood::ui_pro::controls
