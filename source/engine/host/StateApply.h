#pragma once

#include "engine/settings/EngineSettings.h"
#include "engine/settings/StateExtras.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// The two ends of the host state on the parameter tree: what EngineHost::saveState and
// EngineHost::loadState do, kept apart from the engine host so that both stay thin.
namespace brindlewood::quenchlet
{

/** The 13 extra values as the tree holds them now; a value whose parameter the tree lacks is absent.
    Message thread. */
StateExtras readStateExtras (const juce::AudioProcessorValueTreeState& tree);

/** The state text of the tree's current values, as the parameters hold them: a non-strict
    gatherParameterValues snapshot (so it works before the engine host is prepared; crossovers
    not spaced) followed by the extra values. Allocates (may throw
    std::bad_alloc). Message thread. */
std::string buildStateText (const juce::AudioProcessorValueTreeState& tree);

/** EngineHost::saveState: empties block, then appends the state text without a terminating zero.
    If memory runs out the block is left empty. Message thread. */
void writeStateBlock (const juce::AudioProcessorValueTreeState& tree, juce::MemoryBlock& block);

/** EngineHost::loadState: parses sizeInBytes bytes of data as a state text and, when it is accepted
    and the tree has every parameter it needs, sets the ten main parameters (MainParam 0..10 but mix),
    the sixteen crossover and band parameters (BandParam 0..15) and each extra value present in the
    text, each normalised with its parameter's own range (convertTo0to1) and passed to
    setValueNotifyingHost. Every parameter the text carries gets exactly its saved value; a text
    without a lane-2 gain (written before those were saved) sets that gain to its lane-1 gain
    where their link is on. Listeners hear every change at once; a caller that links gains must
    not let them act on the load's own changes.

    Returns true and writes the parsed (unsanitised, but validated) settings to parsed when applied,
    so the caller can derive the latency from its engine mode. Returns false and changes nothing,
    parsed included, for a null pointer, a size of 0 or less, a rejected text, or a tree that lacks
    any needed parameter. Message thread, with no audio block in flight. */
bool applyStateBlock (juce::AudioProcessorValueTreeState& tree, const void* data, int sizeInBytes,
                      EngineSettings& parsed);

} // namespace brindlewood::quenchlet
