/*
 * Exercises MultibandChartOverlay, which lays two DraggableCrossoverHandle children and two
 * frequency tags over a chart. The overlay splits the chart into low, mid and high bands, lets the
 * pointer move the crossovers, drag each band's mix tag vertically and select a band, and tints
 * the selected band. The fixture makes a visible 1001 by 200 overlay, logs every callback into
 * OverlayLog, and drives handles, tags and the overlay itself with synthetic mouse events; handle
 * and tag 0 belong to the low crossover, 1 to the high. Programmatic setters are expected to stay
 * silent, while pointer gestures report start, change and end. The shown cases keep the crossovers
 * at least half an octave, a factor of √2, apart.
 */
#include "ui_pro/controls/chart/MultibandChartOverlay.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;
using Band = MultibandChartOverlay::Band;

// Half an octave as a frequency ratio: each handle's limit sits this factor away from the other
// crossover.
constexpr float sqrtTwo = 1.4142135f;

/** Everything the overlay reports, in order. */
struct OverlayLog
{
    // Every callback name in firing order: low, high, mix, select, start, end, mixstart and
    // mixend.
    std::vector<std::string> events;
    std::vector<float> lowChanges, highChanges, mixChanges;
    // mixBands pairs entry for entry with mixChanges. mixGestureBands takes the band of both
    // mixstart and mixend, so one gesture adds two entries.
    std::vector<Band> mixBands, selections, mixGestureBands;

    void attach (MultibandChartOverlay& overlay)
    {
        overlay.onLowCrossoverChanged = [this] (float hz) { events.push_back ("low"); lowChanges.push_back (hz); };
        overlay.onHighCrossoverChanged = [this] (float hz) { events.push_back ("high"); highChanges.push_back (hz); };
        overlay.onBandMixChanged = [this] (Band band, float percent)
        {
            events.push_back ("mix");
            mixBands.push_back (band);
            mixChanges.push_back (percent);
        };
        overlay.onBandSelected = [this] (Band band) { events.push_back ("select"); selections.push_back (band); };
        overlay.onCrossoverDragStarted = [this] { events.push_back ("start"); };
        overlay.onCrossoverDragEnded = [this] { events.push_back ("end"); };
        overlay.onBandMixDragStarted = [this] (Band band) { events.push_back ("mixstart"); mixGestureBands.push_back (band); };
        overlay.onBandMixDragEnded = [this] (Band band) { events.push_back ("mixend"); mixGestureBands.push_back (band); };
    }
};

/** An overlay 1001 x 200 (columns 0..1000 span the axis), its callbacks logged. */
class ChartOverlayTest : public ::testing::Test
{
protected:
    static constexpr int width = 1001;
    static constexpr int height = 200;

    ChartOverlayTest()
    {
        overlay.setSize (width, height);
        overlay.setVisible (true);
        log.attach (overlay);
    }

    // Each event is built against the component it is sent to, so x and y are in that component's
    // own coordinates.
    static juce::MouseEvent at (juce::Component& c, float x, float y, bool dragged = false)
    {
        return mouseEventAt (c, { x, y }, juce::ModifierKeys::leftButtonModifier, 1, dragged);
    }
    void clickOverlay (float x, float y)
    {
        overlay.mouseDown (at (overlay, x, y));
        overlay.mouseUp (at (overlay, x, y));
    }
    /** Drags handle i by its line to a column (overlay and handle columns coincide). */
    void dragHandle (int i, int toColumn)
    {
        // The handle spans the overlay's full width from x 0, so its columns equal the overlay's.
        // y 40 lies well inside its height.
        auto& handle = overlay.getHandle (i);
        const auto y = 40.0f;
        handle.mouseDown (at (handle, (float) handle.getLineX(), y));
        handle.mouseDrag (at (handle, (float) toColumn, y, true));
        handle.mouseUp (at (handle, (float) toColumn, y));
    }

    MultibandChartOverlay overlay;
    OverlayLog log;
};

TEST_F (ChartOverlayTest, NewOverlayParksTheCrossoversAtTheAxisEnds)
{
    EXPECT_FLOAT_EQ (overlay.getLowCrossover(), 20.0f);
    EXPECT_FLOAT_EQ (overlay.getHighCrossover(), 20000.0f);
    EXPECT_EQ (overlay.getHandle (0).getLineX(), 0);
    EXPECT_EQ (overlay.getHandle (1).getLineX(), width - 1);
    EXPECT_EQ (overlay.getHandle (0).getKind(), 0);
    EXPECT_EQ (overlay.getHandle (1).getKind(), 1);
    // Handles are inset 9 px top and bottom, leaving 200 - 18 = 182 rows. Each tag is 22 wide and
    // starts 11 px left of its line to centre on it, so the parked low tag starts at -11.
    EXPECT_EQ (overlay.getHandle (0).getBounds(), juce::Rectangle<int> (0, 9, width, height - 18));
    EXPECT_EQ (overlay.getTag (0).getText(), "Create band");
    EXPECT_EQ (overlay.getTag (1).getText(), "Create band");
    EXPECT_EQ (overlay.getTag (0).getBounds(), juce::Rectangle<int> (-11, 15, 22, 74));
    EXPECT_EQ (overlay.getTag (1).getBounds(), juce::Rectangle<int> (width - 1 - 11, 15, 22, 74));
    EXPECT_EQ (overlay.getSelectedBand(), Band::mid);
    for (auto band : { Band::low, Band::mid, Band::high })
        EXPECT_FLOAT_EQ (overlay.getBandMix (band), 100.0f);

    // The half-octave limits against the parked partner.
    EXPECT_NEAR (overlay.getHandle (0).getRange().upper, 14142.14f, 0.01f);
    // Worked: the low handle's upper limit is 20000 / 1.41421 = 14142.14, and the high handle's
    // lower limit is 20 × 1.41421 = 28.28.
    EXPECT_FLOAT_EQ (overlay.getHandle (0).getRange().lower, 20.0f);
    EXPECT_NEAR (overlay.getHandle (1).getRange().lower, 28.28f, 0.01f);
    EXPECT_FLOAT_EQ (overlay.getHandle (1).getRange().upper, 20000.0f);
}

TEST_F (ChartOverlayTest, NewOverlayPaintsOnlyTheMidMixLineAndNoTint)
{
    const auto background = juce::Colour (0xff202428);
    const auto image = test::paintedImage (width, height, background,
                                           [&] (juce::Graphics& g) { overlay.paintEntireComponent (g, false); });
    // The mid band (width w - 1) shows its Mix: 100% tag centred at the top ...
    EXPECT_EQ (overlay.getMixTagBounds (1, 0.0f, (float) (width - 1)), juce::Rectangle<float> (468.0f, 0.0f, 64.0f, 18.0f));
    // A pixel inside the mid tag reads as the tag's plate colour.
    EXPECT_TRUE (coloursNear (image.getPixelAt (470, 9), juce::Colour (0xff0a0d11)));
    // ... its dashed line centred on y = 9 (1.5 px thick: three quarters of row 9), dashes of 5
    // on and 4 off from the left edge (99..103 is a dash, 104..107 a gap) ...
    EXPECT_TRUE (coloursNear (image.getPixelAt (101, 9), background.interpolatedWith (juce::Colour (0xff4d535b), 0.75f), 3));
    EXPECT_TRUE (coloursNear (image.getPixelAt (106, 9), background));
    // ... and no tint; the low band (0 px) shows no tag where its tag would be.
    EXPECT_TRUE (coloursNear (image.getPixelAt (300, 150), background));
    // The zero-width low band still gets bounds at its left edge, but the check below shows
    // nothing is painted there.
    EXPECT_EQ (overlay.getMixTagBounds (0, 0.0f, (float) (width - 1)), juce::Rectangle<float> (0.0f, 0.0f, 64.0f, 18.0f));
    EXPECT_TRUE (coloursNear (image.getPixelAt (30, 3), background));
    // The 1-px high band's tag starts at the band, beyond the overlay's last column.
    EXPECT_EQ (overlay.getMixTagBounds (2, 0.0f, (float) (width - 1)), juce::Rectangle<float> (1000.0f, 0.0f, 64.0f, 18.0f));
}

TEST_F (ChartOverlayTest, SetCrossoverFrequenciesKeepsHalfAnOctaveWithoutCallbacks)
{
    // Worked: the request puts the crossovers only a factor 1.1 apart. The high value is kept and
    // the low one yields to 1100 / 1.41421 = 777.82, shown rounded as 778 Hz.
    overlay.setCrossoverFrequencies (1000.0f, 1100.0f);
    EXPECT_NEAR (overlay.getLowCrossover(), 777.82f, 0.01f);
    EXPECT_NEAR (overlay.getHighCrossover(), 1100.0f, 0.01f);
    EXPECT_EQ (overlay.getTag (0).getText(), "778 Hz");
    EXPECT_EQ (overlay.getTag (1).getText(), "1.10 kHz");
    EXPECT_TRUE (log.events.empty());
}

TEST_F (ChartOverlayTest, BothCrossoversJumpToTheirNewPositions)
{
    struct Case { float fromLow, fromHigh, toLow, toHigh, expectedLow, expectedHigh; };
    // The first four rows check that each new value arrives unclamped even though it lies beyond
    // the limit the previous partner set. In the crossed row the high 2000 is kept and the low one
    // becomes 2000 / 1.41421 = 1414.21.
    const Case cases[] = {
        { 100, 200, 5000, 10000, 5000, 10000 },  // both far above the old pair
        { 5000, 10000, 100, 200, 100, 200 },     // both far below it
        { 100, 1000, 3000, 8000, 3000, 8000 },   // the new low lies above the old high
        { 3000, 8000, 40, 1500, 40, 1500 },      // the new high lies below the old low
        { 500, 4000, 3000, 2000, 1414.2136f, 2000 }, // crossed over: the low one yields
        { 500, 4000, 5, 50000, 20, 20000 },      // beyond the axis
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "(" << c.fromLow << ", " << c.fromHigh << ") -> (" << c.toLow << ", "
                                           << c.toHigh << ")");
        overlay.setCrossoverFrequencies (c.fromLow, c.fromHigh);
        ASSERT_NEAR (overlay.getLowCrossover(), c.fromLow, 0.01f);
        ASSERT_NEAR (overlay.getHighCrossover(), c.fromHigh, 0.01f);

        overlay.setCrossoverFrequencies (c.toLow, c.toHigh);
        EXPECT_NEAR (overlay.getLowCrossover(), c.expectedLow, 0.01f);
        EXPECT_NEAR (overlay.getHighCrossover(), c.expectedHigh, 0.01f);
        // Limits follow the new pair, the tags show it and sit on its lines.
        EXPECT_NEAR (overlay.getHandle (0).getRange().upper, overlay.getHighCrossover() / sqrtTwo, 0.01f);
        EXPECT_NEAR (overlay.getHandle (1).getRange().lower, overlay.getLowCrossover() * sqrtTwo, 0.01f);
        for (int i = 0; i < 2; ++i)
        {
            // Each tag mirrors its handle: the same frequency, and its centre on the same column
            // as the line.
            EXPECT_FLOAT_EQ (overlay.getTag (i).getFrequency(), overlay.getHandle (i).getFrequency());
            EXPECT_EQ (overlay.getTag (i).getBounds().getCentreX(), overlay.getHandle (i).getLineX());
        }
    }
    EXPECT_TRUE (log.events.empty());
}

TEST_F (ChartOverlayTest, JumpShowsTheNewTagTexts)
{
    overlay.setCrossoverFrequencies (100.0f, 200.0f);
    overlay.setCrossoverFrequencies (5000.0f, 10000.0f);
    // Below 10 kHz the text has two decimals; from 10 kHz on, one.
    EXPECT_EQ (overlay.getTag (0).getText(), "5.00 kHz");
    EXPECT_EQ (overlay.getTag (1).getText(), "10.0 kHz");
}

TEST_F (ChartOverlayTest, ResizeResetsTheAxisAndReappliesTheLimits)
{
    overlay.setCrossoverFrequencies (1000.0f, 4000.0f);
    // Resizing keeps the frequencies, gives the handles the new width and 120 - 18 = 102 rows, and
    // recomputes the limits: 4000 / 1.41421 = 2828.43 and 1000 × 1.41421 = 1414.21.
    overlay.setSize (501, 120);

    for (int i = 0; i < 2; ++i)
    {
        const auto& handle = overlay.getHandle (i);
        EXPECT_EQ (handle.getBounds(), juce::Rectangle<int> (0, 9, 501, 102));
        EXPECT_FLOAT_EQ (handle.getRange().min, 20.0f);
        EXPECT_FLOAT_EQ (handle.getRange().max, 20000.0f);
    }
    EXPECT_FLOAT_EQ (overlay.getHandle (0).getRange().lower, 20.0f);
    EXPECT_NEAR (overlay.getHandle (0).getRange().upper, 2828.43f, 0.01f);
    EXPECT_NEAR (overlay.getHandle (1).getRange().lower, 1414.21f, 0.01f);
    EXPECT_FLOAT_EQ (overlay.getHandle (1).getRange().upper, 20000.0f);

    // 1 kHz and 4 kHz on 500 columns: log10 (50) / 3 and log10 (200) / 3 of the width.
    EXPECT_EQ (overlay.getHandle (0).getLineX(), 283);
    EXPECT_EQ (overlay.getHandle (1).getLineX(), 384);
    EXPECT_EQ (overlay.getTag (0).getBounds(), juce::Rectangle<int> (283 - 11, 15, 22, 74));
    EXPECT_EQ (overlay.getTag (1).getBounds(), juce::Rectangle<int> (384 - 11, 15, 22, 74));
    EXPECT_NEAR (overlay.getLowCrossover(), 1000.0f, 0.01f);
    EXPECT_NEAR (overlay.getHighCrossover(), 4000.0f, 0.01f);
}

TEST_F (ChartOverlayTest, HandleDragsStopHalfAnOctaveFromTheOtherCrossover)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);

    // Worked: column 1000 is 20 kHz, but the low handle's upper limit is 2000 / 1.41421 = 1414.21,
    // so it stops there. Its new position then sets the high handle's lower limit back to 1414.21
    // × 1.41421 = 2000.
    dragHandle (0, width - 1); // the low one all the way up
    EXPECT_NEAR (overlay.getLowCrossover(), 2000.0f / sqrtTwo, 0.01f);
    EXPECT_NEAR (overlay.getHighCrossover(), 2000.0f, 0.01f);
    EXPECT_NEAR (overlay.getHandle (1).getRange().lower, 2000.0f, 0.01f);
    EXPECT_EQ (overlay.getTag (0).getText(), "1.41 kHz");
    EXPECT_EQ (overlay.getTag (0).getBounds().getCentreX(), overlay.getHandle (0).getLineX());

    // Resets between the two drags; being programmatic, this adds nothing to the log.
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    dragHandle (1, 0); // the high one all the way down
    // Worked: 200 × 1.41421 = 282.84, shown rounded as 283 Hz.
    EXPECT_NEAR (overlay.getHighCrossover(), 200.0f * sqrtTwo, 0.01f);
    EXPECT_NEAR (overlay.getLowCrossover(), 200.0f, 0.01f);
    EXPECT_EQ (overlay.getTag (1).getText(), "283 Hz");

    // Each handle drag is bracketed by the overlay's start and end. Its change goes to
    // onLowCrossoverChanged or onHighCrossoverChanged depending on which handle moved.
    const std::vector<std::string> expected { "start", "low", "end", "start", "high", "end" };
    EXPECT_EQ (log.events, expected);
    ASSERT_EQ (log.lowChanges.size(), 1u);
    EXPECT_NEAR (log.lowChanges[0], 2000.0f / sqrtTwo, 0.01f);
    ASSERT_EQ (log.highChanges.size(), 1u);
    EXPECT_NEAR (log.highChanges[0], 200.0f * sqrtTwo, 0.01f);
}

TEST_F (ChartOverlayTest, HandlesTakeThePointerOnlyNearTheirLines)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    auto& low = overlay.getHandle (0);
    const int lineX = low.getLineX();
    struct Case { int x; bool hits; };
    // Through the overlay the handle keeps its 12-column grab zone, lineX - 6 to lineX + 5. Column
    // 900 lies far from it.
    const Case cases[] = { { lineX - 6, true }, { lineX + 5, true }, { lineX - 7, false }, { lineX + 6, false }, { 900, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        EXPECT_EQ (low.hitTest (c.x, 50), c.hits);
    }
    // Away from both lines a point in the chart belongs to the overlay itself.
    EXPECT_EQ (overlay.getComponentAt (600, 150), &overlay);
    // Within the zone, the child handle takes the point instead of the overlay.
    EXPECT_EQ (overlay.getComponentAt (lineX + 2, 150), &low);
}

TEST_F (ChartOverlayTest, TagDragMovesTheCrossoverAndReportsOnlyChanges)
{
    // With 1000 columns the tag mapping divides by 1000, so column 500 is exactly half the axis.
    overlay.setSize (1000, height); // the tag maps its column over the full width: x / w
    overlay.setCrossoverFrequencies (200.0f, 5000.0f);
    auto& tag = overlay.getTag (0);
    // The grab is 7 px left of the tag's centre at 11. The tag keeps that offset, so a pointer
    // delta dx moves its centre by dx.
    const float grabX = 4.0f, grabY = 30.0f; // grabbed left of its centre line
    const int startLeft = tag.getX();

    tag.mouseDown (at (tag, grabX, grabY));
    // Move the pointer so that the tag's centre lands on column 500: half the axis, 632.46 Hz.
    const auto dx = 500.0f - (float) (startLeft + 11);
    // The position is given in the tag's coordinates from before it moved, which is why the later
    // step recomputes from tag.getX().
    tag.mouseDrag (at (tag, grabX + dx, grabY, true));
    EXPECT_NEAR (overlay.getLowCrossover(), 632.456f, 0.01f);
    EXPECT_EQ (tag.getText(), "632 Hz");
    EXPECT_EQ (tag.getBounds().getCentreX(), overlay.getHandle (0).getLineX());
    EXPECT_FALSE (overlay.getHandle (0).isDragging()); // a tag drag leaves the line dashed

    // The same column again (in the tag's new coordinates): no change, no callback.
    const auto dxAgain = 500.0f - (float) (tag.getX() + 11);
    tag.mouseDrag (at (tag, grabX + dxAgain, grabY, true));
    // Far right: clamped half an octave below the high crossover.
    tag.mouseDrag (at (tag, grabX + 2000.0f, grabY, true));
    // Worked: 5000 / 1.41421 = 3535.53.
    EXPECT_NEAR (overlay.getLowCrossover(), 5000.0f / sqrtTwo, 0.01f);
    tag.mouseDrag (at (tag, grabX + 2100.0f, grabY, true)); // still clamped: no callback
    tag.mouseUp (at (tag, grabX, grabY));

    // Only two lows are reported, 632.456 and 3535.53. The drags that resolve to the stored value
    // report nothing.
    const std::vector<std::string> expected { "start", "low", "low", "end" };
    EXPECT_EQ (log.events, expected);
    ASSERT_EQ (log.lowChanges.size(), 2u);
    EXPECT_NEAR (log.lowChanges[0], 632.456f, 0.01f);
}

TEST_F (ChartOverlayTest, TagPressAndReleaseIsAGestureEvenWithoutMovement)
{
    auto& tag = overlay.getTag (1);
    // Press and release at x 11, the tag's centre, without moving in between.
    tag.mouseDown (at (tag, 11.0f, 30.0f));
    tag.mouseUp (at (tag, 11.0f, 30.0f));
    tag.mouseUp (at (tag, 11.0f, 30.0f)); // a second release without a press ends nothing
    const std::vector<std::string> expected { "start", "end" };
    EXPECT_EQ (log.events, expected);
}

TEST (FrequencyTagText, FormatsHzKiloHzAndTheParkedEnds)
{
    struct Case { float hz; const char* text; };
    const Case cases[] = {
        { 20.0f, "Create band" },   { 20.5f, "Create band" },    { 20.6f, "21 Hz" },      { 250.0f, "250 Hz" },
        { 999.4f, "999 Hz" },       { 1000.0f, "1.00 kHz" },     { 2500.0f, "2.50 kHz" }, { 9999.0f, "10.00 kHz" },
        { 10000.0f, "10.0 kHz" },   { 12500.0f, "12.5 kHz" },    { 19999.5f, "Create band" },
        { 20000.0f, "Create band" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_EQ (MultibandChartOverlay::FrequencyTag::textForFrequency (c.hz), juce::String (c.text));
    }
}

TEST (MixTagText, RoundsThePercentageHalfToEven)
{
    struct Case { float percent; const char* text; };
    // 12.5 goes to 12 and 13.5 to 14, each to the even neighbour. 66.6 rounds to 67.
    const Case cases[] = { { 12.5f, "Mix: 12%" }, { 13.5f, "Mix: 14%" }, { 100.0f, "Mix: 100%" }, { 0.0f, "Mix: 0%" }, { 66.6f, "Mix: 67%" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        EXPECT_EQ (MultibandChartOverlay::mixTagText (c.percent), juce::String (c.text));
    }
}

TEST_F (ChartOverlayTest, MixTagsSitOnTheirMixLinesInsideTheirBands)
{
    overlay.setBandMix (Band::low, 50.0f);
    overlay.setBandMix (Band::high, 0.0f);
    // Usable height 182: mix 50 puts the tag's top at 91 (its centre on the line at 100).
    struct Case { int band; float lowX, highX; juce::Rectangle<float> expected; };
    // Worked for band 2 with lines at 200 and 800: the high band runs from 800 to the 1001-px
    // right edge, centre 900.5; minus 32 gives 868.5, and its 0% mix puts the top at 182. Band 0,
    // from 0 to 200, centres at 100, so its left edge is 68. Indices -3 and 9 are clamped to low
    // and high.
    const Case cases[] = {
        { 1, 200, 800, { 468, 0, 64, 18 } },    // wide band: centred
        { 0, 200, 800, { 68, 91, 64, 18 } },
        { 2, 200, 800, { 868.5f, 182, 64, 18 } },
        { 1, 100, 140, { 100, 0, 64, 18 } },    // narrower than the tag: at the band's left edge
        { 2, 200, 980, { 980, 182, 64, 18 } },
        { 0, 0, 800, { 0, 91, 64, 18 } },       // empty band
        { -3, 200, 800, { 68, 91, 64, 18 } },   // band clamped to low
        { 9, 200, 800, { 868.5f, 182, 64, 18 } }, // ... and to high
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "band " << c.band << " with lines at " << c.lowX << ", " << c.highX);
        EXPECT_EQ (overlay.getMixTagBounds (c.band, c.lowX, c.highX), c.expected);
    }
}

TEST_F (ChartOverlayTest, DraggingAMixTagFollowsThePointerBetweenTheStrips)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    const auto lowX = (float) overlay.getHandle (0).getLineX();
    const auto highX = (float) overlay.getHandle (1).getLineX();
    const auto tag = overlay.getMixTagBounds (1, lowX, highX);
    // A press on the mid tag's centre starts a mix drag instead of selecting a band.
    overlay.mouseDown (at (overlay, tag.getCentreX(), tag.getCentreY()));

    struct Case { float y; float percent; bool fires; };
    // Worked: the mix runs from row 9 at 100% to row 191 at 0%, so y 100 gives (191 - 100) / 182 =
    // 50%. Rows outside 9..191 clamp. A row fires only when the clamped value differs from the
    // stored one.
    const Case cases[] = {
        { 9.0f, 100.0f, false },            // the top of the usable area: unchanged 100 %
        { (float) height - 9.0f, 0.0f, true },
        { (float) height + 40.0f, 0.0f, false }, // beyond the bottom: clamped, unchanged
        { 100.0f, 50.0f, true },            // the middle of 182 rows
        { -30.0f, 100.0f, true },           // above the top: clamped
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        const auto before = log.mixChanges.size();
        overlay.mouseDrag (at (overlay, tag.getCentreX(), c.y, true));
        EXPECT_FLOAT_EQ (overlay.getBandMix (Band::mid), c.percent);
        EXPECT_EQ (log.mixChanges.size(), before + (c.fires ? 1u : 0u));
        if (c.fires)
        {
            EXPECT_EQ (log.mixBands.back(), Band::mid);
            EXPECT_FLOAT_EQ (log.mixChanges.back(), c.percent);
        }
    }
    overlay.mouseUp (at (overlay, tag.getCentreX(), 100.0f));
    // This drag comes after the release, so the mix stays at the 100% left by the last row.
    overlay.mouseDrag (at (overlay, tag.getCentreX(), 150.0f, true)); // after the release: ignored
    EXPECT_FLOAT_EQ (overlay.getBandMix (Band::mid), 100.0f);
    EXPECT_TRUE (log.selections.empty()); // a press on a mix tag selects nothing
}

TEST_F (ChartOverlayTest, AMixTagDragIsOneGestureFromPressToRelease)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    // The high band's tag starts at 100%, so each of the three drags changes the value.
    const auto tag = overlay.getMixTagBounds (2, (float) overlay.getHandle (0).getLineX(),
                                              (float) overlay.getHandle (1).getLineX());
    overlay.mouseDown (at (overlay, tag.getCentreX(), tag.getCentreY()));
    for (const auto y : { 60.0f, 80.0f, 120.0f })
        overlay.mouseDrag (at (overlay, tag.getCentreX(), y, true));
    overlay.mouseUp (at (overlay, tag.getCentreX(), 120.0f));
    overlay.mouseUp (at (overlay, tag.getCentreX(), 120.0f)); // a stray release ends nothing more

    const std::vector<std::string> expected { "mixstart", "mix", "mix", "mix", "mixend" };
    EXPECT_EQ (log.events, expected);
    // Both mixstart and mixend carry the band the press landed on.
    EXPECT_EQ (log.mixGestureBands, (std::vector<Band> { Band::high, Band::high }));

    // A click outside every mix tag selects a band and is no mix gesture.
    log.events.clear();
    // x 20 lies in the low band, left of the 200 Hz line, and row 150 is clear of every mix tag.
    clickOverlay (20.0f, 150.0f);
    EXPECT_EQ (log.events, (std::vector<std::string> { "select" }));
}

TEST_F (ChartOverlayTest, ClickInABandSelectsItOnce)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    const auto lowX = (float) overlay.getHandle (0).getLineX();
    const auto highX = (float) overlay.getHandle (1).getLineX();
    struct Case { float x; Band selected; bool fires; };
    // Selection fires only when the band changes. A click exactly on either line counts as the mid
    // band, so the click on highX selects mid and the next one, on lowX, changes nothing.
    const Case cases[] = {
        { lowX - 50.0f, Band::low, true },
        { lowX - 10.0f, Band::low, false }, // already selected
        { highX + 50.0f, Band::high, true },
        { highX, Band::mid, true },         // on a line: the middle band
        { lowX, Band::mid, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        const auto before = log.selections.size();
        clickOverlay (c.x, 150.0f);
        EXPECT_EQ (overlay.getSelectedBand(), c.selected);
        EXPECT_EQ (log.selections.size(), before + (c.fires ? 1u : 0u));
        if (c.fires)
        {
            EXPECT_EQ (log.selections.back(), c.selected);
        }
    }
}

TEST_F (ChartOverlayTest, DisabledOverlayIgnoresThePointer)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    // Once disabled, the overlay click, the tag drag and the mix drag below are all ignored.
    overlay.setEnabled (false);
    clickOverlay (20.0f, 150.0f);
    auto& tag = overlay.getTag (0);
    tag.mouseDown (at (tag, 11.0f, 30.0f));
    tag.mouseDrag (at (tag, 300.0f, 30.0f, true));
    tag.mouseUp (at (tag, 300.0f, 30.0f));
    const auto mixTag = overlay.getMixTagBounds (1, (float) overlay.getHandle (0).getLineX(),
                                                 (float) overlay.getHandle (1).getLineX());
    overlay.mouseDown (at (overlay, mixTag.getCentreX(), mixTag.getCentreY()));
    overlay.mouseDrag (at (overlay, mixTag.getCentreX(), 150.0f, true));
    EXPECT_TRUE (log.events.empty());
    EXPECT_EQ (overlay.getSelectedBand(), Band::mid);
    EXPECT_NEAR (overlay.getLowCrossover(), 200.0f, 0.01f);
    EXPECT_FLOAT_EQ (overlay.getBandMix (Band::mid), 100.0f);
}

TEST_F (ChartOverlayTest, EdgeStripsLetClicksThroughExceptOnMixTags)
{
    overlay.setCrossoverFrequencies (200.0f, 2000.0f);
    overlay.setBandMix (Band::high, 0.0f); // the high tag sits at the bottom, over the lower strip
    const auto lowX = (float) overlay.getHandle (0).getLineX();
    const auto highX = (float) overlay.getHandle (1).getLineX();
    const auto midTag = overlay.getMixTagBounds (1, lowX, highX).toNearestInt();
    const auto highTag = overlay.getMixTagBounds (2, lowX, highX).toNearestInt();
    struct Case { const char* where; int x, y; bool hits; int tagBand; };
    // Rows 0..8 and 191..199 form the strips outside the 182 usable rows. There hitTest is false
    // unless a mix tag covers the point, and mixTagAt gives that tag's band index or -1.
    const Case cases[] = {
        { "top strip", 50, 8, false, -1 },
        { "first usable row", 50, 9, true, -1 },
        { "last usable row", 50, height - 10, true, -1 },
        { "bottom strip", 50, height - 9, false, -1 },
        { "mid tag in the top strip", midTag.getCentreX(), 2, true, 1 },
        { "high tag in the bottom strip", highTag.getCentreX(), height - 3, true, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        EXPECT_EQ (overlay.hitTest (c.x, c.y), c.hits);
        EXPECT_EQ (overlay.mixTagAt ({ c.x, c.y }), c.tagBand);
    }
}

TEST_F (ChartOverlayTest, BandMixIsClampedAndBadInputIsIgnored)
{
    struct Case { float percent; float stored; };
    // The NaN row runs after -5, so the expected 0 is the value left by the row before: NaN is
    // ignored, not clamped.
    const Case cases[] = { { 40.0f, 40.0f }, { 150.0f, 100.0f }, { -5.0f, 0.0f }, { std::nanf (""), 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        overlay.setBandMix (Band::low, c.percent);
        EXPECT_FLOAT_EQ (overlay.getBandMix (Band::low), c.stored);
    }
    // Band 7 is outside the three bands, so setting it changes nothing and reading it gives 0.
    // Band -1 reads the default colour.
    overlay.setBandMix ((Band) 7, 20.0f);
    EXPECT_FLOAT_EQ (overlay.getBandMix ((Band) 7), 0.0f);
    EXPECT_EQ (overlay.getBandColour ((Band) -1), juce::Colour());
    overlay.setCrossoverFrequencies (std::nanf (""), 3000.0f); // a NaN crossover keeps its value
    EXPECT_FLOAT_EQ (overlay.getLowCrossover(), 20.0f);
    EXPECT_NEAR (overlay.getHighCrossover(), 3000.0f, 0.01f);
    EXPECT_TRUE (log.events.empty());
}

TEST_F (ChartOverlayTest, SettersRepaintOnlyOnChangesExceptTheColours)
{
    test::RepaintCounter repaints (overlay);
    struct Step { const char* what; std::function<void()> apply; bool repaints; };
    const auto colours = [&] { overlay.setBandColours (overlay.getBandColour (Band::low), overlay.getBandColour (Band::mid),
                                                       overlay.getBandColour (Band::high)); };
    // Steps run in order on one overlay. 180 clamps to the stored 100, so nothing repaints.
    // Setting the colours repaints even when they are unchanged.
    const std::vector<Step> steps {
        { "the same mix", [&] { overlay.setBandMix (Band::mid, 100.0f); }, false },
        { "a mix clamped to the stored one", [&] { overlay.setBandMix (Band::mid, 180.0f); }, false },
        { "a new mix", [&] { overlay.setBandMix (Band::mid, 40.0f); }, true },
        { "the selected band", [&] { overlay.setSelectedBand (Band::mid); }, false },
        { "another band", [&] { overlay.setSelectedBand (Band::low); }, true },
        { "the same colours", colours, true },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        repaints.reset();
        step.apply();
        EXPECT_EQ (repaints.count() > 0, step.repaints);
    }

    // A mix drag that does not change the value still repaints (the pointer moved), without a callback.
    const auto tag = overlay.getMixTagBounds (1, 0.0f, (float) (width - 1));
    overlay.mouseDown (at (overlay, tag.getCentreX(), tag.getCentreY()));
    overlay.mouseDrag (at (overlay, tag.getCentreX(), tag.getCentreY(), true));
    repaints.reset();
    overlay.mouseDrag (at (overlay, tag.getCentreX() + 5.0f, tag.getCentreY(), true));
    EXPECT_GT (repaints.count(), 0);
    overlay.mouseUp (at (overlay, tag.getCentreX(), tag.getCentreY()));
    // Across the whole gesture exactly one mix change is reported.
    EXPECT_EQ (log.mixChanges.size(), 1u);
}

// The up-down cursor over a mix tag needs the real pointer position: a window on the X display.
// A real window: it takes its turn on the display with the other windowed tests.
class ChartOverlayOnDisplay : public ChartOverlayTest {};

TEST_F (ChartOverlayOnDisplay, MixTagsShowTheUpDownCursor)
{
    QUENCHLET_REQUIRE_DISPLAY();
    // Puts the overlay at 40,40 on the desktop, so localPointToGlobal gives screen positions the
    // main mouse source can move to.
    overlay.setBounds (40, 40, width, height);
    overlay.addToDesktop (0);
    const auto tag = overlay.getMixTagBounds (1, 0.0f, (float) (width - 1)).toNearestInt();
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();

    mouse.setScreenPosition (overlay.localPointToGlobal (tag.getCentre()).toFloat());
    EXPECT_TRUE (overlay.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    mouse.setScreenPosition (overlay.localPointToGlobal (juce::Point<int> (300, 150)).toFloat());
    EXPECT_TRUE (overlay.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor));
    // The frequency tag's cursor is the left-right one, whatever the pointer's position.
    EXPECT_TRUE (overlay.getTag (0).getMouseCursor() == juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    overlay.removeFromDesktop();
}

TEST_F (ChartOverlayTest, SelectedBandIsTintedInItsColourOnceTheCrossoversSplitTheChart)
{
    const auto background = juce::Colour (0xff15181b);
    const auto lowColour = juce::Colour (0xff3e87f5), midColour = juce::Colour (0xfff67f2d),
               highColour = juce::Colour (0xff4cd964);
    overlay.setBandColours (lowColour, midColour, highColour);
    EXPECT_EQ (overlay.getBandColour (Band::high), highColour);

    const auto render = [&]
    {
        return test::paintedImage (width, height, background, [&] (juce::Graphics& g) { overlay.paintEntireComponent (g, false); });
    };
    // The expected tint is the band colour at 22% alpha laid over the background.
    const auto tinted = [&] (juce::Colour c) { return background.overlaidWith (c.withAlpha (0.22f)); };
    // Sample points in the lower half, away from lines, tags and handles.
    const juce::Point<int> inLow { 120, 170 }, inMid { 500, 170 }, inHigh { 900, 170 }, inTopStrip { 400, 4 };

    // Parked crossovers: one band, no tint.
    auto image = render();
    EXPECT_TRUE (coloursNear (image.getPixelAt (inMid.x, inMid.y), background));

    // Once 200 Hz and 5000 Hz split the chart, the default mid selection is tinted between its
    // lines. The low and high bands and the top strip stay background.
    overlay.setCrossoverFrequencies (200.0f, 5000.0f);
    image = render();
    EXPECT_TRUE (coloursNear (image.getPixelAt (inMid.x, inMid.y), tinted (midColour)));
    EXPECT_TRUE (coloursNear (image.getPixelAt (inLow.x, inLow.y), background));
    EXPECT_TRUE (coloursNear (image.getPixelAt (inHigh.x, inHigh.y), background));
    EXPECT_TRUE (coloursNear (image.getPixelAt (inTopStrip.x, inTopStrip.y), background)); // the tint spans the usable rows

    // The tint follows the selection to the high band. setSelectedBand fires no onBandSelected, as
    // the empty log shows.
    overlay.setSelectedBand (Band::high);
    image = render();
    EXPECT_TRUE (coloursNear (image.getPixelAt (inHigh.x, inHigh.y), tinted (highColour)));
    EXPECT_TRUE (coloursNear (image.getPixelAt (inMid.x, inMid.y), background));
    EXPECT_TRUE (log.events.empty());
}

TEST_F (ChartOverlayTest, MixTagOutlineUsesTheBandColour)
{
    const auto background = juce::Colour (0xff15181b);
    const auto midColour = juce::Colour (0xff22d68a);
    overlay.setBandColours (juce::Colour (0xff3e87f5), midColour, juce::Colour (0xff4cd964));
    overlay.setCrossoverFrequencies (200.0f, 5000.0f);
    overlay.setBandMix (Band::mid, 50.0f);
    const auto tag = overlay.getMixTagBounds (1, (float) overlay.getHandle (0).getLineX(),
                                              (float) overlay.getHandle (1).getLineX());
    const auto image = test::paintedImage (width, height, background,
                                           [&] (juce::Graphics& g) { overlay.paintEntireComponent (g, false); });
    // The outline runs along the tag's bottom edge (1 px centred on it); the plate fills inside.
    const int x = juce::roundToInt (tag.getX()) + 12;
    const auto plate = juce::Colour (0xff0a0d11);
    // The row just above the rounded bottom edge samples the 1-px outline. x sits 12 px inside the
    // tag's left edge.
    const auto edge = image.getPixelAt (x, juce::roundToInt (tag.getBottom()) - 1);
    // Comparing channels rather than exact colours tolerates the thin outline blending with the
    // plate and background.
    EXPECT_GT (edge.getGreen(), plate.getGreen() + 40) << "outline tinted green";
    EXPECT_GT (edge.getGreen(), edge.getRed() + 20);
    // A point 3 px in and 2 px down lies inside the outline, on the plate.
    EXPECT_TRUE (coloursNear (image.getPixelAt (juce::roundToInt (tag.getX()) + 3, juce::roundToInt (tag.getY()) + 2), plate));
}

} // namespace
} // namespace brindlewood::ui_pro::controls
