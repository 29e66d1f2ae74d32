/*
 * Holds the shared geometry and caption styling for one INPUT or OUTPUT section of the
 * input/output panels. configureIoSection runs once per section to style the parts and add them to
 * a panel. layoutIoSection then runs on each resize or state change to place the parts and set
 * their visibility. Every position is an offset from the section's left edge and title top, so the
 * same code serves either section at any vertical offset. Both caption styles share one private
 * routine and differ only in font height and palette colour.
 */
#include "ui_pro/controls/panels/IoSectionLayout.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/buttons/LinkIconButton.h"
#include "ui_pro/controls/buttons/OnOffButton.h"
#include "ui_pro/controls/knob/KnobControl.h"
#include "ui_pro/primitives/SectionTitle.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int titleInsetX = 12, titleHeight = 22, bodyGap = 4;
    constexpr int linkCaptionX = 14, linkCaptionRaise = 5, linkCaptionWidth = 50, linkCaptionHeight = 14;
    constexpr int linkCentringReserve = 42;  // the caption, gap and switch centred in the body
    constexpr int linkButtonX = 23, linkButtonGap = 4, linkButtonWidth = 32, linkButtonHeight = 24;
    constexpr int autoGainRowHeight = 32;    // the knobs leave this much of the body to AUTO GAIN
    constexpr int knobAreaLeft = 70, knobAreaRightInset = 14, knobGap = 4;
    constexpr int singleKnobWidth = 90;
    constexpr int autoGainGap = 4, autoGainWidth = 104, autoGainHeight = 28;
    constexpr int gainKnobDiameter = 60;
    constexpr float globalCaptionFontHeight = 10.5f;
    constexpr float linkCaptionFontHeight = 11.0f;

    // Sets centred bold text with no border. The label ignores mouse clicks, so they fall through
    // to whatever lies beneath it.
    void styleCaption (juce::Label& caption, const juce::String& text, float fontHeight, juce::Colour colour)
    {
        caption.setText (text, juce::dontSendNotification);
        caption.setJustificationType (juce::Justification::centred);
        caption.setFont (makeBoldFont (fontHeight));
        caption.setColour (juce::Label::textColourId, colour);
        caption.setInterceptsMouseClicks (false, false);
        caption.setBorderSize (juce::BorderSize<int> (0));
    }
} // namespace

void layoutIoSection (const IoSectionParts& parts, int left, int width, int top, bool autoGain, bool singleLane)
{
    const juce::Rectangle<int> title (left + titleInsetX, top, width - 2 * titleInsetX, titleHeight);
    parts.title.setBounds (title);
    const int body = title.getBottom() + bodyGap;
    // Always 162 - 22 - 4 = 136, whatever the value of top; jmax only guards against a negative
    // height.
    const int bodyHeight = juce::jmax (top - body + ioSectionHeight, 0);

    // With width 260 the caption is centred in the body: its top is 38 - 5 + (136 - 42) / 2 = 80
    // for top 12, and the link switch follows at 98 to 122.
    const juce::Rectangle<int> caption (left + linkCaptionX,
                                        body - linkCaptionRaise + juce::jmax ((bodyHeight - linkCentringReserve) / 2, 0),
                                        linkCaptionWidth, linkCaptionHeight);
    parts.linkCaption.setBounds (caption);
    parts.linkButton.setBounds (left + linkButtonX, caption.getBottom() + linkButtonGap, linkButtonWidth, linkButtonHeight);

    // For width 260 this gives knobs 136 - 32 = 104 high in a knob area 260 - 70 - 14 = 176 wide.
    const int knobHeight = juce::jmax (bodyHeight - autoGainRowHeight, 0);
    const int knobAreaWidth = juce::jmax (width - knobAreaLeft - knobAreaRightInset, 0);
    const bool centred = singleLane || autoGain;
    // Centred: left + 130 - 52 = 78. Otherwise it sits under the knob pair at left + 70 + (176 -
    // 104) / 2 = 106. Its top is 38 + 4 + 104 = 146 and its bottom 174, which is exactly top +
    // ioSectionHeight.
    const int autoGainX = centred ? left + width / 2 - autoGainWidth / 2
                                  : left + knobAreaLeft + (knobAreaWidth - autoGainWidth) / 2;
    parts.autoGainButton.setBounds (autoGainX, body + autoGainGap + knobHeight, autoGainWidth, autoGainHeight);

    if (singleLane)
    {
        // Knob B keeps its place: it is hidden.
        parts.gainKnobA.setBounds (left + width / 2 - singleKnobWidth / 2, body, singleKnobWidth, knobHeight);
    }
    else
    {
        // Two knobs of (176 - 4) / 2 = 86: A at left + 70 and B at left + 160, ending at 246, the
        // right inset.
        const int knobWidth = juce::jmax ((knobAreaWidth - knobGap) / 2, 0);
        parts.gainKnobA.setBounds (left + knobAreaLeft, body, knobWidth, knobHeight);
        parts.gainKnobB.setBounds (left + knobAreaLeft + knobWidth + knobGap, body, knobWidth, knobHeight);
    }

    // The link and knob B appear only with two lanes and no auto gain. Knob A is hidden only by
    // auto gain. The AUTO GAIN switch is re-shown on every layout.
    const bool twoLaneControls = ! singleLane && ! autoGain;
    parts.linkCaption.setVisible (twoLaneControls);
    parts.linkButton.setVisible (twoLaneControls);
    parts.gainKnobA.setVisible (! autoGain);
    parts.gainKnobB.setVisible (twoLaneControls);
    parts.autoGainButton.setVisible (true);
}

void configureIoSection (juce::Component& panel, const IoSectionParts& parts)
{
    styleLinkCaption (parts.linkCaption, "LINK");
    panel.addAndMakeVisible (parts.linkCaption);
    // Both switches flip their own state on click; whoever binds them reads that state.
    parts.linkButton.setClickingTogglesState (true);
    panel.addAndMakeVisible (parts.linkButton);
    // Knob B is set up like knob A even though a layout may hide it, so a later layout only has to
    // change visibility.
    for (auto* knob : { &parts.gainKnobA, &parts.gainKnobB })
    {
        knob->setLabel ("GAIN");
        knob->setKnobDiameter (gainKnobDiameter);
        panel.addAndMakeVisible (*knob);
    }
    parts.autoGainButton.setClickingTogglesState (true);
    parts.autoGainButton.setLabel ("AUTO GAIN");
    panel.addAndMakeVisible (parts.autoGainButton);
}

void styleGlobalCaption (juce::Label& caption, const juce::String& text)
{
    // The GLOBAL captions use 10.5-point secondary text; the link captions use 11-point primary
    // text.
    styleCaption (caption, text, globalCaptionFontHeight, palette()[PaletteColour::textSecondary]);
}

void styleLinkCaption (juce::Label& caption, const juce::String& text)
{
    styleCaption (caption, text, linkCaptionFontHeight, palette()[PaletteColour::textPrimary]);
}

} // namespace brindlewood::ui_pro::controls
