#pragma once

#include "helpers/TreeOnlyProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <utility>

// A parameter tree made for the scaffold tests: a do-nothing processor owning an
// AudioProcessorValueTreeState that records into its own UndoManager, with bool, choice and
// dB parameters under neutral ids. Nothing of the plug-in's processor is involved.
namespace brindlewood::ui_pro::test
{

/** A processor that only owns parameters. */
using ParameterOnlyProcessor = brindlewood::test::TreeOnlyProcessor;

/** Gain range of the test tree's dB parameters. */
inline constexpr float testGainMinDb = -24.0f, testGainMaxDb = 24.0f;

/** The test tree's parameters: ids of every kind the scaffold binds, plus one it never binds. */
inline juce::AudioProcessorValueTreeState::ParameterLayout makeScaffoldTestLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    const auto addBool = [&layout] (const char* id, bool defaultValue)
    { layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { id, 1 }, id, defaultValue)); };
    const auto addGain = [&layout] (const char* id)
    {
        layout.add (std::make_unique<juce::AudioParameterFloat> (
            juce::ParameterID { id, 1 }, id, juce::NormalisableRange<float> (testGainMinDb, testGainMaxDb, 0.1f), 0.0f,
            juce::AudioParameterFloatAttributes().withStringFromValueFunction (
                [] (float value, int) { return juce::String (value, 1) + " dB"; })));
    };

    addBool ("bypass", false);
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "lane_mode", 1 }, "lane_mode",
        juce::StringArray { "L/R Linked", "L/R Independent", "M/S Linked", "M/S Independent" }, 0));
    addBool ("link", true);
    addBool ("ms_bool", false);
    layout.add (std::make_unique<juce::AudioParameterChoice> (
        juce::ParameterID { "ms_choice", 1 }, "ms_choice", juce::StringArray { "Stereo", "Mid/Side", "Wide" }, 0));
    addBool ("lane1_enable", true);
    addBool ("lane2_enable", true);
    addBool ("lane1_bypass", false);
    addBool ("lane2_bypass", false);
    addBool ("input_gain_link", false);
    addBool ("output_gain_link", false);
    addBool ("input_auto_gain", false);
    addBool ("output_auto_gain", false);
    addGain ("in_a");
    addGain ("in_b");
    addGain ("out_a");
    addGain ("out_b");
    addGain ("unbound");
    return layout;
}

/** The processor, its undo manager and its tree. */
struct ScaffoldTestTree
{
    ScaffoldTestTree() : tree (processor, &undoManager, "ScaffoldTest", makeScaffoldTestLayout()) {}

    /** A parameter by id; it must exist. */
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* found = tree.getParameter (id);
        jassert (found != nullptr);
        return *found;
    }

    /** Sets a parameter from outside, as a host, an A/B switch or automation would (no gesture). */
    void setFromHost (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    /** A parameter's plain value. */
    float plain (const juce::String& id) { return tree.getRawParameterValue (id)->load(); }

    juce::UndoManager undoManager;
    ParameterOnlyProcessor processor;
    juce::AudioProcessorValueTreeState tree;
};

} // namespace brindlewood::ui_pro::test
