/*
 * Tests the level helpers rmsLevelDb and channelsIdentical on buffers built from plain sample
 * vectors. It checks RMS readings in dB against values worked out by hand, and the floor returned
 * for silence, tiny signals, bad channel indices and empty buffers. It also checks exact
 * sample-by-sample channel comparison, including NaN and zero-length buffers.
 */
#include "processor/BufferLevels.h"

#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brindlewood::quenchlet
{
namespace
{

// Copies each vector into its own channel. The buffer's length is taken from the first vector, so
// callers pass at least one vector and vectors of equal length.
juce::AudioBuffer<float> bufferOf (const std::vector<std::vector<float>>& channels)
{
    juce::AudioBuffer<float> buffer ((int) channels.size(), (int) channels.front().size());
    for (size_t ch = 0; ch < channels.size(); ++ch)
        buffer.copyFrom ((int) ch, 0, channels[ch].data(), (int) channels[ch].size());
    return buffer;
}

TEST (RmsLevelDb, MatchesTheoryForKnownSignals)
{
    constexpr double sampleRate = 48000.0;
    // At 48 kHz, 4800 samples last 0.1 s, which is exactly 100 periods of 1 kHz, so the RMS
    // carries no error from a partial cycle.
    constexpr int samples = 4800; // a whole number of periods of 1 kHz
    struct Case
    {
        const char* name;
        std::vector<float> signal;
        float expectedDb;
    };
    const Case cases[] = {
        // A sine of amplitude a has an RMS of a / sqrt 2.
        { "full-scale sine", test::sine (1000.0, sampleRate, samples, 1.0), -3.0103f },
        { "sine at 0.5", test::sine (1000.0, sampleRate, samples, 0.5), -9.0309f },
        { "DC at -0.25", std::vector<float> (samples, -0.25f), -12.0412f },
        { "silence", std::vector<float> (samples, 0.0f), levelFloorDb },
        { "below the floor", std::vector<float> (samples, 1.0e-11f), levelFloorDb },
        { "quieter than the floor", std::vector<float> (samples, 1.0e-9f), levelFloorDb },
        { "just above the floor", std::vector<float> (samples, 2.0e-6f), -113.9794f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto buffer = bufferOf ({ c.signal });
        // Worked numbers: 20·log10(0.5/√2) = -9.03 dB, 20·log10(0.25) = -12.04 dB (the sign of a
        // DC level does not matter), and 20·log10(2e-6) = -113.98 dB. Since 1e-9 (-180 dB) still
        // reads the floor, levelFloorDb must lie between -180 dB and -114 dB.
        EXPECT_NEAR (rmsLevelDb (buffer, 0), c.expectedDb, 0.01f);
    }
}

TEST (RmsLevelDb, OutOfRangeChannelsAndEmptyBuffersReadTheFloor)
{
    const auto buffer = bufferOf ({ std::vector<float> (64, 0.5f) });
    // Channel -1 and channel 1 both fall outside a one-channel buffer, and each must read the
    // floor exactly.
    EXPECT_EQ (rmsLevelDb (buffer, -1), levelFloorDb);
    EXPECT_EQ (rmsLevelDb (buffer, 1), levelFloorDb);

    const juce::AudioBuffer<float> empty (2, 0);
    EXPECT_EQ (rmsLevelDb (empty, 0), levelFloorDb);
}

TEST (ChannelsIdentical, ComparesSampleBySample)
{
    const auto noise = test::whiteNoise (256, 0.5, 11);
    auto differentOnce = noise;
    // A change of only 1e-6 at one sample must be detected, so the comparison uses no tolerance.
    differentOnce[200] += 1.0e-6f;
    auto withNan = noise;
    withNan[10] = std::numeric_limits<float>::quiet_NaN();

    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> channels;
        bool expected;
    };
    const Case cases[] = {
        { "one channel", { noise }, true },
        { "same samples", { noise, noise }, true },
        { "one sample differs", { noise, differentOnce }, false },
        { "NaN on both sides", { withNan, withNan }, false },
    };

    // NaN never compares equal to itself, so a NaN at the same index in both channels makes them
    // differ, while a lone channel counts as identical.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (channelsIdentical (bufferOf (c.channels)), c.expected);
    }

    // Two channels of zero samples count as identical.
    EXPECT_TRUE (channelsIdentical (juce::AudioBuffer<float> (2, 0)));
}

} // namespace
} // namespace brindlewood::quenchlet
