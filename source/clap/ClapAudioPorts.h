#pragma once

#include "clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdint>

namespace brindlewood::quenchlet::clap
{

/** The processor's buses as CLAP audio ports: one main input and one main output of equal
    width, stereo or mono, and the two configurations a host may choose between. Main thread. */
class ClapAudioPorts
{
public:
    /** Widest configuration: stereo. */
    static constexpr int maxChannels = 2;

    /** Takes the processor's current main-bus width (mono stays mono, anything else is stereo). */
    void attach (juce::AudioProcessor& processorToUse);

    /** Channels of each main port (1 or 2). Any thread; stable while the plug-in is active. */
    int getChannelCount() const noexcept { return channelCount; }

    /** Number of ports in one direction: always one. */
    uint32_t count (bool isInput) const noexcept;

    /** Describes the main input or output port; false for any other index. */
    bool info (uint32_t index, bool isInput, clap_audio_port_info_t& portInfo) const;

    /** Number of configurations (stereo, mono). */
    uint32_t configCount() const noexcept;

    /** Describes the configuration at index. */
    bool config (uint32_t index, clap_audio_ports_config_t& portsConfig) const;

    /** Switches the processor's buses to a configuration; false for an unknown id or a layout the
        processor refuses. The caller makes sure the plug-in is deactivated. */
    bool select (clap_id configId);

private:
    juce::AudioProcessor* processor = nullptr;
    int channelCount = maxChannels;
};

} // namespace brindlewood::quenchlet::clap
