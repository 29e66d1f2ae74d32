// What a host window shows of the editor is the sum of the parts the editor asked to repaint,
// each painted when it was asked for. After any of the user's or the host's actions, that sum
// must equal a fresh paint of the whole window, or stale pixels stay on screen until the window
// is painted whole again (minimised and restored, say).
//
// The window here is the editor in a host's frame on a real display (only a showing component
// asks its parent to repaint when it moves). The test keeps one picture of it, paints into that
// picture only what the frame was asked to repaint, and compares it with a fresh paint of the
// whole frame after every step of a seeded sequence of the editor's own interactions.

#include "editor/EditorTestSupport.h"
#include "helpers/EditorAudio.h"
#include "helpers/HostWindow.h"
#include "helpers/UiTestSupport.h"
#include "ui_pro/controls/ControlTestSupport.h"

#include "ui_pro/controls/knob/KnobControl.h"
#include "ui_pro/controls/support/DesktopServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{
using ui_pro::controls::KnobControl;
using ui_pro::controls::MultibandChartOverlay;

/** Marks every cached picture in the tree below `component` as out of date, so that the next
    paint draws everything afresh. */
void forgetCachedPixels (juce::Component& component)
{
    for (auto* child : component.getChildren())
    {
        if (auto* cached = child->getCachedComponentImage())
            cached->invalidateAll();
        forgetCachedPixels (*child);
    }
}

/** How a picture differs from the one expected: pixels further apart than the tolerance in any
    channel, and the bounds they lie in. */
struct PictureDifference
{
    int pixels = 0;
    juce::Rectangle<int> bounds;
    int largest = 0;     // the largest difference in a channel
    juce::String first;  // the first pixel that differs, shown and expected
};

int largestStep (juce::Colour a, juce::Colour b)
{
    return std::max ({ std::abs ((int) a.getAlpha() - (int) b.getAlpha()), std::abs ((int) a.getRed() - (int) b.getRed()),
                       std::abs ((int) a.getGreen() - (int) b.getGreen()), std::abs ((int) a.getBlue() - (int) b.getBlue()) });
}

PictureDifference differenceBetween (const juce::Image& shown, const juce::Image& expected, int tolerance)
{
    PictureDifference difference;
    const juce::Image::BitmapData a (shown, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData b (expected, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < std::min (a.height, b.height); ++y)
    {
        const auto rowBytes = (size_t) (std::min (a.width, b.width) * a.pixelStride);
        if (std::memcmp (a.getLinePointer (y), b.getLinePointer (y), rowBytes) == 0)
            continue;
        for (int x = 0; x < std::min (a.width, b.width); ++x)
            if (const auto step = largestStep (a.getPixelColour (x, y), b.getPixelColour (x, y)); step > tolerance)
            {
                difference.largest = std::max (difference.largest, step);
                if (difference.pixels++ == 0)
                    difference.first = juce::String (x) + "," + juce::String (y) + ": " + a.getPixelColour (x, y).toDisplayString (true)
                                       + " instead of " + b.getPixelColour (x, y).toDisplayString (true);
                difference.bounds = difference.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                                                : difference.bounds.getUnion ({ x, y, 1, 1 });
            }
    }
    return difference;
}

/** Writes the area around `where` as shown (above) and as a whole paint shows it (below),
    enlarged, for a look at a fault. */
void writeComparison (const juce::File& file, const juce::Image& shown, const juce::Image& fresh, juce::Rectangle<int> where)
{
    constexpr int margin = 16, zoom = 4;
    const auto area = where.expanded (margin).getIntersection (fresh.getBounds());
    juce::Image both (juce::Image::RGB, area.getWidth() * zoom, (2 * area.getHeight() + 1) * zoom, true);
    {
        juce::Graphics g (both);
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (shown.getClippedImage (area), 0, 0, both.getWidth(), area.getHeight() * zoom, 0, 0, area.getWidth(), area.getHeight());
        g.drawImage (fresh.getClippedImage (area), 0, (area.getHeight() + 1) * zoom, both.getWidth(), area.getHeight() * zoom, 0, 0,
                     area.getWidth(), area.getHeight());
    }
    file.deleteFile();
    if (juce::FileOutputStream stream (file); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (both, stream);
}

/** Desktop services that do nothing, so that no step opens a browser or a file dialog. */
ui_pro::controls::DesktopServices inertServices()
{
    ui_pro::controls::DesktopServices services;
    services.copyText = [] (const juce::String&) {};
    services.openLink = [] (const juce::String&) {};
    services.showFolder = [] (const juce::File&) {};
    services.chooseFile = [] (const auto&, auto) { return std::unique_ptr<juce::FileChooser>(); };
    services.now = [] { return juce::Time (2026, 0, 1, 12, 0); };
    return services;
}

struct Run
{
    int width, height;
    int otherWidth, otherHeight;  // the size a resize step switches to and back from
    bool audioRuns;               // the snapshot changes at every step, or stays as it is
};

juce::String describe (const Run& run)
{
    return juce::String (run.width) + "x" + juce::String (run.height) + (run.audioRuns ? ", audio running" : ", transport stopped");
}

class EditorIncrementalPaintOnDisplay : public ::testing::TestWithParam<Run>
{
protected:
    void SetUp() override
    {
        QUENCHLET_REQUIRE_DISPLAY();
        test::prepareStereo (*processor, 48000.0, 512);
        test::runAudio (*processor, source, 0.3, 512);
        editor = std::make_unique<QuenchletEditor> (*processor);
        editor->setLinkOpener ([] (const juce::String&) {});
        editor->getOverlay().setClock ([this] { return clockSeconds; });

        const auto& run = GetParam();
        window = std::make_unique<brindlewood::test::HostWindow> (run.width, run.height);
        ASSERT_TRUE (window->isOpen());
        frame.setOpaque (true);
        frame.addAndMakeVisible (*editor);
        resizeTo (run.width, run.height);
        frame.addToDesktop (0, (void*) (juce::pointer_sized_uint) window->id());
        frame.setVisible (true);
        ASSERT_TRUE (ui_pro::test::pumpUntil ([this] { return frame.isShowing(); }));
        editor->runTimerTick();

        shown = juce::Image (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true);
        requested = std::make_unique<ui_pro::test::RepaintCounter> (frame);
        paintWhole (shown);
        eventTime = juce::Time::currentTimeMillis();
    }

    void TearDown() override
    {
        requested.reset();
        editor.reset();
        frame.removeFromDesktop();
        window.reset();
    }

    //==============================================================================
    /** Paints what the frame was asked to repaint since the last call into the picture shown,
        as the window system's repaint does. */
    void paintRequested()
    {
        if (requested->area().isEmpty())
            return;
        if (shown.getBounds() != frame.getLocalBounds())
        {
            // The host's window took the new size: what lay beyond the old one is painted anew.
            auto grown = juce::Image (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true);
            juce::Graphics (grown).drawImageAt (shown, 0, 0);
            shown = grown;
        }
        const auto area = requested->area();
        requested->reset();
        juce::Graphics g (shown);
        g.reduceClipRegion (area);
        frame.paintEntireComponent (g, true);
    }

    void paintWhole (juce::Image& image)
    {
        juce::Graphics g (image);
        frame.paintEntireComponent (g, true);
    }

    /** The frame painted whole, with no cached picture reused. */
    juce::Image freshPicture()
    {
        forgetCachedPixels (frame);
        juce::Image fresh (juce::Image::ARGB, frame.getWidth(), frame.getHeight(), true);
        paintWhole (fresh);
        requested->reset();
        return fresh;
    }

    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (5); }

    void resizeTo (int width, int height)
    {
        if (window != nullptr && frame.isOnDesktop())
            window->resize (width, height);
        frame.setSize (width, height);
        editor->setSize (width, height);
    }

    /** How far, per channel, a pixel may lie from a whole paint. JUCE's renderer does not draw a
        part the way it draws the whole: a shape that crosses the last column of a clip gets a
        255/256 share of that column (its edge table ends there), a step for each layer so
        drawn, and where canvas units fall between pixels, resampling rounds by where a run of
        pixels starts. A stale pixel lies tens of steps off. */
    static constexpr int tolerance = 2;

    //==============================================================================
    // The mouse, through the window's peer as the window system delivers it.
    void mouseAt (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        juce::ModifierKeys::currentModifiers = buttons;
        eventTime += 16;
        frame.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, eventTime);
    }

    /** Presses at `from`, moves to `to` in a few steps (the window repaints between them) and
        releases there. */
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        eventTime += 1000;  // never a double click
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        mouseAt (from, {});
        mouseAt (from, left);
        constexpr int moves = 4;
        for (int i = 1; i <= moves; ++i)
        {
            mouseAt (from + (to - from) * ((float) i / (float) moves), left);
            pump();
            paintRequested();
        }
        mouseAt (to, {});
    }

    void click (juce::Point<float> at) { drag (at, at); }

    /** A point of a component, in the frame's coordinates. */
    juce::Point<float> inFrame (juce::Component& component, juce::Point<float> local)
    {
        return frame.getLocalPoint (&component, local);
    }

    juce::Point<float> centreOf (juce::Component& component)
    {
        return inFrame (component, component.getLocalBounds().toFloat().getCentre());
    }

    //==============================================================================
    // The steps.
    float uniform (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); }
    int pick (int count) { return std::uniform_int_distribution<int> (0, count - 1) (random); }
    bool chance (float probability) { return uniform (0.0f, 1.0f) < probability; }

    std::vector<QuenchletEditor::CorrectionSpectrumChart*> visibleCharts()
    {
        std::vector<QuenchletEditor::CorrectionSpectrumChart*> charts;
        for (int i = 0; i < 2; ++i)
            if (editor->getChart (i).isShowing())
                charts.push_back (&editor->getChart (i));
        return charts;
    }

    MultibandChartOverlay& someOverlay()
    {
        const auto charts = visibleCharts();
        return charts[(size_t) pick ((int) charts.size())]->overlay;
    }

    /** A column of an overlay: anywhere on it, at times an axis end or beyond it. */
    float someColumn (MultibandChartOverlay& overlay)
    {
        const auto w = (float) overlay.getWidth();
        switch (pick (4))
        {
            case 0:  return -20.0f;
            case 1:  return w + 20.0f;
            default: return uniform (0.0f, w);
        }
    }

    /** The host moves the next two parameters in turn (every one of them within a run), to
        random values; the crossovers half the time to an axis end, where their tags read
        "Create band", and back. */
    juce::String hostMovesParameters()
    {
        const auto& parameters = processor->getParameters();
        juce::String what = "the host sets";
        for (int i = 0; i < 2; ++i)
        {
            auto* parameter = static_cast<juce::RangedAudioParameter*> (parameters[nextParameter++ % parameters.size()]);
            const auto id = parameter->getParameterID();
            auto value = uniform (0.0f, 1.0f);
            if (id.startsWith ("lowMid") || id.startsWith ("midHigh"))
                value = chance (0.5f) ? (float) pick (2) : value;
            parameter->setValueNotifyingHost (value);
            what << " " << id << " to " << juce::String (value, 3);
        }
        return what;
    }

    juce::String userDragsACrossover()
    {
        auto& overlay = someOverlay();
        const auto index = pick (2);
        auto& handle = overlay.getHandle (index);
        const auto lineX = (float) handle.getLineX();
        const auto below = (float) handle.getHeight() - 6.0f;  // under the tag, above the edge strip
        const auto column = someColumn (overlay);
        drag (inFrame (handle, { lineX, below }), inFrame (overlay, { column, (float) handle.getBottom() - 6.0f }));
        return "the user drags crossover " + juce::String (index) + " to column " + juce::String (column);
    }

    juce::String userDragsAFrequencyTag()
    {
        auto& overlay = someOverlay();
        const auto index = pick (2);
        auto& tag = overlay.getTag (index);
        const auto column = someColumn (overlay);
        const auto from = centreOf (tag);
        drag (from, { inFrame (overlay, { column, 0.0f }).x, from.y });
        return "the user drags the tag of crossover " + juce::String (index) + " to column " + juce::String (column);
    }

    juce::String userDragsAMixTag()
    {
        auto& overlay = someOverlay();
        const auto band = pick (3);
        const auto tag = overlay.getMixTagBounds (band, (float) overlay.getHandle (0).getLineX(),
                                                  (float) overlay.getHandle (1).getLineX());
        const auto y = uniform (-10.0f, (float) overlay.getHeight() + 10.0f);
        drag (inFrame (overlay, tag.getCentre()), inFrame (overlay, { tag.getCentreX(), y }));
        return "the user drags the mix tag of band " + juce::String (band) + " to row " + juce::String (y);
    }

    juce::String userClicksABand()
    {
        auto& overlay = someOverlay();
        const juce::Point<float> at { uniform (0.0f, (float) overlay.getWidth()), uniform (9.0f, (float) overlay.getHeight() - 9.0f) };
        click (inFrame (overlay, at));
        return "the user clicks the overlay at " + at.toString();
    }

    juce::String userHovers()
    {
        const juce::Point<float> at { uniform (0.0f, (float) frame.getWidth()), uniform (0.0f, (float) frame.getHeight()) };
        eventTime += 1000;
        mouseAt (at, {});
        return "the pointer moves to " + at.toString();
    }

    juce::String userDragsAKnob()
    {
        std::vector<KnobControl*> knobs;
        std::function<void (juce::Component&)> collect = [&] (juce::Component& component)
        {
            for (auto* child : component.getChildren())
            {
                if (auto* knob = dynamic_cast<KnobControl*> (child); knob != nullptr && knob->isShowing())
                    knobs.push_back (knob);
                collect (*child);
            }
        };
        collect (*editor);
        if (knobs.empty())
            return "no knob to drag";
        auto& knob = *knobs[(size_t) pick ((int) knobs.size())];
        const auto from = centreOf (knob);
        const auto rise = uniform (-80.0f, 80.0f);
        drag (from, from.translated (0.0f, rise));
        return "the user drags the knob at " + from.toString() + " by " + juce::String (rise);
    }

    juce::String userClicksTheHeader()
    {
        const std::pair<juce::Component*, const char*> targets[] = { { &editor->getMenu(), "the menu" },
                                                                     { &editor->getPresetSelector(), "the preset strip" },
                                                                     { &editor->getUndoRedo(), "undo/redo" },
                                                                     { &editor->getABControl(), "A/B" } };
        const auto& [target, name] = targets[pick ((int) std::size (targets))];
        const auto local = juce::Point<float> { uniform (0.0f, (float) target->getWidth()), (float) target->getHeight() / 2.0f };
        click (inFrame (*target, local));
        return juce::String ("the user clicks ") + name + " at " + local.toString();
    }

    juce::String supportPanelOpensOrCloses()
    {
        auto& overlay = editor->getOverlay();
        if (overlay.isAnimating())
        {
            for (int i = 0; i < 4 && overlay.isAnimating(); ++i)
            {
                clockSeconds += 0.06;
                overlay.timerCallback();
                paintRequested();
            }
            return "the support panel slides on";
        }
        if (editor->getSupportPanel() == nullptr)
        {
            editor->openSupportPanel();
            if (auto* panel = editor->getSupportPanel())
                panel->setDesktopServices (inertServices());
            clockSeconds += 0.05;
            overlay.timerCallback();
            return "the support panel opens";
        }
        overlay.close();
        clockSeconds += 0.05;
        overlay.timerCallback();
        return "the support panel closes";
    }

    juce::String windowResizes()
    {
        const auto& run = GetParam();
        const bool atFirstSize = frame.getWidth() == run.width;
        resizeTo (atFirstSize ? run.otherWidth : run.width, atFirstSize ? run.otherHeight : run.height);
        return "the window is resized to " + juce::String (frame.getWidth()) + "x" + juce::String (frame.getHeight());
    }

    juce::String nextStep()
    {
        if (editor->getOverlay().isAnimating())
            return supportPanelOpensOrCloses();
        switch (pick (20))
        {
            case 0: case 1: case 2: case 3: case 4: return hostMovesParameters();
            case 5: case 6:                        return userDragsACrossover();
            case 7: case 8:                        return userDragsAFrequencyTag();
            case 9:                                return userDragsAMixTag();
            case 10:                               return userClicksABand();
            case 11: case 12:                      return userHovers();
            case 13: case 14:                      return userDragsAKnob();
            case 15: case 16:                      return userClicksTheHeader();
            case 17:                               return supportPanelOpensOrCloses();
            case 18:                               return windowResizes();
            default:                               return "nothing but a tick";
        }
    }

    std::unique_ptr<QuenchletProcessor> processor = std::make_unique<QuenchletProcessor>();
    std::unique_ptr<QuenchletEditor> editor;
    test::PinkNoiseWithResonances source { 48000.0, { 900.0, 2500.0, 7000.0 }, 0.1f, 0.3f };
    juce::Component frame;
    std::unique_ptr<brindlewood::test::HostWindow> window;
    std::unique_ptr<ui_pro::test::RepaintCounter> requested;
    juce::Image shown;
    std::mt19937 random { 20261214 };
    juce::int64 eventTime = 0;
    int nextParameter = 0;
    double clockSeconds = 1000.0;
};

TEST_P (EditorIncrementalPaintOnDisplay, PaintingWhatTheEditorAsksForGivesTheWholePicture)
{
    const auto& run = GetParam();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int steps = 12;  // the sanitisers' builds paint ten times slower; the release build runs them all
#else
    constexpr int steps = 90;
#endif
    constexpr int reportsAtMost = 6;
    int faults = 0;
    for (int step = 0; step < steps; ++step)
    {
        const auto what = nextStep();
        if (run.audioRuns)
            test::runAudio (*processor, source, 0.05, 512);
        editor->runTimerTick();
        pump();
        paintRequested();

        const auto fresh = freshPicture();
        const auto difference = differenceBetween (shown, fresh, tolerance);
        if (difference.pixels == 0)
            continue;

        ++faults;
        if (faults <= reportsAtMost)
        {
            const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory);
            const auto name = "quenchlet-incremental-" + juce::String (run.width) + (run.audioRuns ? "-audio-" : "-steady-") + juce::String (step);
            writeComparison (folder.getChildFile (name + ".png"), shown, fresh, difference.bounds);
            ADD_FAILURE() << describe (run) << ", step " << step << ": " << what << " leaves " << difference.pixels
                          << " pixels unlike a whole paint (by up to " << difference.largest << " steps), within " << difference.bounds.toString() << " (first " << difference.first << ")"
                          << " (shown above, whole below: " << folder.getChildFile (name + ".png").getFullPathName() << ")";
        }
        // Go on from what a whole paint shows, to find the next fault.
        shown = fresh.createCopy();
    }
    EXPECT_EQ (faults, 0) << describe (run) << ": steps whose picture was not the whole picture";
}

INSTANTIATE_TEST_SUITE_P (SizesAndSnapshots, EditorIncrementalPaintOnDisplay,
                          ::testing::Values (Run { 836, 434, 1672, 868, false }, Run { 836, 434, 1672, 868, true },
                                             Run { 1672, 868, 836, 434, false }, Run { 1672, 868, 836, 434, true },
                                             Run { 1254, 651, 1463, 760, false }, Run { 1254, 651, 1463, 760, true }),
                          [] (const ::testing::TestParamInfo<Run>& instance)
                          {
                              return std::to_string (instance.param.width) + "x" + std::to_string (instance.param.height)
                                     + (instance.param.audioRuns ? "AudioRunning" : "TransportStopped");
                          });

} // namespace
} // namespace brindlewood::quenchlet
