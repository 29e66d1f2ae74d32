#include "editor/CorrectionCurveRaster.h"

#include <gtest/gtest.h>

namespace brindlewood::quenchlet
{
namespace
{
/** An RGB picture with a pattern in every pixel, so a blend shows wherever it lands. */
juce::Image patternedPicture (int w, int h)
{
    juce::Image image (juce::Image::RGB, w, h, false);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) (x * 7), (juce::uint8) (y * 5), (juce::uint8) (x + y)));
    return image;
}

// The overlay's runs of pixels that are not clear are measured once and then only they are
// blended: the result must equal blending every pixel of the layer, wherever its marks sit
// (at the edges, alone in a row, in rows with none) and whatever part the clip takes.
TEST (CorrectionCurveRaster, BlendingOnlyMeasuredRunsEqualsBlendingTheWholeLayer)
{
    constexpr int w = 40, h = 24;
    juce::Image layer (juce::Image::ARGB, w, h, true);
    {
        juce::Graphics g (layer);
        g.setColour (juce::Colours::orange.withAlpha (0.6f));
        g.fillRect (0, 2, 3, 4);        // at the left edge
        g.fillRect (w - 2, 5, 2, 6);    // at the right edge
        g.fillEllipse (14.3f, 9.6f, 9.0f, 7.0f);  // antialiased, partly clear
        g.setColour (juce::Colours::white);
        g.fillRect (20, 20, 1, 1);      // alone in its row
    }
    const juce::Image::BitmapData layerPixels (layer, juce::Image::BitmapData::readOnly);
    CorrectionCurveRaster::LayerRuns runs;
    runs.measure (layerPixels);
    ASSERT_EQ (runs.getNumRows(), h);
    EXPECT_TRUE (runs.runsOf (0).isEmpty());
    const auto single = runs.runsOf (20);
    ASSERT_EQ (single.end() - single.begin(), 1);
    EXPECT_EQ (*single.begin(), juce::Range<int> (20, 21));
    const auto leftAndRight = runs.runsOf (5);  // the marks at both edges, clear between
    ASSERT_EQ (leftAndRight.end() - leftAndRight.begin(), 2);
    EXPECT_EQ (leftAndRight.begin()[0], juce::Range<int> (0, 3));
    EXPECT_EQ (leftAndRight.begin()[1], juce::Range<int> (w - 2, w));

    const juce::Rectangle<int> clips[] = { { 0, 0, w, h }, { 1, 3, 17, 9 }, { 15, 0, 25, 24 }, { 30, 18, 10, 6 } };
    for (const auto& clip : clips)
    {
        SCOPED_TRACE (clip.toString());
        auto expected = patternedPicture (w, h);
        {
            juce::Graphics g (expected);
            g.reduceClipRegion (clip);
            g.drawImageAt (layer, 0, 0);
        }
        auto blended = patternedPicture (w, h);
        {
            juce::Image::BitmapData pixels (blended, juce::Image::BitmapData::readWrite);
            CorrectionCurveRaster::blendOver (pixels, clip, layerPixels, runs);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ (blended.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << "," << y;
    }
}

} // namespace
} // namespace brindlewood::quenchlet
