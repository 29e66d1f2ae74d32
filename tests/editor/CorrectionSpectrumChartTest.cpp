#include "editor/EditorTestSupport.h"
#include "helpers/EditorAudio.h"
#include "helpers/UiTestSupport.h"

#include "ui_pro/DesignTokens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brindlewood::quenchlet
{
namespace
{
using test::EditorFixture;

/** The column of the chart's 1 kHz grid line. */
int oneKilohertzColumn (QuenchletEditor::CorrectionSpectrumChart& chart)
{
    const auto plot = chart.getPlotBounds();
    return juce::roundToInt (plot.getX() + plot.getWidth() * correctionAxisPosition (1000.0f));
}

/** A valid snapshot of `bins` bins spread over 20 Hz .. 20 kHz on a log scale. */
CorrectionSnapshot snapshotOf (int bins, float gain1, float gain2, float level = 0.5f)
{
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
    ChartTest() { editor->setSize (1672, 868); }

    QuenchletEditor::CorrectionSpectrumChart& chart() { return editor->getChart (0); }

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
    const float hz[] = { 10.0f, 100.0f, std::numeric_limits<float>::quiet_NaN(), 1000.0f, 25000.0f, 10000.0f };
    for (size_t i = 0; i < 6; ++i)
        s.binHz[i] = hz[i];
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

TEST_F (ChartTest, BinsInOnePixelColumnKeepOnlyTheirExtremes)
{
    // Two bins a hundredth of a hertz apart: one column, both its lowest and highest value.
    auto s = snapshotOf (2, 1.0f, 1.0f);
    s.binHz[0] = 1000.0f;
    s.binHz[1] = 1000.01f;
    s.gainLane1[1] = s.gainLane2[1] = 0.0f;
    paint (s);
    EXPECT_EQ (chart().getLastCurves().pointCount, 2);
    EXPECT_FLOAT_EQ (chart().getLastCurves().maxReductionDb, 12.0f);

    // The processor's 2049 bins over a plot some 1100 pixels wide: at most two points a column.
    const auto dense = snapshotOf (2049, 0.5f, 0.5f);
    paint (dense);
    const auto columns = (int) std::ceil (chart().getPlotBounds().getWidth()) + 1;
    EXPECT_LE (chart().getLastCurves().pointCount, 2 * columns);
    EXPECT_LT (chart().getLastCurves().pointCount, 2049);
}

TEST_F (ChartTest, AOneBinDipShowsAtItsDepth)
{
    // Linear bins as the engine sends them, dense at the top of the axis; one bin at 8 kHz
    // reduces by 12 dB, its neighbours not at all.
    CorrectionSnapshot s;
    s.valid = true;
    s.binCount = maxCorrectionBins;
    s.laneCount = 2;
    for (int i = 0; i < maxCorrectionBins; ++i)
    {
        s.binHz[(size_t) i] = 24000.0f * (float) i / (float) (maxCorrectionBins - 1);
        s.levelLane1[(size_t) i] = s.levelLane2[(size_t) i] = 0.2f;
        s.gainLane1[(size_t) i] = s.gainLane2[(size_t) i] = 1.0f;
    }
    const auto dipBin = (size_t) std::lround (8000.0f / 24000.0f * (float) (maxCorrectionBins - 1));
    s.gainLane1[dipBin] = s.gainLane2[dipBin] = 0.0f;

    const auto image = paint (s);
    const auto plot = chart().getPlotBounds();
    const auto dipX = plot.getX() + plot.getWidth() * correctionAxisPosition (s.binHz[dipBin]);
    const auto deepY = plot.getBottom() - 7.0f;

    float deepest = 0.0f;
    for (const auto& p : chart().getLastCurves().correctionPoints)
        deepest = std::max (deepest, p.y);
    EXPECT_FLOAT_EQ (deepest, deepY);

    // Drawn there in the accent, while the well beside the dip at that depth stays dark.
    const auto accent = ui_pro::accentColour (chart().getAccentIndex());
    const auto atDip = image.getPixelAt (juce::roundToInt (dipX), juce::roundToInt (deepY) - 1);
    EXPECT_LT (std::abs ((int) atDip.getRed() - (int) accent.getRed()) + std::abs ((int) atDip.getGreen() - (int) accent.getGreen()), 90);
    EXPECT_LT (ui_pro::test::channelSum (image.getPixelAt (juce::roundToInt (dipX) + 20, juce::roundToInt (deepY) - 1)), 120);
}

TEST_F (ChartTest, CurveCoverHoldsEachCurveAndLeavesTheRestOfThePlot)
{
    // Flat curves: no reduction (the 0 dB row) and the level at half height, with a 12 dB dip
    // in one bin; a tick repaints only what this cover and the previous one hold.
    auto s = snapshotOf (400, 1.0f, 1.0f, 0.5f);
    const size_t dipBin = 300;
    s.gainLane1[dipBin] = s.gainLane2[dipBin] = 0.0f;
    paint (s);

    const auto plot = chart().getPlotBounds();
    const auto zeroDbY = plot.getY() + 7.0f, deepY = plot.getBottom() - 7.0f, levelY = plot.getCentreY();
    const auto& cover = chart().getCurveCover();
    const auto dipX = plot.getX() + plot.getWidth() * correctionAxisPosition (s.binHz[dipBin]);
    int stripsWithDip = 0;
    for (int i = 0; i < cover.getStripCount(); ++i)
    {
        SCOPED_TRACE (i);
        const auto correction = cover.getCorrectionRows (i), level = cover.getLevelRows (i);
        ASSERT_FALSE (correction.isEmpty());
        ASSERT_FALSE (level.isEmpty());
        EXPECT_TRUE (correction.contains (zeroDbY));
        EXPECT_TRUE (level.contains (levelY));
        EXPECT_LT (level.getLength(), 8.0f);
        EXPECT_FALSE (level.contains (plot.getY() + 0.25f * plot.getHeight()));
        if (correction.contains (deepY))
            ++stripsWithDip;
        else
            EXPECT_LT (correction.getEnd(), levelY) << "nothing between the curves";
    }
    EXPECT_GE (stripsWithDip, 1);
    EXPECT_LE (stripsWithDip, 3) << "the dip at x " << dipX << " widens only its own strips";
}

TEST_F (ChartTest, StillLayersFollowSizeCaptionAccentAndOverlay)
{
    const auto snapshot = snapshotOf (1024, 0.0f, 0.0f);
    const auto accentAtDepth = [this, &snapshot] (int accent)
    {
        chart().setAccentIndex (accent);
        const auto image = paint (snapshot);
        const auto plot = chart().getPlotBounds();
        return image.getPixelAt (juce::roundToInt (plot.getCentreX()), juce::roundToInt (plot.getBottom() - 7.0f));
    };
    const auto first = accentAtDepth (16), second = accentAtDepth (19);
    const auto near = [] (juce::Colour a, juce::Colour b)
    { return std::abs ((int) a.getRed() - (int) b.getRed()) + std::abs ((int) a.getGreen() - (int) b.getGreen())
             + std::abs ((int) a.getBlue() - (int) b.getBlue()) < 60; };
    EXPECT_TRUE (near (first, ui_pro::accentColour (16)));
    EXPECT_TRUE (near (second, ui_pro::accentColour (19))) << "the curve keeps its old colour";

    // The 1 kHz grid line moves with the plot when the chart is resized.
    const auto gridColumnAt = [this] (const juce::Image& image)
    { return image.getPixelAt (oneKilohertzColumn (chart()), juce::roundToInt (chart().getPlotBounds().getBottom() - 2.0f)); };
    const auto wide = paint (CorrectionSnapshot {});
    const auto wideGrid = gridColumnAt (wide);
    chart().setSize (chart().getWidth() - 301, chart().getHeight());
    const auto narrow = paint (CorrectionSnapshot {});
    EXPECT_EQ (gridColumnAt (narrow), wideGrid);
    EXPECT_NE (gridColumnAt (narrow), narrow.getPixelAt (oneKilohertzColumn (chart()) + 3, juce::roundToInt (chart().getPlotBounds().getBottom() - 2.0f)))
        << "a line, not an even fill";

    // A new caption redraws the title row.
    const auto titleRow = [] (const juce::Image& image)
    {
        juce::Array<juce::Colour> pixels;
        for (int x = image.getWidth() - 80; x < image.getWidth() - 9; ++x)
            for (int y = 2; y < 16; ++y)
                pixels.add (image.getPixelAt (x, y));
        return pixels;
    };
    chart().setCaption ("STEREO");
    const auto before = titleRow (paint (CorrectionSnapshot {}));
    chart().setCaption ("SIDE");
    EXPECT_NE (titleRow (paint (CorrectionSnapshot {})), before);

    // The overlay is part of the picture: selecting the low band tints it.
    const auto lowBandPoint = [this] (const juce::Image& image)
    { return image.getPixelAt (chart().overlay.getX() + 4, chart().overlay.getY() + chart().overlay.getHeight() / 2); };
    chart().overlay.setCrossoverFrequencies (500.0f, 5000.0f);
    chart().overlay.setSelectedBand (ui_pro::controls::MultibandChartOverlay::Band::mid);
    const auto untinted = lowBandPoint (paint (CorrectionSnapshot {}));
    chart().overlay.setSelectedBand (ui_pro::controls::MultibandChartOverlay::Band::low);
    EXPECT_GT (ui_pro::test::channelSum (lowBandPoint (paint (CorrectionSnapshot {}))), ui_pro::test::channelSum (untinted) + 20);
}

TEST_F (ChartTest, CorrectionCurveIsDrawnInTheAccentAtItsDepth)
{
    const auto plot = chart().getPlotBounds();
    const auto x = juce::roundToInt (plot.getCentreX());
    const auto deepY = juce::roundToInt (plot.getBottom() - 7.0f);
    const auto accent = ui_pro::accentColour (chart().getAccentIndex());

    const auto deep = paint (snapshotOf (1024, 0.0f, 0.0f));
    const auto drawn = deep.getPixelAt (x, deepY);
    EXPECT_GT (drawn.getAlpha(), 200);
    EXPECT_LT (std::abs ((int) drawn.getRed() - (int) accent.getRed()) + std::abs ((int) drawn.getGreen() - (int) accent.getGreen()), 60);

    // Without audio the well stays dark there.
    const auto waiting = paint (CorrectionSnapshot {});
    EXPECT_LT (ui_pro::test::channelSum (waiting.getPixelAt (x, deepY)), 90);
}

TEST_F (ChartTest, TinyChartsDrawNothing)
{
    auto& c = chart();
    struct Case { int w, h; bool draws; };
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
    EXPECT_FLOAT_EQ (c.getPlotBounds().getHeight(), 18.0f);
}

TEST_F (ChartTest, AudioThroughTheProcessorShowsLiveCorrection)
{
    test::prepareStereo (*processor, 48000.0, 512);
    test::PinkNoiseWithResonances source (48000.0, { 2500.0 }, 0.1f, 0.3f);
    test::runAudio (*processor, source, 1.0, 512);
    editor->runTimerTick();
    (void) ui_pro::test::snapshotOf (chart());
    EXPECT_TRUE (chart().getLastCurves().hasAudio);
    EXPECT_TRUE (chart().getLastCurves().started);
    EXPECT_GT (chart().getLastCurves().pointCount, 100);
    EXPECT_GT (chart().getLastCurves().maxReductionDb, 0.05f);
}

class ChartRepaintTest : public ChartTest
{
protected:
    ChartRepaintTest()
    {
        editor->setVisible (true);
        test::prepareStereo (*processor, 48000.0, 512);
    }

    /** What one timer tick asks to repaint within the chart's bounds, in chart coordinates. */
    juce::RectangleList<int> tickRepaintsOfChart()
    {
        repaints.reset();
        editor->runTimerTick();
        juce::RectangleList<int> inChart;
        const auto chartArea = editor->getLocalArea (&chart(), chart().getLocalBounds());
        for (const auto& r : repaints.area())
            if (r.intersects (chartArea))
                inChart.add (chart().getLocalArea (editor.get(), r.getIntersection (chartArea)));
        return inChart;
    }

    void paintChart() { (void) ui_pro::test::snapshotOf (chart()); }

    ui_pro::test::RepaintCounter repaints { *editor };  // what the views below the editor ask to repaint
    test::PinkNoiseWithResonances source { 48000.0, { 2500.0 }, 0.1f, 0.3f };
};

TEST_F (ChartRepaintTest, TicksRepaintThePlotOnlyWhenTheSnapshotChanged)
{
    // Nothing painted yet: the first tick asks for the live area (and syncs the overlay).
    EXPECT_TRUE (tickRepaintsOfChart().getBounds().contains (chart().getLiveArea()));

    paintChart();
    EXPECT_TRUE (tickRepaintsOfChart().isEmpty()) << "no audio since the paint";

    // New audio: the parts of the plot where the curves were or are now, and nothing else.
    test::runAudio (*processor, source, 0.2, 512);
    const auto afterAudio = tickRepaintsOfChart();
    EXPECT_FALSE (afterAudio.isEmpty());
    EXPECT_TRUE (chart().getLiveArea().contains (afterAudio.getBounds()));
    EXPECT_GE (afterAudio.getBounds().getY(), 18) << "the title row stays";

    paintChart();
    EXPECT_TRUE (tickRepaintsOfChart().isEmpty()) << "transport stopped";

    // A paint of a part of the plot only (a handle moved) shows the curves the rest shows, and
    // leaves the next tick to follow new audio.
    test::runAudio (*processor, source, 0.2, 512);
    {
        juce::Image image (juce::Image::ARGB, chart().getWidth(), chart().getHeight(), true);
        juce::Graphics g (image);
        g.reduceClipRegion (chart().getLiveArea().withWidth (40));
        chart().paintEntireComponent (g, true);
    }
    EXPECT_FALSE (tickRepaintsOfChart().isEmpty());
    EXPECT_TRUE (tickRepaintsOfChart().isEmpty()) << "nothing new since";
}

TEST_F (ChartRepaintTest, RepaintingWhatATickAsksForGivesTheWholePicture)
{
    // The design size and the smallest, pixel for pixel; and three quarters, where the
    // layers kept in images are resampled: JUCE's images of buffered views then round the
    // edges of a part repainted apart by a step or two, which no eye sees, while a strip left
    // out would differ by far more.
    struct Case { int laneMode, width, height, tolerance; };
    for (const auto c : { Case { 0, 1672, 868, 0 }, Case { 1, 1672, 868, 0 }, Case { 0, 836, 434, 0 }, Case { 1, 836, 434, 0 },
                          Case { 0, 1254, 651, 2 }, Case { 1, 1254, 651, 2 } })
    {
        SCOPED_TRACE (juce::String (c.laneMode) + " at " + juce::String (c.width));
        editor->setSize (c.width, c.height);
        set ("lane_mode", (float) c.laneMode);
        test::runAudio (*processor, source, 0.3, 512);
        editor->runTimerTick();
        juce::Image updated (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (updated);
            editor->paintEntireComponent (g, true);
        }

        test::runAudio (*processor, source, 0.1, 512);
        repaints.reset();
        editor->runTimerTick();
        ASSERT_FALSE (repaints.area().isEmpty());
        {
            juce::Graphics g (updated);
            g.reduceClipRegion (repaints.area());
            editor->paintEntireComponent (g, true);
        }

        juce::Image whole (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        {
            juce::Graphics g (whole);
            editor->paintEntireComponent (g, true);
        }
        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                differing += ui_pro::test::coloursNear (updated.getPixelAt (x, y), whole.getPixelAt (x, y), c.tolerance) ? 0 : 1;
        EXPECT_EQ (differing, 0);
    }
}

TEST_F (ChartRepaintTest, LiveAreaHoldsTheCurvesAndTheReadout)
{
    const auto plot = chart().getPlotBounds();
    const auto live = chart().getLiveArea().toFloat();
    EXPECT_TRUE (live.contains (plot.expanded (7.0f)));  // a 2 px stroke's mitred tips reach up to 7 px beyond its points
    EXPECT_TRUE (live.contains (juce::Rectangle<float> (plot.getRight() - 104.0f, plot.getY() + 15.0f, 100.0f, 14.0f)));
    EXPECT_GE (live.getY(), 18.0f);
}

TEST_F (ChartRepaintTest, OverlaysRepaintOnlyWhenTheirParametersMove)
{
    editor->runTimerTick();
    const auto overlayArea = editor->getLocalArea (&chart().overlay, chart().overlay.getLocalBounds());
    const auto tickTouchesOverlay = [&]
    {
        paintChart();
        repaints.reset();
        editor->runTimerTick();
        bool touched = false;
        for (const auto& r : repaints.area())
            touched = touched || r.intersects (overlayArea);
        return touched;
    };
    EXPECT_FALSE (tickTouchesOverlay());

    set ("lowMidHz1", 400.0f);
    EXPECT_TRUE (tickTouchesOverlay());
    EXPECT_NEAR (chart().overlay.getLowCrossover(), 400.0f, 1.0f);
    EXPECT_FALSE (tickTouchesOverlay());
}

} // namespace
} // namespace brindlewood::quenchlet
