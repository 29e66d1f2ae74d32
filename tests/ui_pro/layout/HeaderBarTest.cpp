/*
 * Checks HeaderBar's initial texts and logo, its content inset, its text setters and its painting,
 * and also the embedded KitEmblem SVG it shows. The painting tests take a snapshot with
 * test::snapshotOf and sample single pixels with colour tolerances, so they pin down layout and
 * hue rather than exact pixels.
 */
#include "ui_pro/layout/HeaderBar.h"

#include "helpers/UiTestSupport.h"
#include "ui_pro/layout/KitEmblem.h"

#include <gtest/gtest.h>

namespace brindlewood::ui_pro::layout
{
namespace
{
using test::channelSum;
using test::coloursNear;

// Height used by every painting test; the hairline rows sampled at headerHeight - 1 and - 2 follow
// from it.
constexpr int headerHeight = 68;

TEST (HeaderBar, StartsWithTheMakersTextsAndTheKitEmblem)
{
    HeaderBar header;
    EXPECT_EQ (header.getBrandCaption(), "BRINDLEWOOD");
    EXPECT_EQ (header.getTitle(), "Brindlewood");
    EXPECT_TRUE (header.getSubtitle().isEmpty());
    // A logo exists before any setter runs, which is what lets the painting test find the emblem's
    // disc.
    EXPECT_NE (header.getLogo(), nullptr);
    EXPECT_EQ (header.getNumItems(), 0);
    EXPECT_EQ (header.getNumChildComponents(), 0);
    EXPECT_TRUE (header.getBounds().isEmpty());
}

TEST (KitEmblem, IsASmallSvgDocumentOnA500UnitViewBox)
{
    // Reads exactly kitEmblemSvgSize() bytes as UTF-8, taking its length from that size.
    const juce::String text (juce::CharPointer_UTF8 (kitEmblemSvg()), kitEmblemSvgSize());
    EXPECT_TRUE (text.startsWith ("<?xml"));
    const auto svg = juce::parseXML (text);
    // ASSERT stops the test here so svg is never dereferenced when parsing fails.
    ASSERT_NE (svg, nullptr);
    EXPECT_TRUE (svg->hasTagName ("svg"));
    EXPECT_EQ (svg->getStringAttribute ("viewBox"), "0 0 500 500");
    EXPECT_NE (svg->getChildByName ("circle"), nullptr); // the disc
    EXPECT_NE (svg->getChildByName ("path"), nullptr);   // the wave
    EXPECT_NE (createKitEmblem(), nullptr);
}

TEST (HeaderBar, ContentBoundsAreInsetBy30And12)
{
    struct Case { int w, h; juce::Rectangle<int> expected; };
    // The inset is 30 on each side and 12 top and bottom, so the width is w - 60 and the height is
    // h - 24, with a negative result clamped to 0. For example, 1672 x 68 gives 1612 x 44.
    const Case cases[] = {
        { 1672, 68, { 30, 12, 1612, 44 } },
        { 60, 68, { 30, 12, 0, 44 } },  // 60 - 60 = 0
        { 61, 68, { 30, 12, 1, 44 } },
        { 300, 20, { 30, 12, 240, 0 } }, // 20 - 24 is below 1
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << c.w << " x " << c.h);
        HeaderBar header;
        header.setSize (c.w, c.h);
        EXPECT_EQ (header.getContentBounds(), c.expected);
    }
}

TEST (HeaderBar, EveryTextSetterRepaintsEvenWithTheSameText)
{
    HeaderBar header;
    header.setSize (800, headerHeight);
    header.setVisible (true);
    // The counter starts after the size and visibility changes above, so each count below comes
    // from one setter only.
    test::RepaintCounter repaints (header);

    // Both this caption and the title below equal the defaults, yet each still adds a repaint.
    header.setBrandCaption ("BRINDLEWOOD");
    EXPECT_EQ (repaints.count(), 1);
    header.setTitle ("Brindlewood");
    EXPECT_EQ (repaints.count(), 2);
    header.setSubtitle ({});
    EXPECT_EQ (repaints.count(), 3);
    header.setSubtitle ("Harsh resonance suppressor");
    EXPECT_EQ (repaints.count(), 4);
    EXPECT_EQ (header.getSubtitle(), "Harsh resonance suppressor"); // stored as given, drawn upper-cased
}

TEST (HeaderBar, PaintsADarkGradientBodyWithHairlinesAndTheEmblem)
{
    HeaderBar header;
    header.setSize (800, headerHeight);
    // Texts are cleared so no glyph covers the body, hairline or emblem pixels sampled below.
    header.setTitle ({});
    header.setSubtitle ({});
    const auto image = test::snapshotOf (header);
    const auto base = juce::Colour (0xff07090b);

    // Away from the texts the body stays close to the darkest fill (gradient, grain and shade are faint).
    EXPECT_TRUE (coloursNear (image.getPixelAt (400, 34), base, 6));
    // The bottom edge: a black hairline below a faint light one.
    EXPECT_LT (channelSum (image.getPixelAt (400, headerHeight - 1)), channelSum (image.getPixelAt (400, headerHeight - 2)));
    // The emblem's orange disc fills (29, 19, 30, 30), at the left and vertically centred.
    const auto disc = image.getPixelAt (44, 28);
    // Checks the hue loosely rather than matching an exact colour: red high, red well above green,
    // and green well above blue.
    EXPECT_GT (disc.getRed(), 200);
    EXPECT_GT (disc.getRed(), disc.getGreen() + 60);
    EXPECT_GT (disc.getGreen(), disc.getBlue() + 40);
    EXPECT_TRUE (coloursNear (image.getPixelAt (24, 34), base, 8)); // left of the emblem
}

TEST (HeaderBar, ItemsAreChildrenPaintedOverTheBar)
{
    struct Block : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff3e87f5)); }
    };
    HeaderBar header;
    header.setSize (800, headerHeight);
    Block block;
    // The rectangle is in header coordinates, and (630, 34) below is its centre: 600 + 30 and 18 +
    // 16.
    header.addItem (block, { 600, 18, 60, 32 });
    const auto image = test::snapshotOf (header);
    EXPECT_TRUE (coloursNear (image.getPixelAt (630, 34), juce::Colour (0xff3e87f5)));
}

} // namespace
} // namespace brindlewood::ui_pro::layout
