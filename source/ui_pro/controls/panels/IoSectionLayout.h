#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::primitives
{
class SectionTitle;
}

namespace brindlewood::ui_pro::controls
{
class KnobControl;
class LinkIconButton;
class OnOffButton;

/** The children of one INPUT or OUTPUT section of the input/output panels. */
struct IoSectionParts
{
    primitives::SectionTitle& title;  ///< "INPUT" or "OUTPUT".
    juce::Label& linkCaption;         ///< "LINK".
    LinkIconButton& linkButton;       ///< Gain link switch.
    KnobControl& gainKnobA;           ///< Gain of lane 1.
    KnobControl& gainKnobB;           ///< Gain of lane 2.
    OnOffButton& autoGainButton;      ///< AUTO GAIN switch.
};

/** Height of one INPUT or OUTPUT section from its title's top to its AUTO GAIN switch's bottom. */
inline constexpr int ioSectionHeight = 162;
/** Distance from the INPUT section's top to the OUTPUT section's top. */
inline constexpr int ioSectionPitch = 172;

/** Places one INPUT or OUTPUT section whose title starts at `top` in a panel column starting
    at `left` and `width` wide, and shows only the controls that apply: one centred knob for a
    single lane, no knobs or link while auto gain is on. Message thread. */
void layoutIoSection (const IoSectionParts& parts, int left, int width, int top, bool autoGain, bool singleLane);

/** Sets up a section's children and adds them to `panel` as visible children: the "LINK"
    caption, the switches toggling on click with AUTO GAIN labelled, the knobs captioned "GAIN"
    with a 60-pixel knob. */
void configureIoSection (juce::Component& panel, const IoSectionParts& parts);

/** Caption style of the GLOBAL switches ("MASTER BYPASS", "LINK L/R", "M/S MODE"): sets the text. */
void styleGlobalCaption (juce::Label& caption, const juce::String& text);

/** Caption style of the gain link switches ("LINK"): sets the text. */
void styleLinkCaption (juce::Label& caption, const juce::String& text);

} // namespace brindlewood::ui_pro::controls
