/*
 * Checks KnobControl, a knob whose value lies from 0 to 1 and is changed by dragging vertically,
 * together with the drawing helpers in KnobDrawing. The KnobControlTest fixture drives a default
 * 86 x 96 knob at x = 43 through its mouse handlers. CallbackLog records the order of onDragStart,
 * onValueChange, onDragEnd and onDoubleClick as letters. The value tests cover clamping, percent
 * text, text overrides and snapping to numSteps. The drag tests show that the value follows the
 * vertical distance from the press, 140 px for the full range, measured from the value at the
 * press, with one start and one end per gesture. The layout tests list the caption, knob and value
 * areas for both layouts, computeKnobGeometry is checked for its radii and value angle, and
 * PaintedKnob samples a painted image at polar points to check arc, pointer, face and glow
 * colours.
 */
#include "ui_pro/controls/knob/KnobControl.h"

#include "helpers/UiTestSupport.h"
#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/knob/KnobDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::channelSum;
using test::coloursNear;
using test::mouseEventAt;

constexpr float pi = juce::MathConstants<float>::pi;
constexpr float nineOClock = 1.5f * pi;
constexpr float twelveOClock = 2.0f * pi;
constexpr float threeOClock = 2.5f * pi;

// Colours expected at the sampled points. blueAccent is the colour for setAccentIndex (6), and
// neutralBackground is what PaintedKnob fills before painting.
const juce::Colour defaultAccent { 0xfff67f2d };
const juce::Colour blueAccent { 0xff3e87f5 }; // accent table entry 6
const juce::Colour disabledGrey { 0xff4a535b };
const juce::Colour trackColour { 0xff050708 };
const juce::Colour disabledFace { 0xff090c0e };
const juce::Colour neutralBackground { 0xff202020 };

/** Records every callback of a knob in order: S start, V value, E end, D double-click. */
struct CallbackLog
{
    // order holds one letter per callback in the order they fire. values holds each value passed
    // to onValueChange, in the same order.
    std::string order;
    std::vector<float> values;

    // Replaces all four callbacks on the knob, so a test that wants one unwired clears it after
    // constructing the log.
    explicit CallbackLog (KnobControl& knob)
    {
        knob.onDragStart = [this] { order += 'S'; };
        knob.onValueChange = [this] (float v) { order += 'V'; values.push_back (v); };
        knob.onDragEnd = [this] { order += 'E'; };
        knob.onDoubleClick = [this] { order += 'D'; };
    }
};

/** A default knob (86 x 96, stacked) driven through its mouse handlers. */
class KnobControlTest : public ::testing::Test
{
protected:
    // The press point and every later move use x = 43. Only the vertical distance from the press
    // changes the value.
    static constexpr float pressY = 50.0f;

    void press (float y = pressY) { knob.mouseDown (mouseEventAt (knob, { 43.0f, y })); }
    void dragTo (float y) { knob.mouseDrag (mouseEventAt (knob, { 43.0f, y }, juce::ModifierKeys::leftButtonModifier, 1, true)); }
    void release (float y = pressY) { knob.mouseUp (mouseEventAt (knob, { 43.0f, y })); }
    void doubleClick() { knob.mouseDoubleClick (mouseEventAt (knob, { 43.0f, pressY }, juce::ModifierKeys::leftButtonModifier, 2)); }

    /** A full drag: press, move up by `upPx` (down when negative), release. */
    void dragBy (float upPx)
    {
        press();
        dragTo (pressY - upPx);
        release (pressY - upPx);
    }

    KnobControl knob;
};

// ---------------------------------------------------------------------------------------------
// Values and text

TEST_F (KnobControlTest, FreshKnobHasPreferredSizeAndShowsHalf)
{
    // A fresh knob takes its preferred 86 x 96 bounds, and its default value 0.5 reads as "50%".
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (0, 0, 86, 96));
    EXPECT_EQ (knob.getPreferredBounds(), knob.getBounds());
    EXPECT_EQ (knob.getValueText(), "50%");
    EXPECT_TRUE (knob.isEnabled());
}

TEST_F (KnobControlTest, SetValueSanitisesWithoutCallback)
{
    struct Case { float input; float stored; const char* text; };
    // Out-of-range input is clamped to 0 or 1. NaN and both infinities, including +infinity, are
    // stored as 0. setValue fires no callback, so the log stays empty.
    const Case cases[] = {
        { 0.42f, 0.42f, "42%" },
        { 1.7f, 1.0f, "100%" },
        { -0.3f, 0.0f, "0%" },
        { std::numeric_limits<float>::quiet_NaN(), 0.0f, "0%" },
        { std::numeric_limits<float>::infinity(), 0.0f, "0%" },
        { -std::numeric_limits<float>::infinity(), 0.0f, "0%" },
    };
    CallbackLog log (knob);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        // Each case starts from 0.5, so every case sees the same starting value.
        knob.setValue (0.5f);
        knob.setValue (c.input);
        EXPECT_FLOAT_EQ (knob.getValue(), c.stored);
        EXPECT_EQ (knob.getValueText(), c.text);
    }
    EXPECT_EQ (log.order, "");
}

TEST_F (KnobControlTest, PercentTextRoundsHalvesToEven)
{
    struct Case { float value; const char* text; };
    // The text is the value times 100, rounded with halves going to the even integer. So 12.5
    // gives "12", 37.5 gives "38" and 6.25 gives "6", while 99.9 rounds to "100" and 0.4 to "0".
    const Case cases[] = {
        { 0.0f, "0%" },    { 1.0f, "100%" },   { 0.125f, "12%" }, { 0.375f, "38%" },
        { 0.625f, "62%" }, { 0.875f, "88%" },  { 0.0625f, "6%" }, { 0.3f, "30%" },
        { 0.999f, "100%" }, { 0.004f, "0%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        knob.setValue (c.value);
        EXPECT_EQ (knob.getValueText(), c.text);
    }
}

TEST_F (KnobControlTest, ValueTextOverrideReplacesThePercentUntilCleared)
{
    // The override stays through setValue. Only clearValueText brings back the percent of the
    // current value, 0.25, shown as "25%".
    knob.setValueText ("-6.0 dB");
    EXPECT_EQ (knob.getValueText(), "-6.0 dB");
    knob.setValue (0.25f);
    EXPECT_EQ (knob.getValueText(), "-6.0 dB");
    knob.setValueText ({});
    EXPECT_EQ (knob.getValueText(), ""); // an empty override is still an override
    knob.clearValueText();
    EXPECT_EQ (knob.getValueText(), "25%");
}

TEST_F (KnobControlTest, SetValueNotifyingSnapsAndReportsOnlyChanges)
{
    CallbackLog log (knob);
    // setValueNotifying returns true and calls onValueChange only when the stored value changes.
    // NaN stores 0, which counts as a change from 0.8. With 3 steps the grid is 0, 0.5 and 1. So
    // 0.3 (0.6 of a step, rounding to 1) snaps to 0.5, and 0.6 (1.2 steps, rounding to 1) snaps to
    // 0.5 again and fires nothing.
    EXPECT_TRUE (knob.setValueNotifying (0.8f));
    EXPECT_FALSE (knob.setValueNotifying (0.8f));
    EXPECT_TRUE (knob.setValueNotifying (std::numeric_limits<float>::quiet_NaN()));
    knob.setNumSteps (3);
    EXPECT_TRUE (knob.setValueNotifying (0.3f)); // snaps to the middle step
    EXPECT_FALSE (knob.setValueNotifying (0.6f)); // snaps to the same step
    EXPECT_EQ (log.order, "VVV");
    ASSERT_EQ (log.values.size(), 3u);
    EXPECT_FLOAT_EQ (log.values[0], 0.8f);
    EXPECT_FLOAT_EQ (log.values[1], 0.0f);
    EXPECT_FLOAT_EQ (log.values[2], 0.5f);
}

TEST_F (KnobControlTest, ChangingTheStepsResnapsTheValueWithoutCallback)
{
    CallbackLog log (knob);
    // Changing numSteps snaps the current value silently. With 3 steps, 0.3 becomes 0.5; 5 steps
    // keep 0.5; 0 steps stop snapping. 0.7 with 2 steps (0.7 of the single interval rounds to 1)
    // becomes 1.0.
    knob.setValue (0.3f);
    knob.setNumSteps (3);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
    knob.setNumSteps (5);
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
    knob.setNumSteps (0); // continuous again: the value stays where it is
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
    knob.setValue (0.7f); // setValue never snaps
    EXPECT_FLOAT_EQ (knob.getValue(), 0.7f);
    knob.setNumSteps (2);
    EXPECT_FLOAT_EQ (knob.getValue(), 1.0f);
    EXPECT_EQ (log.order, "");
}

TEST_F (KnobControlTest, SizeOverridesIgnoreNegativeValues)
{
    struct Case { int input; int expected; };
    // A negative size is ignored and the previous value is kept. So -1 leaves the default 16, 0 is
    // accepted, and -5 keeps the 20 set just before. The defaults are 16 for label height, 5 for
    // label gap and 1 for value gap.
    const Case cases[] = { { -1, 16 }, { 0, 0 }, { 20, 20 }, { -5, 20 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        knob.setLabelHeight (c.input);
        EXPECT_EQ (knob.getLabelHeight(), c.expected);
    }
    knob.clearLabelHeight();
    EXPECT_EQ (knob.getLabelHeight(), 16);

    knob.setLabelGap (-2);
    EXPECT_EQ (knob.getLabelGap(), 5);
    knob.setLabelGap (2);
    EXPECT_EQ (knob.getLabelGap(), 2);
    knob.clearLabelGap();
    EXPECT_EQ (knob.getLabelGap(), 5);

    knob.setValueGap (-1);
    EXPECT_EQ (knob.getValueGap(), 1);
    knob.setValueGap (0);
    EXPECT_EQ (knob.getValueGap(), 0);
    knob.clearValueGap();
    EXPECT_EQ (knob.getValueGap(), 1);
}

// ---------------------------------------------------------------------------------------------
// Dragging

TEST_F (KnobControlTest, DragsFollowTheStepAndRangeRules)
{
    // The expected values follow from 140 px spanning the range: 14 px is 0.1 and 42 px is 0.3.
    // With n steps the value snaps to a multiple of 1 / (n - 1), and 0 or 1 step means no
    // snapping. So with 3 steps, 0.24 is 0.48 of a step and rounds to 0; with 2 steps, 0.5 rounds
    // up to 1; with 11 steps, 0.25 is 2.5 steps and rounds to 0.3; with 5 steps, 0.3 is 1.2 steps
    // and rounds to 0.25.
    struct Case
    {
        const char* name;
        int steps;
        float startValue;
        float upPx;        // drag distance, upwards positive
        float expected;    // stored value after the drag
    };
    const Case cases[] = {
        { "70 px up from the middle reaches the top", 0, 0.5f, 70.0f, 1.0f },
        { "70 px down from the middle reaches the bottom", 0, 0.5f, -70.0f, 0.0f },
        { "140 px cover the whole range", 0, 0.0f, 140.0f, 1.0f },
        { "14 px are a tenth", 0, 0.5f, 14.0f, 0.6f },
        { "far beyond the top clamps", 0, 0.5f, 500.0f, 1.0f },
        { "no steps: no snapping", 0, 0.0f, 42.0f, 0.3f },
        { "one step: no snapping", 1, 0.0f, 42.0f, 0.3f },
        { "3 steps: 0.3 snaps to the middle", 3, 0.0f, 42.0f, 0.5f },
        { "3 steps: 0.24 snaps to the bottom", 3, 0.5f, -36.4f, 0.0f },
        { "2 steps: a half rounds away from zero", 2, 0.0f, 70.0f, 1.0f },
        { "11 steps: 2.5 steps round up", 11, 0.0f, 35.0f, 0.3f },
        { "5 steps: 1.2 steps round down", 5, 0.0f, 42.0f, 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KnobControl k;
        k.setNumSteps (c.steps);
        k.setValue (c.startValue);
        CallbackLog log (k);
        k.mouseDown (mouseEventAt (k, { 43.0f, pressY }));
        k.mouseDrag (mouseEventAt (k, { 43.0f, pressY - c.upPx }));
        k.mouseUp (mouseEventAt (k, { 43.0f, pressY - c.upPx }));
        EXPECT_NEAR (k.getValue(), c.expected, 1.0e-6f);
        // A drag that ends where it began reports only start and end. Otherwise there is exactly
        // one value callback, and it must carry the stored value.
        if (k.getValue() == c.startValue)
            EXPECT_EQ (log.order, "SE");
        else
        {
            EXPECT_EQ (log.order, "SVE");
            ASSERT_EQ (log.values.size(), 1u);
            EXPECT_EQ (log.values[0], k.getValue());
        }
    }
}

TEST_F (KnobControlTest, OneGestureReportsOneStartAndOneEnd)
{
    CallbackLog log (knob);
    // Each move is measured from the press point and the value at the press, not from the previous
    // move. So 7 px up gives 0.55, 14 px gives 0.6, the same 14 px again changes nothing, and 14
    // px below the press gives 0.4.
    press();
    dragTo (pressY - 7.0f);   // 0.55
    dragTo (pressY - 14.0f);  // 0.6
    dragTo (pressY - 14.0f);  // no change: no callback
    dragTo (pressY + 14.0f);  // 0.4
    release();
    EXPECT_EQ (log.order, "SVVVE");
    ASSERT_EQ (log.values.size(), 3u);
    EXPECT_NEAR (log.values[0], 0.55f, 1.0e-6f);
    EXPECT_NEAR (log.values[1], 0.6f, 1.0e-6f);
    EXPECT_NEAR (log.values[2], 0.4f, 1.0e-6f);

    release();         // a second release closes nothing
    dragTo (0.0f);     // a move without a press changes nothing
    knob.finishDrag(); // nothing open
    EXPECT_EQ (log.order, "SVVVE");
    EXPECT_NEAR (knob.getValue(), 0.4f, 1.0e-6f);
}

TEST_F (KnobControlTest, StaysAtTheEndWithoutRepeatingCallbacks)
{
    CallbackLog log (knob);
    press();
    // The value reaches 1 at 70 px. The later moves compute the same clamped 1 and report nothing
    // more.
    dragTo (pressY - 70.0f);
    dragTo (pressY - 90.0f);
    dragTo (pressY - 200.0f);
    release();
    EXPECT_EQ (log.order, "SVE");
    EXPECT_FLOAT_EQ (knob.getValue(), 1.0f);
}

TEST_F (KnobControlTest, OwnerEchoDuringADragDoesNotMoveTheAnchor)
{
    CallbackLog log (knob);
    press();
    dragTo (pressY - 14.0f);
    knob.setValue (0.9f); // e.g. a parameter attachment echoing a rounded value
    // The second move, 28 px, is taken from the start value 0.5, giving 0.7. The silent setValue
    // adds no letter to the log.
    dragTo (pressY - 28.0f);
    knob.finishDrag();
    EXPECT_EQ (log.order, "SVVE");
    ASSERT_EQ (log.values.size(), 2u);
    EXPECT_NEAR (log.values[1], 0.7f, 1.0e-6f); // from the start value, not from 0.9
}

TEST_F (KnobControlTest, APressWhileADragIsOpenClosesItFirst)
{
    CallbackLog log (knob);
    press();
    press(); // the release of the first press never arrived
    release();
    // The second press first closes the still-open gesture (E) and then opens a new one (S). The
    // release closes that second gesture.
    EXPECT_EQ (log.order, "SESE");
}

TEST_F (KnobControlTest, DoubleClickClosesAnOpenDragBeforeReporting)
{
    struct Case
    {
        const char* name;
        bool wired;
        std::string afterDoubleClick;
        std::string afterRelease;
    };
    // Wired, mouseDoubleClick ends the open drag before reporting D, and the later release finds
    // nothing open. Unwired, the double-click does nothing at all, so the release closes the drag.
    const Case cases[] = {
        { "wired: the drag ends, then the double-click", true, "SED", "SED" },
        { "not wired: the drag stays open", false, "S", "SE" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KnobControl k;
        CallbackLog log (k);
        if (! c.wired)
            k.onDoubleClick = nullptr;
        k.mouseDown (mouseEventAt (k, { 43.0f, pressY }));
        k.mouseDoubleClick (mouseEventAt (k, { 43.0f, pressY }, juce::ModifierKeys::leftButtonModifier, 2));
        EXPECT_EQ (log.order, c.afterDoubleClick);
        k.mouseUp (mouseEventAt (k, { 43.0f, pressY }));
        EXPECT_EQ (log.order, c.afterRelease); // the drag is closed exactly once either way
    }
}

TEST_F (KnobControlTest, RealDoubleClickSequenceGivesTwoGesturesThenTheDoubleClick)
{
    // JUCE delivers a double-click as down, up, down, up, then mouseDoubleClick.
    CallbackLog log (knob);
    press();
    release();
    press();
    release();
    doubleClick();
    // Each down and up pair is its own gesture, and the double-click comes after both have closed,
    // so no E follows the D.
    EXPECT_EQ (log.order, "SESED");
}

TEST_F (KnobControlTest, PerformDoubleClickNeedsAWiredCallback)
{
    {
        KnobControl k;
        // performDoubleClick returns false when onDoubleClick is unset. When it is set, it closes
        // the open drag before reporting, giving "SED".
        EXPECT_FALSE (k.performDoubleClick());
    }
    CallbackLog log (knob);
    press();
    EXPECT_TRUE (knob.performDoubleClick());
    EXPECT_EQ (log.order, "SED");
}

TEST_F (KnobControlTest, NeitherWheelNorKeysChangeTheValue)
{
    CallbackLog log (knob);
    // The wheel event scrolls half a unit vertically. Neither it nor the up-arrow key changes the
    // value. keyPressed returns false, and the knob does not ask for keyboard focus.
    const juce::MouseWheelDetails wheel { 0.0f, 0.5f, false, false, false };
    knob.mouseWheelMove (mouseEventAt (knob, { 43.0f, pressY }), wheel);
    EXPECT_FALSE (knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_FALSE (knob.getWantsKeyboardFocus());
    EXPECT_EQ (log.order, "");
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Disabled

TEST_F (KnobControlTest, DisabledKnobIgnoresEveryGesture)
{
    struct Gesture
    {
        const char* name;
        std::function<void()> perform;
    };
    // Each gesture runs in turn against the same disabled knob. After every one, the log must
    // still be empty and the value still 0.5; performDoubleClick must also return false.
    const Gesture gestures[] = {
        { "press", [this] { press(); } },
        { "drag", [this] { dragBy (40.0f); } },
        { "release", [this] { release(); } },
        { "double-click", [this] { doubleClick(); } },
        { "perform double-click", [this] { EXPECT_FALSE (knob.performDoubleClick()); } },
        { "finish drag", [this] { knob.finishDrag(); } },
        { "wheel", [this] { knob.mouseWheelMove (mouseEventAt (knob, { 43.0f, pressY }), { 0.0f, 1.0f, false, false, false }); } },
        { "key", [this] { knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); } },
    };

    CallbackLog log (knob);
    knob.setEnabled (false);
    for (const auto& gesture : gestures)
    {
        SCOPED_TRACE (gesture.name);
        gesture.perform();
        EXPECT_EQ (log.order, "");
        EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
    }

    // Enabled again, the same press and drag work.
    knob.setEnabled (true);
    // Enabled again, 14 px up moves 0.5 to 0.6 with one start, one value and one end.
    dragBy (14.0f);
    EXPECT_EQ (log.order, "SVE");
}

TEST_F (KnobControlTest, KnobUnderADisabledParentIgnoresTheMouse)
{
    juce::Component parent;
    parent.addAndMakeVisible (knob);
    CallbackLog log (knob);
    // Disabling only the parent is enough for the knob to ignore drags and double-clicks. The knob
    // is removed before the local parent is destroyed.
    parent.setEnabled (false);
    dragBy (40.0f);
    doubleClick();
    EXPECT_EQ (log.order, "");
    EXPECT_FLOAT_EQ (knob.getValue(), 0.5f);
    parent.removeChildComponent (&knob);
}

TEST_F (KnobControlTest, DisablingDuringADragClosesItOnce)
{
    CallbackLog log (knob);
    press();
    dragTo (pressY - 14.0f);
    // Disabling mid-drag closes the gesture at once with E. The moves and releases that follow,
    // even after enabling again, add nothing, and the value stays at the 0.6 reached before.
    knob.setEnabled (false);
    EXPECT_EQ (log.order, "SVE");
    dragTo (pressY - 40.0f);
    release();
    knob.setEnabled (true);
    release();
    EXPECT_EQ (log.order, "SVE");
    EXPECT_NEAR (knob.getValue(), 0.6f, 1.0e-6f);
}

// ---------------------------------------------------------------------------------------------
// Layout

TEST (KnobControlLayout, AreasAtGivenSizes)
{
    using R = juce::Rectangle<int>;
    // layout 1 is stacked and 0 is compact; any other number, such as 7, is laid out as compact.
    // An empty rectangle is expected for a hidden part or when there is no room.
    struct Case
    {
        const char* name;
        int width, height;
        int layout;
        bool showLabel, showValue;
        int diameter;    // 0 = default
        int labelGap;    // -1 = default
        int valueGap;    // -1 = default
        R caption, knob, value;
    };
    // Stacked default, worked through: the inner width is 82 (2 px each side). The stack is 16
    // (caption) + 5 (gap) + 54 (knob) + 1 (gap) + 18 (value) = 94 px, leaving 2 px in the 96-px
    // height, so it starts 1 px down. The knob is centred at x = (86 - 54) / 2 = 16. When the
    // height is short, the knob takes what remains, down to a 1 x 1 knob.
    const Case cases[] = {
        { "stacked, default size", 86, 96, 1, true, true, 0, -1, -1, { 2, 1, 82, 16 }, { 16, 22, 54, 54 }, { 2, 77, 82, 18 } },
        { "compact, default size", 86, 96, 0, true, true, 0, -1, -1, { 2, 0, 82, 16 }, { 2, 39, 39, 39 }, { 42, 21, 42, 75 } },
        { "unknown layout is compact", 86, 96, 7, true, true, 0, -1, -1, { 2, 0, 82, 16 }, { 2, 39, 39, 39 }, { 42, 21, 42, 75 } },
        { "stacked, diameter 60", 86, 100, 1, true, true, 60, -1, -1, { 2, 0, 82, 16 }, { 13, 21, 60, 60 }, { 2, 82, 82, 18 } },
        { "stacked, diameter larger than the room", 86, 96, 1, true, true, 70, -1, -1, { 2, 0, 82, 16 }, { 15, 21, 56, 56 }, { 2, 78, 82, 18 } },
        { "stacked, small knob with tight gaps", 80, 90, 1, true, true, 46, 2, 0, { 2, 4, 76, 16 }, { 17, 22, 46, 46 }, { 2, 68, 76, 18 } },
        { "stacked, knob only", 60, 60, 1, false, false, 0, -1, -1, {}, { 3, 3, 54, 54 }, {} },
        { "stacked, narrow", 30, 96, 1, true, true, 0, -1, -1, { 2, 15, 26, 16 }, { 2, 36, 26, 26 }, { 2, 63, 26, 18 } },
        { "stacked, too low: 1-pixel knob", 86, 20, 1, true, true, 0, -1, -1, { 2, 0, 82, 16 }, { 42, 21, 1, 1 }, { 2, 23, 82, 18 } },
        { "compact, value only (output-mode chip)", 96, 44, 0, false, true, 0, -1, -1, {}, { 4, 0, 44, 44 }, { 52, 0, 42, 44 } },
        { "compact, caption only", 86, 96, 0, true, false, 0, -1, -1, { 2, 0, 82, 16 }, { 16, 31, 54, 54 }, {} },
        { "compact, diameter override unused", 86, 96, 0, true, true, 30, -1, -1, { 2, 0, 82, 16 }, { 2, 39, 39, 39 }, { 42, 21, 42, 75 } },
        { "compact, tiny", 10, 10, 0, true, true, 0, -1, -1, { 2, 0, 6, 10 }, { 2, 10, 1, 1 }, { 2, 10, 6, 0 } },
        { "no height: nothing", 86, 0, 1, true, true, 0, -1, -1, {}, {}, {} },
        { "no inner width: nothing", 4, 96, 1, true, true, 0, -1, -1, {}, {}, {} },
        { "no inner width, compact: nothing", 3, 96, 0, true, true, 0, -1, -1, {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        KnobControl k;
        k.setSize (c.width, c.height);
        k.setLayout (c.layout);
        k.setShowLabel (c.showLabel);
        k.setShowValue (c.showValue);
        k.setKnobDiameter (c.diameter);
        if (c.labelGap >= 0)
            k.setLabelGap (c.labelGap);
        if (c.valueGap >= 0)
            k.setValueGap (c.valueGap);
        EXPECT_EQ (k.getCaptionBounds(), c.caption);
        EXPECT_EQ (k.getKnobBounds(), c.knob);
        EXPECT_EQ (k.getValueBounds(), c.value);
    }
}

TEST (KnobControlLayout, CaptionHeightOverrideMovesTheStack)
{
    KnobControl k;
    k.setLabelHeight (24);
    EXPECT_EQ (k.getCaptionBounds(), juce::Rectangle<int> (2, 0, 82, 24));
    // The taller caption leaves 96 - 24 - 5 - 1 - 18 = 48 px for the knob. It is centred at x =
    // (86 - 48) / 2 = 19 and placed at y = 24 + 5 = 29, with the value 1 px below it at y = 78.
    EXPECT_EQ (k.getKnobBounds(), juce::Rectangle<int> (19, 29, 48, 48)); // the knob gives way
    EXPECT_EQ (k.getValueBounds(), juce::Rectangle<int> (2, 78, 82, 18));
}

TEST (KnobControlLayout, HugeOverridesStayWellDefined)
{
    // Sums of the largest overrides must neither overflow nor make the knob vanish.
    KnobControl k;
    // Summing these int maxima would overflow without clamping. In both layouts the knob must
    // still come out 1 x 1, and painting must still produce a valid image.
    k.setLabelHeight (std::numeric_limits<int>::max());
    k.setLabelGap (std::numeric_limits<int>::max());
    k.setValueGap (std::numeric_limits<int>::max());
    for (int layout : { 0, 1 })
    {
        SCOPED_TRACE (layout);
        k.setLayout (layout);
        EXPECT_EQ (k.getKnobBounds().getWidth(), 1);
        EXPECT_EQ (k.getKnobBounds().getHeight(), 1);
        const auto image = test::snapshotOf (k); // paints without failing
        EXPECT_TRUE (image.isValid());
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing geometry

TEST (KnobDrawing, GeometryAtGivenSizes)
{
    struct Case
    {
        const char* name;
        juce::Rectangle<float> bounds;
        juce::Point<float> centre;
        juce::Rectangle<float> face;
        float arc, halo, pointerInner, pointerOuter;
    };
    // The expected numbers, shown for the default case: the halo radius 25 is half the 54-px side
    // less 2, and the arc radius sits 1.875 px inside the halo. The face is the bounds inset by 7
    // px on each side (40 px, radius 20), and the pointer runs from 0.48 of the face radius to the
    // face radius less 2 (9.6 to 18). A wide box uses its short side for the radii, while its face
    // stays the inset rectangle, 46 x 16.
    const Case cases[] = {
        { "default stacked knob", { 16, 22, 54, 54 }, { 43, 49 }, { 23, 29, 40, 40 }, 23.125f, 25.0f, 9.6f, 18.0f },
        { "output-mode chip knob", { 4, 0, 44, 44 }, { 26, 22 }, { 11, 7, 30, 30 }, 18.125f, 20.0f, 7.2f, 13.0f },
        { "60 px knob", { 0, 0, 60, 60 }, { 30, 30 }, { 7, 7, 46, 46 }, 26.125f, 28.0f, 11.04f, 21.0f },
        { "wide box: the short side rules", { 0, 0, 60, 30 }, { 30, 15 }, { 7, 7, 46, 16 }, 11.125f, 13.0f, 3.84f, 6.0f },
        { "too small for a face", { 0, 0, 12, 12 }, { 6, 6 }, { 7, 7, 0, 0 }, 2.5f, 4.0f, 0.0f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto geo = computeKnobGeometry (c.bounds, 0.5f);
        EXPECT_FLOAT_EQ (geo.centre.x, c.centre.x);
        EXPECT_FLOAT_EQ (geo.centre.y, c.centre.y);
        EXPECT_EQ (geo.face, c.face);
        EXPECT_FLOAT_EQ (geo.arcRadius, c.arc);
        EXPECT_FLOAT_EQ (geo.haloRadius, c.halo);
        EXPECT_NEAR (geo.pointerInnerRadius, c.pointerInner, 1.0e-5f);
        EXPECT_NEAR (geo.pointerOuterRadius, c.pointerOuter, 1.0e-5f);
    }
}

TEST (KnobDrawing, ValueSweepsTwoHundredSeventyDegreesFromLowerLeft)
{
    struct Case { float value; float angle; };
    // valueAngle is 1.25π + value × 1.5π, a 270-degree sweep. For example, one third gives 1.25π +
    // 0.5π = 1.75π.
    const Case cases[] = { { 0.0f, 1.25f * pi }, { 0.5f, 2.0f * pi }, { 1.0f, 2.75f * pi }, { 1.0f / 3.0f, 1.75f * pi } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.value);
        EXPECT_NEAR (computeKnobGeometry ({ 0, 0, 54, 54 }, c.value).valueAngle, c.angle, 1.0e-5f);
    }
}

// ---------------------------------------------------------------------------------------------
// Painted colours (never text pixels)

/** Paints a knob over an opaque neutral background at `scale` and samples it at named points
    of its drawing, in the knob's own coordinates. */
class PaintedKnob
{
public:
    PaintedKnob (KnobControl& knobToPaint, float scaleToUse = 1.0f) : knob (knobToPaint), scale (scaleToUse)
    {
        // The image is the knob's size times scale, filled with an opaque colour first so partly
        // transparent drawing can be compared against a known backdrop. The geometry is computed
        // at value 0.5 because only its centre and radii are used here; callers pass the angles
        // they want.
        image = juce::Image (juce::Image::ARGB, juce::roundToInt ((float) knob.getWidth() * scale),
                             juce::roundToInt ((float) knob.getHeight() * scale), true);
        juce::Graphics g (image);
        g.fillAll (neutralBackground);
        g.addTransform (juce::AffineTransform::scale (scale));
        knob.paintEntireComponent (g, true);
        geo = computeKnobGeometry (knob.getKnobBounds().toFloat(), 0.5f);
    }

    /** The pixel at `radius` from the centre in the direction `angle`. */
    juce::Colour atPolar (float angle, float radius) const
    {
        // The angle uses the same clockwise-from-twelve convention as the nineOClock to
        // threeOClock constants.
        return at (geo.centre.getPointOnCircumference (radius, angle));
    }

    /** On the value arc's outer half, beside the pale highlight along its inner edge (at 2x
        the pixel is clear of it; at 1x it holds a sliver). */
    juce::Colour onArc (float angle) const { return atPolar (angle, geo.arcRadius + 0.625f); }

    /** Just outside the track, where only the halo and the glow of the value arc show. */
    juce::Colour outsideArc (float angle) const { return atPolar (angle, geo.arcRadius + 2.375f); }

    /** Halfway along the pointer. */
    juce::Colour onPointer (float valueAngle) const
    {
        return atPolar (valueAngle, 0.5f * (geo.pointerInnerRadius + geo.pointerOuterRadius));
    }

    /** On the face, left of the centre, clear of rings, pointer and the face's highlight. */
    juce::Colour onFace() const { return atPolar (nineOClock, 0.4f * geo.faceRadius); }

    juce::Colour at (juce::Point<float> p) const
    {
        // Logical coordinates are multiplied by the paint scale and floored, which picks the image
        // pixel that contains the point.
        return image.getPixelAt ((int) std::floor (p.x * scale), (int) std::floor (p.y * scale));
    }

    KnobGeometry geo;

private:
    KnobControl& knob;
    float scale;
    juce::Image image;
};

TEST (KnobPainting, ArcAndPointerShowTheValueInTheAccent)
{
    struct Case
    {
        const char* name;
        float value;
        int accentIndex;
        juce::Colour atNine, atTwelve, atThree;
        juce::Colour pointer;
    };
    // Accent index 16 and the out-of-table 99 are both expected to paint the default accent. At
    // half value the arc reaches twelve o'clock but not three. At empty, the arc shows only track
    // while the pointer is still drawn in the accent.
    const Case cases[] = {
        { "full", 1.0f, 16, defaultAccent, defaultAccent, defaultAccent, defaultAccent },
        { "half", 0.5f, 16, defaultAccent, defaultAccent, trackColour, defaultAccent },
        { "empty", 0.0f, 16, trackColour, trackColour, trackColour, defaultAccent },
        { "blue accent", 1.0f, 6, blueAccent, blueAccent, blueAccent, blueAccent },
        { "out-of-table accent is the default", 1.0f, 99, defaultAccent, defaultAccent, defaultAccent, defaultAccent },
    };
    for (float scale : { 1.0f, 2.0f })
        for (const auto& c : cases)
        {
            SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (scale) + "x");
            KnobControl k;
            k.setValue (c.value);
            k.setAccentIndex (c.accentIndex);
            const PaintedKnob painted (k, scale);
            const int tolerance = scale > 1.0f ? 3 : 24; // see onArc
            EXPECT_TRUE (coloursNear (painted.onArc (nineOClock), c.atNine, tolerance));
            EXPECT_TRUE (coloursNear (painted.onArc (twelveOClock), c.atTwelve, tolerance));
            EXPECT_TRUE (coloursNear (painted.onArc (threeOClock), c.atThree, tolerance));
            // The pointer is sampled along the value's own angle, knobArcStartAngle + value ×
            // knobArcSweepAngle.
            EXPECT_TRUE (coloursNear (painted.onPointer (knobArcStartAngle + c.value * knobArcSweepAngle), c.pointer, 2));
        }
}

TEST (KnobPainting, DisabledKnobIsFlatGreyAndUnlit)
{
    KnobControl enabledKnob, disabledKnob;
    for (auto* k : { &enabledKnob, &disabledKnob })
        k->setValue (1.0f);
    disabledKnob.setEnabled (false);
    const PaintedKnob on (enabledKnob), off (disabledKnob);

    const auto pointerAngle = knobArcStartAngle + knobArcSweepAngle;
    EXPECT_TRUE (coloursNear (off.onArc (nineOClock), disabledGrey, 6));
    EXPECT_TRUE (coloursNear (off.onArc (threeOClock), disabledGrey, 6));
    EXPECT_TRUE (coloursNear (off.onPointer (pointerAngle), disabledGrey, 2));
    EXPECT_TRUE (coloursNear (off.onFace(), disabledFace, 2));

    // The enabled face is the lit cap, clearly brighter than the flat disabled face.
    EXPECT_GT (channelSum (on.onFace()), channelSum (disabledFace) + 40);

    // Beside the arc the enabled knob glows in the accent (red well above blue); the disabled
    // knob shows only its faint grey halo there.
    const auto glow = on.outsideArc (nineOClock);
    const auto noGlow = off.outsideArc (nineOClock);
    EXPECT_GT ((int) glow.getRed() - (int) glow.getBlue(), 40);
    EXPECT_LE (std::abs ((int) noGlow.getRed() - (int) noGlow.getBlue()), 12);
}

TEST (KnobPainting, DisabledTrackIsFaded)
{
    KnobControl enabledKnob, disabledKnob;
    disabledKnob.setEnabled (false);
    const PaintedKnob on (enabledKnob), off (disabledKnob);
    // At three o'clock a half-way knob shows its empty track.
    EXPECT_TRUE (coloursNear (on.onArc (threeOClock), trackColour, 2));
    // The expected disabled track is the track colour at 35% alpha over the background that
    // PaintedKnob fills first.
    const auto fadedTrack = trackColour.withAlpha (0.35f);
    EXPECT_TRUE (coloursNear (off.onArc (threeOClock), neutralBackground.overlaidWith (fadedTrack), 3));
}

TEST (KnobPainting, CompactKnobDrawsInItsOwnArea)
{
    KnobControl k;
    k.setLayout (0);
    k.setValue (1.0f);
    const PaintedKnob painted (k);
    // PaintedKnob takes its geometry from getKnobBounds, so in the compact layout the samples
    // follow the knob into its (2, 39, 39, 39) area.
    ASSERT_EQ (k.getKnobBounds(), juce::Rectangle<int> (2, 39, 39, 39));
    EXPECT_TRUE (coloursNear (painted.onArc (nineOClock), defaultAccent, 24));
    EXPECT_TRUE (coloursNear (painted.onArc (twelveOClock), defaultAccent, 24));
}

TEST (KnobPainting, NothingIsDrawnWithoutRoom)
{
    KnobControl k;
    // A width of 4 leaves no inner width, which lays out nothing, as in "no inner width: nothing"
    // in the layout table. Every column of every eighth row must show only the background.
    k.setSize (4, 96);
    k.setShowLabel (false);
    k.setShowValue (false);
    const PaintedKnob painted (k);
    for (int y = 0; y < 96; y += 8)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ (painted.at ({ (float) x, (float) y }), neutralBackground) << x << ", " << y;
}

} // namespace
} // namespace brindlewood::ui_pro::controls
