/*
 * Measures a float buffer for the meters. It gives the RMS level of one channel in decibels, held
 * at the shared floor, and says whether the first two channels carry the same samples.
 */
#include "processor/BufferLevels.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{

namespace
{
constexpr float decibelsPerDecade = 20.0f;
}

float rmsLevelDb (const juce::AudioBuffer<float>& buffer, int channel) noexcept
{
    const auto samples = buffer.getNumSamples();
    if (samples <= 0 || channel < 0 || channel >= buffer.getNumChannels())
        return levelFloorDb;

    const auto* data = buffer.getReadPointer (channel);
    float sumOfSquares = 0.0f;
    for (int i = 0; i < samples; ++i)
        sumOfSquares += data[i] * data[i];

    // Example: a constant ±1 signal gives an rms of 1 and 0 dB; an rms of 0.1 gives -20 dB.
    const auto rms = std::sqrt (sumOfSquares / (float) samples);
    // The meters' scale ends at the floor, so nothing quieter is reported below it.
    return rms > rmsFloor ? std::max (decibelsPerDecade * std::log10 (rms), levelFloorDb) : levelFloorDb;
}

bool channelsIdentical (const juce::AudioBuffer<float>& buffer) noexcept
{
    const auto samples = buffer.getNumSamples();
    if (buffer.getNumChannels() < 2 || samples <= 0)
        return true;

    const auto* first = buffer.getReadPointer (0);
    const auto* second = buffer.getReadPointer (1);
    // Exact float equality per sample; written as a negated == so that a NaN on either side counts
    // as a difference.
    for (int i = 0; i < samples; ++i)
        if (! (first[i] == second[i]))
            return false;

    return true;
}

} // namespace brindlewood::quenchlet
