/*
 * Tests a two-row pair of captioned level meters: where its captions and meters land for a given
 * size, how the captions are styled, how each readout's dB value and text follow its meter's fall,
 * that readouts repaint only on a text change yet match a freshly painted pair, and that the pair
 * lets mouse clicks pass. Tests that need a falling level install a clock lambda over a local
 * millisecond counter and advance it between setLevels calls.
 */
#include "ui_pro/controls/meters/MeterPair.h"

#include "ui_pro/DesignTokens.h"

#include "helpers/UiTestSupport.h"

#include <limits>

namespace brindlewood::ui_pro::controls
{
namespace
{

TEST (MeterPair, LaysOutCaptionsAndMetersInTwoRows)
{
    // Expected child bounds are in the pair's own coordinates, so the (10, 20) origin given to
    // setBounds never shows in them. Rows are (height - 4) / 2 high from y = 2, which is 18 for a
    // height of 40. Meters are half a row high and centred in it. They start at x = 46 with width
    // - 96, and never shrink below 1 x 1.
    struct Case
    {
        int width, height;
        juce::Rectangle<int> caption0, meter0, caption1, meter1;
    };
    const Case cases[] = {
        // row 18, meter height 9, meter width 300 - 96
        { 300, 40, { 4, 2, 36, 18 }, { 46, 6, 204, 9 }, { 4, 20, 36, 18 }, { 46, 24, 204, 9 } },
        // 8 high: rows of 2, meters 1 high
        { 300, 8, { 4, 2, 36, 2 }, { 46, 2, 204, 1 }, { 4, 4, 36, 2 }, { 46, 4, 204, 1 } },
        // too small: rows of 0, meters at least 1 x 1
        { 50, 3, { 4, 2, 36, 0 }, { 46, 2, 1, 1 }, { 4, 2, 36, 0 }, { 46, 2, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        MeterPair pair ("IN L", "IN R");
        pair.setBounds (10, 20, c.width, c.height);
        EXPECT_EQ (pair.getCaption (0).getBounds(), c.caption0);
        EXPECT_EQ (pair.getMeter (0).getBounds(), c.meter0);
        EXPECT_EQ (pair.getCaption (1).getBounds(), c.caption1);
        EXPECT_EQ (pair.getMeter (1).getBounds(), c.meter1);
    }
}

TEST (MeterPair, CaptionsAreStyledLabels)
{
    MeterPair pair ("OUT L", "OUT R");
    const char* texts[] = { "OUT L", "OUT R" };
    for (int row = 0; row < 2; ++row)
    {
        SCOPED_TRACE (row);
        const auto& caption = pair.getCaption (row);
        EXPECT_EQ (caption.getText(), texts[row]);
        EXPECT_EQ (caption.findColour (juce::Label::textColourId), palette()[PaletteColour::textPrimary]);
        EXPECT_EQ (caption.getJustificationType(), juce::Justification::centredLeft);
        EXPECT_FLOAT_EQ (caption.getFont().getHeight(), 10.0f);
        EXPECT_TRUE (caption.getFont().isBold());
        EXPECT_EQ (caption.getBorderSize(), juce::BorderSize<int> (0));
    }
}

TEST (MeterPair, ReadoutsFollowTheMetersAndShowADashForSilence)
{
    // In this table, values down to -47.8 dB show one decimal, while -47.9 and lower and NaN show
    // the dash.
    struct Case { float readoutDb; const char* text; };
    const Case texts[] = { { -60.0f, "-" }, { -48.0f, "-" }, { -47.9f, "-" }, { -47.8f, "-47.8" },
                           { -6.0206f, "-6.0" }, { 0.0f, "0.0" }, { 12.0f, "12.0" },
                           { std::numeric_limits<float>::quiet_NaN(), "-" } };
    for (const auto& c : texts)
        EXPECT_EQ (meterReadoutText (c.readoutDb), c.text) << c.readoutDb;

    MeterPair pair ("IN L", "IN R");
    double nowMs = 1000.0;
    pair.setClock ([&] { return nowMs; });
    // The readout starts at -60 dB, below the -48 dB meter floor, so it already reads as the dash.
    EXPECT_FLOAT_EQ (pair.getReadoutDb (0), -60.0f) << "before the first update";

    pair.setLevels (0.0f, 0.0f);
    EXPECT_EQ (meterReadoutText (pair.getReadoutDb (0)), "-");
    EXPECT_EQ (meterReadoutText (pair.getReadoutDb (1)), "-");

    // NaN on the right channel reads as the dash, while the left channel's first real level of 0.5
    // shows at once as -6.0.
    pair.setLevels (0.5f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ (meterReadoutText (pair.getReadoutDb (0)), "-6.0");
    EXPECT_EQ (meterReadoutText (pair.getReadoutDb (1)), "-");

    // Half a second at the meter's 36 dB per second fall takes the left readout from -6.0206 to
    // -24.0206 dB rather than straight to silence.
    nowMs += 500.0;
    pair.setLevels (0.0f, 0.0f);
    EXPECT_NEAR (pair.getReadoutDb (0), -24.0206f, 1e-3f) << "the readout falls with its meter";
}

// A pair repaints its readouts only when their text changes; what it skipped must look like a
// pair that painted those levels afresh.
TEST (MeterPair, RepaintsAReadoutOnlyWhenItsTextChanges)
{
    MeterPair pair ("IN L", "IN R");
    pair.setBounds (0, 0, 336, 40);
    pair.setVisible (true);
    double nowMs = 1000.0;
    pair.setClock ([&] { return nowMs; });
    // This update sets the readout texts to -6.0 and -12.0 before counting starts, so the later
    // calls are compared against them.
    pair.setLevels (0.5f, 0.25f);
    {
        test::RepaintCounter repaints (pair);
        pair.setLevels (0.5f, 0.25f);
        pair.setLevels (0.5001f, 0.25f);  // -6.0 dB either way
        EXPECT_EQ (repaints.count(), 0);
        pair.setLevels (0.6f, 0.25f);     // -4.4 dB
        EXPECT_EQ (repaints.count(), 1);
    }
    // The fresh pair has no test clock and gets a single update, so it shows -4.4 and -12.0 at
    // once; matching pixels show that the skipped repaints left nothing stale.
    MeterPair fresh ("IN L", "IN R");
    fresh.setBounds (pair.getBounds());
    fresh.setLevels (0.6f, 0.25f);
    const auto shown = pair.createComponentSnapshot (pair.getLocalBounds());
    const auto expected = fresh.createComponentSnapshot (fresh.getLocalBounds());
    EXPECT_TRUE (test::samePixels (shown, expected));
}

TEST (MeterPair, ColoursGoToTheirMeters)
{
    MeterPair pair ("OUT L", "OUT R");
    pair.setBounds (0, 0, 336, 40);
    pair.setColours (juce::Colour (0xffc03030), juce::Colour (0xff3030c0));
    pair.setLevels (1.0f, 1.0f);
    const auto image = test::snapshotOf (pair);
    // Segment 1 of each meter (pitch 10 from x = 46), clear of its highlight.
    const int sampleX = 46 + 10 + 6;
    // At width 336 the meters are 240 wide, so x = 62 falls inside segment 1, and y = 10 and 28
    // lie four pixels into the first and second meters; full-scale gain lights that segment in
    // each meter's own colour.
    EXPECT_EQ (image.getPixelAt (sampleX, 6 + 4), juce::Colour (0xffc03030));
    EXPECT_EQ (image.getPixelAt (sampleX, 24 + 4), juce::Colour (0xff3030c0));
}

TEST (MeterPair, LetsClicksThroughItselfAndItsChildren)
{
    MeterPair pair ("IN L", "IN R");
    pair.setBounds (0, 0, 300, 40);
    bool self = true, children = true;
    pair.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
    // With both flags false the pair hands back no component, even at (10, 10), which lies inside
    // the first caption.
    EXPECT_EQ (pair.getComponentAt (10, 10), nullptr);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
