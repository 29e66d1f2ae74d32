/*
 * Tests the plug-in's audio-ports and audio-ports-config extensions through a loaded instance. It
 * expects one main input and one main output, a stereo and a mono configuration, and selection of
 * a configuration only while the instance is deactivated. Each test's fixture loads the module,
 * builds the instance and fetches both extension tables, which the later checks call with
 * instance.get().
 */
#include "host/clap/ClapTestInstance.h"

#include <gtest/gtest.h>

#include <string>

namespace brindlewood::quenchlet::test
{
namespace
{

class ClapAudioPortsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (instance.isValid()) << module.error();
        ports = instance.extension<clap_plugin_audio_ports_t> (CLAP_EXT_AUDIO_PORTS);
        configs = instance.extension<clap_plugin_audio_ports_config_t> (CLAP_EXT_AUDIO_PORTS_CONFIG);
        ASSERT_NE (ports, nullptr);
        ASSERT_NE (configs, nullptr);
    }

    // Checks both directions the same way: exactly one port, index 0 readable and index 1
    // rejected, and a main 32-bit port named Input or Output with the given channel count and
    // type.
    void expectMainPorts (uint32_t channels, const char* portType) const
    {
        for (const bool isInput : { true, false })
        {
            SCOPED_TRACE (isInput ? "input" : "output");
            ASSERT_EQ (ports->count (instance.get(), isInput), 1u);
            clap_audio_port_info_t info {};
            ASSERT_TRUE (ports->get (instance.get(), 0, isInput, &info));
            EXPECT_EQ (info.channel_count, channels);
            EXPECT_STREQ (info.port_type, portType);
            EXPECT_NE (info.flags & CLAP_AUDIO_PORT_IS_MAIN, 0u);
            EXPECT_EQ (info.flags & CLAP_AUDIO_PORT_SUPPORTS_64BITS, 0u);
            EXPECT_EQ (info.in_place_pair, 0u) << "input and output may share buffers";
            EXPECT_STREQ (info.name, isInput ? "Input" : "Output");
            EXPECT_FALSE (ports->get (instance.get(), 1, isInput, &info));
        }
    }

    // Declared in this order because members are built in declaration order: instance takes the
    // module and the host, so both must exist first and outlive it.
    ClapModule module;
    TestHost host;
    PluginInstance instance { module, host };
    const clap_plugin_audio_ports_t* ports = nullptr;
    const clap_plugin_audio_ports_config_t* configs = nullptr;
};

TEST_F (ClapAudioPortsTest, StartsWithOneStereoInputAndOutput)
{
    expectMainPorts (2, CLAP_PORT_STEREO);
}

TEST_F (ClapAudioPortsTest, OffersStereoAndMonoConfigurations)
{
    struct Expected
    {
        uint32_t channels;
        const char* portType;
    };

    // Configuration index 0 is stereo and index 1 is mono; the loop relies on this order.
    const Expected expected[] { { 2, CLAP_PORT_STEREO }, { 1, CLAP_PORT_MONO } };
    ASSERT_EQ (configs->count (instance.get()), 2u);

    for (uint32_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        clap_audio_ports_config_t config {};
        ASSERT_TRUE (configs->get (instance.get(), i, &config));
        EXPECT_FALSE (std::string (config.name).empty());
        EXPECT_EQ (config.input_port_count, 1u);
        EXPECT_EQ (config.output_port_count, 1u);
        EXPECT_TRUE (config.has_main_input && config.has_main_output);
        EXPECT_EQ (config.main_input_channel_count, expected[i].channels);
        EXPECT_EQ (config.main_output_channel_count, expected[i].channels);
        EXPECT_STREQ (config.main_input_port_type, expected[i].portType);
        EXPECT_STREQ (config.main_output_port_type, expected[i].portType);

        // Selecting by the reported id must change what the ports extension reports; the loop ends
        // with mono selected.
        ASSERT_TRUE (configs->select (instance.get(), config.id));
        expectMainPorts (expected[i].channels, expected[i].portType);
    }

    clap_audio_ports_config_t none {};
    EXPECT_FALSE (configs->get (instance.get(), 2, &none));
}

TEST_F (ClapAudioPortsTest, ChangesConfigurationOnlyWhileDeactivated)
{
    // These ids are taken to equal the configuration indices; 7 matches neither of them.
    constexpr clap_id stereoId = 0;
    constexpr clap_id monoId = 1;
    constexpr clap_id unknownId = 7;
    EXPECT_FALSE (configs->select (instance.get(), unknownId));

    // Once the instance is activated at 48 kHz with 256-frame blocks, selection is refused; after
    // deactivate the same id is accepted.
    ASSERT_TRUE (instance.activate (48000.0, 256));
    EXPECT_FALSE (configs->select (instance.get(), monoId));
    instance.deactivate();

    ASSERT_TRUE (configs->select (instance.get(), monoId));
    expectMainPorts (1, CLAP_PORT_MONO);
    ASSERT_TRUE (configs->select (instance.get(), stereoId));
    expectMainPorts (2, CLAP_PORT_STEREO);
}

} // namespace
} // namespace brindlewood::quenchlet::test
