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

// The overlay's rows are measured once and then only their non-clear columns are blended:
// the result must equal blending every pixel of the layer, wherever its marks sit (at the
// edges, alone in a row, in rows with none) and whatever part the clip takes.
TEST (CorrectionCurveRaster, BlendingOnlyMeasuredColumnsEqualsBlendingTheWholeLayer)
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
    CorrectionCurveRaster::RowExtents rows;
    CorrectionCurveRaster::measureRows (layerPixels, rows);
    ASSERT_EQ ((int) rows.size(), h);
    EXPECT_TRUE (rows[0].isEmpty());
    EXPECT_EQ (rows[20], juce::Range<int> (20, 21));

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
            CorrectionCurveRaster::blendOver (pixels, clip, layerPixels, rows);
        }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                ASSERT_EQ (blended.getPixelAt (x, y).getARGB(), expected.getPixelAt (x, y).getARGB()) << x << "," << y;
    }
}

} // namespace
} // namespace brindlewood::quenchlet
