#include "processor/QuenchletProcessor.h"

namespace brindlewood::quenchlet
{

QuenchletProcessor::QuenchletProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

QuenchletProcessor::~QuenchletProcessor() = default;

} // namespace brindlewood::quenchlet

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new brindlewood::quenchlet::QuenchletProcessor();
}
