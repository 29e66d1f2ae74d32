/*
 * Wraps a juce::ParameterAttachment with a gestureOpen flag so that begin and end reach it
 * strictly in pairs. beginGesture and endGesture flip the flag and forward only on a real change.
 * The watched control's deletion and this object's destructor both call endGesture, so a drag that
 * never ends still closes its host gesture once.
 */
#include "ui_pro/controls/knob/GestureParameterAttachment.h"

namespace brindlewood::ui_pro::controls
{

GestureParameterAttachment::GestureParameterAttachment (juce::RangedAudioParameter& parameter,
                                                        std::function<void (float)> onParameterChange,
                                                        juce::UndoManager* undoManager, juce::Component* controlToWatch)
    : attachment (parameter, std::move (onParameterChange), undoManager),
      control (controlToWatch)
{
    // Registered so componentBeingDeleted can close a gesture when the control dies first.
    if (controlToWatch != nullptr)
        controlToWatch->addComponentListener (this);
}

GestureParameterAttachment::~GestureParameterAttachment()
{
    // The SafePointer is null if the control is already gone, having unregistered in
    // componentBeingDeleted.
    if (auto* watched = control.getComponent())
        watched->removeComponentListener (this);
    endGesture();
}

void GestureParameterAttachment::sendInitialUpdate()
{
    attachment.sendInitialUpdate();
}

void GestureParameterAttachment::beginGesture()
{
    // A second begin would open a nested host gesture that no single end closes.
    if (gestureOpen)
        return;
    gestureOpen = true;
    attachment.beginGesture();
}

void GestureParameterAttachment::setValueAsPartOfGesture (float plainValue)
{
    attachment.setValueAsPartOfGesture (plainValue);
}

void GestureParameterAttachment::endGesture()
{
    if (! gestureOpen)
        return;
    gestureOpen = false;
    attachment.endGesture();
}

void GestureParameterAttachment::setValueAsCompleteGesture (float plainValue)
{
    // Closes an open drag first, so the complete gesture's own begin and end do not nest inside
    // it.
    endGesture();
    attachment.setValueAsCompleteGesture (plainValue);
}

void GestureParameterAttachment::componentBeingDeleted (juce::Component& component)
{
    // The control goes first (its owner keeps the attachment): its drag can no longer finish.
    component.removeComponentListener (this);
    endGesture();
}

} // namespace brindlewood::ui_pro::controls
