#include "processor/QuenchletProcessor.h"

#include "ProcessorTestSupport.h"
#include "helpers/Signals.h"
#include "engine/settings/ParameterIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

// The input gains, the output trims and the automatic gains, heard at the processor's output.
namespace brindlewood::quenchlet
{
namespace
{

using test::render;
using test::setParameter;
using Channels = std::vector<std::vector<float>>;

constexpr double rate = 48000.0;
constexpr int block = 512;

int seconds (double s) { return (int) std::lround (s * rate); }

/** Mean power in dB of signal[begin, end). */
double levelDb (const std::vector<float>& signal, int begin, int end)
{
    double sum = 0.0;
    for (int i = begin; i < end; ++i)
        sum += (double) signal[(size_t) i] * signal[(size_t) i];
    return 10.0 * std::log10 (std::max (sum / std::max (end - begin, 1), 1.0e-30));
}

/** Mean power in dB of both channels over [begin, end): the level of one stereo lane. */
double stereoLevelDb (const Channels& signal, int begin, int end)
{
    return 10.0 * std::log10 ((std::pow (10.0, levelDb (signal[0], begin, end) / 10.0)
                               + std::pow (10.0, levelDb (signal[1], begin, end) / 10.0)) * 0.5);
}

/** The same stereo signal as mid (L + R) / 2 and side (L - R) / 2. */
Channels toMidSide (const Channels& stereo)
{
    Channels midSide (2, std::vector<float> (stereo[0].size()));
    for (size_t i = 0; i < stereo[0].size(); ++i)
    {
        midSide[0][i] = (stereo[0][i] + stereo[1][i]) * 0.5f;
        midSide[1][i] = (stereo[0][i] - stereo[1][i]) * 0.5f;
    }
    return midSide;
}

Channels stereoPink (int samples, double rmsDb, std::uint64_t seed)
{
    return { test::pinkNoise (samples, rmsDb, seed), test::pinkNoise (samples, rmsDb, seed + 1) };
}

/** A processor with the gain links off (each gain acts alone) and, unless told otherwise, the
    band mixes at 0, where the output is the input delayed by the latency. */
std::unique_ptr<QuenchletProcessor> makeProcessor (bool isNeutral = true)
{
    auto processor = std::make_unique<QuenchletProcessor>();
    setParameter (*processor, ParamIds::inputGainLink, 0.0f);
    setParameter (*processor, ParamIds::outputGainLink, 0.0f);
    if (isNeutral)
        test::setNeutral (*processor);
    return processor;
}

// The lanes the editor shows follow the lane mode: one stereo lane for 0 and 2, where the
// lane-1 gain acts on both channels, left/right for 1 and mid/side for 3, where each gain acts
// on its own lane only.
TEST (ProcessorGains, ManualGainsActOnTheLanesShown)
{
    struct Case
    {
        const char* name;
        int laneMode;
        const char* id;
        float db;
        bool isMidSide;          // compare mid and side instead of left and right
        double expectedLane1Db;
        double expectedLane2Db;
    };
    const Case cases[] = {
        { "input A, one lane", 0, ParamIds::inputGainDbA, 6.0f, false, 6.0, 6.0 },
        { "input A, M/S linked shows one lane", 2, ParamIds::inputGainDbA, 6.0f, false, 6.0, 6.0 },
        { "input B, one lane: no lane 2 shown", 0, ParamIds::inputGainDbB, 6.0f, false, 0.0, 0.0 },
        { "input A, left/right", 1, ParamIds::inputGainDbA, 6.0f, false, 6.0, 0.0 },
        { "input B, left/right", 1, ParamIds::inputGainDbB, 6.0f, false, 0.0, 6.0 },
        { "input A, mid/side", 3, ParamIds::inputGainDbA, 6.0f, true, 6.0, 0.0 },
        { "input B, mid/side", 3, ParamIds::inputGainDbB, -6.0f, true, 0.0, -6.0 },
        { "trim, one lane", 0, ParamIds::outputTrimDb, 6.0f, false, 6.0, 6.0 },
        { "trim B, one lane: no lane 2 shown", 2, ParamIds::outputTrimDbB, 6.0f, false, 0.0, 0.0 },
        { "trim, left/right", 1, ParamIds::outputTrimDb, -6.0f, false, -6.0, 0.0 },
        { "trim B, left/right", 1, ParamIds::outputTrimDbB, 6.0f, false, 0.0, 6.0 },
        { "trim B, mid/side", 3, ParamIds::outputTrimDbB, 6.0f, true, 0.0, 6.0 },
    };

    const auto input = stereoPink (seconds (1.0), -20.0, 5);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto processor = makeProcessor();
        setParameter (*processor, ParamIds::laneMode, (float) c.laneMode);
        setParameter (*processor, c.id, c.db);
        test::prepare (*processor, rate, block);
        const int latency = processor->getLatencySamples();

        const auto output = render (*processor, input, block);
        const auto& in = c.isMidSide ? toMidSide (input) : input;
        const auto& out = c.isMidSide ? toMidSide (output) : output;
        const int begin = latency + seconds (0.1);
        const int end = (int) input[0].size();
        EXPECT_NEAR (levelDb (out[0], begin, end) - levelDb (in[0], begin - latency, end - latency), c.expectedLane1Db, 0.05);
        EXPECT_NEAR (levelDb (out[1], begin, end) - levelDb (in[1], begin - latency, end - latency), c.expectedLane2Db, 0.05);
    }
}

// A gain that jumps between blocks glides: no step in the output larger than the tone's own.
TEST (ProcessorGains, GainChangesGlideWithoutSteps)
{
    constexpr double amplitude = 0.25;
    constexpr double toneHz = 200.0;
    constexpr float gainDb = 12.0f;
    const auto tone = test::sine (toneHz, rate, seconds (1.0), amplitude);
    const Channels input { tone, tone };
    const double ownLargestStep = test::twoPi * toneHz / rate * amplitude * std::pow (10.0, gainDb / 20.0);

    for (const char* id : { ParamIds::inputGainDbA, ParamIds::outputTrimDb })
    {
        SCOPED_TRACE (id);
        auto processor = makeProcessor();
        test::prepare (*processor, rate, block);
        const int half = seconds (0.5) / block * block;
        const Channels first { { tone.begin(), tone.begin() + half }, { tone.begin(), tone.begin() + half } };
        const Channels second { { tone.begin() + half, tone.end() }, { tone.begin() + half, tone.end() } };
        auto output = render (*processor, first, block);
        setParameter (*processor, id, gainDb);
        const auto after = render (*processor, second, block);
        output[0].insert (output[0].end(), after[0].begin(), after[0].end());

        double largestStep = 0.0;
        for (size_t i = 1; i < output[0].size(); ++i)
            largestStep = std::max (largestStep, (double) std::abs (output[0][i] - output[0][i - 1]));
        EXPECT_LT (largestStep, ownLargestStep * 1.1);
        const int end = (int) output[0].size();
        EXPECT_NEAR (levelDb (output[0], end - seconds (0.1), end), levelDb (tone, 0, seconds (0.5)) + gainDb, 0.05)
            << "the gain arrives in full";
    }
}

// With AUTO GAIN on, the input gain knobs are ignored and the signal entering the processing
// settles at -18 dBFS RMS from far below and from far above; a reset starts again from 0 dB.
TEST (ProcessorGains, AutoInputGainBringsTheLevelToTheReference)
{
    constexpr double referenceDb = -18.0;
    for (const double inputDb : { -40.0, -6.0 })
    {
        SCOPED_TRACE (inputDb);
        auto processor = makeProcessor();
        setParameter (*processor, ParamIds::inputAutoGain, 1.0f);
        setParameter (*processor, ParamIds::inputGainDbA, 12.0f);
        test::prepare (*processor, rate, block);
        const int latency = processor->getLatencySamples();

        const auto input = stereoPink (seconds (3.0) + latency, inputDb, 11);
        const auto output = render (*processor, input, block);
        const int end = (int) output[0].size();
        const int begin = end - seconds (0.25);
        EXPECT_NEAR (levelDb (output[0], begin, end), referenceDb, 1.0);
        EXPECT_NEAR (levelDb (output[1], begin, end), referenceDb, 1.0);

        processor->reset();
        const auto again = render (*processor, stereoPink (seconds (0.2) + latency, inputDb, 17), block);
        EXPECT_NEAR (stereoLevelDb (again, latency, latency + seconds (0.1)), inputDb, 1.5) << "from 0 dB after a reset";
    }
}

// Switched on while the audio runs, an automatic gain starts where its knob was and moves
// from there, rather than jumping to 0 dB or to its target.
TEST (ProcessorGains, AutoGainSwitchedOnStartsFromTheKnob)
{
    for (const char* autoId : { ParamIds::inputAutoGain, ParamIds::outputAutoGain })
    {
        SCOPED_TRACE (autoId);
        const bool isInput = autoId == ParamIds::inputAutoGain;
        auto processor = makeProcessor();
        setParameter (*processor, isInput ? ParamIds::inputGainDbA : ParamIds::outputTrimDb, 6.0f);
        test::prepare (*processor, rate, block);
        const int latency = processor->getLatencySamples();
        const auto input = stereoPink (seconds (2.0), -30.0, 61);
        const int half = seconds (1.0) / block * block;
        const Channels first { { input[0].begin(), input[0].begin() + half }, { input[1].begin(), input[1].begin() + half } };
        const Channels second { { input[0].begin() + half, input[0].end() }, { input[1].begin() + half, input[1].end() } };
        render (*processor, first, block);
        setParameter (*processor, autoId, 1.0f);
        const auto after = render (*processor, second, block);
        EXPECT_NEAR (stereoLevelDb (after, latency, latency + seconds (0.05)), stereoLevelDb (second, 0, seconds (0.05)) + 6.0, 1.0);
    }
}

// The automatic input gain follows the programme's level, not its dynamics: a level that
// alternates by 10 dB four times a second moves the gain by far less than that.
TEST (ProcessorGains, AutoInputGainDoesNotPumpWithTheMusic)
{
    auto processor = makeProcessor();
    setParameter (*processor, ParamIds::inputAutoGain, 1.0f);
    test::prepare (*processor, rate, block);
    const int latency = processor->getLatencySamples();

    const int phrase = seconds (0.25);
    auto input = stereoPink (seconds (8.0), -20.0, 23);
    for (auto& channel : input)
        for (size_t i = 0; i < channel.size(); ++i)
            channel[i] *= (i / (size_t) phrase) % 2 == 0 ? 1.0f : 0.31622777f;
    const auto output = render (*processor, input, block);

    double lowestGainDb = 1.0e9, highestGainDb = -1.0e9;
    for (int start = seconds (5.0); start + phrase + latency <= (int) output[0].size(); start += phrase)
    {
        const double gainDb = stereoLevelDb (output, start + latency, start + latency + phrase)
                              - stereoLevelDb (input, start, start + phrase);
        lowestGainDb = std::min (lowestGainDb, gainDb);
        highestGainDb = std::max (highestGainDb, gainDb);
    }
    EXPECT_LT (highestGainDb - lowestGainDb, 1.0);
}

// With output AUTO GAIN on, the output comes out at the level the input arrived at, taking
// back the input gain and what the suppression removed, and keeps that gain through silence.
TEST (ProcessorGains, AutoOutputGainMatchesTheInputLevelAndHoldsThroughSilence)
{
    auto processor = makeProcessor (false);
    setParameter (*processor, ParamIds::sensitivity, 100.0f);
    setParameter (*processor, ParamIds::depth, 100.0f);
    setParameter (*processor, ParamIds::inputGainDbA, 6.0f);
    setParameter (*processor, ParamIds::outputAutoGain, 1.0f);
    test::prepare (*processor, rate, block);
    const int latency = processor->getLatencySamples();

    const int signalEnd = seconds (3.0);
    const int silenceEnd = signalEnd + seconds (2.0);
    auto input = stereoPink (silenceEnd + seconds (1.0) + latency, -20.0, 31);
    for (auto& channel : input)
    {
        for (const double resonanceHz : { 1500.0, 4200.0, 9100.0 })
            test::addToneFrom (channel, resonanceHz, rate, 0, 0.1, 0);
        std::fill (channel.begin() + signalEnd, channel.begin() + silenceEnd, 0.0f);
    }
    const auto output = render (*processor, input, block);

    struct Window
    {
        const char* name;
        int begin;
        int end;
    };
    const Window windows[] = {
        { "after 3 s", signalEnd - seconds (0.25), signalEnd },
        { "when the signal returns", silenceEnd + seconds (0.05), silenceEnd + seconds (0.3) },
        { "a second later", silenceEnd + seconds (0.75), silenceEnd + seconds (1.0) },
    };
    for (const auto& w : windows)
    {
        SCOPED_TRACE (w.name);
        EXPECT_NEAR (stereoLevelDb (output, w.begin + latency, w.end + latency), stereoLevelDb (input, w.begin, w.end), 0.5);
    }
}

// The master bypass passes the input delayed by the latency, bit for bit, whatever the gains:
// from the start, and once the fade into bypass has ended.
TEST (ProcessorGains, BypassIgnoresEveryGain)
{
    auto processor = makeProcessor (false);
    setParameter (*processor, ParamIds::laneMode, 3.0f);
    setParameter (*processor, ParamIds::inputGainDbA, 6.0f);
    setParameter (*processor, ParamIds::inputGainDbB, -9.0f);
    setParameter (*processor, ParamIds::outputTrimDb, -3.0f);
    setParameter (*processor, ParamIds::outputTrimDbB, 4.0f);
    setParameter (*processor, ParamIds::bypass, 1.0f);
    test::prepare (*processor, rate, block);
    const int latency = processor->getLatencySamples();
    const auto input = stereoPink (seconds (2.0), -12.0, 41);

    const auto bypassed = render (*processor, input, block);
    EXPECT_EQ (test::maxDelayError (input[0], bypassed[0], latency), 0.0f);
    EXPECT_EQ (test::maxDelayError (input[1], bypassed[1], latency), 0.0f);

    // Processing with automatic gains, then into bypass again.
    setParameter (*processor, ParamIds::bypass, 0.0f);
    setParameter (*processor, ParamIds::inputAutoGain, 1.0f);
    setParameter (*processor, ParamIds::outputAutoGain, 1.0f);
    const auto processed = render (*processor, input, block);
    EXPECT_GT (std::abs (processed[0][(size_t) seconds (1.5)] - input[0][(size_t) (seconds (1.5) - latency)]), 0.0f);

    setParameter (*processor, ParamIds::bypass, 1.0f);
    const auto again = render (*processor, input, block);
    const auto faded = (size_t) (latency + seconds (0.1));
    for (size_t ch = 0; ch < 2; ++ch)
    {
        std::vector<float> expectedTail (input[ch].begin() + (long) (faded - (size_t) latency), input[ch].end() - latency);
        std::vector<float> tail (again[ch].begin() + (long) faded, again[ch].end());
        EXPECT_EQ (tail, expectedTail);
    }
}

// A gain parameter holding a non-finite value (a host writing garbage) acts as 0 dB.
TEST (ProcessorGains, NonFiniteGainsAreNeutral)
{
    const auto input = stereoPink (seconds (0.5), -20.0, 51);
    auto reference = makeProcessor();
    setParameter (*reference, ParamIds::laneMode, 1.0f);
    test::prepare (*reference, rate, block);
    const auto expected = render (*reference, input, block);

    for (const char* id : { ParamIds::inputGainDbA, ParamIds::inputGainDbB, ParamIds::outputTrimDbB })
    {
        for (const float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                   -std::numeric_limits<float>::infinity() })
        {
            SCOPED_TRACE (juce::String (id) + " = " + juce::String (value));
            auto processor = makeProcessor();
            setParameter (*processor, ParamIds::laneMode, 1.0f);
            test::prepare (*processor, rate, block);
            processor->getValueTreeState().getRawParameterValue (id)->store (value);
            EXPECT_EQ (render (*processor, input, block), expected);
        }
    }
}

} // namespace
} // namespace brindlewood::quenchlet
