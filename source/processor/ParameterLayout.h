#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace brindlewood::quenchlet
{

/** The 39 host parameters in host order. Called once by the processor's constructor. */
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

} // namespace brindlewood::quenchlet
