/*
 * Runs a JUCE processor inside a CLAP process call by processing in place on the host's output
 * buffers. prepare reserves the MIDI buffer once. bind, called per process call, copies the first
 * input port into the first output port, zeroes missing inputs and unused outputs, and records the
 * output channel pointers. processSlice then runs the processor over a frame range of those
 * pointers. A failed bind leaves zero bound channels, so later slices do nothing.
 */
#include "clap/ClapAudioBridge.h"

#include <algorithm>
#include <cstring>

namespace brindlewood::quenchlet::clap
{

namespace
{
    // Room for the events a processor might write into the MIDI buffer of one slice.
    constexpr int midiBufferBytes = 2048;
} // namespace

void ClapAudioBridge::prepare()
{
    midiBuffer.ensureSize (midiBufferBytes);
}

bool ClapAudioBridge::bind (const clap_process_t& processData, int channels) noexcept
{
    // Reset first so that every early return below leaves processSlice a no-op.
    boundChannels = 0;

    if (processData.audio_outputs_count < 1 || processData.audio_outputs == nullptr || channels < 1
        || channels > ClapAudioPorts::maxChannels)
        return false;

    const auto& output = processData.audio_outputs[0];

    if (output.data32 == nullptr || output.channel_count < static_cast<uint32_t> (channels))
        return false;

    // The input is used only if the first port exists with 32-bit data; otherwise every channel
    // starts silent.
    const clap_audio_buffer_t* input = processData.audio_inputs_count >= 1 && processData.audio_inputs != nullptr
                                               && processData.audio_inputs[0].data32 != nullptr
                                           ? &processData.audio_inputs[0]
                                           : nullptr;
    const auto frames = static_cast<std::size_t> (processData.frames_count);

    // A constant input channel is filled with its value by the host, so the copy needs no
    // special case for the constant mask.
    for (int channel = 0; channel < channels; ++channel)
    {
        const auto index = static_cast<std::size_t> (channel);
        float* destination = output.data32[index];

        if (destination == nullptr)
            return false;

        const float* source = input != nullptr && static_cast<uint32_t> (channel) < input->channel_count
                                  ? input->data32[index]
                                  : nullptr;

        if (source == nullptr)
            std::fill_n (destination, frames, 0.0f);
        else if (source != destination)
            std::memmove (destination, source, frames * sizeof (float));

        channelPointers[index] = destination;
    }

    // Output channels beyond those processed are zeroed so the host never reads stale samples.
    for (auto channel = static_cast<uint32_t> (channels); channel < output.channel_count; ++channel)
        if (float* extra = output.data32[channel]; extra != nullptr)
            std::fill_n (extra, frames, 0.0f);

    boundChannels = channels;
    return true;
}

void ClapAudioBridge::processSlice (juce::AudioProcessor& processor, uint32_t start, uint32_t length) noexcept
{
    if (boundChannels == 0 || length == 0)
        return;

    // Refers to the output pointers at an offset without copying; start 64 with length 32
    // processes frames 64 to 95.
    sliceBuffer.setDataToReferTo (channelPointers.data(), boundChannels, static_cast<int> (start), static_cast<int> (length));
    midiBuffer.clear();

    // A suspended processor yields silence for the slice.
    if (processor.isSuspended())
        sliceBuffer.clear();
    else
        processor.processBlock (sliceBuffer, midiBuffer);
}

} // namespace brindlewood::quenchlet::clap
