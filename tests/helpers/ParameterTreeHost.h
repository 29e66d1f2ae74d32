#pragma once

#include "helpers/TreeOnlyProcessor.h"
#include "processor/ParameterLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace brindlewood::quenchlet::test
{

/** A processor that does nothing but own parameters. */
using TreeOnlyProcessor = brindlewood::test::TreeOnlyProcessor;

/** A TreeOnlyProcessor with its parameter tree, built from the plug-in's layout unless another is given. */
struct ParameterTreeHost
{
    explicit ParameterTreeHost (juce::AudioProcessorValueTreeState::ParameterLayout layout = createParameterLayout())
        : tree (processor, nullptr, "QuenchletState", std::move (layout))
    {
    }

    TreeOnlyProcessor processor;
    juce::AudioProcessorValueTreeState tree;
};

} // namespace brindlewood::quenchlet::test
