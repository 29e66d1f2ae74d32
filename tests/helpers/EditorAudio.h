#pragma once

#include "helpers/Signals.h"
#include "processor/QuenchletProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdint>

// Audio for showing the editor at work: pink noise with steady narrow resonances, run through a
// prepared processor so that its meters and correction charts have something to show.
namespace brindlewood::quenchlet::test
{

/** Fixed-seed pink noise (PinkFilter over white noise) plus sines at the
    given frequencies, written block by block. */
class PinkNoiseWithResonances
{
public:
    PinkNoiseWithResonances (double sampleRateToUse, std::initializer_list<double> resonancesHz,
                             float noiseAmplitude = 0.12f, float resonanceAmplitude = 0.08f)
        : sampleRate (sampleRateToUse), noiseGain (noiseAmplitude), toneGain (resonanceAmplitude)
    {
        for (const auto hz : resonancesHz)
            if (toneCount < (int) toneHz.size())
                toneHz[(size_t) toneCount++] = hz;
    }

    /** Fills every channel of the buffer with the next samples (the right channel slightly
        different from the left, so that the lanes differ). */
    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i)
        {
            const auto pink = nextPink();
            double tones = 0.0;
            for (int t = 0; t < toneCount; ++t)
                tones += std::sin (2.0 * juce::MathConstants<double>::pi * toneHz[(size_t) t] * (double) position / sampleRate);
            ++position;
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            {
                const auto toneShare = ch == 0 ? 1.0f : 0.6f;
                buffer.setSample (ch, i, noiseGain * pink + toneGain * toneShare * (float) tones);
            }
        }
    }

private:
    float nextPink() { return (float) pinkFilter.next (noise.nextBipolar()); }

    double sampleRate;
    float noiseGain, toneGain;
    std::array<double, 4> toneHz {};
    int toneCount = 0;
    std::int64_t position = 0;
    NoiseSource noise { 0x9e3779b97f4a7c15ULL };
    PinkFilter pinkFilter;
};

/** Prepares the processor for stereo at sampleRate with blocks of blockSize samples. */
inline void prepareStereo (QuenchletProcessor& processor, double sampleRate, int blockSize)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::stereo());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    processor.setBusesLayout (layout);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

/** Runs `seconds` of the source through the processor in blocks of blockSize. */
inline void runAudio (QuenchletProcessor& processor, PinkNoiseWithResonances& source, double seconds, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    const auto blocks = (int) std::ceil (seconds * processor.getSampleRate() / blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        source.fill (buffer);
        processor.processBlock (buffer, midi);
    }
}

} // namespace brindlewood::quenchlet::test
