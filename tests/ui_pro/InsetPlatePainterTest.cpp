/*
 * Checks the inset-plate painter by painting into test images and probing pixels. Per-style
 * lookups must give the radius, three gradient colours, outline colour and outline alpha, and
 * styles outside the table must fall back to the plain values. Other tests pin the speckle to
 * hashed grid points, require the same pixels on every paint, compare a flat unknown style with
 * the textured plain one, and check the dashed translucent outline, the accent tint and the top
 * hairline.
 */
#include "ui_pro/InsetPlatePainter.h"

#include "helpers/UiTestSupport.h"

#include <set>
#include <utility>

namespace brindlewood::ui_pro
{
namespace
{
using test::channelSum;
using test::paintedImage;

TEST (InsetPlatePainter, StyleLookupsSelectEachLookAndFallBackToPlain)
{
    // Pure green, so any use of the accent shows up in the green channel.
    const juce::Colour accent (0xff00ff00);
    struct Case
    {
        InsetPlateStyle style;
        float radius;
        juce::uint32 top, base, bottom, outline;
        float outlineAlpha;
    };
    // Styles 7 and -1 get exactly style 0's values, and only style 3 returns the accent as its
    // outline colour.
    const Case cases[] = {
        { 0, 5.0f, 0xff14191c, 0xff14191c, 0xff14191c, 0xff354149, 0.52f },
        { 1, 4.0f, 0xff0b1013, 0xff070b0d, 0xff040608, 0xff1f272e, 0.52f },
        { 2, 4.0f, 0xff11171c, 0xff0a0e11, 0xff050708, 0xff263038, 0.52f },
        { 3, 4.0f, 0xff171b1c, 0xff111313, 0xff080909, 0xff00ff00, 0.88f },
        { 4, 4.0f, 0x33151c21, 0x660a0e11, 0x33050708, 0xff38414a, 0.62f },
        { 7, 5.0f, 0xff14191c, 0xff14191c, 0xff14191c, 0xff354149, 0.52f },
        { -1, 5.0f, 0xff14191c, 0xff14191c, 0xff14191c, 0xff354149, 0.52f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.style);
        EXPECT_FLOAT_EQ (plateRadius (c.style), c.radius);
        EXPECT_EQ (plateTopColour (c.style).getARGB(), c.top);
        EXPECT_EQ (plateBaseColour (c.style).getARGB(), c.base);
        EXPECT_EQ (plateBottomColour (c.style).getARGB(), c.bottom);
        EXPECT_EQ (plateOutlineColour (c.style, accent).getARGB(), c.outline);
        EXPECT_FLOAT_EQ (plateOutlineAlpha (c.style), c.outlineAlpha);
    }
}

TEST (InsetPlatePainter, SpeckleLightsExactlyTheHashedGridPoints)
{
    // Grid points from an independent implementation of the speckle hash for this rectangle:
    // 13 of the 165 points of the 13 x 11 grid; the first six listed.
    const auto image = paintedImage (200, 120, juce::Colours::transparentBlack, [] (auto& g) {
        paintSpeckle (g, { 0.0f, 0.0f, 200.0f, 120.0f }, 5.0f);
    });
    std::set<std::pair<int, int>> lit;
    // Probes x = 4, 17, …, 186 (15 columns) and y = 4, 15, …, 114 (11 rows), 165 points in all;
    // pixels between grid points are not checked.
    for (int py = 4; py < 116; py += 11)
        for (int px = 4; px < 196; px += 13)
            if (image.getPixelAt (px, py).getAlpha() > 0)
                lit.insert ({ px, py });

    EXPECT_EQ (lit.size(), 13u);
    // All listed points lie on the probe grid; for example, 108 = 4 + 8·13.
    for (const auto& point : { std::pair { 108, 4 }, { 186, 4 }, { 4, 15 }, { 56, 15 }, { 82, 26 }, { 56, 37 } })
        EXPECT_EQ (lit.count (point), 1u) << point.first << "," << point.second;
}

TEST (InsetPlatePainter, PlainPlateTextureDependsOnlyOnTheRectangle)
{
    const juce::Rectangle<float> rect (3.0f, 4.0f, 180.0f, 110.0f);
    const auto paintPlate = [&] { return paintedImage (190, 120, juce::Colours::black, [&] (auto& g) {
        paintInsetPlateDefault (g, rect, InsetPlateStyles::plain);
    }); };
    // Two separate paints of one rectangle must match pixel for pixel, so no texture state carries
    // from one call to the next.
    EXPECT_TRUE (test::samePixels (paintPlate(), paintPlate()));
}

TEST (InsetPlatePainter, UnknownStylePaintsPlainColoursWithoutTexture)
{
    const juce::Rectangle<float> rect (0.0f, 0.0f, 200.0f, 120.0f);
    // The image is two rows taller than the plate, and the probes stay 10 pixels inside it, clear
    // of the corners and outline.
    const auto unknown = paintedImage (200, 122, juce::Colours::black, [&] (auto& g) {
        paintInsetPlateDefault (g, rect, 7);
    });
    const auto plain = paintedImage (200, 122, juce::Colours::black, [&] (auto& g) {
        paintInsetPlateDefault (g, rect, InsetPlateStyles::plain);
    });

    int texturedPixels = 0;
    for (int y = 10; y < 110; y += 3)
        for (int x = 10; x < 190; x += 3)
        {
            // 0xff14191c is the plain style's top, base and bottom colour from the lookup table,
            // so the unknown style paints it flat.
            ASSERT_EQ (unknown.getPixelAt (x, y), juce::Colour (0xff14191c)) << x << "," << y;
            // The plain style must differ from that flat colour at some probe, which shows its
            // texture is drawn.
            texturedPixels += plain.getPixelAt (x, y) != juce::Colour (0xff14191c) ? 1 : 0;
        }
    EXPECT_GT (texturedPixels, 0) << "the plain style has mottle and speckle";
}

TEST (InsetPlatePainter, TranslucentStyleHasADashedOutlineOthersASolidOne)
{
    // Row 0 carries the top of the outline (a 1-pixel stroke centred on y = 0.5).
    const auto edgeSpread = [] (InsetPlateStyle style) {
        const auto image = paintedImage (120, 60, juce::Colours::black, [&] (auto& g) {
            paintInsetPlateDefault (g, { 0.0f, 0.0f, 120.0f, 60.0f }, style);
        });
        int lowest = 1000, highest = 0;
        // Scans row 0 from x = 10 to 109, away from the rounded corners, and keeps the lowest and
        // highest channel sums.
        for (int x = 10; x < 110; ++x)
        {
            lowest = std::min (lowest, channelSum (image.getPixelAt (x, 0)));
            highest = std::max (highest, channelSum (image.getPixelAt (x, 0)));
        }
        return std::pair { lowest, highest };
    };
    const auto dashed = edgeSpread (InsetPlateStyles::translucent);
    // Dashes and gaps spread the row's brightness by more than 60, while the solid outlines below
    // vary by less than 12 and never drop to 40 or below.
    EXPECT_GT (dashed.second - dashed.first, 60) << "dashes and gaps";
    for (const auto style : { InsetPlateStyles::plain, InsetPlateStyles::recessed, InsetPlateStyles::darkFlat })
    {
        SCOPED_TRACE (style);
        const auto solid = edgeSpread (style);
        EXPECT_LT (solid.second - solid.first, 12);
        EXPECT_GT (solid.first, 40) << "the outline is drawn all along";
    }
}

TEST (InsetPlatePainter, AccentStyleTintsTheBodyAndOutlinesInTheAccent)
{
    const juce::Colour accent (0xff00ff00);
    const auto image = paintedImage (120, 60, juce::Colours::black, [&] (auto& g) {
        paintInsetPlate (g, { 0.0f, 0.0f, 120.0f, 60.0f }, InsetPlateStyles::accentTinted, accent);
    });
    const auto edge = image.getPixelAt (60, 0);
    // At the top edge, green must exceed red and blue together by more than 60, so the outline
    // takes the accent.
    EXPECT_GT (edge.getGreen(), edge.getRed() + edge.getBlue() + 60);
    const auto centre = image.getPixelAt (60, 30);
    EXPECT_GT (centre.getGreen(), centre.getRed() + 8) << "accent tint over a neutral base";
}

TEST (InsetPlatePainter, TopHairlineLightsTheSecondRow)
{
    // An unknown style has a flat body and no edge highlight: only the hairline lifts row 1.
    const auto image = paintedImage (120, 60, juce::Colours::black, [] (auto& g) {
        paintInsetPlateDefault (g, { 0.0f, 0.0f, 120.0f, 60.0f }, 7);
    });
    // Row 2 is the untouched flat body colour, while row 1 sits at least 15 above it in channel
    // sum.
    EXPECT_EQ (image.getPixelAt (60, 2), juce::Colour (0xff14191c));
    EXPECT_GE (channelSum (image.getPixelAt (60, 1)), channelSum (juce::Colour (0xff14191c)) + 15);
}

} // namespace
} // namespace brindlewood::ui_pro
