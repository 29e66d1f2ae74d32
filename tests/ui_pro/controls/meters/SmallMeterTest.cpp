#include "ui_pro/controls/meters/SmallMeter.h"

#include "helpers/UiTestSupport.h"

#include <cmath>
#include <limits>

namespace brindlewood::ui_pro::controls
{
namespace
{

TEST (SmallMeter, GainToMeterDbClampsAndReadsBadInputAsTheFloor)
{
    struct Case { float gain; float expectedDb; };
    const Case cases[] = {
        { 0.0f, -48.0f },
        { 0.000001f, -48.0f },
        { -1.0f, -48.0f },
        { 1.0f, 0.0f },
        { 10.0f, 12.0f },        // 20 dB clamped
        { 0.5f, -6.0206f },
        { 2.0f, 6.0206f },
        { 0.00001f, -48.0f },    // -100 dB clamped
        { std::numeric_limits<float>::quiet_NaN(), -48.0f },
        { std::numeric_limits<float>::infinity(), -48.0f },
        { -std::numeric_limits<float>::infinity(), -48.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gain);
        EXPECT_NEAR (gainToMeterDb (c.gain), c.expectedDb, 1e-3f);
    }
}

// A meter on a clock the test advances.
class SmallMeterFall : public ::testing::Test
{
protected:
    SmallMeterFall() { meter.setClock ([this] { return nowMs; }); }

    void feedAt (double timeMs, float gain)
    {
        nowMs = timeMs;
        meter.setLevel (gain);
    }

    SmallMeter meter;
    double nowMs = 1000.0;
};

TEST_F (SmallMeterFall, RisesAtOnceAndFallsAt36DbPerSecondTowardsTheTarget)
{
    struct Step { double timeMs; float gain; float expectedDb; };
    const Step steps[] = {
        { 1000.0, 1.0f, 0.0f },      // the first update shows its level at once
        { 1500.0, 0.0f, -18.0f },    // 0.5 s of fall
        { 1600.0, 0.5f, -6.0206f },  // a louder level rises at once
        { 2100.0, 0.1f, -20.0f },    // falls 18 dB but never below the target of -20
        { 4100.0, 0.0f, -48.0f },    // 2 s: down to the floor
        { 4100.0, 0.0f, -48.0f },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.timeMs);
        feedAt (step.timeMs, step.gain);
        EXPECT_NEAR (meter.getLevelDb(), step.expectedDb, 1e-3f);
    }
}

TEST_F (SmallMeterFall, SilenceTwoSecondsAfterFullScaleReachesTheFloor)
{
    feedAt (1000.0, 1.0f);
    feedAt (3000.0, 0.0f);
    EXPECT_FLOAT_EQ (meter.getLevelDb(), -48.0f);
}

TEST_F (SmallMeterFall, NonFiniteGainFallsLikeSilence)
{
    feedAt (1000.0, 1.0f);
    feedAt (1500.0, std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR (meter.getLevelDb(), -18.0f, 1e-3f);
    feedAt (1600.0, std::numeric_limits<float>::infinity());
    EXPECT_NEAR (meter.getLevelDb(), -21.6f, 1e-3f);
    feedAt (1700.0, 1.0f);
    EXPECT_FLOAT_EQ (meter.getLevelDb(), 0.0f) << "recovers with the next real level";
}

TEST_F (SmallMeterFall, ClockSteppingBackDoesNotLiftTheLevel)
{
    feedAt (5000.0, 0.5f);
    feedAt (4000.0, 0.0f);
    EXPECT_NEAR (meter.getLevelDb(), -6.0206f, 1e-3f);
}

TEST (SmallMeter, LightsSegmentsByLevelInBarAmberAndRed)
{
    // 240 wide: 24 segments of pitch 10 and width 9; sampled clear of the highlight.
    const juce::Colour bar (0xff3060c0), amber (0xffffc857), red (0xffff4d4f), unlit (0xff0c1014);
    struct Case { float gain; int lit; };
    const Case cases[] = {
        { 1.0f, 19 },                               // 0 dB: segments 0-18, all bar colour
        { std::pow (10.0f, 2.0f / 20.0f), 20 },     // +2 dB: segment 19 amber
        { 4.0f, 24 },                               // +12 dB: all
        { 0.0f, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.gain);
        SmallMeter meter;
        meter.setColour (bar);
        meter.setBounds (0, 0, 240, 8);
        meter.setLevel (c.gain);
        const auto image = test::snapshotOf (meter);
        for (int i = 0; i < 24; ++i)
        {
            const auto expected = i >= c.lit ? unlit : i >= 21 ? red : i >= 19 ? amber : bar;
            EXPECT_EQ (image.getPixelAt (i * 10 + 6, 4), expected) << "segment " << i;
        }
        const auto gap = image.getPixelAt (9, 4); // between segments 0 and 1: the well shows
        EXPECT_NE (gap, bar);
        EXPECT_NE (gap, unlit);
    }
}

// The meter repaints only when its lit segments or its colour change; whatever it skipped
// must look exactly like a meter that painted that level afresh.
TEST (SmallMeter, RepaintsOnlyWhenTheLitSegmentsOrTheColourChange)
{
    const auto gainOf = [] (float db) { return std::pow (10.0f, db / 20.0f); };
    double nowMs = 1000.0;
    SmallMeter meter;
    meter.setClock ([&nowMs] { return nowMs; });
    meter.setBounds (0, 0, 120, 6);
    meter.setVisible (true);
    test::RepaintCounter repaints (meter);
    meter.setLevel (0.5f);
    EXPECT_EQ (repaints.count(), 1);
    repaints.reset();
    meter.setLevel (0.5f);                                 // the same level
    meter.setLevel (gainOf (-5.8f)); // -6.0 to -5.8 dB: within a segment
    EXPECT_EQ (repaints.count(), 0);
    nowMs += 10.0;                                          // falls 0.36 dB: within a segment
    meter.setLevel (0.0f);
    EXPECT_EQ (repaints.count(), 0);
    {
        SmallMeter fresh;
        fresh.setBounds (meter.getLocalBounds());
        fresh.setLevel (gainOf (meter.getLevelDb()));
        EXPECT_NEAR (fresh.getLevelDb(), meter.getLevelDb(), 1.0e-4f);
        const auto shown = meter.createComponentSnapshot (meter.getLocalBounds());
        const auto expected = fresh.createComponentSnapshot (fresh.getLocalBounds());
        for (int x = 0; x < shown.getWidth(); ++x)
            ASSERT_EQ (shown.getPixelAt (x, 3).getARGB(), expected.getPixelAt (x, 3).getARGB()) << x;
    }
    meter.setLevel (gainOf (3.0f)); // rises across segments
    EXPECT_EQ (repaints.count(), 1);
    nowMs += 1000.0;                                        // falls 36 dB
    meter.setLevel (0.0f);
    EXPECT_EQ (repaints.count(), 2);
    repaints.reset();
    meter.setColour (juce::Colour (0xff6a7178));
    EXPECT_EQ (repaints.count(), 0);
    meter.setColour (juce::Colours::red);
    EXPECT_EQ (repaints.count(), 1);
}

// A change of level repaints only the segments it lights or darkens: every pixel that differs
// between the pictures before and after lies in the area asked for, at the meters' sizes.
TEST (SmallMeter, RepaintsTheSegmentsThatChange)
{
    const auto gainOf = [] (float db) { return std::pow (10.0f, db / 20.0f); };
    struct Move
    {
        int width;
        float fromDb, toDb;
    };
    const Move moves[] = { { 120, -20.0f, -10.0f }, { 120, -10.0f, 8.0f }, { 320, -30.0f, -29.0f },
                           { 317, 8.0f, -47.0f },  { 50, -48.0f, 0.0f },  { 23, -12.0f, -6.0f } };
    for (const auto& move : moves)
    {
        SCOPED_TRACE (juce::String (move.width) + ": " + juce::String (move.fromDb) + " to " + juce::String (move.toDb));
        double nowMs = 1000.0;
        SmallMeter meter;
        meter.setClock ([&nowMs] { return nowMs; });
        meter.setBounds (0, 0, move.width, 10);
        meter.setVisible (true);
        meter.setLevel (gainOf (move.fromDb));
        const auto before = meter.createComponentSnapshot (meter.getLocalBounds());
        test::RepaintCounter repaints (meter);
        nowMs += 10000.0;  // time enough to fall all the way
        meter.setLevel (gainOf (move.toDb));
        ASSERT_EQ (repaints.count(), 1);
        EXPECT_LT (repaints.area().getBounds().getWidth(), move.width);
        const auto after = meter.createComponentSnapshot (meter.getLocalBounds());
        EXPECT_EQ (test::changeBetween (before, after, repaints.area()).outside, 0);
    }
}

TEST (SmallMeter, IgnoresTheMouse)
{
    SmallMeter meter;
    bool self = true, children = true;
    meter.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
