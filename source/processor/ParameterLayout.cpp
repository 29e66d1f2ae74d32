/*
 * Builds the plug-in's parameter layout from the parameterFacts table, one parameter per entry.
 * Each entry's kind picks a JUCE choice, bool or float parameter. Every id is tagged with
 * parameterVersion.
 */
#include "processor/ParameterLayout.h"

#include "engine/settings/ParameterFacts.h"

#include <memory>

namespace brindlewood::quenchlet
{

namespace
{
    constexpr float switchOnThreshold = 0.5f;

    std::unique_ptr<juce::RangedAudioParameter> createParameter (const ParameterFacts& facts)
    {
        const juce::ParameterID id { facts.id, parameterVersion };
        switch (facts.kind)
        {
            case SettingKind::Choice:
            {
                juce::StringArray choices;
                for (int i = 0; i < facts.choices.count; ++i)
                    choices.add (facts.choices.texts[i]);
                // The choice default is the stored float converted to an index, so 2.0 selects the
                // third text.
                return std::make_unique<juce::AudioParameterChoice> (id, facts.name, choices,
                                                                     static_cast<int> (facts.defaultValue));
            }
            case SettingKind::Switch:
                // A switch starts on when its stored default is 0.5 or more.
                return std::make_unique<juce::AudioParameterBool> (id, facts.name, facts.defaultValue >= switchOnThreshold);
            case SettingKind::Continuous:
                break;
        }

        // Only continuous kinds reach here, as floats with the table's range, step and skew, where
        // the skew is not mirrored around the range's centre.
        constexpr bool useSymmetricSkew = false;
        const juce::NormalisableRange<float> range { facts.range.minimum, facts.range.maximum, facts.range.step,
                                                     facts.range.skew, useSymmetricSkew };
        return std::make_unique<juce::AudioParameterFloat> (id, facts.name, range, facts.defaultValue,
                                                            juce::AudioParameterFloatAttributes().withLabel (facts.label));
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The table's order is the order in which the host lists the parameters.
    for (const auto& facts : parameterFacts)
        layout.add (createParameter (facts));
    return layout;
}

} // namespace brindlewood::quenchlet
