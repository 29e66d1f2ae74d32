#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brindlewood::quenchlet
{

/** Starts the undo history anew after the whole parameter state was replaced (a state the host
    loaded, a paste, an A/B switch): the tree first records the values its parameters now hold,
    then the history is cleared and no transaction name is left pending, so that neither the
    replacement nor its rounding can be undone and the next change opens an unnamed step of its
    own. Message thread. */
void forgetUndoHistory (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& undoManager);

/** Runs forgetUndoHistory after a state load: at once on the message thread, otherwise posted to
    it (a host may load state on a thread of its own; the undo manager belongs to the message
    thread). A reset still pending when this object goes is dropped. */
class UndoHistoryReset : private juce::AsyncUpdater
{
public:
    /** `tree` and `undoManager` must outlive this object. */
    UndoHistoryReset (juce::AudioProcessorValueTreeState& tree, juce::UndoManager& undoManager);
    ~UndoHistoryReset() override;

    /** The state was loaded: forget the undo history. Any thread but the audio thread. */
    void stateLoaded();

private:
    void handleAsyncUpdate() override;

    juce::AudioProcessorValueTreeState& tree;
    juce::UndoManager& undoManager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoHistoryReset)
};

} // namespace brindlewood::quenchlet
