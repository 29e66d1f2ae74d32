#pragma once

#include "engine/settings/ParameterIds.h"
#include "processor/QuenchletProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace brindlewood::quenchlet
{

/** The processor's private hand-shake, reachable from tests only: lets a test stand in for an
    audio thread that is stuck inside a block. */
struct QuenchletProcessorTestAccess
{
    static void enterBlock (QuenchletProcessor& processor) { processor.blocksInFlight.fetch_add (1); }
    static void leaveBlock (QuenchletProcessor& processor) { processor.blocksInFlight.fetch_sub (1); }
};

namespace test
{

/** Sets a parameter to a plain value (in its own unit) with host notification. */
inline void setParameter (QuenchletProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.getValueTreeState().getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** With every band mix at 0 the engine's output is its input delayed by the latency. */
inline void setNeutral (QuenchletProcessor& processor)
{
    for (const auto* id : { ParamIds::bandMixLo1, ParamIds::bandMixLo2, ParamIds::bandMixMid1,
                            ParamIds::bandMixMid2, ParamIds::bandMixHi1, ParamIds::bandMixHi2 })
        setParameter (processor, id, 0.0f);
}

/** The plain value of a parameter. */
inline float parameterValue (QuenchletProcessor& processor, const char* id)
{
    const auto* value = processor.getValueTreeState().getRawParameterValue (id);
    return value != nullptr ? value->load() : -1.0e9f;
}

/** Runs the processor's 50 ms timer once, as the message loop would. */
inline void timerTick (QuenchletProcessor& processor)
{
    static_cast<juce::Timer&> (processor).timerCallback();
}

/** A stereo or mono layout for the processor's one input and one output bus. */
inline void useChannels (QuenchletProcessor& processor, int channels)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    processor.setBusesLayout (layout);
}

/** Prepares the processor the way a host does (play configuration first, then prepareToPlay). */
inline void prepare (QuenchletProcessor& processor, double sampleRate, int maxBlock, int channels = 2)
{
    useChannels (processor, channels);
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor.prepareToPlay (sampleRate, maxBlock);
}

/** Runs a whole signal (one vector per channel) through the processor in blocks of blockSize and
    returns the output. With hostBypassed, through processBlockBypassed. */
inline std::vector<std::vector<float>> render (QuenchletProcessor& processor, const std::vector<std::vector<float>>& input,
                                               int blockSize, bool hostBypassed = false)
{
    const auto channels = (int) input.size();
    const auto total = (int) input.front().size();
    std::vector<std::vector<float>> output (input.size(), std::vector<float> ((size_t) total));
    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < total; start += blockSize)
    {
        const auto length = std::min (blockSize, total - start);
        buffer.setSize (channels, length, false, false, true);
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, input[(size_t) ch].data() + start, length);

        if (hostBypassed)
            processor.processBlockBypassed (buffer, midi);
        else
            processor.processBlock (buffer, midi);

        for (int ch = 0; ch < channels; ++ch)
            std::copy_n (buffer.getReadPointer (ch), length, output[(size_t) ch].data() + start);
    }
    return output;
}

/** Largest absolute difference between output and input delayed by delaySamples (zeros before). */
inline float maxDelayError (const std::vector<float>& input, const std::vector<float>& output, int delaySamples)
{
    float worst = 0.0f;
    for (size_t i = 0; i < output.size(); ++i)
    {
        const auto source = (long) i - delaySamples;
        const auto expected = source >= 0 ? input[(size_t) source] : 0.0f;
        worst = std::max (worst, std::abs (output[i] - expected));
    }
    return worst;
}

} // namespace test
} // namespace brindlewood::quenchlet
