#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brindlewood::ui_pro::controls
{

/** A parameter attachment for a control that drags: a juce::ParameterAttachment that remembers
    the host change gesture it has begun and ends it exactly once, on endGesture or, when the
    drag never finishes, as soon as the attachment or the control it serves is destroyed (an
    editor closed in the middle of a drag). A begin while a gesture is open and an end without
    one are ignored, so a control rebound in the middle of a drag neither leaves the old gesture
    open nor ends the new binding's. Message thread. */
class GestureParameterAttachment : private juce::ComponentListener
{
public:
    /** Attaches to `parameter` (which must outlive this object): `onParameterChange` receives
        its plain value on the message thread; `undoManager` (may be null) gets a new
        transaction at each gesture; `control` (may be null), the component the user drags, is
        watched so that its destruction ends an open gesture. */
    GestureParameterAttachment (juce::RangedAudioParameter& parameter, std::function<void (float)> onParameterChange,
                                juce::UndoManager* undoManager, juce::Component* control);
    ~GestureParameterAttachment() override;

    /** Calls the change callback with the parameter's current value. */
    void sendInitialUpdate();

    /** Begins a host gesture, unless one is open already. */
    void beginGesture();
    /** Sets a plain value within the open gesture (a change without a gesture if none is open). */
    void setValueAsPartOfGesture (float plainValue);
    /** Ends the open gesture; nothing when none is open. */
    void endGesture();
    /** Ends an open gesture first, then sets a plain value as one whole gesture (when it changes
        the value). */
    void setValueAsCompleteGesture (float plainValue);

    /** True between beginGesture and the end of that gesture. */
    bool isGestureOpen() const noexcept { return gestureOpen; }

private:
    void componentBeingDeleted (juce::Component& component) override;

    juce::ParameterAttachment attachment;
    juce::Component::SafePointer<juce::Component> control;
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureParameterAttachment)
};

} // namespace brindlewood::ui_pro::controls
