#pragma once

#include "editor/QuenchletEditor.h"
#include "processor/ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

// A real processor with its editor open, for the editor's headless tests.
namespace brindlewood::quenchlet::test
{

/** Counts the host gestures (begin and end) each parameter receives. */
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    explicit GestureLog (QuenchletProcessor& processorToWatch) : processor (processorToWatch)
    {
        for (auto* parameter : processor.getParameters())
            parameter->addListener (this);
    }
    ~GestureLog() override
    {
        for (auto* parameter : processor.getParameters())
            parameter->removeListener (this);
    }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override
    {
        const auto id = static_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->getParameterID().toStdString();
        (starting ? begins : ends)[id]++;
    }

    QuenchletProcessor& processor;
    std::map<std::string, int> begins, ends;
};

/** An editor open on a fresh processor. */
class EditorFixture : public ::testing::Test
{
protected:
    EditorFixture() { openEditor(); }
    ~EditorFixture() override { editor.reset(); }

    void openEditor() { editor = std::make_unique<QuenchletEditor> (*processor); }

    juce::UndoManager& undo() { return processor->getUndoManager(); }
    int undoSteps() { return undo().getUndoDescriptions().size(); }
    float value (const char* id) { return parameterValue (*processor, id); }
    /** Sets a parameter as the host does, then lets the tree take the value over (as its own
        timer would before the user touches anything). */
    void set (const char* id, float plainValue)
    {
        setParameter (*processor, id, plainValue);
        processor->getValueTreeState().copyState();
    }

    std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
    std::unique_ptr<QuenchletEditor> editor;
};

} // namespace brindlewood::quenchlet::test
