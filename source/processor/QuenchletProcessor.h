#pragma once

#include "engine/core/CorrectionSnapshot.h"
#include "engine/host/EngineHost.h"
#include "processor/GainLinks.h"
#include "processor/UndoHistoryReset.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>

namespace brindlewood::quenchlet
{

/** The plug-in's processor: declares the buses, owns the parameter tree with its undo manager
    and the engine host, runs each block through the engine, measures levels and CPU load,
    mirrors the linked lane gains, reports the engine's latency and exchanges the state text
    with the host while keeping the audio thread out of the way. */
class QuenchletProcessor : public juce::AudioProcessor,
                           public juce::Timer,
                           public juce::AudioProcessorValueTreeState::Listener
{
public:
    QuenchletProcessor();
    ~QuenchletProcessor() override;

    //==============================================================================
    const juce::String getName() const override { return "Quenchlet"; }
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;
    using juce::AudioProcessor::processBlockBypassed;

    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    //==============================================================================
    /** The parameter tree (tag QuenchletState). */
    juce::AudioProcessorValueTreeState& getValueTreeState() noexcept { return parameters; }

    /** The undo history of the parameter tree. */
    juce::UndoManager& getUndoManager() noexcept { return undoManager; }

    /** Smoothed share of the block duration spent in processBlock, percent 0..100. Any thread. */
    float getCpuLoadPercent() const noexcept;

    /** RMS level in dB (floor -120) of the last block's input channel 1, or channel 0 for any
        other argument. Any thread. */
    float getInputLevelDb (int channel) const noexcept;

    /** Like getInputLevelDb, for the last block's output. Any thread. */
    float getOutputLevelDb (int channel) const noexcept;

    /** True when the last output block was mono (one channel, or two identical ones). Any thread. */
    bool isOutputMono() const noexcept;

    /** Fills the caller's record with the latest correction and returns it. Not the audio thread. */
    CorrectionSnapshot& getCorrectionSnapshot (CorrectionSnapshot& snapshot) const noexcept;

    /** The plug-in format this instance runs in, as the support panel names it: the name a
        client set, else the one of JUCE's wrapper type ("VST3", ...; "Unknown" when unset).
        Message thread. */
    juce::String getPluginFormatName() const;

    /** Names the format for a client that JUCE's wrapper types do not cover (our CLAP client).
        Message thread, before an editor is opened. */
    void setPluginFormatName (const juce::String& name) { pluginFormatName = name; }

    /** The host application as the support panel names it: the name a client set, else JUCE's
        description of the detected host ("Unknown" when it knows none). Message thread. */
    juce::String getHostName() const;

    /** Names the host for a client whose host gives its own name (CLAP's "<name> <version>");
        empty leaves JUCE's detection. Message thread, before an editor is opened. */
    void setHostName (const juce::String& name) { hostName = name; }

    /** Every 50 ms on the message thread: makes linked gains follow the gain that moved,
        applies a state that could not be loaded at once and reports a latency change. */
    void timerCallback() override;

    /** Notes which linked lane gain moved (the timer mirrors it); runs on whichever thread
        changed the parameter. No allocation, no lock. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

private:
    friend struct QuenchletProcessorTestAccess;

    void runBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool hostBypassed) noexcept;
    void reportLatencyIfChanged();
    bool tryLoadState (const void* data, int sizeInBytes);
    void runTimerOnMessageThread (bool shouldRun);

    juce::UndoManager undoManager;
    juce::AudioProcessorValueTreeState parameters;
    EngineHost engineHost;
    GainLinks gainLinks;
    UndoHistoryReset undoHistoryReset { parameters, undoManager };  // a loaded state cannot be undone

    // Status shared between the audio and the message thread. Relaxed atomics: each value is
    // independent, and a stale read by the editor is harmless.
    std::atomic<float> cpuLoadPercent { 0.0f };
    std::array<std::atomic<float>, 2> inputLevelDb;
    std::array<std::atomic<float>, 2> outputLevelDb;
    std::atomic<std::int32_t> engineLatencySamples { 0 };
    std::atomic<bool> outputIsMono { false };
    std::atomic<std::int32_t> blocksInFlight { 0 };
    juce::CriticalSection latencyReportLock;
    std::int32_t reportedLatencySamples = 0;   // guarded by latencyReportLock
    std::int32_t preparedMaxBlock = 0;
    std::atomic<bool> isPrepared { false };

    // A state the host set while the audio thread could not be stopped in time; applied on a
    // later timer tick so that no load is lost. Never touched by the audio thread; the lock
    // only orders a host that sets the state from a thread other than the message thread.
    juce::CriticalSection pendingStateLock;
    juce::MemoryBlock pendingState;
    bool hasPendingState = false;

    juce::String pluginFormatName;
    juce::String hostName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenchletProcessor)
};

} // namespace brindlewood::quenchlet

// createPluginFilter, declared by juce_audio_processors, makes a new QuenchletProcessor that the
// plug-in client owns.
