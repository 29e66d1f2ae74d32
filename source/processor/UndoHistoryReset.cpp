#include "processor/UndoHistoryReset.h"

namespace brindlewood::quenchlet
{

void forgetUndoHistory (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& undoManager)
{
    // The tree takes parameter values over lazily; written now, they land in the history that
    // is cleared next instead of becoming a step of their own on the tree's next flush.
    tree.copyState();
    undoManager.clearUndoHistory();
    undoManager.beginNewTransaction();
}

UndoHistoryReset::UndoHistoryReset (juce::AudioProcessorValueTreeState& treeToUse, juce::UndoManager& undoManagerToUse)
    : tree (treeToUse), undoManager (undoManagerToUse)
{
}

UndoHistoryReset::~UndoHistoryReset()
{
    cancelPendingUpdate();
}

void UndoHistoryReset::stateLoaded()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        cancelPendingUpdate();
        forgetUndoHistory (tree, undoManager);
    }
    else
    {
        triggerAsyncUpdate();
    }
}

void UndoHistoryReset::handleAsyncUpdate()
{
    forgetUndoHistory (tree, undoManager);
}

} // namespace brindlewood::quenchlet
