/*
 * Turns each gesture start and end on the watched parameters into an undo transaction boundary. It
 * does this by flushing the tree's pending changes and opening a new transaction.
 */
#include "ui_pro/controls/scaffold/GestureUndoTransactions.h"

#include <algorithm>

namespace brindlewood::ui_pro::controls
{

GestureUndoTransactions::GestureUndoTransactions (juce::AudioProcessorValueTreeState& treeToUse)
    : tree (treeToUse)
{
}

GestureUndoTransactions::~GestureUndoTransactions()
{
    for (auto* parameter : watched)
        parameter->removeListener (this);
}

void GestureUndoTransactions::watch (juce::RangedAudioParameter& parameter)
{
    // Each parameter gets one listener, so a gesture closes the transaction only once.
    if (std::find (watched.begin(), watched.end(), &parameter) != watched.end())
        return;
    watched.push_back (&parameter);
    parameter.addListener (this);
}

void GestureUndoTransactions::parameterGestureChanged (int, bool)
{
    // Gestures may be reported from the host or audio thread; only the message thread touches the
    // undo manager.
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;
    closePendingChanges();
}

void GestureUndoTransactions::closePendingChanges()
{
    auto* undoManager = tree.undoManager;
    if (undoManager == nullptr || undoManager->isPerformingUndoRedo())
        return;
    // Copying the state makes the tree record its pending changes now, in the open transaction.
    [[maybe_unused]] const auto flushed = tree.copyState();
    undoManager->beginNewTransaction();
}

} // namespace brindlewood::ui_pro::controls
