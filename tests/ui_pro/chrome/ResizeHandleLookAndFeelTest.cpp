/*
 * Draws the look-and-feel's corner resizer into a transparent 18 x 18 image for every combination
 * of the over and dragging flags. It then checks the most opaque pixel near the diagonal against
 * an expected ARGB colour. strongestDiagonalPixel finds that pixel. Its RGB is compared with alpha
 * forced to 255, and its alpha is checked within a band of its own.
 */
#include "ui_pro/chrome/ResizeHandleLookAndFeel.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::chrome
{
namespace
{

// The most covered pixel along the outer diagonal, unpremultiplied (its RGB is the stroke's).
juce::Colour strongestDiagonalPixel (const juce::Image& image)
{
    // A default Colour is transparent black, so the first pixel with any coverage replaces it.
    juce::Colour strongest;
    // Scans the 11 x 11 square from 4 to 14 on both axes.
    for (int x = 4; x < 15; ++x)
        for (int y = 4; y < 15; ++y)
            if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                strongest = image.getPixelAt (x, y);
    return strongest;
}

TEST (ResizeHandleLookAndFeel, GripColourFollowsTheMouseFlagsWithDraggingFirst)
{
    struct Case { bool over, dragging; juce::uint32 expected; };
    // The last two rows are identical, so dragging decides the colour whether or not over is set.
    const Case cases[] = {
        { false, false, 0x887f8a92 },
        { true, false, 0xb09aa6ae },
        { false, true, 0x99f67f2d },
        { true, true, 0x99f67f2d },
    };
    ResizeHandleLookAndFeel lookAndFeel;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ((int) c.over) + juce::String ((int) c.dragging));
        const auto image = test::paintedImage (18, 18, juce::Colours::transparentBlack, [&] (auto& g) {
            lookAndFeel.drawCornerResizer (g, 18, 18, c.over, c.dragging);
        });
        const juce::Colour expected (c.expected);
        const auto pixel = strongestDiagonalPixel (image);
        // getPixelAt returns unpremultiplied colour, so with both alphas forced to 255 the RGB
        // comparison is independent of coverage.
        EXPECT_TRUE (test::coloursNear (pixel.withAlpha ((juce::uint8) 255), expected.withAlpha ((juce::uint8) 255), 6));
        // The alpha may not exceed the expected value by more than 1 and must reach three quarters
        // of it. For 0x88 (136), that means at least 102.
        EXPECT_LE (pixel.getAlpha(), expected.getAlpha() + 1);
        EXPECT_GE (pixel.getAlpha(), expected.getAlpha() * 3 / 4);
        // (2,2) lies outside the scanned square and must stay fully transparent.
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "the top-left stays clear";
    }
}

} // namespace
} // namespace brindlewood::ui_pro::chrome
