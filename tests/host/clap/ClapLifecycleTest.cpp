#include "host/clap/ClapTestInstance.h"
#include "host/clap/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace brindlewood::quenchlet::test
{
namespace
{

constexpr uint32_t blockSize = 256;
constexpr float noiseAmplitude = 0.25f;
constexpr int defaultEngineMode = 1;

const clap_id engineModeId = expectedParamId ("engine_mode");
const clap_id gainA = expectedParamId ("input_gain_db_a");
const clap_id gainB = expectedParamId ("input_gain_db_b");
constexpr double linkedGainDb = 3.0;

/** Sum of squares of every channel: 0 for silence. */
double energyOf (const Channels& channels)
{
    double sum = 0.0;

    for (const auto& channel : channels)
        for (const float sample : channel)
            sum += static_cast<double> (sample) * sample;

    return sum;
}

// A processor that cannot run at the host's rate would only ever output silence: activation
// must fail, leave the instance inactive and still let a later activation at a usable rate work.
TEST (ClapLifecycle, RefusesToActivateAtARateTheEngineCannotRun)
{
    struct RateCase
    {
        double sampleRate;
        bool isAccepted;
    };

    const RateCase cases[] {
        { 4000.0, false },
        { 7999.0, false },
        { 400000.0, false },
        { 0.0, false },
        { -48000.0, false },
        { std::numeric_limits<double>::quiet_NaN(), false },
        { std::numeric_limits<double>::infinity(), false },
        { 8000.0, true },
        { 384000.0, true },
    };

    ClapModule module;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sampleRate << " Hz");
        TestHost host;
        PluginInstance instance (module, host);
        ASSERT_TRUE (instance.isValid()) << module.error();
        const auto* plugin = instance.get();

        EXPECT_EQ (plugin->activate (plugin, c.sampleRate, 1, blockSize), c.isAccepted);
        EXPECT_EQ (plugin->start_processing (plugin), c.isAccepted);

        if (c.isAccepted)
        {
            plugin->stop_processing (plugin);
            plugin->deactivate (plugin);
        }

        // Whatever happened, the instance activates and sounds at a usable rate afterwards.
        ASSERT_TRUE (instance.activate (48000.0, blockSize));
        EXPECT_EQ (instance.latency(), expectedLatencyByEngineMode[defaultEngineMode]);
        const auto output = instance.render (makeNoise (2, blockSize * 32, noiseAmplitude, 5u), blockSize);
        EXPECT_GT (energyOf (output), 0.0);
    }
}

TEST (ClapLifecycle, StartsProcessingOnlyWhileActive)
{
    ClapModule module;
    TestHost host;
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    const auto* plugin = instance.get();

    EXPECT_FALSE (plugin->start_processing (plugin)) << "before any activation";

    ASSERT_TRUE (plugin->activate (plugin, 48000.0, 1, blockSize));
    EXPECT_TRUE (plugin->start_processing (plugin));
    plugin->stop_processing (plugin);
    plugin->deactivate (plugin);

    EXPECT_FALSE (plugin->start_processing (plugin)) << "after deactivation";
}

/** An input event list that claims events but offers no way to read them. */
clap_input_events_t eventsWithoutGetter()
{
    clap_input_events_t events {};
    events.size = [] (const clap_input_events_t*) -> uint32_t { return 1; };
    events.get = nullptr;
    return events;
}

// Hosts differ in what they fill in: a null host function or extension member must be skipped,
// never called, and a missing or garbled host name read safely. Each case takes callbacks away and then runs the whole life of an instance
// through every path that calls back: timers, flushes, processing with parameter events, a
// latency change while active, state save and load, reactivation and destruction.
TEST (ClapLifecycle, SurvivesAHostThatLeavesCallbacksOut)
{
    struct HostCase
    {
        const char* name;
        std::function<void (TestHost&)> takeAway;
    };

    const HostCase cases[] {
        { "no host functions at all",
          [] (TestHost& host)
          {
              auto& functions = host.hostFunctions();
              functions.get_extension = nullptr;
              functions.request_restart = nullptr;
              functions.request_process = nullptr;
              functions.request_callback = nullptr;
          } },
        { "parameter and latency extensions whose members are all null, no restart",
          [] (TestHost& host)
          {
              host.paramsFunctions() = {};
              host.latencyFunctions() = {};
              host.hostFunctions().request_restart = nullptr;
          } },
        { "no name, vendor, url or version",
          [] (TestHost& host)
          {
              auto& functions = host.hostFunctions();
              functions.name = nullptr;
              functions.vendor = nullptr;
              functions.url = nullptr;
              functions.version = nullptr;
          } },
        { "a long name that is not UTF-8 and an empty version",
          [] (TestHost& host)
          {
              static const std::string notUtf8 (4096, '\xff');
              host.hostFunctions().name = notUtf8.c_str();
              host.hostFunctions().version = "";
          } },
        { "a timer extension whose members are null",
          [] (TestHost& host) { host.timerFunctions() = {}; } },
        { "a timer that cannot be unregistered, params without rescan or flush",
          [] (TestHost& host)
          {
              host.timerFunctions().unregister_timer = nullptr;
              host.paramsFunctions().rescan = nullptr;
              host.paramsFunctions().request_flush = nullptr;
              host.paramsFunctions().clear = nullptr;
          } },
    };

    ClapModule module;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestHost host;
        c.takeAway (host);
        const auto input = makeNoise (2, blockSize * 16, noiseAmplitude, 9u);
        Channels output (2, std::vector<float> (input[0].size()));

        {
            PluginInstance instance (module, host);
            ASSERT_TRUE (instance.isValid()) << module.error();
            const auto* plugin = instance.get();
            const auto* params = instance.params();
            ASSERT_NE (params, nullptr);

            const auto unreadable = eventsWithoutGetter();
            EventLists sink;
            params->flush (plugin, &unreadable, sink.out());

            ASSERT_TRUE (instance.activate (48000.0, blockSize));
            EXPECT_EQ (instance.process (input, output, 0, blockSize), CLAP_PROCESS_CONTINUE);

            // Events the plug-in cannot read are skipped; the block still runs.
            clap_audio_buffer_t inBuffer {};
            clap_audio_buffer_t outBuffer {};
            std::vector<float*> inPointers { const_cast<float*> (input[0].data()), const_cast<float*> (input[1].data()) };
            std::vector<float*> outPointers { output[0].data(), output[1].data() };
            inBuffer.data32 = inPointers.data();
            inBuffer.channel_count = 2;
            outBuffer.data32 = outPointers.data();
            outBuffer.channel_count = 2;
            clap_output_events_t noPush {};
            clap_process_t processData {};
            processData.frames_count = blockSize;
            processData.audio_inputs = &inBuffer;
            processData.audio_outputs = &outBuffer;
            processData.audio_inputs_count = 1;
            processData.audio_outputs_count = 1;
            processData.in_events = &unreadable;
            processData.out_events = &noPush;
            EXPECT_EQ (plugin->process (plugin, &processData), CLAP_PROCESS_CONTINUE);

            // A switch of engine mode while active changes the latency (the plug-in asks for a
            // restart), and a moved input gain makes the plug-in move its linked partner (and ask
            // for a flush); both are reported from the processor's timer, where the host runs one.
            EventLists changes;
            changes.addParamValue (engineModeId, 0.0);
            changes.addParamValue (gainA, linkedGainDb);
            EXPECT_EQ (instance.process (input, output, blockSize, blockSize, &changes), CLAP_PROCESS_CONTINUE);

            if (! host.timers.empty())
            {
                EXPECT_TRUE (runTimersUntil (instance, host, [&]
                                             { return instance.latency() == expectedLatencyByEngineMode[0]
                                                      && instance.value (gainB) == linkedGainDb; }));
            }

            std::string state;
            ASSERT_TRUE (instance.saveState (state));
            EXPECT_TRUE (instance.loadState (state));

            instance.deactivate();
            ASSERT_TRUE (instance.activate (96000.0, blockSize));
            EXPECT_EQ (instance.latency(), expectedLatencyByEngineMode[0]);
            const auto rendered = instance.render (input, blockSize);
            EXPECT_GT (energyOf (rendered), 0.0);
        }
    }
}

} // namespace
} // namespace brindlewood::quenchlet::test
