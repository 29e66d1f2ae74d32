/*
 * Lays out a fixed-size panel. At the top is a GLOBAL section with a meter slot, master bypass,
 * and link and M/S toggles. Below it, one background holds the INPUT and OUTPUT sections, whose
 * controls are set up by configureIoSection and placed by layoutIoSection. The meter is an outside
 * component that the panel shows but never owns. Each setter of layout state (meter height, link,
 * auto-gain) stores a changed value and reruns resized, so every position is recomputed from the
 * members in one pass.
 */
#include "ui_pro/controls/panels/GlobalIoPanel.h"

#include "ui_pro/controls/panels/IoSectionLayout.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int panelWidth = 260, panelHeight = 704;
    constexpr int sectionHeight = 348;        // the GLOBAL section; INPUT/OUTPUT take another
    constexpr int sectionGap = 8;
    constexpr int sectionPadding = 12;        // from a background's top to its first title
    constexpr int insetX = 14;                // GLOBAL's title and columns
    constexpr int titleHeight = 22, titleGap = 8;
    constexpr float leftColumnShare = 0.618f; // golden section: meter and BYPASS on the left
    constexpr int dividerBottomInset = 12;
    constexpr int meterSlotOffset = 71, meterSlotWidth = 170;
    constexpr int minimumMeterHeight = 180;
    constexpr int captionHeight = 14, captionGap = 4;
    constexpr int bypassCaptionGap = 14;
    constexpr int bypassOffset = 46, bypassWidth = 120, bypassHeight = 32;
    constexpr int columnButtonWidth = 70, columnButtonHeight = 32;
    constexpr int msCaptionGap = 34;

    // With the panel's width of 260, the inner width is 232; 232 × 0.618 = 143.4 rounds to 143,
    // leaving 89 for the right column.
    int leftColumnWidth (int innerWidth)
    {
        return (int) std::lround ((float) innerWidth * leftColumnShare);
    }
} // namespace

GlobalIoPanel::GlobalIoPanel (juce::Colour accent)
    : globalTitle ("GLOBAL"),
      inputTitle ("INPUT"),
      outputTitle ("OUTPUT"),
      bypassButton (accent),
      linkButton (accent),
      msButton (accent),
      inputLinkButton (accent),
      inputAutoGainButton (accent),
      outputLinkButton (accent),
      outputAutoGainButton (accent),
      meterHeight (minimumMeterHeight)
{
    // Backgrounds are added first, so the titles and controls added later paint above them.
    for (auto* child : std::initializer_list<juce::Component*> { &globalBackground, &ioBackground, &globalTitle,
                                                                 &inputTitle, &outputTitle })
        addAndMakeVisible (child);

    styleGlobalCaption (masterBypassCaption, "MASTER BYPASS");
    styleGlobalCaption (linkCaption, "LINK L/R");
    styleGlobalCaption (msCaption, "M/S MODE");
    addAndMakeVisible (masterBypassCaption);
    addAndMakeVisible (linkCaption);
    addAndMakeVisible (msCaption);

    bypassButton.setClickingTogglesState (true);
    bypassButton.setLabel ("BYPASS");
    addAndMakeVisible (bypassButton);
    linkButton.setClickingTogglesState (true);
    addAndMakeVisible (linkButton);
    msButton.setClickingTogglesState (true);
    msButton.setLabel ("M/S");
    addAndMakeVisible (msButton);

    // Each section gets its six controls in the same order that resized passes them to
    // layoutIoSection.
    configureIoSection (*this, { inputTitle, inputLinkCaption, inputLinkButton, inputGainKnobA, inputGainKnobB,
                                 inputAutoGainButton });
    configureIoSection (*this, { outputTitle, outputLinkCaption, outputLinkButton, outputGainKnobA, outputGainKnobB,
                                 outputAutoGainButton });

    // setSize runs resized when the size changes, so the first layout happens only after every
    // child exists.
    setSize (panelWidth, panelHeight);
}

GlobalIoPanel::~GlobalIoPanel()
{
    // The meter component belongs to someone else: let it go, never delete it.
    if (auto* shown = meterComponent.getComponent())
        removeChildComponent (shown);
}

void GlobalIoPanel::setMeterComponent (juce::Component* component)
{
    // Passing the same component again, or null twice, does nothing, so nothing is re-added.
    if (component == meterComponent.getComponent())
        return;
    // The previous meter is only removed, never deleted, for the same reason as in the destructor.
    if (auto* previous = meterComponent.getComponent())
        removeChildComponent (previous);
    meterComponent = component;
    if (component != nullptr)
    {
        addAndMakeVisible (component);
        // Placed at once, because no resize may follow; layoutGlobalSection repeats this on each
        // resize.
        component->setBounds (getMeterBounds());
    }
}

juce::Rectangle<int> GlobalIoPanel::getMeterBounds() const
{
    const int leftWidth = leftColumnWidth (juce::jmax (getWidth() - 2 * insetX, 0));
    const int top = sectionPadding + titleHeight + titleGap;
    // At width 260: x = 143 / 2 - 71 = 0, so the 170-wide slot is centred on 85, close to the left
    // column's centre of 85.5. top = 12 + 22 + 8 = 42.
    return { leftWidth / 2 - meterSlotOffset, top, meterSlotWidth, meterHeight };
}

void GlobalIoPanel::setMeterHeight (int height)
{
    // Heights below 180 are raised to 180, so the meter can grow but never shrink below the
    // minimum.
    const int value = juce::jmax (height, minimumMeterHeight);
    if (value == meterHeight)
        return;
    meterHeight = value;
    // Only a change reruns the layout, which moves the BYPASS caption and button down under the
    // meter.
    resized();
}

void GlobalIoPanel::setLinked (bool shouldBeLinked)
{
    if (shouldBeLinked == linked)
        return;
    linked = shouldBeLinked;
    resized();
}

void GlobalIoPanel::setInputAutoGain (bool isOn)
{
    if (isOn == inputAutoGain)
        return;
    inputAutoGain = isOn;
    resized();
}

void GlobalIoPanel::setOutputAutoGain (bool isOn)
{
    if (isOn == outputAutoGain)
        return;
    outputAutoGain = isOn;
    resized();
}

void GlobalIoPanel::resized()
{
    layoutGlobalSection();

    const int w = getWidth();
    // The IO background starts at 348 + 8 = 356 and is 348 tall, ending at 704, the panel height.
    const int ioTop = sectionHeight + sectionGap;
    ioBackground.setBounds (0, ioTop, w, sectionHeight);
    const int inputTop = ioTop + sectionPadding;
    layoutIoSection ({ inputTitle, inputLinkCaption, inputLinkButton, inputGainKnobA, inputGainKnobB, inputAutoGainButton },
                     0, w, inputTop, inputAutoGain, linked);
    // OUTPUT sits one ioSectionPitch below INPUT, on the same background.
    layoutIoSection ({ outputTitle, outputLinkCaption, outputLinkButton, outputGainKnobA, outputGainKnobB,
                       outputAutoGainButton },
                     0, w, inputTop + ioSectionPitch, outputAutoGain, linked);
}

void GlobalIoPanel::layoutGlobalSection()
{
    const int w = getWidth();
    globalBackground.setBounds (0, 0, w, sectionHeight);
    globalTitle.setBounds (insetX, sectionPadding, w - 2 * insetX, titleHeight);

    const int top = globalTitle.getBottom() + titleGap;
    const int innerWidth = juce::jmax (w - 2 * insetX, 0);
    const int leftWidth = leftColumnWidth (innerWidth);
    const int rightWidth = innerWidth - leftWidth;
    const int columnX = leftWidth + insetX;
    // The divider runs from top down to 12 above the section's bottom (336), and never ends above
    // top.
    globalBackground.setDivider (columnX, top, juce::jmax (sectionHeight - dividerBottomInset, top));

    if (auto* meter = meterComponent.getComponent())
        meter->setBounds (getMeterBounds());

    // The caption sits below the meter slot: with a meter height of 180, y = 42 + 180 + 14 = 236.
    masterBypassCaption.setBounds (insetX, top + meterHeight + bypassCaptionGap, leftWidth, captionHeight);
    // Centres BYPASS like the meter: 71 - 46 = 25 gives 25..145, centred on 85.
    bypassButton.setBounds (leftWidth / 2 - bypassOffset, masterBypassCaption.getBottom() + captionGap, bypassWidth,
                            bypassHeight);

    // Centres both toggles in the right column: columnX 157 + 44 - 35 = 166, so 166..236 sits in
    // 157..246.
    const int buttonX = columnX + rightWidth / 2 - columnButtonWidth / 2;
    linkCaption.setBounds (columnX, top, rightWidth, captionHeight);
    linkButton.setBounds (buttonX, linkCaption.getBottom() + captionGap, columnButtonWidth, columnButtonHeight);
    msCaption.setBounds (columnX, linkButton.getBottom() + msCaptionGap, rightWidth, captionHeight);
    msButton.setBounds (buttonX, msCaption.getBottom() + captionGap, columnButtonWidth, columnButtonHeight);
}

} // namespace brindlewood::ui_pro::controls
