#pragma once

#include "clap/ClapAbi.h"
#include "clap/ClapAudioPorts.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>

namespace brindlewood::quenchlet::clap
{

/** Carries a host's 32-bit CLAP buffers to a juce::AudioProcessor without copying more than the
    input into the output and without allocating: the processor works in place on the host's
    output channels, one slice of the block at a time. */
class ClapAudioBridge
{
public:
    /** Reserves the MIDI buffer the processor is handed. Main thread, while activating. */
    void prepare();

    /** Points at the main output's first `channels` channels and copies the main input into
        them (silence for a missing input channel; nothing when the host shares the buffers).
        Channels beyond `channels` are cleared. False if the host gave no usable output.
        Audio thread; no allocation. */
    bool bind (const clap_process_t& processData, int channels) noexcept;

    /** Runs the processor on samples [start, start + length) of the bound channels; a suspended
        processor's slice is cleared instead. Audio thread; no allocation. */
    void processSlice (juce::AudioProcessor& processor, uint32_t start, uint32_t length) noexcept;

private:
    std::array<float*, ClapAudioPorts::maxChannels> channelPointers {};
    int boundChannels = 0;
    juce::AudioBuffer<float> sliceBuffer;
    juce::MidiBuffer midiBuffer;
};

} // namespace brindlewood::quenchlet::clap
