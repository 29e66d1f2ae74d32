#include "editor/EditorTestSupport.h"
#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

// Host change gestures as the host hears them (through the processor's listeners) while the
// user drags, when the editor closes before the release arrives: every gesture the editor or
// the kit began ends, once.
namespace brindlewood::quenchlet
{
namespace
{
using Band = ui_pro::controls::MultibandChartOverlay::Band;
using ui_pro::test::mouseEventAt;

juce::MouseEvent at (juce::Component& c, juce::Point<float> position, bool dragged = false)
{
    return mouseEventAt (c, position, juce::ModifierKeys::leftButtonModifier, 1, dragged);
}

/** The host's side of the gestures: per parameter, begins and ends, a begin while one is open
    (JUCE asserts there), an end with none open and value changes outside any gesture. */
struct HostGestures : juce::AudioProcessorListener
{
    explicit HostGestures (juce::AudioProcessor& processorToWatch) : processor (processorToWatch) { processor.addListener (this); }
    ~HostGestures() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        const auto id = idOf (index);
        changesOutsideGestures[id] += open[id] == 0 ? 1 : 0;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        const auto id = idOf (index);
        nestedBegins += open[id] > 0 ? 1 : 0;
        ++open[id];
        ++begins[id];
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        const auto id = idOf (index);
        if (open[id] == 0)
            ++unmatchedEnds;
        else
            --open[id];
        ++ends[id];
    }

    std::string idOf (int index) const
    {
        return static_cast<juce::RangedAudioParameter*> (processor.getParameters()[index])->getParameterID().toStdString();
    }

    int openCount() const
    {
        int count = 0;
        for (const auto& entry : open)
            count += entry.second;
        return count;
    }

    juce::AudioProcessor& processor;
    std::map<std::string, int> begins, ends, open, changesOutsideGestures;
    int nestedBegins = 0;
    int unmatchedEnds = 0;
};

/** Presses a knob and drags it up by some pixels, without releasing. */
void pressAndDrag (ui_pro::controls::KnobControl& knob, float upPx = 30.0f)
{
    const auto centre = knob.getLocalBounds().toFloat().getCentre();
    knob.mouseDown (at (knob, centre));
    knob.mouseDrag (at (knob, centre.translated (0.0f, -upPx), true));
}

void dragCrossoverHandle (QuenchletEditor& editor)
{
    auto& handle = editor.getChart (0).overlay.getHandle (0);
    const auto x = (float) handle.getLineX();
    handle.mouseDown (at (handle, { x, 40.0f }));
    handle.mouseDrag (at (handle, { x + 80.0f, 40.0f }, true));
}

void dragFrequencyTag (QuenchletEditor& editor)
{
    auto& tag = editor.getChart (0).overlay.getTag (1);
    const auto centre = tag.getLocalBounds().toFloat().getCentre();
    tag.mouseDown (at (tag, centre));
    tag.mouseDrag (at (tag, centre.translated (-60.0f, 0.0f), true));
}

void dragBandMixTag (QuenchletEditor& editor)
{
    auto& overlay = editor.getChart (0).overlay;
    const auto tag = overlay.getMixTagBounds ((int) Band::mid, (float) overlay.getHandle (0).getLineX(),
                                              (float) overlay.getHandle (1).getLineX());
    overlay.mouseDown (at (overlay, tag.getCentre()));
    overlay.mouseDrag (at (overlay, tag.getCentre().translated (0.0f, 50.0f), true));
}

struct Source
{
    const char* name;
    int laneMode;
    std::function<void (QuenchletEditor&, QuenchletProcessor&)> drag;
    std::vector<const char*> touched;  // parameters whose gesture is open when the editor closes
};

TEST (EditorGestures, EveryGestureBegunEndsOnceWhenTheEditorClosesMidDrag)
{
    const Source sources[] = {
        { "INPUT gain knob", 1, [] (QuenchletEditor& e, QuenchletProcessor&) { pressAndDrag (e.getScaffold().ioPanel.inputGainKnobA); },
          { "input_gain_db_a" } },
        { "OUTPUT gain knob B", 1, [] (QuenchletEditor& e, QuenchletProcessor&) { pressAndDrag (e.getScaffold().ioPanel.outputGainKnobB); },
          { "output_trim_db_b" } },
        { "lane knob", 1, [] (QuenchletEditor& e, QuenchletProcessor&) { pressAndDrag (e.getKnobArea (2).getKnob (1)); },
          { "depth" } },
        { "ENGINE knob", 0, [] (QuenchletEditor& e, QuenchletProcessor&) { pressAndDrag (e.getEngineKnob(), 80.0f); },
          { "engine_mode" } },
        { "crossover handle, linked lanes", 0, [] (QuenchletEditor& e, QuenchletProcessor&) { dragCrossoverHandle (e); },
          { "lowMidHz1", "lowMidHz2" } },
        { "crossover tag", 1, [] (QuenchletEditor& e, QuenchletProcessor&) { dragFrequencyTag (e); },
          { "midHighHz1" } },
        { "band mix tag, linked lanes", 0, [] (QuenchletEditor& e, QuenchletProcessor&) { dragBandMixTag (e); },
          { "bandMixMid1", "bandMixMid2" } },
        // A double-click in the middle of a drag resets the value, then a new drag opens.
        { "double-click reset, then a drag", 1, [] (QuenchletEditor& e, QuenchletProcessor&)
          {
              auto& knob = e.getScaffold().ioPanel.inputGainKnobB;
              pressAndDrag (knob);
              knob.performDoubleClick();
              pressAndDrag (knob);
          },
          { "input_gain_db_b" } },
        // The host links the lanes while a lane knob is held: the knob is rebound under the
        // pointer, and the rest of the drag must not move the new binding outside a gesture.
        { "lane knob rebound mid-drag", 1, [] (QuenchletEditor& e, QuenchletProcessor& p)
          {
              auto& knob = e.getKnobArea (0).getKnob (0);
              pressAndDrag (knob);
              test::setParameter (p, "lane_mode", 0.0f);
              knob.mouseDrag (at (knob, knob.getLocalBounds().toFloat().getCentre().translated (0.0f, -60.0f), true));
          },
          { "sensitivity" } },
    };

    for (const auto& source : sources)
    {
        SCOPED_TRACE (source.name);
        auto processor = std::make_unique<QuenchletProcessor>();
        test::setParameter (*processor, "lane_mode", (float) source.laneMode);
        auto editor = std::make_unique<QuenchletEditor> (*processor);
        editor->setSize (QuenchletEditor::canvasWidth, QuenchletEditor::canvasHeight);
        editor->runTimerTick();

        HostGestures host (*processor);
        source.drag (*editor, *processor);
        for (const auto* id : source.touched)
        {
            EXPECT_GE (host.begins[id], 1) << id << ": the drag began a gesture";
            EXPECT_EQ (host.changesOutsideGestures[id], 0) << id;
        }

        editor.reset();

        EXPECT_EQ (host.openCount(), 0);
        for (const auto& [id, count] : host.begins)
            EXPECT_EQ (host.ends[id], count) << id;
        EXPECT_EQ (host.unmatchedEnds, 0) << "no gesture ends twice";
        EXPECT_EQ (host.nestedBegins, 0);

        // A new editor's drag on the same parameters begins cleanly and ends with its release.
        editor = std::make_unique<QuenchletEditor> (*processor);
        editor->setSize (QuenchletEditor::canvasWidth, QuenchletEditor::canvasHeight);
        pressAndDrag (editor->getScaffold().ioPanel.inputGainKnobA);
        editor->getScaffold().ioPanel.inputGainKnobA.finishDrag();
        editor.reset();
        EXPECT_EQ (host.openCount(), 0);
        EXPECT_EQ (host.unmatchedEnds, 0);
        EXPECT_EQ (host.nestedBegins, 0);
    }
}

TEST (EditorGestures, AKnobDestroyedMidDragEndsItsGestureWhileTheBindingLives)
{
    // The attachment outlives its knob here: the knob's going ends the drag it can no longer finish.
    QuenchletProcessor processor;
    HostGestures host (processor);
    auto* parameter = processor.getValueTreeState().getParameter ("depth");
    auto knob = std::make_unique<ui_pro::controls::KnobControl>();
    ui_pro::controls::GestureParameterAttachment attachment (*parameter, [] (float) {}, nullptr, knob.get());
    knob->onDragStart = [&] { attachment.beginGesture(); };
    knob->onValueChange = [&] (float v) { attachment.setValueAsPartOfGesture (parameter->convertFrom0to1 (v)); };
    knob->onDragEnd = [&] { attachment.endGesture(); };

    pressAndDrag (*knob);
    EXPECT_EQ (host.open["depth"], 1);
    knob.reset();
    EXPECT_EQ (host.open["depth"], 0);
    EXPECT_EQ (host.ends["depth"], 1);
    EXPECT_FALSE (attachment.isGestureOpen());
    EXPECT_EQ (host.unmatchedEnds, 0);
}

} // namespace
} // namespace brindlewood::quenchlet
