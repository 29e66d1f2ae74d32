/*
 * Drives the built plug-in module through its CLAP entry point and factory the way a host would.
 * ClapModule exposes the entry and factory, TestHost stands in for the host and records the timers
 * registered with it, and PluginInstance creates, activates and processes one plug-in over them.
 * The tests check the descriptor, which creation requests the factory turns down, repeated
 * init/deinit cycles, the extensions offered, the lifetime of the message timer, and processing
 * when the host offers no extensions.
 */
#include "host/clap/ClapTestInstance.h"
#include "host/clap/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace brindlewood::quenchlet::test
{
namespace
{

// Copies the descriptor's null-terminated feature strings. A null list gives an empty vector, and
// the loop stops after 64 entries, so a list without its terminator yields 64 names and fails the
// size check below.
std::vector<std::string> featuresOf (const clap_plugin_descriptor_t& descriptor)
{
    constexpr std::size_t sanityLimit = 64;
    std::vector<std::string> features;

    // The null test on the list comes first, so a descriptor without features is never indexed.
    for (std::size_t i = 0; descriptor.features != nullptr && descriptor.features[i] != nullptr && i < sanityLimit; ++i)
        features.emplace_back (descriptor.features[i]);

    return features;
}

TEST (ClapEntry, OffersOnePluginWithItsDescriptor)
{
    ClapModule module;
    ASSERT_NE (module.entry(), nullptr) << module.error();
    EXPECT_EQ (module.entry()->clap_version.major, 1u);
    // An unknown factory id must give null rather than some other factory.
    EXPECT_EQ (module.entry()->get_factory ("clap.no-such-factory"), nullptr);

    const auto* factory = module.factory();
    ASSERT_NE (factory, nullptr);
    ASSERT_EQ (factory->get_plugin_count (factory), 1u);
    // Index 1 is one past the only plug-in, so the factory must answer null.
    EXPECT_EQ (factory->get_plugin_descriptor (factory, 1), nullptr);

    const auto* descriptor = factory->get_plugin_descriptor (factory, 0);
    ASSERT_NE (descriptor, nullptr);
    EXPECT_EQ (descriptor->clap_version.major, 1u);
    EXPECT_STREQ (descriptor->id, "com.brindlewood.quenchlet");
    EXPECT_STREQ (descriptor->name, "Quenchlet");
    EXPECT_STREQ (descriptor->vendor, "Brindlewood");
    EXPECT_STREQ (descriptor->version, "1.0.0");

    // Optional texts must be blank rather than null for hosts that do not check.
    for (const char* text : { descriptor->url, descriptor->manual_url, descriptor->support_url, descriptor->description })
        EXPECT_NE (text, nullptr);

    const auto features = featuresOf (*descriptor);
    EXPECT_NE (std::find (features.begin(), features.end(), "audio-effect"), features.end());
    // A properly terminated list stays far below 16 entries; hitting the 64-entry cap means the
    // terminator is missing.
    EXPECT_LT (features.size(), 16u) << "feature list must end with a null pointer";
}

TEST (ClapEntry, CreatesOnlyItsOwnPluginForAStableHost)
{
    ClapModule module;
    const auto* factory = module.factory();
    ASSERT_NE (factory, nullptr) << module.error();
    TestHost host;

    // Another id, a null id and a null host must each be refused.
    EXPECT_EQ (factory->create_plugin (factory, host.get(), "com.brindlewood.other"), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, host.get(), nullptr), nullptr);
    EXPECT_EQ (factory->create_plugin (factory, nullptr, "com.brindlewood.quenchlet"), nullptr);

    // A copy of the real host that claims CLAP 0.26, a pre-1.0 draft version the factory must not
    // create for.
    clap_host_t draftHost = *host.get();
    draftHost.clap_version = { 0, 26, 0 };
    EXPECT_EQ (factory->create_plugin (factory, &draftHost, "com.brindlewood.quenchlet"), nullptr);
}

// Hosts scan a module (init, create, destroy, deinit) and load it again later; each cycle
// starts and stops the framework underneath, which must come back in working order.
TEST (ClapEntry, WorksAgainAfterDeinitAndInit)
{
    // Three cycles show that every deinit leaves the module restartable, not only the first one.
    constexpr int cycles = 3;
    constexpr double sampleRate = 48000.0;
    constexpr uint32_t blockSize = 256;

    for (int cycle = 0; cycle < cycles; ++cycle)
    {
        SCOPED_TRACE (cycle);
        ClapModule module;
        ASSERT_NE (module.factory(), nullptr) << module.error();

        // A nested init/deinit pair (a wrapper loading the same module) must not shut it down.
        ASSERT_TRUE (module.entry()->init (QUENCHLET_CLAP_PATH));
        // This deinit balances only the extra init above; the instance created next proves the
        // module is still running.
        module.entry()->deinit();

        TestHost host;
        PluginInstance instance (module, host);
        ASSERT_TRUE (instance.isValid());
        ASSERT_TRUE (instance.activate (sampleRate, blockSize));
        // Four blocks of two-channel noise; the rendered output must come back with both channels.
        const auto input = makeNoise (2, blockSize * 4, 0.25f, 7u);
        EXPECT_EQ (instance.render (input, blockSize).size(), 2u);
    }
}

TEST (ClapPlugin, OffersTheExtensionsAHostNeeds)
{
    ClapModule module;
    TestHost host;
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();

    for (const char* id : { CLAP_EXT_AUDIO_PORTS, CLAP_EXT_AUDIO_PORTS_CONFIG, CLAP_EXT_PARAMS, CLAP_EXT_STATE,
                            CLAP_EXT_LATENCY, CLAP_EXT_TIMER_SUPPORT, CLAP_EXT_GUI, CLAP_EXT_POSIX_FD_SUPPORT })
    {
        SCOPED_TRACE (id);
        EXPECT_NE (instance.extension<void> (id), nullptr);
    }

    // An unknown extension id must give null, not a default table.
    EXPECT_EQ (instance.extension<void> ("clap.no-such-extension"), nullptr);
}

TEST (ClapPlugin, KeepsOneMessageTimerWithTheHostWhileItLives)
{
    // Bounds the requested period so that messages are handled at least ten times a second.
    constexpr uint32_t maxUsefulPeriodMs = 100;
    ClapModule module;
    TestHost host;

    {
        PluginInstance instance (module, host);
        ASSERT_TRUE (instance.isValid()) << module.error();
        EXPECT_TRUE (host.timers.empty()) << "nothing is registered during init";
        ASSERT_TRUE (runMainThreadCallback (instance, host)) << "init asks for the callback that registers it";

        // Further callbacks and an activation keep the one timer.
        instance.get()->on_main_thread (instance.get());
        ASSERT_TRUE (instance.activate (48000.0, 256));
        instance.deactivate();
        ASSERT_EQ (host.timers.size(), 1u);
        EXPECT_GT (host.timers.front().second, 0u);
        EXPECT_LE (host.timers.front().second, maxUsefulPeriodMs);

        const auto* timers = instance.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
        ASSERT_NE (timers, nullptr);
        // The second call passes an id the host never issued; the plug-in must return without
        // acting on it.
        timers->on_timer (instance.get(), host.timers.front().first);
        timers->on_timer (instance.get(), host.timers.front().first + 1000);
    }

    // Leaving the scope destroys the instance, which must unregister its timer.
    EXPECT_TRUE (host.timers.empty());
}

TEST (ClapPlugin, RunsInAHostThatOffersNoExtensions)
{
    constexpr double sampleRate = 44100.0;
    constexpr uint32_t blockSize = 128;
    ClapModule module;
    TestHost host (HostFeatures { false, false, false });
    PluginInstance instance (module, host);
    ASSERT_TRUE (instance.isValid()) << module.error();
    ASSERT_TRUE (instance.activate (sampleRate, blockSize));

    const auto input = makeNoise (2, blockSize * 8, 0.25f, 3u);
    Channels output (2, std::vector<float> (input[0].size()));
    EXPECT_EQ (instance.process (input, output, 0, blockSize), CLAP_PROCESS_CONTINUE);

    // Index 1 is the engine_mode default (1.0) listed in the parameter tests.
    constexpr int defaultEngineMode = 1;
    EXPECT_EQ (instance.latency(), expectedLatencyByEngineMode[defaultEngineMode]);
}

} // namespace
} // namespace brindlewood::quenchlet::test
