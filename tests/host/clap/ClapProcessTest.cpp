#include "helpers/AllocationCounter.h"
#include "host/clap/ClapTestInstance.h"
#include "host/clap/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace brindlewood::quenchlet::test
{
namespace
{

constexpr clap_id monoConfigId = 1;
constexpr float impulseAmplitude = 0.5f;
constexpr float noiseAmplitude = 0.25f;
constexpr std::size_t settleSamples = 4096;

const clap_id engineModeId = expectedParamId ("engine_mode");

bool selectPorts (const PluginInstance& instance, clap_id configId)
{
    const auto* configs = instance.extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
    return configs != nullptr && configs->select (instance.get(), configId);
}

struct DelayCase
{
    int engineMode;
    double sampleRate;
    uint32_t maxFrames;
    uint32_t blockSize;
    std::size_t channels;
};

// The measured delay of an impulse is what a host compensates with the reported latency:
// the two must agree in every mode, at the edges of the sample-rate range, for tiny and
// oversized blocks (the processor slices blocks above its own limit) and for mono.
TEST (ClapProcess, ImpulseComesOutDelayedByTheReportedLatency)
{
    const DelayCase cases[] {
        { 0, 44100.0, 512, 512, 2 },
        { 1, 48000.0, 1024, 1000, 2 },
        { 2, 96000.0, 4096, 4096, 2 },
        { 1, 8000.0, 64, 1, 2 },
        { 2, 384000.0, 333, 333, 1 },
        { 0, 22050.0, 2048, 2048, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << c.engineMode << ", " << c.sampleRate << " Hz, block "
                                         << c.blockSize << ", channels " << c.channels);
        ClapModule module;
        TestHost host;
        PluginInstance instance (module, host);
        ASSERT_TRUE (instance.isValid()) << module.error();

        if (c.channels == 1)
        {
            ASSERT_TRUE (selectPorts (instance, monoConfigId));
        }

        instance.setParam (engineModeId, c.engineMode);
        ASSERT_TRUE (instance.activate (c.sampleRate, c.maxFrames));
        const uint32_t latency = instance.latency();
        EXPECT_EQ (latency, expectedLatencyByEngineMode[static_cast<std::size_t> (c.engineMode)]);

        // Silence first, so that every analysis stage is warm when the impulse arrives.
        const std::size_t impulseAt = 2 * latency + settleSamples;
        Channels input (c.channels, std::vector<float> (impulseAt + latency + settleSamples, 0.0f));

        for (auto& channel : input)
            channel[impulseAt] = impulseAmplitude;

        const auto output = instance.render (input, c.blockSize);

        for (const auto& channel : output)
        {
            const auto peak = peakIndex (channel, impulseAt);
            EXPECT_EQ (peak - impulseAt, latency);
            EXPECT_GT (std::abs (channel[peak]), impulseAmplitude * 0.5f);
        }
    }
}

// A host automation point inside a block must act at its own sample, not at the block start:
// the output trim is a plain gain that glides to its new value, so the evented output equals
// the reference up to the event, leaves it at the event, and is the reference times the new
// gain once the glide is over.
TEST (ClapProcess, ParameterEventActsAtItsSampleOffset)
{
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 512;
    constexpr double trimDb = -12.0;
    constexpr std::size_t warmBlocks = 24;
    constexpr std::size_t glideBlocks = 3;   // longer than the engine's 20 ms gain ramp
    constexpr float audible = 0.01f;         // reference samples large enough to read a gain from
    const float trimGain = static_cast<float> (std::pow (10.0, trimDb / 20.0));
    const clap_id trimId = expectedParamId ("output_trim_db");

    for (const uint32_t offset : { 0u, 200u, blockSize - 1 })
    {
        SCOPED_TRACE (offset);
        ClapModule module;
        TestHost host;
        PluginInstance reference (module, host);
        PluginInstance evented (module, host);
        ASSERT_TRUE (reference.isValid() && evented.isValid()) << module.error();
        ASSERT_TRUE (reference.activate (sampleRate, blockSize));
        ASSERT_TRUE (evented.activate (sampleRate, blockSize));

        const auto input = makeNoise (2, (warmBlocks + 1 + glideBlocks) * blockSize, noiseAmplitude, 11u);
        Channels referenceOut (2, std::vector<float> (input[0].size()));
        Channels eventedOut = referenceOut;

        for (std::size_t block = 0; block < warmBlocks; ++block)
        {
            const auto start = static_cast<uint32_t> (block * blockSize);
            reference.process (input, referenceOut, start, blockSize);
            evented.process (input, eventedOut, start, blockSize);
        }

        const auto lastStart = static_cast<uint32_t> (warmBlocks * blockSize);
        EventLists events;
        events.addParamValue (trimId, trimDb, offset);
        reference.process (input, referenceOut, lastStart, blockSize);
        evented.process (input, eventedOut, lastStart, blockSize, &events);

        for (std::size_t ch = 0; ch < 2; ++ch)
        {
            bool hasLeft = false;
            for (uint32_t i = 0; i < blockSize; ++i)
            {
                const float expected = referenceOut[ch][lastStart + i];
                const float actual = eventedOut[ch][lastStart + i];
                if (i < offset)
                    ASSERT_NEAR (actual, expected, 1e-6f) << "channel " << ch << ", sample " << i;
                else if (! hasLeft && std::abs (expected) > audible)
                {
                    // The first sample the gain can be read from, right at or after the event.
                    EXPECT_LT (actual / expected, 1.0f - 1.0e-4f) << "channel " << ch << ", sample " << i;
                    EXPECT_GT (actual / expected, trimGain) << "channel " << ch << ", sample " << i;
                    hasLeft = true;
                }
            }
        }

        for (std::size_t block = 1; block <= glideBlocks; ++block)
        {
            const auto start = static_cast<uint32_t> (lastStart + block * blockSize);
            reference.process (input, referenceOut, start, blockSize);
            evented.process (input, eventedOut, start, blockSize);
        }
        const auto finalStart = lastStart + static_cast<uint32_t> (glideBlocks * blockSize);
        for (std::size_t ch = 0; ch < 2; ++ch)
            for (uint32_t i = 0; i < blockSize; ++i)
                ASSERT_NEAR (eventedOut[ch][finalStart + i], referenceOut[ch][finalStart + i] * trimGain, 1e-6f)
                    << "channel " << ch << ", sample " << i;

        // The host's own change is not sent back to it.
        const auto& pushed = events.pushed();
        EXPECT_EQ (std::count_if (pushed.begin(), pushed.end(), [&] (const OutputEvent& e) { return e.paramId == trimId; }), 0);
    }
}

TEST (ClapProcess, SharedAndSeparateHostBuffersGiveTheSameOutput)
{
    constexpr double sampleRate = 44100.0;
    constexpr uint32_t blockSize = 300;
    ClapModule module;
    TestHost host;
    PluginInstance separate (module, host);
    PluginInstance shared (module, host);
    ASSERT_TRUE (separate.isValid() && shared.isValid()) << module.error();
    ASSERT_TRUE (separate.activate (sampleRate, blockSize));
    ASSERT_TRUE (shared.activate (sampleRate, blockSize));

    const auto input = makeNoise (2, 20 * blockSize, noiseAmplitude, 5u);
    EXPECT_EQ (separate.render (input, blockSize, false), shared.render (input, blockSize, true));
}

// After reset nothing of the earlier signal may come out, however long the engine's delay.
TEST (ClapProcess, ResetDropsTheSignalHeldInTheEngine)
{
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;
    ClapModule module;
    TestHost host;
    PluginInstance wasReset (module, host);
    PluginInstance notReset (module, host);
    ASSERT_TRUE (wasReset.isValid() && notReset.isValid()) << module.error();
    ASSERT_TRUE (wasReset.activate (sampleRate, blockSize));
    ASSERT_TRUE (notReset.activate (sampleRate, blockSize));

    const auto noise = makeNoise (2, 32 * blockSize, noiseAmplitude, 9u);
    wasReset.render (noise, blockSize);
    notReset.render (noise, blockSize);
    wasReset.get()->reset (wasReset.get());

    const Channels silence (2, std::vector<float> (2 * wasReset.latency() + settleSamples, 0.0f));
    const auto afterReset = wasReset.render (silence, blockSize);
    const auto withoutReset = notReset.render (silence, blockSize);

    const auto isSilent = [] (const Channels& c)
    { return std::all_of (c.begin(), c.end(), [] (const auto& ch) { return std::all_of (ch.begin(), ch.end(), [] (float s) { return s == 0.0f; }); }); };
    EXPECT_TRUE (isSilent (afterReset));
    EXPECT_FALSE (isSilent (withoutReset)) << "the engine holds its latency's worth of signal";
}

TEST (ClapProcess, ProcessingAllocatesNothingEvenWhenParametersChange)
{
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 480;
    constexpr std::size_t blocks = 40;
    ClapModule module;
    TestHost host;
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    ASSERT_TRUE (instance.activate (sampleRate, blockSize));

    const auto input = makeNoise (2, blocks * blockSize, noiseAmplitude, 13u);
    Channels output (2, std::vector<float> (input[0].size()));

    // Events lists are built before counting: they belong to the host.
    std::vector<EventLists> events (blocks);

    for (std::size_t block = 0; block < blocks; ++block)
    {
        events[block].addParamValue (expectedParamId ("sensitivity"), static_cast<double> (block), 17);
        events[block].addParamValue (engineModeId, static_cast<double> (block % 3), 100);
        events[block].addParamValue (expectedParamId ("output_trim_db"), -static_cast<double> (block % 7), 300);
    }

    {
        // Sanity: the counter sees allocations the module makes (the text is a new string).
        test::AllocationCounter counter;
        std::array<char, 64> text {};
        instance.params()->value_to_text (instance.get(), expectedParamId ("depth"), 12.5, text.data(), 64);
        ASSERT_GT (counter.count(), 0u);
    }

    test::AllocationCounter counter;

    // Every block counts, the first one included: the module keeps no thread-local state.
    for (std::size_t block = 0; block < blocks; ++block)
        instance.process (input, output, static_cast<uint32_t> (block * blockSize), blockSize, &events[block]);

    EXPECT_EQ (counter.count(), 0u);
}

// An engine-mode change made by automation while active changes the latency on the audio
// thread; the processor reports it from its timer, which runs only when the host's timer
// lets JUCE deliver its messages. The host must then be asked for a restart. Some hosts create
// instances on a worker thread; the timers must still run on the main thread.
TEST (ClapProcess, LatencyChangeWhileActiveAsksTheHostForARestart)
{
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;
    constexpr auto giveUpAfter = std::chrono::seconds (5);

    for (const bool createOnAnotherThread : { false, true })
    {
        SCOPED_TRACE (createOnAnotherThread ? "created on another thread" : "created on the main thread");
        ClapModule module;
        TestHost host;
        PluginInstance instance (module, host, createOnAnotherThread);
        ASSERT_TRUE (instance.isValid()) << module.error();
        ASSERT_TRUE (instance.activate (sampleRate, blockSize));
        ASSERT_EQ (host.timers.size(), 1u) << "activation starts the timer if the host has not called back yet";
        ASSERT_EQ (instance.latency(), expectedLatencyByEngineMode[1]);

        const auto* timers = instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        const auto input = makeNoise (2, blockSize, noiseAmplitude, 17u);
        Channels output = input;
        EventLists toLive;
        toLive.addParamValue (engineModeId, 0.0, 0);
        instance.process (input, output, 0, blockSize, &toLive);

        // JUCE's timers run on the wall clock: keep the host's loop going until the request comes.
        const auto deadline = std::chrono::steady_clock::now() + giveUpAfter;

        while (host.restartRequests.load() == 0 && std::chrono::steady_clock::now() < deadline)
        {
            instance.process (input, output, 0, blockSize);
            timers->on_timer (instance.get(), host.timers.front().first);
        }

        EXPECT_GE (host.restartRequests.load(), 1);

        const int changesBefore = host.latencyChanges.load();
        instance.deactivate();
        ASSERT_TRUE (instance.activate (sampleRate, blockSize));
        EXPECT_EQ (instance.latency(), expectedLatencyByEngineMode[0]);
        EXPECT_EQ (host.latencyChanges.load(), changesBefore + 1) << "told during activation";
    }
}

} // namespace
} // namespace brindlewood::quenchlet::test
