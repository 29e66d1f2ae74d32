#pragma once

#include "editor/QuenchletEditor.h"
#include "processor/QuenchletProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// A real processor with its editor, and plain-value access to its parameters, for the tests of
// the header commands and the support panel.
namespace brindlewood::quenchlet::test
{

/** A processor and its editor, set up by a host at 48 kHz with 512-sample blocks. */
struct ProcessorWithEditor
{
    ProcessorWithEditor()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
    }

    ~ProcessorWithEditor()
    {
        editor.reset();
        processor.releaseResources();
    }

    /** Creates the editor (the tests may change parameters first). */
    QuenchletEditor& open()
    {
        editor = std::make_unique<QuenchletEditor> (processor);
        return *editor;
    }

    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* found = processor.getValueTreeState().getParameter (id);
        if (found == nullptr)
            throw std::runtime_error (std::string ("no parameter ") + id);
        return *found;
    }

    /** The parameter's value in its own units. */
    float plain (const char* id) { auto& p = parameter (id); return p.convertFrom0to1 (p.getValue()); }

    /** Sets a value in the parameter's own units, as a host or a knob would. */
    void setPlain (const char* id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    /** Every parameter: id and normalised value, in the processor's order. */
    std::vector<std::pair<juce::String, float>> snapshot()
    {
        std::vector<std::pair<juce::String, float>> values;
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values.emplace_back (ranged->paramID, ranged->getValue());
        return values;
    }

    /** Moves every parameter far from its default (to 0 or 1, normalised); returns the values. */
    std::vector<std::pair<juce::String, float>> moveAllAwayFromDefaults()
    {
        for (auto* p : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                ranged->setValueNotifyingHost (ranged->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
        return snapshot();
    }

    /** Writes pending parameter values into the tree (what the tree's own timer does). */
    void syncTree() { processor.getValueTreeState().copyState(); }

    /** The parameter tree's XML text, as Copy writes it. */
    juce::String stateText()
    {
        return processor.getValueTreeState().copyState().createXml()->toString();
    }

    juce::UndoManager& undoManager() { return processor.getUndoManager(); }

    QuenchletProcessor processor;
    std::unique_ptr<QuenchletEditor> editor;
};

/** Expects every parameter at the value it had in `expected`. */
inline void expectValues (const std::vector<std::pair<juce::String, float>>& actual,
                          const std::vector<std::pair<juce::String, float>>& expected)
{
    ASSERT_EQ (actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_EQ (actual[i].first, expected[i].first);
        EXPECT_TRUE (std::isfinite (actual[i].second)) << actual[i].first;
        EXPECT_NEAR (actual[i].second, expected[i].second, 1.0e-6f) << actual[i].first;
    }
}

} // namespace brindlewood::quenchlet::test
