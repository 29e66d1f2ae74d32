#pragma once

#include "ui_pro/controls/buttons/LinkIconButton.h"
#include "ui_pro/controls/buttons/OnOffButton.h"
#include "ui_pro/controls/knob/KnobControl.h"
#include "ui_pro/primitives/SectionTitle.h"
#include "ui_pro/primitives/SidePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** The INPUT and OUTPUT sections alone, 260 x 348: two GAIN knobs, a LINK and an AUTO GAIN
    switch each. Builds, lays out and shows its children; whoever binds the public switches
    and knobs owns their states. Message thread. */
class InputOutputPanel : public juce::Component
{
public:
    /** Builds the children with `accent` as the switches' on colour; size 260 x 348. */
    explicit InputOutputPanel (juce::Colour accent);
    ~InputOutputPanel() override;

    /** Shows one centred gain knob per section (one lane) instead of two. */
    void setSingleLane (bool isSingleLane);
    /** Hides the INPUT gain knobs and link while input auto gain is on. */
    void setInputAutoGain (bool isOn);
    /** Hides the OUTPUT gain knobs and link while output auto gain is on. */
    void setOutputAutoGain (bool isOn);

    void resized() override;

    primitives::SidePanel background;
    primitives::SectionTitle inputTitle;
    primitives::SectionTitle outputTitle;
    juce::Label inputLinkCaption;
    juce::Label outputLinkCaption;
    KnobControl inputGainKnobA;
    KnobControl inputGainKnobB;
    LinkIconButton inputLinkButton;
    OnOffButton inputAutoGainButton;
    KnobControl outputGainKnobA;
    KnobControl outputGainKnobB;
    LinkIconButton outputLinkButton;
    OnOffButton outputAutoGainButton;

private:
    bool singleLane = false;
    bool inputAutoGain = false;
    bool outputAutoGain = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputOutputPanel)
};

} // namespace brindlewood::ui_pro::controls
