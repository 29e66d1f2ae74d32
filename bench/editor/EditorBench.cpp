#include "editor/QuenchletEditor.h"
#include "helpers/EditorAudio.h"

#include <benchmark/benchmark.h>

#include <memory>

// The editor's cost on the message thread at the design size (1672 x 868), and for a tick's
// repaint also at half of it (836 x 434), with audio having run through the processor so the
// charts draw live curves: a whole-window paint, the status refresh of one 30 Hz timer tick,
// and what a tick repaints (as the editor asks for it).
namespace
{
using namespace brindlewood::quenchlet;

constexpr int width = QuenchletEditor::canvasWidth;
constexpr int height = QuenchletEditor::canvasHeight;

/** Records every area that its children ask to repaint (a window's peer would collect them the
    same way), in its own coordinates. Paints nothing itself. */
class RepaintRecorder : public juce::CachedComponentImage
{
public:
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return invalidate (owner != nullptr ? owner->getLocalBounds() : juce::Rectangle<int>()); }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        dirty.add (area);
        return true;
    }
    void releaseResources() override {}

    juce::Component* owner = nullptr;
    juce::RectangleList<int> dirty;
};

/** A processor that has run audio, with its editor open at the given size (the design size by
    default). */
struct RunningEditor
{
    explicit RunningEditor (int laneMode, int windowWidth = width, int windowHeight = height)
    {
        test::prepareStereo (*processor, 48000.0, blockSize);
        if (auto* parameter = processor->getValueTreeState().getParameter ("lane_mode"))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) laneMode));
        test::runAudio (*processor, source, 1.0, blockSize);
        editor = std::make_unique<QuenchletEditor> (*processor);
        editor->setSize (windowWidth, windowHeight);
        window.setBounds (0, 0, windowWidth, windowHeight);
        window.setVisible (true);
        window.addAndMakeVisible (*editor);
        recorder->owner = &window;
        window.setCachedComponentImage (recorder);
        editor->runTimerTick();
    }

    ~RunningEditor()
    {
        window.removeChildComponent (editor.get());
        editor.reset();
        processor->releaseResources();
    }

    /** Paints the editor into the image, limited to `area` (window coordinates). */
    void paint (juce::Image& image, const juce::RectangleList<int>& area)
    {
        juce::Graphics g (image);
        g.reduceClipRegion (area);
        editor->paintEntireComponent (g, true);
    }

    /** The audio of one 30 Hz timer period at 48 kHz, in blocks. */
    void runOneTickOfAudio()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        for (int b = 0; b < blocksPerTick; ++b)
        {
            source.fill (buffer);
            processor->processBlock (buffer, midi);
        }
    }

    /** Runs one timer tick and returns what it asked to repaint, in window coordinates. */
    juce::RectangleList<int> tick()
    {
        recorder->dirty.clear();
        editor->runTimerTick();
        auto area = recorder->dirty;
        area.consolidate();
        return area;
    }

    static constexpr int blockSize = 512, blocksPerTick = 3;
    std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
    test::PinkNoiseWithResonances source { 48000.0, { 900.0, 2500.0, 5200.0 } };
    std::unique_ptr<QuenchletEditor> editor;
    juce::Component window;
    RepaintRecorder* recorder = new RepaintRecorder();  // owned by the window
};

void wholeWindowPaint (benchmark::State& state)
{
    RunningEditor running ((int) state.range (0));
    juce::Image image (juce::Image::ARGB, width, height, true);
    for (auto _ : state)
    {
        running.paint (image, juce::Rectangle<int> { 0, 0, width, height });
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

/** The timed part of a tick: the tick and the repaint it asks for (a function of its own,
    for profilers to pick out). */
[[gnu::noinline]] juce::RectangleList<int> tickAndRepaint (RunningEditor& running, juce::Image& image)
{
    auto dirty = running.tick();
    if (! dirty.isEmpty())
        running.paint (image, dirty);
    benchmark::ClobberMemory();
    return dirty;
}

/** One timer tick and the repaint of what it invalidated. `audio` 1: the transport runs, so
    every tick sees a new correction snapshot and new levels (the audio between ticks is not
    timed); 0: the transport is stopped. */
void timerTickWithRepaint (benchmark::State& state)
{
    const auto windowWidth = (int) state.range (2), windowHeight = windowWidth * height / width;
    RunningEditor running ((int) state.range (0), windowWidth, windowHeight);
    const bool audioRuns = state.range (1) != 0;
    juce::Image image (juce::Image::ARGB, windowWidth, windowHeight, true);
    running.paint (image, juce::Rectangle<int> { 0, 0, windowWidth, windowHeight });  // fills the layer caches once, as the first paint does
    double seconds = 0.0;
    double dirtyPixels = 0.0, dirtyRects = 0.0;
    for (auto _ : state)
    {
        if (audioRuns)
            running.runOneTickOfAudio();
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto dirty = tickAndRepaint (running, image);
        const auto elapsed = (juce::Time::getMillisecondCounterHiRes() - start) / 1000.0;
        state.SetIterationTime (elapsed);
        seconds += elapsed;
        dirtyRects += dirty.getNumRectangles();
        for (const auto& r : dirty)
            dirtyPixels += (double) r.getWidth() * (double) r.getHeight();
    }
    // Percent of one core that 30 such ticks a second take.
    state.counters["corePercentAt30Hz"] = 100.0 * 30.0 * seconds / (double) state.iterations();
    state.counters["dirtyKPixels"] = dirtyPixels / 1000.0 / (double) state.iterations();
    state.counters["dirtyRects"] = dirtyRects / (double) state.iterations();
}
BENCHMARK (timerTickWithRepaint)
    ->ArgsProduct ({ { 0, 1 }, { 1, 0 }, { width, width / 2 } })
    ->ArgNames ({ "laneMode", "audio", "width" })
    ->UseManualTime()
    ->Unit (benchmark::kMillisecond);

/** One view painted on its own (with its children), to see where a whole-window paint goes. */
void viewPaint (benchmark::State& state)
{
    RunningEditor running (0);
    auto& e = *running.editor;
    const std::pair<const char*, juce::Component*> views[] = {
        { "canvas", &e.getContent() },           { "scaffold", &e.getScaffold() },  { "lane panel", &e.getLanePanel (0) },
        { "chart", &e.getChart (0) },            { "chart overlay", &e.getChart (0).overlay },
        { "SHAPE area", &e.getKnobArea (0) },    { "header", &e.getHeader() },      { "footer", &e.getFooter() },
        { "input meters", &e.getInputMeters() },
    };
    const auto& [name, view] = views[state.range (0)];
    juce::Image image (juce::Image::ARGB, std::max (1, view->getWidth()), std::max (1, view->getHeight()), true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view->paintEntireComponent (g, true);
    }
    state.SetLabel (name);
}
BENCHMARK (viewPaint)->DenseRange (0, 8)->Unit (benchmark::kMillisecond);

} // namespace
