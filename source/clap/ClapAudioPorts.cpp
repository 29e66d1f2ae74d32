/*
 * Presents the processor's buses to a CLAP host as one main input and one main output of equal
 * width, and applies the host's choice between two fixed configurations. attach must come first;
 * until then info and select return false. After attach, only a successful select changes
 * channelCount, so info and getChannelCount match what the processor runs.
 */
#include "clap/ClapAudioPorts.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace brindlewood::quenchlet::clap
{

namespace
{
    // Ids of the single main port in each direction; equal ids pair them for in-place processing.
    constexpr clap_id mainPortId = 0;

    // One configuration offered to the host; its width and port type apply to input and output
    // alike.
    struct PortsConfig
    {
        clap_id id;
        const char* name;
        int channels;
        const char* portType;
    };

    // Config id 0 is stereo and id 1 mono; select finds entries by id, so ids must stay distinct.
    constexpr std::array<PortsConfig, 2> portsConfigs { {
        { 0, "Stereo", 2, CLAP_PORT_STEREO },
        { 1, "Mono", 1, CLAP_PORT_MONO },
    } };

    const char* portTypeFor (int channels) noexcept
    {
        return channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    }
} // namespace

void ClapAudioPorts::attach (juce::AudioProcessor& processorToUse)
{
    processor = &processorToUse;
    // Any width other than one, zero included, is reported as stereo.
    channelCount = processor->getMainBusNumOutputChannels() == 1 ? 1 : maxChannels;
}

uint32_t ClapAudioPorts::count (bool) const noexcept
{
    return 1;
}

bool ClapAudioPorts::info (uint32_t index, bool isInput, clap_audio_port_info_t& portInfo) const
{
    if (index != 0 || processor == nullptr)
        return false;

    portInfo = {};
    // Both directions use mainPortId, so in_place_pair names the opposite port.
    portInfo.id = mainPortId;
    const auto* bus = processor->getBus (isInput, 0);
    // Uses a fixed name when the processor has no bus in that direction.
    const auto name = bus != nullptr ? bus->getName() : juce::String (isInput ? "Input" : "Output");
    name.copyToUTF8 (portInfo.name, CLAP_NAME_SIZE);
    portInfo.flags = CLAP_AUDIO_PORT_IS_MAIN;
    portInfo.channel_count = static_cast<uint32_t> (channelCount);
    portInfo.port_type = portTypeFor (channelCount);
    portInfo.in_place_pair = mainPortId;
    return true;
}

uint32_t ClapAudioPorts::configCount() const noexcept
{
    return static_cast<uint32_t> (portsConfigs.size());
}

bool ClapAudioPorts::config (uint32_t index, clap_audio_ports_config_t& portsConfig) const
{
    if (index >= portsConfigs.size())
        return false;

    const auto& entry = portsConfigs[index];
    portsConfig = {};
    portsConfig.id = entry.id;
    // The struct was zeroed just above and at most CLAP_NAME_SIZE - 1 bytes are copied, so the
    // last byte stays a terminator.
    std::strncpy (portsConfig.name, entry.name, CLAP_NAME_SIZE - 1);
    portsConfig.input_port_count = 1;
    portsConfig.output_port_count = 1;
    portsConfig.has_main_input = true;
    portsConfig.main_input_channel_count = static_cast<uint32_t> (entry.channels);
    portsConfig.main_input_port_type = entry.portType;
    portsConfig.has_main_output = true;
    portsConfig.main_output_channel_count = static_cast<uint32_t> (entry.channels);
    portsConfig.main_output_port_type = entry.portType;
    return true;
}

bool ClapAudioPorts::select (clap_id configId)
{
    const auto found = std::find_if (portsConfigs.begin(), portsConfigs.end(),
                                      [configId] (const PortsConfig& c) { return c.id == configId; });

    if (processor == nullptr || found == portsConfigs.end())
        return false;

    const auto set = juce::AudioChannelSet::canonicalChannelSet (found->channels);
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);

    // If the processor refuses, channelCount keeps its old value and the ports still describe the
    // previous layout.
    if (! processor->setBusesLayout (layout))
        return false;

    channelCount = found->channels;
    return true;
}

} // namespace brindlewood::quenchlet::clap
