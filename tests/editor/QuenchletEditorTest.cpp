/*
 * Tests the editor's window: fixed-ratio resizing, the design-size canvas scaled and centred
 * inside it, where each view sits, the status chips and meters, and opening and closing while
 * audio runs on another thread. Most tests use EditorFixture, which opens an editor on a fresh
 * processor. Audio is rendered by hand and the editor is advanced with runTimerTick, so values the
 * processor produces appear only after that call.
 */
#include "editor/EditorTestSupport.h"
#include "helpers/EditorAudio.h"
#include "helpers/Signals.h"
#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>

namespace brindlewood::quenchlet
{
namespace
{
using test::EditorFixture;

//==============================================================================
// Window size and the canvas

TEST_F (EditorFixture, ChartsCoverTheBackgroundLeftOutBelowThemAtAnyScale)
{
    // The background is not drawn where the opaque charts sit; painted over a magenta image, no
    // magenta may show around and under them, at whole and fractional window scales.
    const int sizes[][2] = { { 1672, 868 }, { 1254, 651 }, { 1003, 521 } };
    // Both lane modes are tried; charts that end up invisible in a mode are skipped below.
    for (const auto laneMode : { 0, 1 })
    {
        set ("lane_mode", (float) laneMode);
        // The tick lets the editor pick up the new lane mode before it is painted.
        editor->runTimerTick();
        for (const auto& size : sizes)
        {
            SCOPED_TRACE (juce::String (laneMode) + " " + juce::String (size[0]));
            editor->setSize (size[0], size[1]);
            juce::Image image (juce::Image::ARGB, size[0], size[1], false);
            // The image starts magenta, so any pixel the editor leaves unpainted keeps that
            // colour.
            image.clear (image.getBounds(), juce::Colours::magenta);
            {
                juce::Graphics g (image);
                editor->paintEntireComponent (g, true);
            }
            for (int index = 0; index < 2; ++index)
            {
                auto& chart = editor->getChart (index);
                if (! chart.isVisible())
                    continue;
                // The chart's bounds are mapped into editor coordinates and widened by 3 pixels,
                // so seams around the chart's edges are checked too.
                const auto area = editor->getLocalArea (&chart, chart.getLocalBounds()).expanded (3);
                int magenta = 0;
                for (int y = area.getY(); y < area.getBottom(); ++y)
                    for (int x = area.getX(); x < area.getRight(); ++x)
                    {
                        const auto c = image.getPixelAt (x, y);
                        // A pixel counts as magenta when red and blue are high and green is low;
                        // the thresholds also catch magenta partly blended at edges.
                        magenta += (c.getRed() > 150 && c.getBlue() > 150 && c.getGreen() < 90) ? 1 : 0;
                    }
                EXPECT_EQ (magenta, 0) << "chart " << index;
            }
        }
    }
}

TEST_F (EditorFixture, OpensAtHalfTheCanvasWithResizeLimitsAndTheFixedRatio)
{
    // Opens at half the 1672 x 868 design canvas, which is 836 x 434.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 836, 434));
    EXPECT_TRUE (editor->isResizable());
    ASSERT_NE (editor->resizableCorner, nullptr);
    EXPECT_NE (dynamic_cast<ui_pro::chrome::ResizeHandleLookAndFeel*> (&editor->resizableCorner->getLookAndFeel()), nullptr);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The ratio equals the design canvas, 1672 / 868 ≈ 1.926.
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1672.0 / 868.0, 1e-9);

    // A host asking for a size: corner drags for the first two, a height-only change for the last.
    struct Case { juce::Rectangle<int> asked; bool widthMoves; juce::Rectangle<int> expected; };
    // Sizes are limited to between half and twice the canvas: 5000 x 5000 is clamped to 3344 x
    // 1736, and 100 x 100 to 836 x 434. For 2000 x 868 with only the height moving, the width
    // follows from the height: 868 x 1.926 = 1672.
    const Case cases[] = {
        { { 0, 0, 5000, 5000 }, true, { 0, 0, 3344, 1736 } },
        { { 0, 0, 100, 100 }, true, { 0, 0, 836, 434 } },
        { { 0, 0, 2000, 868 }, false, { 0, 0, 1672, 868 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.asked.toString());
        auto bounds = c.asked;
        // The flags say which edges move: top and left stay, bottom moves, and right moves only
        // when widthMoves is set.
        constrainer->checkBounds (bounds, editor->getBounds(), {}, false, false, true, c.widthMoves);
        EXPECT_EQ (bounds.getWidth(), c.expected.getWidth());
        EXPECT_EQ (bounds.getHeight(), c.expected.getHeight());
    }
}

TEST_F (EditorFixture, CanvasIsScaledByTheSmallerRatioAndCentred)
{
    struct Case { int w, h; float scale; juce::Rectangle<int> area; };
    // The scale is the smaller of width / 1672 and height / 868, and the leftover space is split
    // evenly. For 2000 x 868 the scale is 1 and x = (2000 - 1672) / 2 = 164. For 1000 x 1000 the
    // scale is ≈ 0.598, the canvas height is 519, and y = (1000 - 519) / 2 ≈ 240. A 0 x 0 window
    // still gets a scale of 0.01, centred on the origin.
    const Case cases[] = {
        { 836, 434, 0.5f, { 0, 0, 836, 434 } },
        { 1672, 868, 1.0f, { 0, 0, 1672, 868 } },
        { 2000, 868, 1.0f, { 164, 0, 1672, 868 } },
        { 1000, 1000, 1000.0f / 1672.0f, { 0, 240, 1000, 519 } },
        { 3344, 1736, 2.0f, { 0, 0, 3344, 1736 } },
        { 0, 0, 0.01f, { -8, -4, 17, 9 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.w) + " x " + juce::String (c.h));
        editor->setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (editor->getCanvasScale(), c.scale);
        EXPECT_EQ (editor->getCanvasArea(), c.area);

        // The canvas keeps its design size; only its transform changes.
        auto& content = editor->getContent();
        EXPECT_EQ (content.getBounds(), juce::Rectangle<int> (0, 0, 1672, 868));
        const auto topLeft = juce::Point<float> (0.0f, 0.0f).transformedBy (content.getTransform());
        const auto bottomRight = juce::Point<float> (1672.0f, 868.0f).transformedBy (content.getTransform());
        EXPECT_NEAR (topLeft.x, (float) c.area.getX(), 0.01f);
        EXPECT_NEAR (topLeft.y, (float) c.area.getY(), 0.01f);
        EXPECT_NEAR (bottomRight.x - topLeft.x, c.scale * 1672.0f, 0.01f);
        // The footer's bounds are in canvas coordinates, so they do not change with window size,
        // while the overlay always covers the whole window unscaled.
        EXPECT_EQ (editor->getFooter().getBounds(), juce::Rectangle<int> (12, 800, 1648, 56));
        EXPECT_EQ (editor->getOverlay().getBounds(), editor->getLocalBounds());
    }
}

TEST_F (EditorFixture, ViewsSitAtTheirCanvasRectangles)
{
    editor->setSize (1672, 868);
    struct Case { const char* name; juce::Component* view; juce::Rectangle<int> bounds; };
    const Case cases[] = {
        { "header", &editor->getHeader(), { 0, 0, 1672, 68 } },
        { "scaffold", &editor->getScaffold(), { 12, 78, 1636, 704 } },
        { "footer", &editor->getFooter(), { 12, 800, 1648, 56 } },
        { "oversampling", &editor->getOversampling(), { 24, 806, 104, 44 } },
        { "input meters", &editor->getInputMeters(), { 332, 804, 505, 48 } },
        { "output meters", &editor->getOutputMeters(), { 857, 804, 505, 48 } },
        { "version", &editor->getVersionLabel(), { 1604, 826, 56, 18 } },
        // The footer's chips, in the footer's own coordinates.
        { "latency", &editor->getLatencyChip(), { 124, 6, 80, 44 } },
        { "sample rate", &editor->getSampleRateChip(), { 212, 6, 100, 44 } },
        { "output mode", &editor->getOutputModeChip(), { 1370, 6, 130, 44 } },
        { "cpu", &editor->getCpuChip(), { 1510, 6, 72, 44 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.view->getBounds(), c.bounds);
        EXPECT_TRUE (c.view->isVisible());
    }
    // The chips are children of the footer, which is why their rectangles above are in footer
    // coordinates.
    EXPECT_EQ (editor->getLatencyChip().getParentComponent(), &editor->getFooter());
    bool clicks = true, childClicks = true;
    editor->getVersionLabel().getInterceptsMouseClicks (clicks, childClicks);
    // The version label takes no clicks, so clicks on it go to what lies behind it.
    EXPECT_FALSE (clicks || childClicks);
    EXPECT_TRUE (editor->getVersionLabel().getText().startsWith ("v"));

    // The ENGINE knob lives in the global panel's meter slot, inset by 4.
    auto& globalPanel = editor->getScaffold().globalPanel;
    auto* cluster = globalPanel.getMeterComponent();
    ASSERT_NE (cluster, nullptr);
    EXPECT_EQ (editor->getEngineKnob().getParentComponent(), cluster);
    // reduced (4) gives the inset of 4 on every side.
    EXPECT_EQ (editor->getEngineKnob().getBounds(), cluster->getLocalBounds().reduced (4));
    EXPECT_GE (globalPanel.getMeterHeight(), 180);
}

//==============================================================================
// Status chips and meters

TEST_F (EditorFixture, UnpreparedProcessorShows48kHzAndNoLatency)
{
    // Before prepareToPlay the chips show 48 kHz, zero latency and zero CPU, since no processing
    // has happened yet.
    editor->runTimerTick();
    EXPECT_EQ (editor->getSampleRateChip().getValueText(), "48.0 kHz");
    EXPECT_EQ (editor->getLatencyChip().getValueText(), "0.0 ms");
    EXPECT_EQ (editor->getCpuChip().getValueText(), "0.0%");
}

TEST_F (EditorFixture, LatencyChipFollowsTheLatencyReportedForEachEngineMode)
{
    // Each of the three engine modes must report a positive latency, and the chip must show it in
    // milliseconds; for example, 480 samples at 48 kHz is 480 x 1000 / 48000 = 10 ms.
    for (int mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (mode);
        // Releasing, then preparing and running the processor's own timer tick after the mode
        // change, lets the processor report that mode's latency before the editor reads it.
        processor->releaseResources();
        set ("engine_mode", (float) mode);
        test::prepare (*processor, 48000.0, 512);
        test::timerTick (*processor);
        const auto latency = processor->getLatencySamples();
        EXPECT_GT (latency, 0);
        editor->runTimerTick();
        EXPECT_EQ (editor->getSampleRateChip().getValueText(), "48.0 kHz");
        EXPECT_EQ (editor->getLatencyChip().getValueText(),
                   ui_pro::controls::LatencyControl::formatLatencyMs ((float) latency * 1000.0f / 48000.0f));
    }
}

TEST_F (EditorFixture, OutputModeChipTellsMonoStereoAndIdenticalChannels)
{
    struct Case { int channels; bool identical; int mode; };
    // Mono input and two identical channels both give mode 0; two channels carrying different
    // sines (440 Hz and 660 Hz) give mode 1.
    const Case cases[] = { { 1, true, 0 }, { 2, true, 0 }, { 2, false, 1 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + (c.identical ? " identical" : " different"));
        processor->releaseResources();
        test::prepare (*processor, 48000.0, 256, c.channels);
        std::vector<std::vector<float>> input;
        for (int ch = 0; ch < c.channels; ++ch)
            input.push_back (test::sine (c.identical || ch == 0 ? 440.0 : 660.0, 48000.0, 256 * 40, 0.3));
        test::render (*processor, input, 256);
        editor->runTimerTick();
        EXPECT_EQ (editor->getOutputModeChip().getMode(), c.mode);
    }
}

TEST (MeterGain, EmptyForSilenceAndBadValuesAndUpToTwelveDecibels)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float db; float gain; };
    // meterGainFromDb returns the linear gain 10^(dB/20): 3 dB gives 1.4125, 0 dB gives 1, and -60
    // dB gives 0.001. NaN, infinities and anything at or below -96 dB give 0, and values above +12
    // dB stay at 3.981, the gain of +12 dB.
    const Case cases[] = {
        { std::numeric_limits<float>::quiet_NaN(), 0.0f },
        { inf, 0.0f },
        { -inf, 0.0f },
        { -120.0f, 0.0f },
        { -96.0f, 0.0f },
        { -60.0f, 0.001f },
        { 0.0f, 1.0f },
        { 3.0f, 1.4125375f },
        { 12.0f, 3.9810717f },
        { 20.0f, 3.9810717f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.db);
        EXPECT_NEAR (meterGainFromDb (c.db), c.gain, 1e-5f);
    }
    // Just above -96 dB the gain is already non-zero, so the cut-off sits exactly at -96 dB.
    EXPECT_GT (meterGainFromDb (-95.9f), 0.0f);
}

TEST_F (EditorFixture, LoudInputLightsTheMetersAboveZeroDecibels)
{
    test::prepare (*processor, 48000.0, 512);
    // A sine of amplitude 4: RMS +9 dB, into the amber and red segments of the meter.
    test::render (*processor, { test::sine (1000.0, 48000.0, 512 * 4, 4.0), test::sine (1000.0, 48000.0, 512 * 4, 4.0) }, 512);
    editor->runTimerTick();
    // A sine of amplitude 4 has an RMS of 4 / √2, and 20 x log10 (4 / √2) ≈ 9.03 dB; both the
    // meter level and the readout must show it within 0.2 dB.
    EXPECT_NEAR (editor->getInputMeters().getMeter (0).getLevelDb(), 9.03f, 0.2f);
    EXPECT_NEAR (editor->getInputMeters().getReadoutDb (1), 9.03f, 0.2f);
}

//==============================================================================
// Life cycle

TEST_F (EditorFixture, ClosingDetachesTheEngineClusterAndTheResizeCorner)
{
    // The corner is only checked to exist here; the reset below closes the editor while the engine
    // cluster and the corner are still attached.
    auto* corner = editor->resizableCorner.get();
    ASSERT_NE (corner, nullptr);
    EXPECT_NE (editor->getScaffold().globalPanel.getMeterComponent(), nullptr);
    editor.reset();  // ASan reports a use of the deleted cluster or look-and-feel here
    // Reopening on the same processor must put a new engine cluster into the global panel's meter
    // slot.
    openEditor();
    EXPECT_NE (editor->getScaffold().globalPanel.getMeterComponent(), nullptr);
}

// Over twelve rounds, an editor is opened, resized, ticked and snapshotted while another thread
// calls processBlock without pause, so the editor reads processor state during audio processing.
TEST (EditorLifeCycle, OpensAndClosesRepeatedlyWhileTheAudioThreadRuns)
{
    QuenchletProcessor processor;
    test::prepareStereo (processor, 48000.0, 256);
    // The atomic flag ends the audio loop, and join waits for that thread before processor goes
    // out of scope.
    std::atomic<bool> running { true };
    std::thread audio ([&]
    {
        test::PinkNoiseWithResonances source (48000.0, { 2500.0 });
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        while (running.load())
        {
            source.fill (buffer);
            processor.processBlock (buffer, midi);
        }
    });

    for (int round = 0; round < 12; ++round)
    {
        auto editor = std::make_unique<QuenchletEditor> (processor);
        // Each round grows the window by 60 x 31, close to the canvas ratio; round 11 asks for
        // 1496 x 775.
        editor->setSize (836 + 60 * round, 434 + 31 * round);
        for (int tick = 0; tick < 3; ++tick)
            editor->runTimerTick();
        const auto image = ui_pro::test::snapshotOf (*editor);
        EXPECT_EQ (image.getWidth(), editor->getWidth());
    }

    running = false;
    audio.join();
}

} // namespace
} // namespace brindlewood::quenchlet
