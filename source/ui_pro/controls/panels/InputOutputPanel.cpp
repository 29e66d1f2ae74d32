/*
 * Builds the INPUT and OUTPUT sections in a fixed 260 x 348 column by passing each section's six
 * parts to the shared configureIoSection and layoutIoSection helpers. The constructor sets up and
 * adds the children once. Each setter stores its flag and re-runs resized, which places both
 * sections and recomputes from the stored flags which knobs, links and captions are shown.
 */
#include "ui_pro/controls/panels/InputOutputPanel.h"

#include "ui_pro/controls/panels/IoSectionLayout.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int panelWidth = 260, panelHeight = 348;
    constexpr int sectionPadding = 12;  // from the top to the INPUT title
} // namespace

InputOutputPanel::InputOutputPanel (juce::Colour accent)
    : inputTitle ("INPUT"),
      outputTitle ("OUTPUT"),
      inputLinkButton (accent),
      inputAutoGainButton (accent),
      outputLinkButton (accent),
      outputAutoGainButton (accent)
{
    // Added first, so the background sits behind every later child.
    addAndMakeVisible (background);
    addAndMakeVisible (inputTitle);
    addAndMakeVisible (outputTitle);
    configureIoSection (*this, { inputTitle, inputLinkCaption, inputLinkButton, inputGainKnobA, inputGainKnobB,
                                 inputAutoGainButton });
    configureIoSection (*this, { outputTitle, outputLinkCaption, outputLinkButton, outputGainKnobA, outputGainKnobB,
                                 outputAutoGainButton });
    // Going from zero size to 260 x 348 makes setSize run resized, so the children are placed and
    // their visibility is set before the panel is ever shown.
    setSize (panelWidth, panelHeight);
}

InputOutputPanel::~InputOutputPanel() = default;

void InputOutputPanel::setSingleLane (bool isSingleLane)
{
    // A repeated value skips the relayout.
    if (isSingleLane == singleLane)
        return;
    singleLane = isSingleLane;
    // Called directly because the size has not changed, yet the visibility of the knobs and link
    // depends on the new flag.
    resized();
}

void InputOutputPanel::setInputAutoGain (bool isOn)
{
    if (isOn == inputAutoGain)
        return;
    inputAutoGain = isOn;
    resized();
}

void InputOutputPanel::setOutputAutoGain (bool isOn)
{
    if (isOn == outputAutoGain)
        return;
    outputAutoGain = isOn;
    resized();
}

void InputOutputPanel::resized()
{
    const auto area = getLocalBounds();
    background.setBounds (area);
    layoutIoSection ({ inputTitle, inputLinkCaption, inputLinkButton, inputGainKnobA, inputGainKnobB, inputAutoGainButton },
                     area.getX(), area.getWidth(), sectionPadding, inputAutoGain, singleLane);
    // The OUTPUT title starts at 12 + 172 = 184. INPUT spans 12 to 174 (12 + 162), which leaves a
    // 10-pixel gap, and OUTPUT ends at 184 + 162 = 346, inside the 348-pixel height.
    layoutIoSection ({ outputTitle, outputLinkCaption, outputLinkButton, outputGainKnobA, outputGainKnobB,
                       outputAutoGainButton },
                     area.getX(), area.getWidth(), sectionPadding + ioSectionPitch, outputAutoGain, singleLane);
}

} // namespace brindlewood::ui_pro::controls
