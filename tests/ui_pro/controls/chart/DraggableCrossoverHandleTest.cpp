/*
 * Exercises DraggableCrossoverHandle, which places a frequency on a logarithmic horizontal axis,
 * keeps it inside a sorted pair of allowed limits and lets the pointer drag it, reporting start,
 * change and end callbacks. A fixture sizes a handle to 1001 columns, so column 0 is the axis
 * minimum and column 1000 its maximum, and records every callback in CallbackLog. The press, drag
 * and release helpers feed synthetic events straight into mouseDown, mouseDrag and mouseUp. Drags
 * and releases only count after an accepted press. Table-driven cases cover the static axis
 * mappings, range repair, setter clamping and repaints, the grab zone, drag gestures, the
 * notifying setter and painted pixels.
 */
#include "ui_pro/controls/chart/DraggableCrossoverHandle.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

constexpr float hzTolerance = 0.01f;

/** Records the handle's callbacks in order, e.g. "start", "change 250", "end". */
struct CallbackLog
{
    // Callback names in firing order, so a test can compare the whole sequence of a gesture at
    // once.
    std::vector<std::string> events;
    // Only the values passed to onFrequencyChanged, one per "change" entry in events and in the
    // same order.
    std::vector<float> changes;

    // Replaces all three callbacks; each lambda captures this, so the log must outlive any
    // callback the handle can still fire.
    void attach (DraggableCrossoverHandle& handle)
    {
        handle.onDragStart = [this] { events.push_back ("start"); };
        handle.onFrequencyChanged = [this] (float hz)
        {
            events.push_back ("change");
            changes.push_back (hz);
        };
        handle.onDragEnd = [this] { events.push_back ("end"); };
    }
};

/** A handle 1001 px wide (columns 0..1000 span 20 Hz..20 kHz) and 120 px high, its callbacks logged. */
class CrossoverHandleTest : public ::testing::Test
{
protected:
    static constexpr int width = 1001;
    static constexpr int height = 120;

    // Only the size differs from a new handle, so every fixture test starts at 250 Hz, kind 0, on
    // the full 20 Hz to 20 kHz axis and limits.
    CrossoverHandleTest()
    {
        handle.setSize (width, height);
        log.attach (handle);
    }

    // Presses default to the vertical middle so they fall inside the grab zone's full height; only
    // the x column decides the frequency.
    void press (int x, int y = height / 2) { handle.mouseDown (mouseEventAt (handle, { (float) x, (float) y })); }
    void drag (int x, int y = height / 2)
    {
        // The trailing true marks the event as a drag with the left button held, as a real drag
        // reports it.
        handle.mouseDrag (mouseEventAt (handle, { (float) x, (float) y }, juce::ModifierKeys::leftButtonModifier, 1, true));
    }
    void release (int x, int y = height / 2) { handle.mouseUp (mouseEventAt (handle, { (float) x, (float) y })); }

    DraggableCrossoverHandle handle;
    CallbackLog log;
};

// A new handle has its own 12 by 200 size; the fixture replaces it with 1001 by 120.
TEST (CrossoverHandleDefaults, NewHandleIsALowCrossoverAt250HzOnTheFullAxis)
{
    DraggableCrossoverHandle handle;
    EXPECT_FLOAT_EQ (handle.getFrequency(), 250.0f);
    EXPECT_EQ (handle.getKind(), 0);
    const auto range = handle.getRange();
    EXPECT_FLOAT_EQ (range.min, 20.0f);
    EXPECT_FLOAT_EQ (range.max, 20000.0f);
    EXPECT_FLOAT_EQ (range.lower, 20.0f);
    EXPECT_FLOAT_EQ (range.upper, 20000.0f);
    EXPECT_EQ (handle.getWidth(), 12);
    EXPECT_EQ (handle.getHeight(), 200);
    EXPECT_FALSE (handle.isDragging());
}

TEST_F (CrossoverHandleTest, FrequencyToColumnOnTheLogAxis)
{
    struct Case { float hz; int column; };
    // Worked: 200 Hz is one decade above 20 Hz, a third of the three-decade axis, so 1000 / 3 =
    // 333.3 rounds to column 333. 2000 Hz gives 666.7, which rounds up to 667. 632.46 Hz, the
    // geometric middle, gives 500.
    const Case cases[] = {
        { 20.0f, 0 },       { 200.0f, 333 },   { 632.46f, 500 }, { 2000.0f, 667 },
        { 20000.0f, 1000 }, { 10.0f, 0 },      // below the axis: the left column
        { 96000.0f, 1000 },                    // above the axis: the right column
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_EQ (handle.frequencyToX (c.hz), c.column);
    }
}

TEST_F (CrossoverHandleTest, ColumnToFrequencyOnTheLogAxis)
{
    struct Case { int column; float hz; };
    const Case cases[] = {
        { 0, 20.0f },      { 500, 632.456f }, { 1000, 20000.0f },
        { -40, 20.0f },    // left of the component: the axis minimum
        { 5000, 20000.0f }, // right of it: the axis maximum
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.column);
        // The tolerance is relative, ten parts per million of the expected frequency, so it scales
        // from 20 Hz up to 20 kHz.
        EXPECT_NEAR (handle.xToFrequency (c.column), c.hz, c.hz * 1.0e-5f);
    }
}

TEST (CrossoverHandleAxis, StaticMappingsClampAndRejectInvalidAxes)
{
    using H = DraggableCrossoverHandle;
    struct ToFrequency { float t, min, max, expected; };
    // Worked: t 0.5 on 20..20000 is 20 × 1000^0.5 ≈ 632.456, and t 1/3 is 20 × 10 = 200. The last
    // three rows show that an axis with a non-positive minimum, or a max not above its min,
    // returns min for any t.
    const ToFrequency toFrequency[] = {
        { 0.5f, 20.0f, 20000.0f, 632.456f },
        { 1.0f / 3.0f, 20.0f, 20000.0f, 200.0f },
        { -1.0f, 20.0f, 20000.0f, 20.0f },   // t clamped to 0
        { 2.0f, 20.0f, 20000.0f, 20000.0f }, // t clamped to 1
        { 0.5f, 0.0f, 20000.0f, 0.0f },      // min <= 0: min unchanged
        { 0.5f, 500.0f, 500.0f, 500.0f },    // min >= max: min unchanged
        { 0.5f, 800.0f, 100.0f, 800.0f },
    };
    for (const auto& c : toFrequency)
    {
        SCOPED_TRACE (::testing::Message() << c.t << " on " << c.min << ".." << c.max);
        EXPECT_NEAR (H::normalisedToFrequency (c.t, c.min, c.max), c.expected, 0.001f + c.expected * 1.0e-5f);
    }

    struct ToNormalised { float f, min, max, expected; };
    // The inverse mapping; an invalid axis gives 0 even for a frequency that would otherwise lie
    // inside it.
    const ToNormalised toNormalised[] = {
        { 200.0f, 20.0f, 20000.0f, 1.0f / 3.0f },
        { 2.0f, 20.0f, 20000.0f, 0.0f },      // clamped to the axis
        { 1.0e6f, 20.0f, 20000.0f, 1.0f },
        { 200.0f, -1.0f, 20000.0f, 0.0f },    // invalid axes give 0
        { 200.0f, 300.0f, 300.0f, 0.0f },
    };
    for (const auto& c : toNormalised)
    {
        SCOPED_TRACE (::testing::Message() << c.f << " on " << c.min << ".." << c.max);
        EXPECT_NEAR (H::frequencyToNormalised (c.f, c.min, c.max), c.expected, 1.0e-6f);
    }
}

TEST (CrossoverHandleKind, NewKindMovesToItsPreferredFrequencyInsideTheLimits)
{
    {
        DraggableCrossoverHandle handle;
        handle.setFrequency (400.0f);
        handle.setKind (0); // unchanged kind: nothing happens
        EXPECT_FLOAT_EQ (handle.getFrequency(), 400.0f);
        // Kind 1 moves to 2500 Hz whatever the previous frequency was. Returning to kind 0 later
        // moves it back to 250 Hz.
        handle.setKind (1);
        EXPECT_FLOAT_EQ (handle.getFrequency(), 2500.0f);
        handle.setKind (7); // any other non-zero kind is also a high crossover, but a change
        EXPECT_EQ (handle.getKind(), 7);
        handle.setKind (0);
        EXPECT_FLOAT_EQ (handle.getFrequency(), 250.0f);
    }
    {
        DraggableCrossoverHandle handle;
        // Limits set before the kind change still cap its preferred 2500 Hz, here down to 1000.
        handle.setAllowedRange (20.0f, 1000.0f);
        handle.setKind (1);
        EXPECT_FLOAT_EQ (handle.getFrequency(), 1000.0f);
    }
}

TEST (CrossoverHandleRange, SetRangeRepairsTheRecord)
{
    using Range = DraggableCrossoverHandle::Range;
    struct Case { const char* name; Range in; Range stored; float frequencyAfter; };
    // Each row passes min, max, lower, upper in that order. In the third row max 40 is not above
    // min 50, so the stored max becomes 50000; the limits 60..70 then fit, and 250 Hz is clamped
    // down to 70. In the fourth row, limits 10 and 5000 are pulled in to the axis 100..1000.
    const Case cases[] = {
        { "non-positive axis", { 0, 0, 5, 50000 }, { 20, 20000, 20, 20000 }, 250 },
        { "limits swapped", { 100, 10000, 5000, 200 }, { 100, 10000, 200, 5000 }, 250 },
        { "max not above min", { 50, 40, 60, 70 }, { 50, 50000, 60, 70 }, 70 },
        { "limits outside the axis", { 100, 1000, 10, 5000 }, { 100, 1000, 100, 1000 }, 250 },
        { "frequency clamped up", { 20, 20000, 1000, 2000 }, { 20, 20000, 1000, 2000 }, 1000 },
        { "non-finite values", { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(), 300 },
          { 20, 20000, 20, 300 }, 250 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DraggableCrossoverHandle handle;
        handle.setRange (c.in);
        const auto r = handle.getRange();
        EXPECT_FLOAT_EQ (r.min, c.stored.min);
        EXPECT_FLOAT_EQ (r.max, c.stored.max);
        EXPECT_FLOAT_EQ (r.lower, c.stored.lower);
        EXPECT_FLOAT_EQ (r.upper, c.stored.upper);
        EXPECT_FLOAT_EQ (handle.getFrequency(), c.frequencyAfter);
    }
}

TEST (CrossoverHandleRange, AllowedRangeIsSortedClampedToTheAxisAndKeepsTheFrequencyInside)
{
    struct Case { const char* name; float lower, upper; float storedLower, storedUpper; float frequencyAfter; };
    // The frequency stays put when inside the new limits; otherwise it moves to the nearer limit.
    // For example, 1000..4000 lifts 250 Hz to 1000, and 30..60 drops it to 60. A NaN lower limit
    // keeps the previous 20.
    const Case cases[] = {
        { "the stored limits", 20, 20000, 20, 20000, 250 },
        { "around the frequency", 100, 400, 100, 400, 250 },
        { "above the frequency", 1000, 4000, 1000, 4000, 1000 },
        { "below the frequency", 30, 60, 30, 60, 60 },
        { "given upside down", 4000, 1000, 1000, 4000, 1000 },
        { "beyond the axis", 1, 1.0e6f, 20, 20000, 250 },
        { "NaN keeps that limit", std::numeric_limits<float>::quiet_NaN(), 200, 20, 200, 200 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DraggableCrossoverHandle handle;
        handle.setAllowedRange (c.lower, c.upper);
        const auto r = handle.getRange();
        EXPECT_FLOAT_EQ (r.lower, c.storedLower);
        EXPECT_FLOAT_EQ (r.upper, c.storedUpper);
        EXPECT_FLOAT_EQ (handle.getFrequency(), c.frequencyAfter);
    }
}

TEST (CrossoverHandleFrequency, SetFrequencyClampsAndIgnoresNonFiniteValues)
{
    DraggableCrossoverHandle handle;
    // All rows run on one handle, so each expectation depends on the row before. The NaN and
    // minus-infinity requests leave the 1000 Hz stored by the 5000 Hz row.
    handle.setAllowedRange (100.0f, 1000.0f);
    struct Case { float hz; float expected; };
    const Case cases[] = {
        { 300.0f, 300.0f },
        { 50.0f, 100.0f },
        { 5000.0f, 1000.0f },
        { std::numeric_limits<float>::quiet_NaN(), 1000.0f },
        { -std::numeric_limits<float>::infinity(), 1000.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        handle.setFrequency (c.hz);
        EXPECT_FLOAT_EQ (handle.getFrequency(), c.expected);
    }
}

TEST_F (CrossoverHandleTest, SettersRepaintOnlyWhenTheLookChanges)
{
    handle.setVisible (true);
    test::RepaintCounter repaints (handle);
    struct Step { const char* what; std::function<void()> apply; bool repaints; };
    // Steps run in order on one handle. Narrowing to 100..400 leaves 250 Hz alone and paints
    // nothing. 300..400 forces the frequency to 300, which is why the later 300 Hz request, and
    // the 100 Hz request clamped back to 300, change nothing visible.
    const std::vector<Step> steps {
        { "allowed range as stored", [&] { handle.setAllowedRange (20.0f, 20000.0f); }, false },
        { "narrower limits around the frequency", [&] { handle.setAllowedRange (100.0f, 400.0f); }, false },
        { "limits that move the frequency", [&] { handle.setAllowedRange (300.0f, 400.0f); }, true },
        { "the same frequency", [&] { handle.setFrequency (300.0f); }, false },
        { "a frequency clamped to the stored one", [&] { handle.setFrequency (100.0f); }, false },
        { "a new frequency", [&] { handle.setFrequency (350.0f); }, true },
        { "the same kind", [&] { handle.setKind (0); }, false },
        { "the same range again", [&] { handle.setRange (handle.getRange()); }, true }, // always repaints
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        repaints.reset();
        step.apply();
        EXPECT_EQ (repaints.count() > 0, step.repaints);
    }
    // No setter in the sequence fires any callback.
    EXPECT_TRUE (log.events.empty());
}

TEST_F (CrossoverHandleTest, GrabZoneIsSixPixelsEitherSideOfTheLine)
{
    // 632.46 Hz is the axis midpoint, so the line lands on column 500.
    handle.setFrequency (632.46f);
    const int lineX = handle.getLineX();
    ASSERT_EQ (lineX, 500);
    // The grab zone is 12 columns starting 6 left of the line, covering 494..505. The drawn line
    // is 2 columns, 499 and 500.
    EXPECT_EQ (handle.getGrabBounds(), juce::Rectangle<int> (494, 0, 12, height));
    EXPECT_EQ (handle.getLineBounds(), juce::Rectangle<int> (499, 0, 2, height));

    struct Case { int x, y; bool starts; };
    // The zone is inclusive at lineX - 6 and lineX + 5 and exclusive one column beyond each. Rows
    // 0 and height - 1 are inside; rows -1 and height are outside.
    const Case cases[] = {
        { lineX - 6, 60, true },  { lineX + 5, 60, true },  { lineX, 0, true }, { lineX, height - 1, true },
        { lineX - 7, 60, false }, { lineX + 6, 60, false }, { lineX, -1, false }, { lineX, height, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "press at " << c.x << "," << c.y);
        // A fresh handle per case keeps an accepted press in one case from leaving a drag running
        // into the next.
        DraggableCrossoverHandle h;
        h.setSize (width, height);
        h.setFrequency (632.46f);
        int starts = 0;
        h.onDragStart = [&] { ++starts; };
        h.mouseDown (mouseEventAt (h, { (float) c.x, (float) c.y }));
        EXPECT_EQ (starts, c.starts ? 1 : 0);
        EXPECT_EQ (h.isDragging(), c.starts);
    }
}

TEST_F (CrossoverHandleTest, DragFollowsThePointerColumnInsideTheLimits)
{
    handle.setAllowedRange (100.0f, 5000.0f);
    const int lineX = handle.getLineX();
    press (lineX);
    ASSERT_TRUE (handle.isDragging());

    struct Case { int column; float expected; };
    // Worked: column 1000 maps to 20000 Hz, which the 5000 Hz upper limit cuts back. Column 4000
    // clamps to that same 5000, so it reports nothing, while the final move back down to 100 does.
    // That gives four changes for five drags.
    const Case cases[] = {
        { 500, 632.456f },
        { -300, 100.0f },    // left of the component: the lower limit
        { 1000, 5000.0f },   // the right column is beyond the upper limit
        { 4000, 5000.0f },   // past the right edge: the upper limit (unchanged, no callback)
        { 0, 100.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.column);
        drag (c.column);
        EXPECT_NEAR (handle.getFrequency(), c.expected, c.expected * 1.0e-4f);
    }
    release (0);

    const std::vector<std::string> expectedEvents { "start", "change", "change", "change", "change", "end" };
    EXPECT_EQ (log.events, expectedEvents);
    ASSERT_EQ (log.changes.size(), 4u);
    EXPECT_NEAR (log.changes[0], 632.456f, 0.01f);
    EXPECT_FLOAT_EQ (log.changes[1], 100.0f);
    EXPECT_FLOAT_EQ (log.changes[2], 5000.0f);
    EXPECT_FLOAT_EQ (log.changes[3], 100.0f);
    EXPECT_FALSE (handle.isDragging());
}

TEST_F (CrossoverHandleTest, DragToTheStoredFrequencyFiresNoChange)
{
    // Storing exactly what xToFrequency gives for column 500 means a later drag to that column
    // computes an equal value.
    handle.setFrequency (handle.xToFrequency (500));
    const int lineX = handle.getLineX();
    ASSERT_EQ (lineX, 500);
    // A press 3 columns off the line is inside the zone. It starts the gesture without moving the
    // frequency, so no change comes between start and the drags.
    press (lineX + 3);
    drag (lineX);
    drag (lineX);
    release (lineX);
    const std::vector<std::string> expectedEvents { "start", "end" };
    EXPECT_EQ (log.events, expectedEvents);
}

TEST_F (CrossoverHandleTest, ReleaseOrDragWithoutAnAcceptedPressFiresNothing)
{
    // The drag and release come with no press before them. The later press is 40 columns right of
    // the line, outside the zone, so none of these starts a gesture and 250 Hz survives the drag
    // to 900.
    drag (700);
    release (700);
    press (handle.getLineX() + 40); // outside the grab zone
    drag (900);
    release (900);
    EXPECT_TRUE (log.events.empty());
    EXPECT_FLOAT_EQ (handle.getFrequency(), 250.0f);
}

TEST_F (CrossoverHandleTest, DisabledHandleIgnoresThePointer)
{
    // Once disabled, even a press right on the line is refused.
    handle.setEnabled (false);
    press (handle.getLineX());
    drag (900);
    release (900);
    EXPECT_TRUE (log.events.empty());
    EXPECT_FALSE (handle.isDragging());
    EXPECT_FLOAT_EQ (handle.getFrequency(), 250.0f);
}

TEST_F (CrossoverHandleTest, NotifyingSetterIsAWholeGesture)
{
    handle.setAllowedRange (100.0f, 5000.0f);
    struct Case { float hz; float returned; std::vector<std::string> events; };
    // Rows run in order on one handle. The third leaves 5000 Hz stored, so the fourth request for
    // 9000 clamps to the same value and brackets no change. Each call returns the stored, clamped
    // frequency and leaves no drag running.
    const std::vector<Case> cases {
        { 250.0f, 250.0f, { "start", "end" } },             // the current value: no change
        { 800.0f, 800.0f, { "start", "change", "end" } },
        { 9000.0f, 5000.0f, { "start", "change", "end" } }, // clamped to the limits
        { 9000.0f, 5000.0f, { "start", "end" } },           // clamps to the stored value
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        log.events.clear();
        log.changes.clear();
        EXPECT_FLOAT_EQ (handle.setFrequencyNotifying (c.hz), c.returned);
        EXPECT_EQ (log.events, c.events);
        EXPECT_FLOAT_EQ (handle.getFrequency(), c.returned);
        EXPECT_FALSE (handle.isDragging());
    }
}

TEST_F (CrossoverHandleTest, PaintsADashedLineWhenIdleAndTheAccentWhileDragging)
{
    const auto background = juce::Colour (0xff101214);
    handle.setFrequency (632.46f);
    const int lineX = handle.getLineX();
    // Dashes of 5 on, 4 off from the top: rows 18..22 are the third dash, 23..26 the gap after it.
    const juce::Point<int> dashPoint { lineX, 20 }, gapPoint { lineX, 25 }, knobPoint { lineX, 6 },
        besideLine { lineX + 20, 60 };

    // Paints the whole handle over a uniform background, so pixels the handle does not draw read
    // back as that background.
    const auto paintOver = [&]
    {
        return test::paintedImage (width, height, background, [&] (juce::Graphics& g) { handle.paintEntireComponent (g, false); });
    };

    const auto idle = paintOver();
    EXPECT_TRUE (coloursNear (idle.getPixelAt (dashPoint.x, dashPoint.y), juce::Colour (0xff9ba1a8)));
    EXPECT_TRUE (coloursNear (idle.getPixelAt (gapPoint.x, gapPoint.y), background));
    // Row 6, near the top of the line, falls on the knob rather than on a dash.
    EXPECT_TRUE (coloursNear (idle.getPixelAt (knobPoint.x, knobPoint.y), juce::Colour (0xff3a4650)));
    EXPECT_TRUE (coloursNear (idle.getPixelAt (besideLine.x, besideLine.y), background));

    // A press on the line, without any drag, is enough to switch to the solid accent drawing.
    press (lineX);
    const auto dragging = paintOver();
    const auto accent = juce::Colour (0xfff67f2d);
    EXPECT_TRUE (coloursNear (dragging.getPixelAt (dashPoint.x, dashPoint.y), accent));
    EXPECT_TRUE (coloursNear (dragging.getPixelAt (gapPoint.x, gapPoint.y), accent)); // solid while dragged
    EXPECT_TRUE (coloursNear (dragging.getPixelAt (knobPoint.x, knobPoint.y), accent));
    // A point 20 px right of the line stays background in both states, so neither state draws
    // outside the line and knob.
    EXPECT_TRUE (coloursNear (dragging.getPixelAt (besideLine.x, besideLine.y), background));
}

} // namespace
} // namespace brindlewood::ui_pro::controls
