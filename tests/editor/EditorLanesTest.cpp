/*
 * Tests the editor's lane layouts, its band editing on the charts and the correction chart, all on
 * an editor built by EditorFixture and set to 1672x868. LanesTest puts both lanes' crossovers at
 * 200 Hz and 2 kHz and clears the undo history, so that band positions are known and each test
 * counts only its own undo steps. Its helpers drive the overlay and handle mouse handlers directly
 * with built events, with no window or display. ChartTest paints hand-made CorrectionSnapshots
 * straight into an image and then reads the chart's last-curves summary: whether audio is present,
 * whether a curve started, the point count and the peak reduction.
 */
#include "editor/EditorTestSupport.h"
#include "helpers/EditorAudio.h"
#include "helpers/UiTestSupport.h"

#include "ui_pro/DesignTokens.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

namespace brindlewood::quenchlet
{
namespace
{
using test::EditorFixture;
using Band = ui_pro::controls::MultibandChartOverlay::Band;
using ui_pro::test::mouseEventAt;

// Builds a left-button event at (x, y) in c's own coordinates; pass dragged as true for the moves
// between a press and a release.
juce::MouseEvent at (juce::Component& c, float x, float y, bool dragged = false)
{
    return mouseEventAt (c, { x, y }, juce::ModifierKeys::leftButtonModifier, 1, dragged);
}

/** An editor at the design size with both lanes' crossovers at 200 Hz and 2 kHz. */
class LanesTest : public EditorFixture
{
protected:
    // Crossovers are set through the parameters; the timer tick copies them into the overlays,
    // which read their handle lines from them.
    LanesTest()
    {
        editor->setSize (1672, 868);
        for (const auto* id : { "lowMidHz1", "lowMidHz2" })
            set (id, 200.0f);
        for (const auto* id : { "midHighHz1", "midHighHz2" })
            set (id, 2000.0f);
        editor->runTimerTick();
        // Cleared last, so that the four set() calls above never count in any test's undoSteps().
        undo().clearUndoHistory();
    }

    // Per the layout cases below: 0 is linked stereo, 1 is left/right, 2 is mid/side linked and 3
    // is mid/side in two lanes.
    void setLaneMode (int mode) { set ("lane_mode", (float) mode); }

    /** Clicks chart `chartIndex`'s overlay inside a band. */
    void selectBand (int chartIndex, Band band)
    {
        auto& overlay = editor->getChart (chartIndex).overlay;
        const auto lowX = (float) overlay.getHandle (0).getLineX();
        const auto highX = (float) overlay.getHandle (1).getLineX();
        // Clicks the middle of the band. The low band lies between the left edge and the low line,
        // the mid band between the lines, and the high band between the high line and the right
        // edge. With lines at 300 and 700 on a 1000-wide overlay, x is 150, 500 or 850.
        const auto x = band == Band::low ? lowX / 2.0f : band == Band::high ? (highX + (float) overlay.getWidth()) / 2.0f
                                                                            : (lowX + highX) / 2.0f;
        const auto y = (float) overlay.getHeight() - 20.0f;
        // A press and release at one spot, with no drag between them, counts as a click inside the
        // band.
        overlay.mouseDown (at (overlay, x, y));
        overlay.mouseUp (at (overlay, x, y));
    }

    /** Drags a crossover handle of a chart by its line to a column, in steps. */
    void dragCrossover (int chartIndex, int handleIndex, int toColumn)
    {
        auto& handle = editor->getChart (chartIndex).overlay.getHandle (handleIndex);
        // The drag starts on the handle's own line, so the press lands on the line and not beside
        // it.
        const auto from = handle.getLineX();
        handle.mouseDown (at (handle, (float) from, 40.0f));
        for (int step = 1; step <= 8; ++step)
            handle.mouseDrag (at (handle, (float) (from + (toColumn - from) * step / 8), 40.0f, true));
        handle.mouseUp (at (handle, (float) toColumn, 40.0f));
    }

    /** Drags a band's mix tag on a chart to a height (overlay rows), in steps. */
    void dragBandMix (int chartIndex, Band band, float toY)
    {
        auto& overlay = editor->getChart (chartIndex).overlay;
        // The tag's bounds depend on where the crossover lines are now, so they are read after any
        // crossover move.
        const auto tag = overlay.getMixTagBounds ((int) band, (float) overlay.getHandle (0).getLineX(),
                                                  (float) overlay.getHandle (1).getLineX());
        overlay.mouseDown (at (overlay, tag.getCentreX(), tag.getCentreY()));
        // The pointer moves only vertically, in six steps from the tag's centre, so the column,
        // and with it the band, stays the same.
        for (int step = 1; step <= 6; ++step)
            overlay.mouseDrag (at (overlay, tag.getCentreX(), tag.getCentreY() + (toY - tag.getCentreY()) * (float) step / 6.0f, true));
        overlay.mouseUp (at (overlay, tag.getCentreX(), toY));
    }
};

//==============================================================================
// Lane layouts

TEST_F (LanesTest, LaneModesShowOneOrTwoLanesAtTheirRectangles)
{
    // caption1 is expected on both lane panel 0 and chart 0. lane1 is chart 0's lane, and -1 when
    // linked, which the chart takes as both lanes averaged (see LaneChoosesWhichGainsAreDrawn).
    struct Case { int laneMode; bool linked; bool midSide; const char* caption1; const char* caption2; int lane1; };
    const Case cases[] = {
        { 1, false, false, "LEFT", "RIGHT", 0 },
        { 0, true, false, "STEREO", "", -1 },
        { 3, false, true, "MID", "SIDE", 0 },
        { 2, true, false, "STEREO", "", -1 },  // mid/side linked shows one lane too
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.laneMode);
        setLaneMode (c.laneMode);
        EXPECT_EQ (editor->areLanesLinked(), c.linked);
        EXPECT_EQ (editor->areLanesMidSide(), c.midSide);
        EXPECT_EQ (editor->getLanePanel (0).getCaption(), c.caption1);
        EXPECT_EQ (editor->getChart (0).getCaption(), c.caption1);
        EXPECT_EQ (editor->getChart (1).getCaption(), c.caption2);
        EXPECT_EQ (editor->getChart (0).getLane(), c.lane1);
        EXPECT_EQ (editor->getLanePanel (0).isFullHeight(), c.linked);

        EXPECT_EQ (editor->getLanePanel (1).isVisible(), ! c.linked);
        EXPECT_EQ (editor->getChart (1).isVisible(), ! c.linked);
        EXPECT_EQ (editor->getKnobArea (2).isVisible(), ! c.linked);
        EXPECT_EQ (editor->getKnobArea (3).isVisible(), ! c.linked);
        EXPECT_TRUE (editor->getKnobArea (0).isVisible());
        EXPECT_TRUE (editor->getKnobArea (1).isVisible());

        // At 1672x868 a linked panel spans both unlinked panels and the 8-row gap between them:
        // 348 + 8 + 348 = 704. Its chart grows by the same 356 rows (193 + 356 = 549), so the knob
        // areas sit at row 649 in both layouts.
        if (c.linked)
        {
            EXPECT_EQ (editor->getLanePanel (0).getBounds(), juce::Rectangle<int> (12, 78, 1368, 704));
            EXPECT_EQ (editor->getChart (0).getBounds(), juce::Rectangle<int> (160, 96, 1202, 549));
            EXPECT_EQ (editor->getKnobArea (0).getBounds(), juce::Rectangle<int> (160, 649, 797, 128));
            EXPECT_EQ (editor->getKnobArea (1).getBounds(), juce::Rectangle<int> (963, 649, 399, 128));
        }
        else
        {
            EXPECT_EQ (editor->getLanePanel (0).getBounds(), juce::Rectangle<int> (12, 78, 1368, 348));
            EXPECT_EQ (editor->getLanePanel (1).getBounds(), juce::Rectangle<int> (12, 434, 1368, 348));
            EXPECT_EQ (editor->getChart (0).getBounds(), juce::Rectangle<int> (160, 96, 1202, 193));
            EXPECT_EQ (editor->getKnobArea (0).getBounds(), juce::Rectangle<int> (160, 293, 797, 128));
            EXPECT_EQ (editor->getKnobArea (1).getBounds(), juce::Rectangle<int> (963, 293, 399, 128));
            EXPECT_EQ (editor->getChart (1).getBounds(), juce::Rectangle<int> (160, 452, 1202, 193));
            EXPECT_EQ (editor->getKnobArea (2).getBounds(), juce::Rectangle<int> (160, 649, 797, 128));
            EXPECT_EQ (editor->getKnobArea (3).getBounds(), juce::Rectangle<int> (963, 649, 399, 128));
        }
    }
}

TEST_F (LanesTest, KnobAreasPlaceTheirKnobsCentredInTheirPlates)
{
    auto& shape = editor->getKnobArea (0);
    auto& time = editor->getKnobArea (1);
    // Shape knobs are 54 wide and 58 apart, so 4 columns lie between them. The time knobs are 58
    // wide and 62 apart. The time area's third knob is hidden.
    const int shapeX[] = { 284, 342, 400, 458 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (shape.getKnob (i).getBounds(), juce::Rectangle<int> (shapeX[i], 32, 54, 82)) << i;
    EXPECT_EQ (time.getKnob (0).getBounds(), juce::Rectangle<int> (139, 32, 58, 82));
    EXPECT_EQ (time.getKnob (1).getBounds(), juce::Rectangle<int> (201, 32, 58, 82));
    EXPECT_FALSE (time.getKnob (2).isVisible());
}

TEST (LaneColourIndex, StepsTheHueOfEveryAccentRange)
{
    struct Case { int accent, delta, expected; };
    // Each case gives an accent, a step and the index expected. They include accents outside
    // 16..28, a zero step, steps of more than one and negative accents.
    const Case cases[] = {
        { 16, -1, 14 }, { 16, 1, 1 }, { 19, -1, 2 }, { 19, 1, 4 }, { 22, -1, 5 }, { 22, 1, 7 },
        { 25, -1, 8 }, { 25, 1, 10 }, { 28, -1, 11 }, { 28, 1, 13 }, { 14, 1, 0 }, { 1, -1, 0 },
        { 29, 0, 1 }, { 30, 2, 2 }, { 0, -3, 12 }, { 15, 0, 0 }, { -7, 1, 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (laneColourIndex (c.accent, c.delta), c.expected) << c.accent << " " << c.delta;
}

TEST_F (LanesTest, BandSelectionRebindsTheLaneKnobsAndRecoloursTheAreas)
{
    using Ids = std::array<const char*, 6>;
    // lane2AccentByLayout is read at index 1 for lane mode 1 and at index 2 for lane mode 3.
    struct Case { Band band; Ids ids; std::array<int, 3> lane2AccentByLayout; };
    const Case cases[] = {
        { Band::high, { "sensHi", "depthHi", "guardHi", "focusHi", "attackHi", "releaseHi" }, { 16, 7, 13 } },
        { Band::low, { "sensLo", "depthLo", "guardLo", "focusLo", "attackLo", "releaseLo" }, { 16, 5, 11 } },
        { Band::mid, { "sensitivity", "depth", "character_guard", "sharpness_focus", "attack", "release" }, { 16, 22, 28 } },
    };
    const int layouts[] = { 1, 3 };
    for (const auto laneMode : layouts)
    {
        setLaneMode (laneMode);
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (laneMode) + " band " + juce::String ((int) c.band));
            selectBand (1, c.band);
            // Selecting a band on chart 1 recolours lane 2's knob area (area 2) with that band's
            // accent for the layout.
            EXPECT_EQ (editor->getKnobArea (2).getAccentIndex(), c.lane2AccentByLayout[laneMode == 1 ? 1u : 2u]);

            // Each of lane 2's knobs now drives (and follows) its band's parameter.
            for (int k = 0; k < 6; ++k)
            {
                // Lane 2 has its first four knobs in area 2 and the last two (attack, release) in
                // area 3, in the order of ids.
                auto& knob = editor->getKnobArea (k < 4 ? 2 : 3).getKnob (k < 4 ? k : k - 4);
                auto* parameter = processor->getValueTreeState().getParameter (c.ids[(size_t) k]);
                // The target lies on the other side of 0.5 from the current value, so the knob
                // always moves the parameter by at least 0.3.
                const auto target = parameter->getValue() > 0.5f ? 0.2f : 0.8f;
                // Drag start and end bracket the change, as a user drag does, so it reaches the
                // parameter as one gesture.
                knob.onDragStart();
                knob.setValueNotifying (target);
                knob.onDragEnd();
                EXPECT_NEAR (parameter->getValue(), target, 0.01f) << c.ids[(size_t) k];
                // The other direction: a host change must show on the knob.
                parameter->setValueNotifyingHost (0.35f);
                EXPECT_NEAR (knob.getValue(), 0.35f, 0.01f) << c.ids[(size_t) k];
            }
        }
    }
}

TEST_F (LanesTest, AccentsFollowTheLayoutAndTheSelectedBand)
{
    // lane1Area is the accent expected on knob areas 0 and 1 after band1 is selected on chart 0.
    // bandColours1 are the overlay's low, mid and high band colours in that layout.
    struct Case { int laneMode; Band band1; int lane1Area; int outLeft, outRight; std::array<int, 3> bandColours1; };
    const Case cases[] = {
        { 0, Band::low, 14, 16, 16, { 14, 16, 1 } },
        { 0, Band::high, 1, 16, 16, { 14, 16, 1 } },
        { 1, Band::high, 4, 19, 22, { 2, 19, 4 } },
        { 3, Band::low, 8, 25, 28, { 8, 25, 10 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.laneMode);
        setLaneMode (c.laneMode);
        selectBand (0, c.band1);
        EXPECT_EQ (editor->getKnobArea (0).getAccentIndex(), c.lane1Area);
        EXPECT_EQ (editor->getKnobArea (1).getAccentIndex(), c.lane1Area);
        const auto& overlay = editor->getChart (0).overlay;
        EXPECT_EQ (overlay.getBandColour (Band::low), ui_pro::accentColour (c.bandColours1[0]));
        EXPECT_EQ (overlay.getBandColour (Band::mid), ui_pro::accentColour (c.bandColours1[1]));
        EXPECT_EQ (overlay.getBandColour (Band::high), ui_pro::accentColour (c.bandColours1[2]));
    }
}

TEST_F (LanesTest, SwitchingLayoutsRebindsTheLanesToTheirChartsSelection)
{
    // Lane 2 selects the high band in two-lane mode. Then, while linked, chart 0 selects low, and
    // the test returns to two lanes. Each lane's first knob must follow its own chart's band: lane
    // 2 follows sensHi and lane 1 follows sensLo.
    setLaneMode (1);
    selectBand (1, Band::high);  // lane 2 on the high band
    setLaneMode (0);
    selectBand (0, Band::low);   // lane 1 on the low band while linked
    setLaneMode (1);
    // Lane 2 comes back on its chart's band, lane 1 stays on its own.
    auto& lane2Sens = editor->getKnobArea (2).getKnob (0);
    auto& lane1Sens = editor->getKnobArea (0).getKnob (0);
    processor->getValueTreeState().getParameter ("sensHi")->setValueNotifyingHost (0.9f);
    processor->getValueTreeState().getParameter ("sensLo")->setValueNotifyingHost (0.1f);
    EXPECT_NEAR (lane2Sens.getValue(), 0.9f, 0.01f);
    EXPECT_NEAR (lane1Sens.getValue(), 0.1f, 0.01f);
}

//==============================================================================
// Chart edits, undo and host gestures

TEST_F (LanesTest, CrossoverDragIsOneUndoStepAndOneGestureLinkedOrNot)
{
    // mirrors holds for the linked layout: moving lane 1's crossover moves lane 2's too, as one
    // gesture on each parameter.
    struct Case { int laneMode; bool mirrors; };
    const Case cases[] = { { 0, true }, { 1, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.laneMode);
        setLaneMode (c.laneMode);
        // Each case starts from 200 Hz and an empty history. Then undoSteps() counts only this
        // drag, and the GestureLog made just after it records only this drag's gestures.
        set ("lowMidHz1", 200.0f);
        set ("lowMidHz2", 200.0f);
        editor->runTimerTick();
        undo().clearUndoHistory();
        test::GestureLog gestures (*processor);

        // 120 columns to the right of 200 Hz must land above 300 Hz. The eight moves must still
        // give one undo step named "Move crossover".
        dragCrossover (0, 0, editor->getChart (0).overlay.getHandle (0).getLineX() + 120);
        const auto moved = value ("lowMidHz1");
        EXPECT_GT (moved, 300.0f);
        EXPECT_NEAR (value ("lowMidHz2"), c.mirrors ? moved : 200.0f, 0.5f);
        EXPECT_EQ (undoSteps(), 1);
        EXPECT_EQ (undo().getUndoDescription(), "Move crossover");
        EXPECT_EQ (gestures.begins["lowMidHz1"], 1);
        EXPECT_EQ (gestures.ends["lowMidHz1"], 1);
        EXPECT_EQ (gestures.begins["lowMidHz2"], c.mirrors ? 1 : 0);
        EXPECT_EQ (gestures.ends["lowMidHz2"], c.mirrors ? 1 : 0);

        // One undo puts both lanes back, which shows the mirrored move lives in that single step.
        EXPECT_TRUE (undo().undo());
        EXPECT_NEAR (value ("lowMidHz1"), 200.0f, 0.5f);
        EXPECT_NEAR (value ("lowMidHz2"), 200.0f, 0.5f);
    }
}

TEST_F (LanesTest, LinkedBandMixDragIsOneUndoStepForBothLanes)
{
    setLaneMode (0);
    undo().clearUndoHistory();
    test::GestureLog gestures (*processor);

    // Half the overlay's height must bring the mid mix below 80 from its default of 100. The
    // linked lane copies it within 0.01.
    dragBandMix (0, Band::mid, (float) editor->getChart (0).overlay.getHeight() / 2.0f);
    const auto mixed = value ("bandMixMid1");
    EXPECT_LT (mixed, 80.0f);
    EXPECT_NEAR (value ("bandMixMid2"), mixed, 0.01f);
    EXPECT_EQ (undoSteps(), 1);
    for (const auto* id : { "bandMixMid1", "bandMixMid2" })
    {
        EXPECT_EQ (gestures.begins[id], 1) << id;
        EXPECT_EQ (gestures.ends[id], 1) << id;
    }

    EXPECT_TRUE (undo().undo());
    EXPECT_FLOAT_EQ (value ("bandMixMid1"), 100.0f);
    EXPECT_FLOAT_EQ (value ("bandMixMid2"), 100.0f);
    // After one undo there is nothing left to undo, so the drag recorded exactly one step.
    EXPECT_FALSE (undo().canUndo());
}

TEST_F (LanesTest, UnlinkedBandMixDragMovesOnlyItsLane)
{
    setLaneMode (1);
    undo().clearUndoHistory();
    // Nine rows above the overlay's bottom gives a mix of 0. Lane 1's high mix keeps its 100.
    dragBandMix (1, Band::high, (float) editor->getChart (1).overlay.getHeight() - 9.0f);
    EXPECT_FLOAT_EQ (value ("bandMixHi2"), 0.0f);
    EXPECT_FLOAT_EQ (value ("bandMixHi1"), 100.0f);
    EXPECT_EQ (undoSteps(), 1);
}

TEST_F (LanesTest, DoubleClickResetsToTheDefaultInOneStepAndOnlyWhenNeeded)
{
    auto& sens = editor->getKnobArea (0).getKnob (0);
    auto* parameter = processor->getValueTreeState().getParameter ("sensitivity");
    // A double click on a knob already at its default still succeeds but records no undo step.
    ASSERT_TRUE (sens.performDoubleClick());
    EXPECT_EQ (undoSteps(), 0);  // already at the default: nothing recorded

    // The value is set through its normalised form, 0.9, and the history is then cleared, so the
    // reset's step is the only one.
    set ("sensitivity", parameter->convertFrom0to1 (0.9f));
    undo().clearUndoHistory();
    ASSERT_TRUE (sens.performDoubleClick());
    EXPECT_NEAR (parameter->getValue(), parameter->getDefaultValue(), 1e-6f);
    EXPECT_NEAR (sens.getValue(), parameter->getDefaultValue(), 1e-6f);
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_TRUE (undo().undo());
    EXPECT_NEAR (parameter->getValue(), 0.9f, 1e-3f);
}

TEST_F (LanesTest, KnobDragIsOneUndoStepWithOneHostGesture)
{
    auto& engine = editor->getEngineKnob();
    test::GestureLog gestures (*processor);
    engine.onDragStart();
    // Three changes inside one drag still make one undo step and one gesture. The last value, 1.0
    // normalised, shows as engine_mode 2.
    for (const auto v : { 0.1f, 0.0f, 1.0f })
        engine.setValueNotifying (v);
    engine.onDragEnd();
    EXPECT_FLOAT_EQ (value ("engine_mode"), 2.0f);
    EXPECT_EQ (undoSteps(), 1);
    EXPECT_EQ (gestures.begins["engine_mode"], 1);
    EXPECT_EQ (gestures.ends["engine_mode"], 1);
}

TEST_F (LanesTest, TimerSyncsTheOverlaysExceptDuringADrag)
{
    set ("lowMidHz1", 350.0f);
    set ("bandMixHi2", 40.0f);
    editor->runTimerTick();
    EXPECT_NEAR (editor->getChart (0).overlay.getLowCrossover(), 350.0f, 0.5f);
    EXPECT_FLOAT_EQ (editor->getChart (1).overlay.getBandMix (Band::high), 40.0f);

    // While a crossover is held, automation does not yank it away from under the pointer.
    auto& handle = editor->getChart (0).overlay.getHandle (1);
    // A press with no release holds the handle. The timer tick that follows must leave the overlay
    // at 2 kHz even though the parameter is now 9 kHz.
    handle.mouseDown (at (handle, (float) handle.getLineX(), 40.0f));
    set ("midHighHz1", 9000.0f);
    editor->runTimerTick();
    EXPECT_NEAR (editor->getChart (0).overlay.getHighCrossover(), 2000.0f, 1.0f);
    handle.mouseUp (at (handle, (float) handle.getLineX(), 40.0f));
    // Once released, the next tick brings the overlay to the parameter's value.
    editor->runTimerTick();
    EXPECT_NEAR (editor->getChart (0).overlay.getHighCrossover(), 9000.0f, 1.0f);
}

TEST_F (LanesTest, ChartEditsIgnoreBadValues)
{
    auto& overlay = editor->getChart (0).overlay;
    // NaN and infinity go straight into the overlay's change callbacks. The parameters must keep
    // their values and no undo step may be recorded.
    overlay.onLowCrossoverChanged (std::numeric_limits<float>::quiet_NaN());
    overlay.onBandMixChanged (Band::low, std::numeric_limits<float>::infinity());
    EXPECT_NEAR (value ("lowMidHz1"), 200.0f, 0.5f);
    EXPECT_FLOAT_EQ (value ("bandMixLo1"), 100.0f);
    EXPECT_EQ (undoSteps(), 0);
}

//==============================================================================
// Correction chart

/** A valid snapshot of `bins` bins spread over 20 Hz .. 20 kHz on a log scale. */
CorrectionSnapshot snapshotOf (int bins, float gain1, float gain2, float level = 0.5f)
{
    // Bin i lies at 20 * 1000^(i / (bins - 1)) Hz, so the first bin is at 20 Hz and the last at 20
    // kHz. With three bins the middle one is at about 632 Hz. max(1, ...) keeps a one-bin snapshot
    // from dividing by zero; its only bin sits at 20 Hz.
    CorrectionSnapshot s;
    s.valid = true;
    s.binCount = bins;
    s.laneCount = 2;
    for (int i = 0; i < bins; ++i)
    {
        s.binHz[(size_t) i] = 20.0f * std::pow (1000.0f, (float) i / (float) std::max (1, bins - 1));
        s.levelLane1[(size_t) i] = level;
        s.levelLane2[(size_t) i] = level;
        s.gainLane1[(size_t) i] = gain1;
        s.gainLane2[(size_t) i] = gain2;
    }
    return s;
}

class ChartTest : public EditorFixture
{
protected:
    // Design size, so the chart has the bounds the layout test expects.
    ChartTest() { editor->setSize (1672, 868); }

    QuenchletEditor::CorrectionSpectrumChart& chart() { return editor->getChart (0); }

    // Draws the given snapshot with no processor involved; getLastCurves() then reports what this
    // paint drew.
    juce::Image paint (const CorrectionSnapshot& snapshot)
    {
        juce::Image image (juce::Image::ARGB, chart().getWidth(), chart().getHeight(), true);
        juce::Graphics g (image);
        chart().paintSnapshot (g, snapshot);
        return image;
    }
};

TEST_F (ChartTest, WaitsForAudioUntilAValidSnapshotWithTwoBins)
{
    // A default snapshot is not valid, and a valid one with a single bin still reads as no audio;
    // two bins are needed.
    CorrectionSnapshot none;
    paint (none);
    EXPECT_FALSE (chart().getLastCurves().hasAudio);

    auto oneBin = snapshotOf (1, 0.5f, 0.5f);
    paint (oneBin);
    EXPECT_FALSE (chart().getLastCurves().hasAudio);

    paint (snapshotOf (2, 0.5f, 0.5f));
    EXPECT_TRUE (chart().getLastCurves().hasAudio);
    EXPECT_TRUE (chart().getLastCurves().started);

    // The processor's own snapshot before any audio.
    (void) ui_pro::test::snapshotOf (chart());
    EXPECT_FALSE (chart().getLastCurves().hasAudio);
}

TEST_F (ChartTest, ReductionAndPeakReadoutFollowTheGains)
{
    struct Case { float gain; float maxDb; const char* text; };
    // The reduction is -20 log10(gain). A gain of 0.5 gives 6.0206 dB, a gain of 0 stops at 12 dB,
    // and gains of 1 or more give 0 dB. The readout shows one decimal.
    const Case cases[] = {
        { 0.0f, 12.0f, "LIVE MAX 12.0 dB" },
        { 0.5f, 6.0206f, "LIVE MAX 6.0 dB" },
        { 1.0f, 0.0f, "LIVE MAX 0.0 dB" },
        { 3.0f, 0.0f, "LIVE MAX 0.0 dB" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gain);
        paint (snapshotOf (400, c.gain, c.gain));
        EXPECT_NEAR (chart().getLastCurves().maxReductionDb, c.maxDb, 1e-3f);
        EXPECT_EQ (correctionPeakText (chart().getLastCurves().maxReductionDb), c.text);
    }
}

TEST_F (ChartTest, LaneChoosesWhichGainsAreDrawn)
{
    const auto snapshot = snapshotOf (200, 0.25f, 1.0f);  // lane 1: 12 dB, lane 2: none
    struct Case { int lane; float maxDb; };
    // A lane gain of 0.25 would give 12.04 dB, stopped at 12. Lane -1 averages the two lanes:
    // (0.25 + 1) / 2 = 0.625, and -20 log10(0.625) = 4.0824 dB.
    const Case cases[] = { { 0, 12.0f }, { 1, 0.0f }, { -1, 4.0824f } };  // mean gain 0.625
    for (const auto& c : cases)
    {
        chart().setLane (c.lane);
        paint (snapshot);
        EXPECT_NEAR (chart().getLastCurves().maxReductionDb, c.maxDb, 1e-3f) << c.lane;
    }
}

TEST_F (ChartTest, OutOfRangeAndNonFiniteBinsAreSkipped)
{
    auto s = snapshotOf (6, 1.0f, 1.0f);
    // 10 Hz and 25 kHz lie outside 20 Hz..20 kHz and the NaN bin is not finite, so only 100 Hz, 1
    // kHz and 10 kHz become points. The order of the bins need not be ascending.
    const float hz[] = { 10.0f, 100.0f, std::numeric_limits<float>::quiet_NaN(), 1000.0f, 25000.0f, 10000.0f };
    for (size_t i = 0; i < 6; ++i)
        s.binHz[i] = hz[i];
    // Out-of-range bins at gain 0 would read 12 dB if they counted. The expected peak of 6.02 dB
    // comes from the 1 kHz bin alone.
    s.gainLane1[0] = s.gainLane2[0] = 0.0f;  // out of range: no say in the readout
    s.gainLane1[4] = s.gainLane2[4] = 0.0f;
    s.gainLane1[3] = s.gainLane2[3] = 0.5f;
    paint (s);
    EXPECT_EQ (chart().getLastCurves().pointCount, 3);
    EXPECT_NEAR (chart().getLastCurves().maxReductionDb, 6.0206f, 1e-3f);

    for (size_t i = 0; i < 6; ++i)
        s.binHz[i] = 5.0f + (float) i;
    paint (s);
    EXPECT_TRUE (chart().getLastCurves().hasAudio);
    EXPECT_FALSE (chart().getLastCurves().started);
    EXPECT_FLOAT_EQ (chart().getLastCurves().maxReductionDb, 0.0f);
}

TEST_F (ChartTest, BinsCloserThanAFifthOfAPixelMakeOnePointButCountForThePeak)
{
    auto s = snapshotOf (2, 1.0f, 1.0f);
    // 0.01 Hz apart at 1 kHz falls within a fifth of a pixel, so both bins make one point. The
    // second bin's gain of 0 still sets the 12 dB peak.
    s.binHz[0] = 1000.0f;
    s.binHz[1] = 1000.01f;
    s.gainLane1[1] = s.gainLane2[1] = 0.0f;
    paint (s);
    EXPECT_EQ (chart().getLastCurves().pointCount, 1);
    EXPECT_FLOAT_EQ (chart().getLastCurves().maxReductionDb, 12.0f);
}

TEST_F (ChartTest, CorrectionCurveIsDrawnInTheAccentAtItsDepth)
{
    const auto plot = chart().getPlotBounds();
    const auto x = juce::roundToInt (plot.getCentreX());
    // Seven rows above the plot's bottom is where a curve at full reduction (gain 0) is drawn.
    const auto deepY = juce::roundToInt (plot.getBottom() - 7.0f);
    const auto accent = ui_pro::accentColour (chart().getAccentIndex());

    const auto deep = paint (snapshotOf (1024, 0.0f, 0.0f));
    const auto drawn = deep.getPixelAt (x, deepY);
    EXPECT_GT (drawn.getAlpha(), 200);
    // Only red and green are compared with the accent, within a summed distance of 60.
    EXPECT_LT (std::abs ((int) drawn.getRed() - (int) accent.getRed()) + std::abs ((int) drawn.getGreen() - (int) accent.getGreen()), 60);

    // Without audio the well stays dark there.
    const auto waiting = paint (CorrectionSnapshot {});
    // Without a valid snapshot the same pixel stays dark: its channels sum to under 90.
    EXPECT_LT (ui_pro::test::channelSum (waiting.getPixelAt (x, deepY)), 90);
}

TEST_F (ChartTest, TinyChartsDrawNothing)
{
    auto& c = chart();
    struct Case { int w, h; bool draws; };
    // A chart 79 columns wide or 59 rows high draws nothing at all, and 80 rows high is enough to
    // draw.
    const Case cases[] = { { 79, 200, false }, { 200, 59, false }, { 200, 80, true } };
    for (const auto& size : cases)
    {
        c.setSize (size.w, size.h);
        const auto image = paint (snapshotOf (300, 0.5f, 0.5f));
        bool any = false;
        for (int y = 0; y < image.getHeight() && ! any; ++y)
            for (int x = 0; x < image.getWidth() && ! any; ++x)
                any = image.getPixelAt (x, y).getAlpha() > 0;
        EXPECT_EQ (any, size.draws) << size.w << " x " << size.h;
    }
    // The last size set, 200x80, leaves a plot of 18 rows, so 62 of the chart's rows lie outside
    // the plot.
    EXPECT_FLOAT_EQ (c.getPlotBounds().getHeight(), 18.0f);
}

TEST_F (ChartTest, AudioThroughTheProcessorShowsLiveCorrection)
{
    test::prepareStereo (*processor, 48000.0, 512);
    test::PinkNoiseWithResonances source (48000.0, { 2500.0 }, 0.1f, 0.3f);
    // One second of pink noise with a resonance at 2.5 kHz, in 512-sample blocks, fills the
    // processor's snapshot. The tick and the paint through the chart's own path must then show a
    // started curve with over 100 points and some reduction.
    test::runAudio (*processor, source, 1.0, 512);
    editor->runTimerTick();
    (void) ui_pro::test::snapshotOf (chart());
    EXPECT_TRUE (chart().getLastCurves().hasAudio);
    EXPECT_TRUE (chart().getLastCurves().started);
    EXPECT_GT (chart().getLastCurves().pointCount, 100);
    EXPECT_GT (chart().getLastCurves().maxReductionDb, 0.05f);
}

} // namespace
} // namespace brindlewood::quenchlet
