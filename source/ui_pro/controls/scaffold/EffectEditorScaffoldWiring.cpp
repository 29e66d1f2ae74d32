/*
 * Binds the scaffold's switches and knobs to tree parameters by id, and chains the owner's layout
 * and auto-gain callbacks onto the click handlers. Plain bool switches use button attachments.
 * Lane-enable switches and the lane-mode or M/S choice use value attachments: these set the toggle
 * without notification and write one complete gesture per click. Knobs open and close a gesture
 * from their drag callbacks. Each bound parameter is handed to undoSteps, so every gesture becomes
 * its own undo step.
 */
#include "ui_pro/controls/scaffold/EffectEditorScaffold.h"

#include "ui_pro/controls/scaffold/ScaffoldParameterReads.h"

// The scaffold's bindings: each control to its parameter, through framework attachments.
namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float choiceEndThreshold = 1.5f;  // a range ending above this is a choice, not a bool

    /** Runs the button's current onClick (if any), then `then`. */
    void chainOnClick (juce::Button& button, std::function<void()> then)
    {
        button.onClick = [previous = std::move (button.onClick), then = std::move (then)]
        {
            if (previous)
                previous();
            then();
        };
    }
} // namespace

void EffectEditorScaffold::wireBoolButton (const juce::String& id, juce::Button& button, ButtonAttachment& attachment,
                                           std::function<void()> onChange)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        button.setEnabled (false);
        return;
    }

    // The button flips its own toggle when clicked, so the attachment and onChange read the new
    // state.
    button.setClickingTogglesState (true);
    // Destroys any earlier binding before the new attachment starts listening to the button, so
    // two attachments never drive it at once.
    attachment.reset();
    // Clicks the button (running onClick) whenever the parameter changes, from anywhere.
    attachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, button, undoManager);
    undoSteps.watch (*parameter);
    if (onChange)
        chainOnClick (button, std::move (onChange));
}

void EffectEditorScaffold::wireLaneEnableButton (const juce::String& id, juce::Button& button, Attachment& attachment,
                                                 std::function<void()> onChange, bool inverted)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        button.setEnabled (false);
        return;
    }

    button.setClickingTogglesState (true);
    // Uses a value attachment rather than a button attachment so the shown state can be the
    // inverse of the parameter. With inverted set, a bypass value of 1 shows the switch off.
    attachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [&button, inverted] (float value)
        {
            // Exactly 0.5 shows the switch on either way.
            button.setToggleState (inverted ? value <= boolThreshold : value >= boolThreshold, juce::dontSendNotification);
        },
        undoManager);
    attachment->sendInitialUpdate();
    undoSteps.watch (*parameter);

    chainOnClick (button, [&button, &attachment, inverted, onChange = std::move (onChange)]
    {
        if (attachment != nullptr)
            attachment->setValueAsCompleteGesture (button.getToggleState() != inverted ? 1.0f : 0.0f);
        if (onChange)
            onChange();
    });
}

// One choice parameter drives both LINK L/R and M/S. Link is on for modes[0] and modes[2], and M/S
// is on for modes[2] and modes[3]. With the default indices, value 2 shows both on and value 1
// shows both off.
void EffectEditorScaffold::wireLaneModeChoice()
{
    auto& linkButton = globalPanel.linkButton;
    auto& msButton = globalPanel.msButton;
    auto* parameter = findParameter (ids.laneModeId);
    if (parameter == nullptr)
    {
        linkButton.setEnabled (false);
        msButton.setEnabled (false);
        return;
    }

    linkButton.setClickingTogglesState (true);
    msButton.setClickingTogglesState (true);
    laneModeAttachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [this, &linkButton, &msButton] (float value)
        {
            // Counts callbacks so that a click can tell whether its write changed the parameter.
            ++laneModeUpdates;
            const auto& modes = ids.laneModeIndices;
            const int mode = choiceIndexOf (value);
            linkButton.setToggleState (mode == modes[0] || mode == modes[2], juce::dontSendNotification);
            msButton.setToggleState (mode == modes[2] || mode == modes[3], juce::dontSendNotification);
            syncAndNotifyLayout();
        },
        undoManager);
    laneModeAttachment->sendInitialUpdate();
    undoSteps.watch (*parameter);

    const auto onSwitchClick = [this, &linkButton, &msButton]
    {
        const auto& modes = ids.laneModeIndices;
        const bool link = linkButton.getToggleState();
        const bool midSide = msButton.getToggleState();
        const int mode = midSide ? (link ? modes[2] : modes[3]) : (link ? modes[0] : modes[1]);
        if (laneModeAttachment == nullptr)
            return;
        // A change runs the attachment's callback, which syncs and notifies once. When the
        // parameter keeps its value, show that value again instead of the clicked state.
        const int updatesBefore = laneModeUpdates;
        // The attachment takes plain values, so the choice index is written as it is.
        laneModeAttachment->setValueAsCompleteGesture ((float) mode);
        if (laneModeUpdates == updatesBefore)
            laneModeAttachment->sendInitialUpdate();
    };
    // Assigned, not chained: any earlier onClick of these two switches is replaced.
    linkButton.onClick = onSwitchClick;
    msButton.onClick = onSwitchClick;
}

void EffectEditorScaffold::wireMsModeButton()
{
    auto& msButton = globalPanel.msButton;
    auto* parameter = findParameter (ids.msModeId);
    if (parameter == nullptr)
        return;  // stays enabled and unbound

    msButton.setClickingTogglesState (true);
    // A bool parameter's range ends at 1, and a choice with three or more options ends at 2 or
    // above. A two-option choice is therefore bound as a bool.
    msIsChoice = parameter->getNormalisableRange().end > choiceEndThreshold;
    undoSteps.watch (*parameter);

    if (! msIsChoice)
    {
        msButtonAttachment = std::make_unique<juce::ButtonParameterAttachment> (*parameter, msButton, undoManager);
        chainOnClick (msButton, [this] { syncAndNotifyLayout(); });
        return;
    }

    msChoiceAttachment = std::make_unique<juce::ParameterAttachment> (
        *parameter,
        [this, &msButton] (float value)
        {
            ++laneModeUpdates;
            // Only msChoiceIndex shows M/S on; every other index shows it off.
            msButton.setToggleState (choiceIndexOf (value) == ids.msChoiceIndex, juce::dontSendNotification);
            syncAndNotifyLayout();
        },
        undoManager);
    msChoiceAttachment->sendInitialUpdate();

    chainOnClick (msButton, [this, &msButton]
    {
        if (msChoiceAttachment == nullptr)
            return;
        const int updatesBefore = laneModeUpdates;
        // Switching off writes index 0. With msChoiceIndex 1, switching on writes 1.
        msChoiceAttachment->setValueAsCompleteGesture (msButton.getToggleState() ? (float) ids.msChoiceIndex : 0.0f);
        if (laneModeUpdates == updatesBefore)
            msChoiceAttachment->sendInitialUpdate();
    });
}

void EffectEditorScaffold::wireKnob (const juce::String& id, KnobControl& knob, KnobAttachment& attachment)
{
    auto* parameter = findParameter (id);
    if (parameter == nullptr)
    {
        knob.setEnabled (false);
        return;
    }

    // The knob shows the parameter's own text (its dB text, say) rather than a percentage.
    attachment = std::make_unique<GestureParameterAttachment> (
        *parameter,
        [&knob, parameter] (float value)
        {
            // For example, a plain value of -6 on a linear -24 to +12 dB range becomes 0.5.
            const auto normalised = parameter->convertTo0to1 (value);
            knob.setValue (normalised);
            knob.setValueText (parameter->getText (normalised, 0));
        },
        undoManager, &knob);
    undoSteps.watch (*parameter);

    knob.onDragStart = [&attachment]
    {
        if (attachment != nullptr)
            attachment->beginGesture();
    };
    knob.onValueChange = [&knob, &attachment, parameter] (float normalised)
    {
        if (attachment == nullptr)
            return;
        knob.setValueText (parameter->getText (normalised, 0));
        // Knob values are normalised while the attachment takes plain ones, hence the conversion.
        attachment->setValueAsPartOfGesture (parameter->convertFrom0to1 (normalised));
    };
    knob.onDragEnd = [&attachment]
    {
        if (attachment != nullptr)
            attachment->endGesture();
    };
    knob.onDoubleClick = [&knob, &attachment, parameter]
    {
        if (attachment == nullptr)
            return;
        // getDefaultValue is already normalised, so it goes to the knob unchanged and is converted
        // only for the attachment.
        const auto normalisedDefault = parameter->getDefaultValue();
        knob.setValue (normalisedDefault);
        knob.setValueText (parameter->getText (normalisedDefault, 0));
        // A reset is one complete gesture, so it becomes one undo step of its own.
        attachment->setValueAsCompleteGesture (parameter->convertFrom0to1 (normalisedDefault));
    };
    attachment->sendInitialUpdate();
}

} // namespace brindlewood::ui_pro::controls
