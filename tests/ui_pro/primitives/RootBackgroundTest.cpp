/*
 * Checks that RootBackground is opaque and paints a rounded body: palette rootFill in the corners,
 * the outline on row 0, and a brightness that falls from top to bottom. It also checks that its
 * content bounds are a 12-pixel inset that never goes negative.
 */
#include "ui_pro/DesignTokens.h"
#include "ui_pro/primitives/RootBackground.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
using test::channelSum;
using test::coloursNear;
using test::snapshotOf;

TEST (RootBackground, PaintsAnOpaqueRoundedBodyLitFromAbove)
{
    RootBackground background;
    background.setBounds (0, 0, 240, 160);
    EXPECT_TRUE (background.isOpaque());

    const auto image = snapshotOf (background);
    const auto& colours = palette();
    // Outside the rounded corner the component still fills with rootFill exactly, which is why it
    // can report itself opaque.
    EXPECT_EQ (image.getPixelAt (0, 0), colours[PaletteColour::rootFill]) << "outside the rounded corner";
    EXPECT_EQ (image.getPixelAt (239, 159), colours[PaletteColour::rootFill]);
    EXPECT_TRUE (coloursNear (image.getPixelAt (120, 0), colours[PaletteColour::outline], 14)) << "outline on row 0";
    // Row 12 is brighter than row 150, showing the top-down lighting.
    EXPECT_GT (channelSum (image.getPixelAt (120, 12)), channelSum (image.getPixelAt (120, 150)));
    // Every eighth row down the centre column must be fully opaque.
    for (int y = 0; y < 160; y += 8)
        ASSERT_EQ (image.getPixelAt (120, y).getAlpha(), 255) << "opaque at row " << y;
}

TEST (RootBackground, ContentBoundsAreInsetAndNeverNegative)
{
    struct Case { int width, height; juce::Rectangle<int> expected; };
    // Each size loses 24 per axis, clamped at 0. For example, 240 x 160 gives 216 x 136, and 10 x
    // 10 gives 0 x 0 at the same 12, 12 origin.
    const Case cases[] = {
        { 240, 160, { 12, 12, 216, 136 } },
        { 24, 100, { 12, 12, 0, 76 } },
        { 10, 10, { 12, 12, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        RootBackground background;
        background.setSize (c.width, c.height);
        EXPECT_EQ (background.getContentBounds(), c.expected);
    }
}

} // namespace
} // namespace brindlewood::ui_pro::primitives
