#pragma once

#include "ui_pro/controls/knob/GestureParameterAttachment.h"
#include "ui_pro/controls/panels/GlobalIoPanel.h"
#include "ui_pro/controls/panels/InputOutputPanel.h"
#include "ui_pro/controls/panels/LaneLayout.h"
#include "ui_pro/controls/panels/LaneStackPanel.h"
#include "ui_pro/controls/scaffold/GestureUndoTransactions.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace brindlewood::ui_pro::controls
{

/** Lane accent index (for accentColour) of a lane in a layout: left/right 19 and 22,
    mid/side 25 and 28, stereo and unknown layouts 16 for both. Lane 0 is the upper lane. */
int laneAccentIndex (LaneLayout layout, int lane);

/** The body of an effect editor built without knowing the effect: a lane stack on the left,
    the GLOBAL section and the INPUT/OUTPUT panel in a 260-pixel column on the right, with the
    switches and gain knobs bound by id to parameters of any parameter tree. Derives the lane
    layout, the lane accents and which gain controls show from the parameters and reports
    layout and auto-gain changes to its owner. Every click and knob drag is one undo step in
    the tree's undo manager. Controls whose parameter is missing are disabled (the M/S switch
    bound without a lane mode excepted). Message thread. */
class EffectEditorScaffold : public juce::Component
{
public:
    /** Parameter ids of the scaffold's controls; an empty id means there is no such parameter. */
    struct ParameterIds
    {
        juce::String bypassId;          ///< Master bypass (bool): GLOBAL BYPASS.
        juce::String linkId;            ///< Lane link (bool): LINK L/R, when there is no lane mode.
        juce::String msModeId;          ///< Mid/side (bool or choice): M/S, when there is no lane mode.
        juce::String lane1BypassId;     ///< Lane 1 bypass (bool): lane 1's switch inverted, without lane1EnableId.
        juce::String lane2BypassId;     ///< Lane 2 bypass (bool): the same for lane 2.
        juce::String lane1EnableId;     ///< Lane 1 enable (bool): lane 1's ENABLED switch.
        juce::String lane2EnableId;     ///< Lane 2 enable (bool): lane 2's ENABLED switch.
        juce::String inputGainLinkId;   ///< Input gain link (bool): INPUT LINK.
        juce::String outputGainLinkId;  ///< Output gain link (bool): OUTPUT LINK.
        juce::String inputAutoGainId;   ///< Input auto gain (bool): INPUT AUTO GAIN.
        juce::String outputAutoGainId;  ///< Output auto gain (bool): OUTPUT AUTO GAIN.
        juce::String inputGainAId;      ///< Input gain of lane 1: INPUT knob A.
        juce::String inputGainBId;      ///< Input gain of lane 2: INPUT knob B.
        juce::String outputGainAId;     ///< Output gain of lane 1: OUTPUT knob A.
        juce::String outputGainBId;     ///< Output gain of lane 2: OUTPUT knob B.
        int msChoiceIndex = 1;          ///< Choice index meaning mid/side on, for a choice msModeId.
        juce::String laneModeId;        ///< Lane-mode choice: drives LINK L/R and M/S together; linkId and msModeId are then ignored.
        std::array<int, 4> laneModeIndices { 0, 1, 2, 3 }; ///< Choice indices of L/R linked, L/R independent, M/S linked, M/S independent.
    };

    /** Builds the panels and binds every control to `tree` (which must outlive the scaffold)
        by the ids; `lane1Accent` colours the lanes and switches until the parameters give the
        lane accents; `lane2Accent` is not used. `undoManager` (may be null) goes to the
        attachments. Sets no size. */
    EffectEditorScaffold (juce::AudioProcessorValueTreeState& tree, const ParameterIds& ids,
                          juce::Colour lane1Accent, juce::Colour lane2Accent, juce::UndoManager* undoManager);
    ~EffectEditorScaffold() override;

    /** Shows `component` (not owned) in the GLOBAL section's meter slot. */
    void setMeterComponent (juce::Component* component);
    /** Re-reads the parameters: lane layout, accents and which gain controls show. */
    void refresh();
    /** The lane layout the parameters give now. */
    LaneLayout currentLayout() const;

    /** Called after a change that may alter the lane layout (lane mode, link, M/S, lane enable,
        gain link), whether a click or the host, an undo or a paste made it. */
    std::function<void()> onLaneLayoutChanged;
    /** Called after an auto-gain parameter changed, by a click or from outside. */
    std::function<void()> onAutoGainChanged;

    void resized() override;

    /** The lane plates; the owner reads the layout last applied here (getMode). */
    LaneStackPanel laneStack;
    /** The GLOBAL section (only its upper 348 pixels show); the owner sets its meter height here. */
    GlobalIoPanel globalPanel;
    /** The INPUT and OUTPUT sections below GLOBAL. */
    InputOutputPanel ioPanel;

private:
    using ButtonAttachment = std::unique_ptr<juce::ButtonParameterAttachment>;
    using Attachment = std::unique_ptr<juce::ParameterAttachment>;
    using KnobAttachment = std::unique_ptr<GestureParameterAttachment>;

    juce::RangedAudioParameter* findParameter (const juce::String& id) const;
    float readValue (const juce::String& id) const;
    bool readBool (const juce::String& id) const;
    int readChoiceIndex (const juce::String& id) const;

    void syncLaneMode();
    void notifyLaneLayoutChanged();
    void syncAndNotifyLayout();
    void syncAndNotifyAutoGain();

    void wireBoolButton (const juce::String& id, juce::Button& button, ButtonAttachment& attachment,
                         std::function<void()> onChange);
    void wireLaneEnableButton (const juce::String& id, juce::Button& button, Attachment& attachment,
                               std::function<void()> onChange, bool inverted);
    void wireLaneModeChoice();
    void wireMsModeButton();
    void wireKnob (const juce::String& id, KnobControl& knob, KnobAttachment& attachment);

    juce::AudioProcessorValueTreeState& parameters;
    const ParameterIds ids;
    juce::UndoManager* const undoManager;
    GestureUndoTransactions undoSteps;
    bool msIsChoice = false;
    int laneModeUpdates = 0;  // lane-mode (or M/S choice) callbacks run so far

    // Declared after the panels: destroyed before the controls they hold on to.
    ButtonAttachment bypassAttachment, linkAttachment, msButtonAttachment;
    Attachment msChoiceAttachment;
    Attachment laneModeAttachment;
    Attachment lane1EnableAttachment, lane2EnableAttachment;
    ButtonAttachment inputGainLinkAttachment, outputGainLinkAttachment, inputAutoGainAttachment, outputAutoGainAttachment;
    // A knob's drag still open when the scaffold goes ends with its attachment.
    KnobAttachment inputGainAAttachment, inputGainBAttachment, outputGainAAttachment, outputGainBAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectEditorScaffold)
};

} // namespace brindlewood::ui_pro::controls
