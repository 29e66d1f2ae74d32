#pragma once

#include "engine/core/CorrectionSnapshot.h"
#include "engine/core/SpectralEngine.h"
#include "engine/host/SettingsGather.h"
#include "engine/settings/ParameterFacts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

namespace brindlewood::quenchlet
{

/** The processor's wrapper around the spectral engine: prepares and runs it on the host's
    buffers with a settings snapshot per block, keeps the latency of the engine mode, publishes
    the correction of the last analysed frame and carries the host state in both directions. */
class EngineHost
{
public:
    /** Largest slice the engine is prepared for, in samples; longer host blocks are sliced. */
    static constexpr std::int32_t maxEngineBlock = 1024;

    /** Binds the host to the parameter tree (not owned; it must outlive the host). */
    explicit EngineHost (juce::AudioProcessorValueTreeState& tree);
    ~EngineHost();

    /** Creates the engine for a finite rate of 8000..384000 Hz, slices of 1..1024 samples and
        1 or 2 channels, and caches every parameter it reads. False (nothing changed) when any
        of these is out of range, a parameter is missing, the engine refuses, or the host is
        already prepared. Not audio-thread safe. */
    bool prepare (double sampleRate, int maxBlock, int channels);

    /** Runs one block in place, in slices of at most the prepared size, so a block of any length
        is processed. With hostBypassed the engine runs its bypass path (the input delayed by
        the latency). Clears the block and returns false when it does not fit the preparation
        (channel count) or its channels alias. Audio thread: no allocation, no lock. */
    bool process (juce::AudioBuffer<float>& buffer, bool hostBypassed = false) noexcept;

    /** Frees the engine and forgets the preparation; latency 0, snapshot reset. Not audio-thread safe. */
    void release() noexcept;

    /** Clears the engine's signal state, keeping the preparation; nothing when not prepared.
        Not concurrent with process. */
    void reset() noexcept;

    /** Latency of the current engine mode in samples; 0 when not prepared. Any thread. */
    std::int32_t getLatencySamples() const noexcept;

    /** True between a successful prepare and the next release. */
    bool isPrepared() const noexcept { return prepared; }

    /** Replaces the block's content by the state text of the current parameters. Message thread. */
    void saveState (juce::MemoryBlock& block) const;

    /** Parses a state text and, when accepted, applies it to the parameters with host
        notification; a rejected text changes nothing. Message thread, no block in flight. */
    bool loadState (const void* data, int sizeInBytes);

    /** True when loadState would accept the bytes (a well-formed state text); changes nothing. */
    static bool isAcceptableState (const void* data, int sizeInBytes);

    /** Copies the latest published correction into the caller's record and returns it. Any
        thread but the audio thread. */
    CorrectionSnapshot& readCorrectionSnapshot (CorrectionSnapshot& snapshot) const noexcept;

    /** Constant latency in samples of an engine mode (0 Live, 1 Quality/Studio, 2 Deep; any
        other value counts as Quality/Studio). */
    static std::int32_t latencyFor (int engineMode) noexcept;

private:
    bool processSlice (float* const* channels, std::int32_t channelCount, std::int32_t samples,
                       const EngineSettings& settings) noexcept;
    void clearPointerTables() noexcept;

    juce::AudioProcessorValueTreeState* tree = nullptr;
    std::unique_ptr<SpectralEngine> engine;
    std::array<std::atomic<float>*, MainParam::Count> mainValues {};
    std::array<std::atomic<float>*, BandParam::Count> bandValues {};
    std::array<std::atomic<float>*, laneGainParamIds.size()> laneGainValues {};   // laneGainParamIds; null when the tree lacks one
    std::atomic<std::int32_t> latencySamples { 0 };
    PublishedCorrection published;
    std::int32_t preparedMaxBlock = 0;
    std::int32_t preparedChannels = 0;
    bool prepared = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EngineHost)
};

} // namespace brindlewood::quenchlet
