#pragma once

#include "ui_pro/controls/buttons/LinkIconButton.h"
#include "ui_pro/controls/buttons/OnOffButton.h"
#include "ui_pro/controls/knob/KnobControl.h"
#include "ui_pro/primitives/SectionTitle.h"
#include "ui_pro/primitives/SidePanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** The right-hand column of the effect editor, 260 x 704: a GLOBAL section (a slot for an
    outside component, the master BYPASS, LINK L/R and M/S switches) above INPUT and OUTPUT
    sections (two GAIN knobs, a LINK and an AUTO GAIN switch each). Builds, lays out and
    shows its children; whoever binds the public switches and knobs owns their states.
    Message thread. */
class GlobalIoPanel : public juce::Component
{
public:
    /** Builds the children with `accent` as the switches' on colour; size 260 x 704. */
    explicit GlobalIoPanel (juce::Colour accent);
    ~GlobalIoPanel() override;

    /** Shows `component` (not owned; may be null) in the meter slot instead of the current one,
        which is removed from the children but not deleted. A component deleted by its owner
        while shown simply leaves the slot empty. */
    void setMeterComponent (juce::Component* component);
    /** The component in the meter slot; null when none is set or it has been deleted. */
    juce::Component* getMeterComponent() const noexcept { return meterComponent.getComponent(); }
    /** The meter slot in local coordinates. */
    juce::Rectangle<int> getMeterBounds() const;
    /** Sets the meter slot's height in pixels, raised to at least 180. */
    void setMeterHeight (int height);
    /** The meter slot's height in pixels. */
    int getMeterHeight() const noexcept { return meterHeight; }
    /** Shows one gain knob per section (linked lanes) instead of two. */
    void setLinked (bool shouldBeLinked);
    /** Hides the INPUT gain knobs and link while input auto gain is on. */
    void setInputAutoGain (bool isOn);
    /** Hides the OUTPUT gain knobs and link while output auto gain is on. */
    void setOutputAutoGain (bool isOn);

    void resized() override;

    primitives::SidePanel globalBackground;  ///< Behind GLOBAL, with a column divider.
    primitives::SidePanel ioBackground;      ///< Behind INPUT and OUTPUT.
    primitives::SectionTitle globalTitle;
    primitives::SectionTitle inputTitle;
    primitives::SectionTitle outputTitle;
    juce::Label masterBypassCaption;
    juce::Label linkCaption;
    juce::Label msCaption;
    juce::Label inputLinkCaption;
    juce::Label outputLinkCaption;
    OnOffButton bypassButton;                ///< Master bypass.
    LinkIconButton linkButton;               ///< Lane link (LINK L/R).
    OnOffButton msButton;                    ///< Mid/side lanes.
    KnobControl inputGainKnobA;
    KnobControl inputGainKnobB;
    LinkIconButton inputLinkButton;
    OnOffButton inputAutoGainButton;
    KnobControl outputGainKnobA;
    KnobControl outputGainKnobB;
    LinkIconButton outputLinkButton;
    OnOffButton outputAutoGainButton;

private:
    void layoutGlobalSection();

    juce::Component::SafePointer<juce::Component> meterComponent;
    int meterHeight;
    bool linked = false;
    bool inputAutoGain = false;
    bool outputAutoGain = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalIoPanel)
};

} // namespace brindlewood::ui_pro::controls
