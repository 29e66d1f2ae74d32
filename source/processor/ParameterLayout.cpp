#include "processor/ParameterLayout.h"

#include "engine/settings/ParameterIds.h"
#include "engine/settings/ParameterRanges.h"

#include <memory>

namespace brindlewood::quenchlet
{

namespace
{
    constexpr float fineStep = 0.1f;
    constexpr float crossoverStepHz = 1.0f;
    // Skew 0.25 spends most of the knob travel on the low and middle frequencies.
    constexpr float crossoverSkew = 0.25f;
    constexpr float linearSkew = 1.0f;

    using namespace ParamRanges;

    juce::ParameterID idOf (const char* id)
    {
        return juce::ParameterID { id, parameterVersion };
    }

    struct FloatSpec
    {
        const char* id;
        const char* name;
        float start;
        float end;
        float step;
        float skew;
        float defaultValue;
        const char* label;
    };

    void addFloat (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const FloatSpec& spec)
    {
        constexpr bool useSymmetricSkew = false;
        juce::NormalisableRange<float> range { spec.start, spec.end, spec.step, spec.skew, useSymmetricSkew };
        layout.add (std::make_unique<juce::AudioParameterFloat> (idOf (spec.id), spec.name, range, spec.defaultValue,
                                                                 juce::AudioParameterFloatAttributes().withLabel (spec.label)));
    }

    void addSwitch (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
                    bool defaultValue)
    {
        layout.add (std::make_unique<juce::AudioParameterBool> (idOf (id), name, defaultValue));
    }

    void addChoice (juce::AudioProcessorValueTreeState::ParameterLayout& layout, const char* id, const char* name,
                    const juce::StringArray& choices, int defaultIndex)
    {
        layout.add (std::make_unique<juce::AudioParameterChoice> (idOf (id), name, choices, defaultIndex));
    }

    FloatSpec percent (const char* id, const char* name, float defaultValue)
    {
        return { id, name, percentMin, percentMax, fineStep, linearSkew, defaultValue, "%" };
    }

    FloatSpec attack (const char* id, const char* name)
    {
        return { id, name, attackMinMs, attackMaxMs, fineStep, linearSkew, attackDefaultMs, "ms" };
    }

    FloatSpec release (const char* id, const char* name)
    {
        return { id, name, releaseMinMs, releaseMaxMs, fineStep, linearSkew, releaseDefaultMs, "ms" };
    }

    FloatSpec trim (const char* id, const char* name)
    {
        return { id, name, trimMinDb, trimMaxDb, fineStep, linearSkew, gainDefaultDb, "dB" };
    }

    FloatSpec inputGain (const char* id, const char* name)
    {
        return { id, name, inputGainMinDb, inputGainMaxDb, fineStep, linearSkew, gainDefaultDb, "dB" };
    }

    FloatSpec crossover (const char* id, const char* name, float defaultHz)
    {
        return { id, name, crossoverMinHz, crossoverMaxHz, crossoverStepHz, crossoverSkew, defaultHz, "Hz" };
    }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // The order of the calls below is the order in which the host lists the parameters.
    addFloat (layout, percent (ParamIds::sensitivity, "Sensitivity", sensitivityDefault));
    addFloat (layout, percent (ParamIds::depth, "Depth", depthDefault));
    addFloat (layout, percent (ParamIds::characterGuard, "Character Guard", guardDefault));
    addFloat (layout, percent (ParamIds::sharpnessFocus, "Sharpness Focus", focusDefault));
    addChoice (layout, ParamIds::laneMode, "Lane Mode",
               { "L/R Linked", "L/R Independent", "M/S Linked", "M/S Independent" }, laneModeDefault);
    addChoice (layout, ParamIds::engineMode, "Engine Mode", { "Live", "Quality/Studio", "Deep" },
               engineModeDefault);
    addFloat (layout, attack (ParamIds::attack, "Attack"));
    addFloat (layout, release (ParamIds::release, "Release"));
    addFloat (layout, trim (ParamIds::outputTrimDb, "Output Trim"));
    addSwitch (layout, ParamIds::bypass, "Bypass", false);

    addSwitch (layout, ParamIds::inputGainLink, "Input Gain Link", true);
    addSwitch (layout, ParamIds::outputGainLink, "Output Gain Link", true);
    addSwitch (layout, ParamIds::inputAutoGain, "Input Auto Gain", false);
    addSwitch (layout, ParamIds::outputAutoGain, "Output Auto Gain", false);
    addFloat (layout, inputGain (ParamIds::inputGainDbA, "Input Gain A"));
    addFloat (layout, inputGain (ParamIds::inputGainDbB, "Input Gain B"));
    addFloat (layout, trim (ParamIds::outputTrimDbB, "Output Trim B"));

    addFloat (layout, crossover (ParamIds::lowMidHz1, "Low/Mid A", crossoverMinHz));
    addFloat (layout, crossover (ParamIds::lowMidHz2, "Low/Mid B", crossoverMinHz));
    addFloat (layout, crossover (ParamIds::midHighHz1, "Mid/High A", crossoverMaxHz));
    addFloat (layout, crossover (ParamIds::midHighHz2, "Mid/High B", crossoverMaxHz));

    addFloat (layout, percent (ParamIds::sensLo, "Low Sens", sensitivityDefault));
    addFloat (layout, percent (ParamIds::sensHi, "High Sens", sensitivityDefault));
    addFloat (layout, percent (ParamIds::depthLo, "Low Depth", depthDefault));
    addFloat (layout, percent (ParamIds::depthHi, "High Depth", depthDefault));
    addFloat (layout, percent (ParamIds::guardLo, "Low Guard", guardDefault));
    addFloat (layout, percent (ParamIds::guardHi, "High Guard", guardDefault));
    addFloat (layout, percent (ParamIds::focusLo, "Low Focus", focusDefault));
    addFloat (layout, percent (ParamIds::focusHi, "High Focus", focusDefault));
    addFloat (layout, attack (ParamIds::attackLo, "Low Attack"));
    addFloat (layout, attack (ParamIds::attackHi, "High Attack"));
    addFloat (layout, release (ParamIds::releaseLo, "Low Release"));
    addFloat (layout, release (ParamIds::releaseHi, "High Release"));

    addFloat (layout, percent (ParamIds::bandMixLo1, "Low Mix A", bandMixDefault));
    addFloat (layout, percent (ParamIds::bandMixLo2, "Low Mix B", bandMixDefault));
    addFloat (layout, percent (ParamIds::bandMixMid1, "Mid Mix A", bandMixDefault));
    addFloat (layout, percent (ParamIds::bandMixMid2, "Mid Mix B", bandMixDefault));
    addFloat (layout, percent (ParamIds::bandMixHi1, "High Mix A", bandMixDefault));
    addFloat (layout, percent (ParamIds::bandMixHi2, "High Mix B", bandMixDefault));

    return layout;
}

} // namespace brindlewood::quenchlet
