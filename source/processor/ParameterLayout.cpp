#include "processor/ParameterLayout.h"

namespace brindlewood::quenchlet
{

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    return {};
}

} // namespace brindlewood::quenchlet
