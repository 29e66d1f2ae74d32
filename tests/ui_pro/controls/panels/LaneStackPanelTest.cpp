/*
 * Checks that LaneStackPanel shows either one STEREO plate over its whole area or two stacked lane
 * plates split by an 8-pixel gap. The free function laneTitle names the lanes of each layout. Each
 * lane has a title, an enable switch with an ENABLED caption and a content well to the right of a
 * 140-pixel title column. The fixture sizes a panel to 1368 x 704 with one accent per lane, and
 * the tests switch layouts with setMode.
 */
#include "ui_pro/controls/panels/LaneStackPanel.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;

const juce::Colour lane1Colour { 0xff20c7d8 };
const juce::Colour lane2Colour { 0xffe674ff };
// These match the width and height of the main area that the lanes fill.
constexpr int panelWidth = 1368;
constexpr int panelHeight = 704;

struct LaneStackPanelTest : ::testing::Test
{
    LaneStackPanelTest() { panel.setSize (panelWidth, panelHeight); }
    LaneStackPanel panel { lane1Colour, lane2Colour };
};

TEST (LaneTitle, NamesTheLanesOfEachLayout)
{
    struct Case { LaneLayout layout; const char* first; const char* second; };
    // Layout 0 has a single lane, so its second title is empty; 3 and -1 fall outside the named
    // layouts and give two empty titles.
    const Case cases[] = {
        { 0, "STEREO", "" }, { 1, "LEFT", "RIGHT" }, { 2, "MID", "SIDE" }, { 3, "", "" }, { -1, "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout);
        EXPECT_STREQ (laneTitle (c.layout, false), c.first);
        EXPECT_STREQ (laneTitle (c.layout, true), c.second);
    }
}

TEST_F (LaneStackPanelTest, StereoShowsOnePlateOverTheWholeArea)
{
    // A new panel starts in layout 0, so only lane 0 exists and it fills the whole area.
    EXPECT_EQ (panel.getMode(), 0);
    EXPECT_EQ (panel.getLaneBounds (0), juce::Rectangle<int> (0, 0, panelWidth, panelHeight));
    EXPECT_TRUE (panel.getLaneBounds (1).isEmpty());
    EXPECT_TRUE (panel.getLaneContentBounds (1).isEmpty());
    EXPECT_EQ (panel.getLaneTitleLabel (0).getText(), "STEREO");
    EXPECT_TRUE (panel.isLaneVisible (0));
    EXPECT_FALSE (panel.isLaneVisible (1));
    EXPECT_FALSE (panel.getLaneTitleLabel (1).isVisible());
    EXPECT_FALSE (panel.getLaneEnableLabel (1).isVisible());
    EXPECT_FALSE (panel.getLaneEnableButton (1).isVisible());
    EXPECT_TRUE (panel.getLaneEnableButton (0).isVisible());
    EXPECT_EQ (panel.getLaneEnableLabel (0).getText(), "ENABLED");
}

TEST_F (LaneStackPanelTest, TwoLaneLayoutsSplitTheHeightAndPlaceEachLanesControls)
{
    struct Case { LaneLayout layout; int height; int lowerTop; int lowerHeight; const char* first; const char* second; };
    // The height less the gap is halved with the remainder going down: (704 - 8) / 2 = 348 for
    // both lanes, but 705 - 8 = 697 gives 348 above and 349 below, starting at 348 + 8 = 356.
    const Case cases[] = {
        { 1, 704, 356, 348, "LEFT", "RIGHT" },
        { 2, 705, 356, 349, "MID", "SIDE" },  // the odd pixel goes to the lower lane
        { 7, 704, 356, 348, "", "" },         // unknown layouts show two untitled lanes
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout);
        panel.setSize (panelWidth, c.height);
        panel.setMode (c.layout);
        EXPECT_EQ (panel.getLaneBounds (0), juce::Rectangle<int> (0, 0, panelWidth, 348));
        EXPECT_EQ (panel.getLaneBounds (1), juce::Rectangle<int> (0, c.lowerTop, panelWidth, c.lowerHeight));
        EXPECT_EQ (panel.getLaneTitleLabel (0).getText(), c.first);
        EXPECT_EQ (panel.getLaneTitleLabel (1).getText(), c.second);

        for (int lane = 0; lane < 2; ++lane)
        {
            SCOPED_TRACE (lane);
            const int top = panel.getLaneBounds (lane).getY();
            EXPECT_TRUE (panel.isLaneVisible (lane));
            // The 26-pixel switch at +58 and the 22-pixel caption at +60 share a middle line at
            // top + 71.
            EXPECT_EQ (panel.getLaneTitleLabel (lane).getBounds(), juce::Rectangle<int> (30, top + 18, 104, 30));
            EXPECT_EQ (panel.getLaneEnableButton (lane).getBounds(), juce::Rectangle<int> (32, top + 58, 26, 26));
            EXPECT_EQ (panel.getLaneEnableLabel (lane).getBounds(), juce::Rectangle<int> (62, top + 60, 72, 22));
            EXPECT_TRUE (panel.getLaneEnableButton (lane).isVisible());
            EXPECT_TRUE (panel.getLaneTitleLabel (lane).isVisible());
        }
        // Returning to stereo makes each case start from layout 0, so setMode always sees a
        // change.
        panel.setMode (0);
    }
}

TEST_F (LaneStackPanelTest, ContentWellSitsRightOfTheTitleColumn)
{
    panel.setMode (1);
    // The well starts after the 140-pixel title column and is inset by 8: 1368 - 140 - 8 = 1220
    // wide and 348 - 16 = 332 tall; lane 1's well starts at 356 + 8 = 364.
    EXPECT_EQ (panel.getLaneContentBounds (0), juce::Rectangle<int> (140, 8, 1220, 332));
    EXPECT_EQ (panel.getLaneContentBounds (1), juce::Rectangle<int> (140, 364, 1220, 332));

    // A lane narrower than the title column keeps an empty well at its left.
    panel.setSize (100, 10);
    // At 100 x 10 each lane is 1 pixel tall and narrower than the title column, so both sizes
    // clamp to 0.
    EXPECT_EQ (panel.getLaneContentBounds (0).getWidth(), 0);
    EXPECT_EQ (panel.getLaneContentBounds (0).getHeight(), 0);
}

TEST_F (LaneStackPanelTest, ReturningToStereoHidesTheSecondLaneAgain)
{
    panel.setMode (2);
    panel.setMode (0);
    EXPECT_EQ (panel.getLaneTitleLabel (0).getText(), "STEREO");
    EXPECT_EQ (panel.getLaneTitleLabel (1).getText(), "");
    EXPECT_FALSE (panel.getLaneEnableButton (1).isVisible());
    EXPECT_FALSE (panel.getLaneTitleLabel (1).isVisible());
}

TEST_F (LaneStackPanelTest, AccentsColourTitlesAndCaptions)
{
    for (int lane = 0; lane < 2; ++lane)
    {
        SCOPED_TRACE (lane);
        // Lane 0 takes the first constructor colour and lane 1 the second.
        const auto expected = lane == 0 ? lane1Colour : lane2Colour;
        EXPECT_EQ (panel.getLaneAccent (lane), expected);
        EXPECT_EQ (panel.getLaneTitleLabel (lane).findColour (juce::Label::textColourId), expected);
        EXPECT_EQ (panel.getLaneEnableLabel (lane).findColour (juce::Label::textColourId), expected);
    }

    const juce::Colour newAccent { 0xffb8e620 };
    // Changing lane 1's accent recolours both of its labels and leaves lane 0's accent as it was.
    panel.setLaneAccent (1, newAccent);
    EXPECT_EQ (panel.getLaneAccent (1), newAccent);
    EXPECT_EQ (panel.getLaneTitleLabel (1).findColour (juce::Label::textColourId), newAccent);
    EXPECT_EQ (panel.getLaneEnableLabel (1).findColour (juce::Label::textColourId), newAccent);
    EXPECT_EQ (panel.getLaneAccent (0), lane1Colour);
}

TEST_F (LaneStackPanelTest, PaintsPlatesAndWellsButNotTheGap)
{
    panel.setMode (1);
    const auto image = test::snapshotOf (panel);
    const juce::Colour plate { 0xff0e1217 };
    const juce::Colour well { 0xff181c21 };
    constexpr int shadeTolerance = 8;  // the panels' gradients and shade move the base a little

    // Inside the title column, below the switch; in the middle of each well.
    EXPECT_TRUE (coloursNear (image.getPixelAt (100, 200), plate, shadeTolerance));
    // x 100 lies inside the 140-pixel title column, and y 200 lies below the switch, which ends at
    // 58 + 26 = 84.
    EXPECT_TRUE (coloursNear (image.getPixelAt (100, 356 + 200), plate, shadeTolerance));
    // x 700 and y 170 fall inside the upper well, which spans 140..1360 and 8..340; the lower
    // probe is the same point shifted by 356.
    EXPECT_TRUE (coloursNear (image.getPixelAt (700, 170), well, shadeTolerance));
    EXPECT_TRUE (coloursNear (image.getPixelAt (700, 356 + 170), well, shadeTolerance));
    // The 8-pixel gap between the plates stays unpainted.
    EXPECT_EQ (image.getPixelAt (700, 352).getAlpha(), 0);

    // One stereo plate covers the gap.
    panel.setMode (0);
    // In stereo, y 352 is no longer a gap, since it falls inside the single plate's well.
    const auto stereo = test::snapshotOf (panel);
    EXPECT_TRUE (coloursNear (stereo.getPixelAt (700, 352), well, shadeTolerance));
}

TEST_F (LaneStackPanelTest, EnableSwitchesToggleOnClickAndTheTitlesIgnoreTheMouse)
{
    auto& button = panel.getLaneEnableButton (0);
    // The enable switch starts off, and one click turns it on.
    EXPECT_FALSE (button.getToggleState());
    test::clickCentre (button);
    EXPECT_TRUE (button.getToggleState());
    // Both labels refuse mouse clicks for themselves and for their children.
    for (auto* label : { &panel.getLaneTitleLabel (0), &panel.getLaneEnableLabel (1) })
    {
        bool clicks = true, childClicks = true;
        label->getInterceptsMouseClicks (clicks, childClicks);
        EXPECT_FALSE (clicks);
        EXPECT_FALSE (childClicks);
    }
}

TEST_F (LaneStackPanelTest, RefusesLaneIndicesOutsideTheTwoLanes)
{
    panel.setMode (1);
    // -1, 2 and 99 all lie outside lanes 0 and 1, and each must give empty bounds and no visible
    // lane rather than an indexing error.
    for (int lane : { -1, 2, 99 })
    {
        SCOPED_TRACE (lane);
        EXPECT_TRUE (panel.getLaneBounds (lane).isEmpty());
        EXPECT_TRUE (panel.getLaneContentBounds (lane).isEmpty());
        EXPECT_FALSE (panel.isLaneVisible (lane));
    }
}

} // namespace
} // namespace brindlewood::ui_pro::controls
