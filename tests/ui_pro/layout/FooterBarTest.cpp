#include "ui_pro/layout/FooterBar.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

namespace brindlewood::ui_pro::layout
{
namespace
{
using test::channelSum;
using test::coloursNear;

TEST (FooterBar, StartsEmptyAndUnsized)
{
    FooterBar footer;
    EXPECT_EQ (footer.getNumItems(), 0);
    EXPECT_EQ (footer.getNumChildComponents(), 0);
    EXPECT_TRUE (footer.getBounds().isEmpty());
    EXPECT_FALSE (footer.isOpaque());
}

TEST (FooterBar, ContentBoundsAreInsetBy12And6)
{
    struct Case { int w, h; juce::Rectangle<int> expected; };
    const Case cases[] = {
        { 1648, 56, { 12, 6, 1624, 44 } },
        { 20, 56, { 12, 6, 0, 44 } },  // 20 - 24 is below 1
        { 25, 13, { 12, 6, 1, 1 } },
        { 200, 12, { 12, 6, 176, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.w << " x " << c.h);
        FooterBar footer;
        footer.setSize (c.w, c.h);
        EXPECT_EQ (footer.getContentBounds(), c.expected);
    }
}

TEST (FooterBar, PaintsARecessedBodyWithAnOutline)
{
    const auto background = juce::Colour (0xff30363c);
    FooterBar footer;
    footer.setSize (400, 56);
    const auto image = test::paintedImage (400, 56, background, [&] (juce::Graphics& g) { footer.paintEntireComponent (g, false); });
    const auto outline = juce::Colour (0xff252d34);

    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 28), outline));   // left edge
    EXPECT_TRUE (coloursNear (image.getPixelAt (200, 0), outline));  // top edge, over the divider line
    EXPECT_TRUE (coloursNear (image.getPixelAt (399, 28), outline)); // right edge
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 0), background, 40)); // the rounded corner lets the background show
    // The recessed body: dark, darker under its top edge (inner shadow) than near its bottom.
    const auto middle = image.getPixelAt (200, 40);
    EXPECT_TRUE (coloursNear (middle, juce::Colour (0xff07090b), 6));
    EXPECT_LE (channelSum (image.getPixelAt (200, 4)), channelSum (middle));
}

} // namespace
} // namespace brindlewood::ui_pro::layout
