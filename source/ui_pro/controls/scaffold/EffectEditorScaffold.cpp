/*
 * Lays out the effect editor's lane stack beside a fixed right-hand column, with the global panel
 * above the input/output panel, and binds their buttons and knobs to the parameter tree through
 * attachments. The lane layout (stereo, left/right or mid/side) is worked out from parameter
 * values on each call, either from one lane-mode choice or from the link and M/S parameters.
 * syncLaneMode pushes that layout to every child: lane mode, accent colours, linked and
 * single-lane states and auto-gain flags. Button callbacks re-sync and then fire
 * onLaneLayoutChanged or onAutoGainChanged; refresh re-syncs without notifying.
 */
#include "ui_pro/controls/scaffold/EffectEditorScaffold.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/scaffold/ScaffoldParameterReads.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int columnWidth = 260;   // the GLOBAL and INPUT/OUTPUT column
    constexpr int columnGap = 8;
    constexpr int globalHeight = 348;  // only GLOBAL shows of the global panel
    constexpr int rowGap = 8;

    // Accent indices per layout: one shared by both lanes for stereo, and a pair [lane 1, lane 2]
    // each for left/right and mid/side.
    constexpr int stereoAccent = 16;
    constexpr std::array<int, 2> leftRightAccents { 19, 22 };
    constexpr std::array<int, 2> midSideAccents { 25, 28 };
} // namespace

int laneAccentIndex (LaneLayout layout, int lane)
{
    // Lane 1 takes the second slot; any other lane number, even an out-of-range one, takes the
    // first. For example (midSide, 1) gives 28 and (leftRight, 0) gives 19.
    const auto slot = (size_t) (lane == 1 ? 1 : 0);
    switch (layout)
    {
        case laneLayoutLeftRight: return leftRightAccents[slot];
        case laneLayoutMidSide:   return midSideAccents[slot];
        // Stereo and any other layout value give 16 for both lanes.
        default:                  return stereoAccent;
    }
}

EffectEditorScaffold::EffectEditorScaffold (juce::AudioProcessorValueTreeState& tree, const ParameterIds& idsToUse,
                                            juce::Colour lane1Accent, juce::Colour lane2Accent,
                                            juce::UndoManager* undoManagerToUse)
    : laneStack (lane1Accent, lane1Accent),
      globalPanel (lane1Accent),
      ioPanel (lane1Accent),
      parameters (tree),
      ids (idsToUse),
      undoManager (undoManagerToUse),
      undoSteps (tree)
{
    juce::ignoreUnused (lane2Accent);
    addAndMakeVisible (laneStack);
    addAndMakeVisible (globalPanel);
    addAndMakeVisible (ioPanel);

    wireBoolButton (ids.bypassId, globalPanel.bypassButton, bypassAttachment, {});
    // A lane-mode choice replaces the separate link and M/S wiring; only without a lane-mode id
    // are those two wired.
    if (ids.laneModeId.isNotEmpty())
    {
        wireLaneModeChoice();
    }
    else
    {
        wireBoolButton (ids.linkId, globalPanel.linkButton, linkAttachment, [this] { syncAndNotifyLayout(); });
        wireMsModeButton();
    }

    // Without an enable id, the bypass id is wired instead and the call is told to invert it.
    const bool lane1Inverted = ids.lane1EnableId.isEmpty();
    // Lane enables only notify without re-syncing, since currentLayout does not read them.
    wireLaneEnableButton (lane1Inverted ? ids.lane1BypassId : ids.lane1EnableId, laneStack.getLaneEnableButton (0),
                          lane1EnableAttachment, [this] { notifyLaneLayoutChanged(); }, lane1Inverted);
    const bool lane2Inverted = ids.lane2EnableId.isEmpty();
    wireLaneEnableButton (lane2Inverted ? ids.lane2BypassId : ids.lane2EnableId, laneStack.getLaneEnableButton (1),
                          lane2EnableAttachment, [this] { notifyLaneLayoutChanged(); }, lane2Inverted);

    // Gain links re-sync before notifying about the layout; the auto-gain buttons re-sync before
    // onAutoGainChanged.
    wireBoolButton (ids.inputGainLinkId, ioPanel.inputLinkButton, inputGainLinkAttachment,
                    [this] { syncAndNotifyLayout(); });
    wireBoolButton (ids.outputGainLinkId, ioPanel.outputLinkButton, outputGainLinkAttachment,
                    [this] { syncAndNotifyLayout(); });
    wireBoolButton (ids.inputAutoGainId, ioPanel.inputAutoGainButton, inputAutoGainAttachment,
                    [this] { syncAndNotifyAutoGain(); });
    wireBoolButton (ids.outputAutoGainId, ioPanel.outputAutoGainButton, outputAutoGainAttachment,
                    [this] { syncAndNotifyAutoGain(); });

    wireKnob (ids.inputGainAId, ioPanel.inputGainKnobA, inputGainAAttachment);
    wireKnob (ids.inputGainBId, ioPanel.inputGainKnobB, inputGainBAttachment);
    wireKnob (ids.outputGainAId, ioPanel.outputGainKnobA, outputGainAAttachment);
    wireKnob (ids.outputGainBId, ioPanel.outputGainKnobB, outputGainBAttachment);

    // One sync here makes the children match the parameter values from construction on.
    syncLaneMode();
}

EffectEditorScaffold::~EffectEditorScaffold() = default;

void EffectEditorScaffold::setMeterComponent (juce::Component* component)
{
    globalPanel.setMeterComponent (component);
}

void EffectEditorScaffold::refresh()
{
    syncLaneMode();
}

LaneLayout EffectEditorScaffold::currentLayout() const
{
    const auto& modes = ids.laneModeIndices;
    if (ids.laneModeId.isNotEmpty())
    {
        // Any index other than modes[0], modes[2] or modes[3], including modes[1], shows
        // left/right.
        const int mode = readChoiceIndex (ids.laneModeId);
        if (mode == modes[0] || mode == modes[2])
            return laneLayoutStereo;  // the linked modes, mid/side linked too, show one lane
        return mode == modes[3] ? laneLayoutMidSide : laneLayoutLeftRight;
    }

    // Without a lane-mode choice, link wins over M/S: when linked, one stereo lane shows whatever
    // the M/S setting is.
    if (readBool (ids.linkId))
        return laneLayoutStereo;
    // msIsChoice decides whether the M/S parameter is read as a choice compared with msChoiceIndex
    // or as a bool.
    const bool midSide = msIsChoice ? readChoiceIndex (ids.msModeId) == ids.msChoiceIndex : readBool (ids.msModeId);
    return midSide ? laneLayoutMidSide : laneLayoutLeftRight;
}

void EffectEditorScaffold::resized()
{
    const auto area = getLocalBounds();
    // The lane stack gets the width left of the 260-px column and 8-px gap; for example 1000 wide
    // gives 732, and jmax clamps narrow editors at 0.
    laneStack.setBounds (area.getX(), area.getY(), juce::jmax (area.getWidth() - columnWidth - columnGap, 0),
                         area.getHeight());
    const int columnX = area.getRight() - columnWidth;
    // The column sits flush right: the global panel is 348 tall, then the I/O panel runs from y
    // 356 to the bottom, clamped at 0 height.
    globalPanel.setBounds (columnX, area.getY(), columnWidth, globalHeight);
    ioPanel.setBounds (columnX, area.getY() + globalHeight + rowGap, columnWidth,
                       juce::jmax (area.getHeight() - globalHeight - rowGap, 0));
}

juce::RangedAudioParameter* EffectEditorScaffold::findParameter (const juce::String& id) const
{
    // An empty id means the editor has no such parameter and yields null without a tree lookup.
    return id.isEmpty() ? nullptr : parameters.getParameter (id);
}

float EffectEditorScaffold::readValue (const juce::String& id) const
{
    // From the parameter itself, not the tree's raw value: while a change is being announced
    // (an attachment's callback, a button clicked by its attachment), the tree may not have
    // heard of it yet and its raw value is still the old one.
    const auto* parameter = findParameter (id);
    // A missing parameter reads as 0.
    return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : 0.0f;
}

bool EffectEditorScaffold::readBool (const juce::String& id) const
{
    return readValue (id) > boolThreshold;
}

int EffectEditorScaffold::readChoiceIndex (const juce::String& id) const
{
    return choiceIndexOf (readValue (id));
}

void EffectEditorScaffold::syncLaneMode()
{
    // The layout is read once and used for every child, so they all agree.
    const auto layout = currentLayout();
    laneStack.setMode (layout);

    // For example mid/side gives accents 25 and 28, and stereo gives 16 to both lanes; the A knobs
    // follow lane 1 and the B knobs lane 2.
    const int accent1 = laneAccentIndex (layout, 0);
    const int accent2 = laneAccentIndex (layout, 1);
    laneStack.setLaneAccent (0, accentColour (accent1));
    laneStack.setLaneAccent (1, accentColour (accent2));
    ioPanel.inputGainKnobA.setAccentIndex (accent1);
    ioPanel.outputGainKnobA.setAccentIndex (accent1);
    ioPanel.inputGainKnobB.setAccentIndex (accent2);
    ioPanel.outputGainKnobB.setAccentIndex (accent2);

    // Stereo marks the global panel linked and the I/O panel single-lane.
    globalPanel.setLinked (layout == laneLayoutStereo);
    ioPanel.setSingleLane (layout == laneLayoutStereo);
    ioPanel.setInputAutoGain (readBool (ids.inputAutoGainId));
    ioPanel.setOutputAutoGain (readBool (ids.outputAutoGainId));
}

void EffectEditorScaffold::notifyLaneLayoutChanged()
{
    if (onLaneLayoutChanged)
        onLaneLayoutChanged();
}

void EffectEditorScaffold::syncAndNotifyLayout()
{
    // The sync runs first, so listeners see the children already updated.
    syncLaneMode();
    notifyLaneLayoutChanged();
}

void EffectEditorScaffold::syncAndNotifyAutoGain()
{
    syncLaneMode();
    if (onAutoGainChanged)
        onAutoGainChanged();
}

} // namespace brindlewood::ui_pro::controls
