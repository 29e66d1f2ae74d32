#include "editor/QuenchletEditor.h"
#include "helpers/EditorAudio.h"

#include <benchmark/benchmark.h>

#include <memory>

// The editor's cost on the message thread at the design size (1672 x 868), with audio having
// run through the processor so the charts draw live curves: a whole-window paint, the status
// refresh of one 30 Hz timer tick, and what a tick repaints (the charts and the meters).
namespace
{
using namespace brindlewood::quenchlet;

constexpr int width = QuenchletEditor::canvasWidth;
constexpr int height = QuenchletEditor::canvasHeight;

/** A processor that has run audio, with its editor open at the design size. */
struct RunningEditor
{
    explicit RunningEditor (int laneMode)
    {
        test::prepareStereo (*processor, 48000.0, 512);
        if (auto* parameter = processor->getValueTreeState().getParameter ("lane_mode"))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) laneMode));
        test::PinkNoiseWithResonances source (48000.0, { 900.0, 2500.0, 5200.0 });
        test::runAudio (*processor, source, 1.0, 512);
        editor = std::make_unique<QuenchletEditor> (*processor);
        editor->setSize (width, height);
        editor->runTimerTick();
    }

    ~RunningEditor()
    {
        editor.reset();
        processor->releaseResources();
    }

    /** Paints the editor into the image, limited to `area` (window coordinates). */
    void paint (juce::Image& image, juce::Rectangle<int> area)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
    }

    /** What one timer tick asks to repaint: the charts and the meters, in window coordinates. */
    juce::RectangleList<int> tickDirtyArea()
    {
        juce::RectangleList<int> area;
        for (auto* view : std::initializer_list<juce::Component*> { &editor->getChart (0), &editor->getChart (1),
                                                                    &editor->getInputMeters(), &editor->getOutputMeters() })
            if (view->isVisible())
                area.add (editor->getLocalArea (view, view->getLocalBounds()));
        return area;
    }

    std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
    std::unique_ptr<QuenchletEditor> editor;
};

void wholeWindowPaint (benchmark::State& state)
{
    RunningEditor running ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        running.paint (image, { 0, 0, width, height });
        benchmark::ClobberMemory();
    }
}
BENCHMARK (wholeWindowPaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->ArgName ("laneMode");

void timerTickStatusRefresh (benchmark::State& state)
{
    RunningEditor running ((int) state.range (0));
    for (auto _ : state)
        running.editor->runTimerTick();
}
BENCHMARK (timerTickStatusRefresh)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond)->ArgName ("laneMode");

void timerTickWithRepaint (benchmark::State& state)
{
    RunningEditor running ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, width, height, true);
    running.paint (image, { 0, 0, width, height });  // fills the layer caches once, as the first paint does
    double seconds = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        running.editor->runTimerTick();
        juce::Graphics g (image);
        const auto dirty = running.tickDirtyArea();
        g.reduceClipRegion (dirty);
        running.editor->paintEntireComponent (g, true);
        benchmark::ClobberMemory();
        seconds += (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
    }
    // Percent of one core that 30 such ticks a second take.
    state.counters["corePercentAt30Hz"] = 100.0 * 30.0 * seconds / (double) state.iterations();
}
BENCHMARK (timerTickWithRepaint)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->ArgName ("laneMode");

void viewPaint (benchmark::State& state)
{
    RunningEditor running (0);
    auto& e = *running.editor;
    juce::Component* views[] = { &e.getContent(), &e.getScaffold(), &e.getLanePanel (0), &e.getChart (0),
                                 &e.getChart (0).overlay, &e.getKnobArea (0), &e.getHeader(), &e.getFooter(), &e.getInputMeters() };
    auto* view = views[state.range (0)];
    juce::Image image (juce::Image::ARGB, std::max (1, view->getWidth()), std::max (1, view->getHeight()), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view->paintEntireComponent (g, true);
    }

}
BENCHMARK (viewPaint)->DenseRange (0, 8)->Unit (benchmark::kMillisecond);

} // namespace
