/*
 * Checks where SectionTitle draws its pair of one-pixel rules for various heights, that it lets
 * mouse clicks through, and that setText repaints only when the text changes.
 */
#include "ui_pro/primitives/SectionTitle.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
using test::RepaintCounter;
using test::snapshotOf;

TEST (SectionTitle, RulesSitBelowTheTextBand)
{
    // Rows of the light rule; the black rule is the row below. Sampled far right, past the text.
    struct Case { int height, ruleRow; };
    // The expected rows fit ruleRow = max(0, height - 6): 30 gives 24, 12 gives 6, and 4 gives 0.
    const Case cases[] = { { 30, 24 }, { 4, 0 }, { 12, 6 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.height);
        SectionTitle title ("INPUT");
        title.setBounds (0, 0, 200, c.height);
        const auto image = snapshotOf (title);
        EXPECT_EQ (image.getPixelAt (190, c.ruleRow), juce::Colour (0xff3a4650));
        // The black rule row is only checked when it lies inside the component's height.
        if (c.ruleRow + 1 < c.height)
        {
            EXPECT_EQ (image.getPixelAt (190, c.ruleRow + 1), juce::Colours::black);
        }
        if (c.ruleRow > 0)
        {
            // Above the light rule, at this column, nothing is drawn, so the pixel stays
            // transparent.
            EXPECT_EQ (image.getPixelAt (190, c.ruleRow - 1).getAlpha(), 0);
        }
    }
}

TEST (SectionTitle, LetsClicksThroughAndRepaintsOnlyOnNewText)
{
    SectionTitle title ("OUTPUT");
    title.setBounds (0, 0, 120, 24);
    title.setVisible (true);
    bool selfClicks = true, childClicks = true;
    // Both flags start true, so reading false proves the title turned off clicks for itself and
    // its children.
    title.getInterceptsMouseClicks (selfClicks, childClicks);
    EXPECT_FALSE (selfClicks);
    EXPECT_FALSE (childClicks);

    RepaintCounter repaints (title);
    // Setting the same text requests no repaint; a new text requests exactly one.
    title.setText ("OUTPUT");
    EXPECT_EQ (repaints.count(), 0);
    title.setText ("INPUT");
    EXPECT_EQ (repaints.count(), 1);
}

} // namespace
} // namespace brindlewood::ui_pro::primitives
