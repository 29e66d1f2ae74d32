/*
 * Checks that SidePanel paints a divider only for a non-negative x with a non-empty span, and that
 * setDivider repaints only when its arguments change.
 */
#include "ui_pro/primitives/SidePanel.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::primitives
{
namespace
{
using test::channelSum;
using test::RepaintCounter;
using test::snapshotOf;

TEST (SidePanel, DrawsTheDividerOnlyWhenPlaced)
{
    struct Case { int x, top, bottom; bool expectDivider; };
    const Case cases[] = {
        { -1, 10, 100, false },
        { 60, 50, 50, false },  // empty span
        { 60, 80, 20, false },  // inverted span
        { 60, 10, 100, true },
    };
    const auto plainPanel = [] {
        SidePanel panel;
        panel.setBounds (0, 0, 120, 120);
        return snapshotOf (panel);
    }();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + " " + juce::String (c.top) + ".." + juce::String (c.bottom));
        SidePanel panel;
        panel.setBounds (0, 0, 120, 120);
        panel.setDivider (c.x, c.top, c.bottom);
        const auto image = snapshotOf (panel);
        // With x = -1 there is no divider column, so column 60 is sampled instead, where a stray
        // divider would show.
        const int column = c.x >= 0 ? c.x : 60;
        const bool changed = image.getPixelAt (column, 60) != plainPanel.getPixelAt (column, 60);
        EXPECT_EQ (changed, c.expectDivider);
        if (c.expectDivider)
        {
            EXPECT_GT (channelSum (image.getPixelAt (column, 60)), channelSum (plainPanel.getPixelAt (column, 60)) + 20);
            // Row 110 lies past the span's bottom of 100, so it must match the undivided panel.
            EXPECT_EQ (image.getPixelAt (column, 110), plainPanel.getPixelAt (column, 110)) << "below the span";
        }
    }
}

TEST (SidePanel, RepaintsOnlyWhenTheDividerMoves)
{
    SidePanel panel;
    panel.setBounds (0, 0, 120, 120);
    panel.setVisible (true);
    RepaintCounter repaints (panel);
    // The test expects -1, 0, 0 to match the panel's starting state, so no repaint.
    panel.setDivider (-1, 0, 0);
    EXPECT_EQ (repaints.count(), 0);
    panel.setDivider (40, 0, 0);
    panel.setDivider (40, 0, 90);
    // Repeating the same arguments must not repaint, so only the two calls above count.
    panel.setDivider (40, 0, 90);
    EXPECT_EQ (repaints.count(), 2);
}

} // namespace
} // namespace brindlewood::ui_pro::primitives
