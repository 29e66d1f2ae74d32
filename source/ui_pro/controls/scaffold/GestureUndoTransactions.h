#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace brindlewood::ui_pro::controls
{

/** Gives every change gesture (a click, a knob drag) on the watched parameters its own undo
    step in the parameter tree's undo manager.

    The tree records a value change into its undo manager only when it flushes the change to
    its state (on its timer, or when the state is copied), inside whatever transaction is open
    at that moment. So when a gesture starts and when it ends, the pending changes are flushed
    and a new transaction begins: earlier edits, the gesture and later edits become separate
    steps. Nothing happens while the undo manager undoes or redoes, nor without an undo manager.
    Message thread; gestures reported on other threads are ignored. */
class GestureUndoTransactions : private juce::AudioProcessorParameter::Listener
{
public:
    /** Watches nothing yet; `tree` must outlive this object. */
    explicit GestureUndoTransactions (juce::AudioProcessorValueTreeState& tree);
    ~GestureUndoTransactions() override;

    /** Starts watching a parameter of the tree (once; repeated calls are ignored). */
    void watch (juce::RangedAudioParameter& parameter);

private:
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool) override;
    void closePendingChanges();

    juce::AudioProcessorValueTreeState& tree;
    std::vector<juce::RangedAudioParameter*> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GestureUndoTransactions)
};

} // namespace brindlewood::ui_pro::controls
