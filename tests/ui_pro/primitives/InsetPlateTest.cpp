/*
 * Checks InsetPlate's padded content bounds for the darkFlat style, and that the style and accent
 * setters repaint only on a real change, reading the results back from snapshots of the top edge.
 */
#include "ui_pro/DesignTokens.h"
#include "ui_pro/primitives/InsetPlate.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
using test::coloursNear;
using test::RepaintCounter;
using test::snapshotOf;

TEST (InsetPlate, ContentBoundsAreInsetByThePadding)
{
    struct Case { int width, height; juce::Rectangle<int> expected; };
    // The padding is 12 on every side, so the content size is width - 24 by height - 24, clamped
    // at 0; for example, 200 x 120 gives 176 x 96.
    const Case cases[] = {
        { 20, 100, { 12, 12, 0, 76 } },  // 20 - 24 < 1
        { 200, 120, { 12, 12, 176, 96 } },
        { 25, 25, { 12, 12, 1, 1 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        InsetPlate plate (InsetPlateStyles::darkFlat);
        plate.setSize (c.width, c.height);
        EXPECT_EQ (plate.getContentBounds(), c.expected);
    }
}

TEST (InsetPlate, ShowsItsStyleAndAccentAndRepaintsOnlyOnChange)
{
    InsetPlate plate (InsetPlateStyles::darkFlat);
    plate.setBounds (0, 0, 160, 90);
    plate.setVisible (true);
    // A new plate starts with accent index 0.
    EXPECT_EQ (plate.getAccentColour(), accentColour (0));

    const auto flat = snapshotOf (plate);
    // The top edge is the outline (at its alpha, over a half-covered base: compare the hue only).
    EXPECT_TRUE (coloursNear (flat.getPixelAt (80, 0).withAlpha ((juce::uint8) 255),
                              plateOutlineColour (InsetPlateStyles::darkFlat, {}), 16));

    {
        RepaintCounter repaints (plate);
        // Setting the current style and index again requests no repaint.
        plate.setStyle (InsetPlateStyles::darkFlat);
        plate.setAccentIndex (0);
        EXPECT_EQ (repaints.count(), 0);
        // Each real change requests exactly one repaint, giving two in all.
        plate.setStyle (InsetPlateStyles::accentTinted);
        plate.setAccentIndex (6);
        EXPECT_EQ (repaints.count(), 2);
    }
    EXPECT_EQ (plate.getAccentColour(), accentColour (6));
    const auto blue = snapshotOf (plate).getPixelAt (80, 0);
    EXPECT_GT (blue.getBlue(), blue.getRed() + 60) << "accent 6 is blue";
}

} // namespace
} // namespace brindlewood::ui_pro::primitives
