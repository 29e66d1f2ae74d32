/*
 * Tests the painting library's free functions by rendering each one into an image with
 * paintedImage and then reading back pixels. rectPainters wraps every rectangle painter in a named
 * closure with fixed arguments. The generic tests loop over that list: one checks that empty
 * rectangles draw nothing, and one checks that painters leave the Graphics state as they found it.
 * The remaining tests call single painters on full-image rectangles and compare sampled pixels
 * against each other or against colours within a tolerance, using channelSum to compare
 * brightness.
 */
#include "ui_pro/InsetPlatePainter.h"
#include "ui_pro/NoiseTextures.h"
#include "ui_pro/PaintLibrary.h"

#include "helpers/UiTestSupport.h"

#include <functional>
#include <vector>

namespace brindlewood::ui_pro
{
namespace
{
using test::channelSum;
using test::coloursNear;
using test::paintedImage;
using test::samePixels;

using RectPainter = std::function<void (juce::Graphics&, juce::Rectangle<float>)>;

// Pairs a label for SCOPED_TRACE with a painter closure, so the generic tests can report which
// painter failed.
struct NamedPainter
{
    const char* name;
    // Takes only the Graphics and the rectangle; each painter's other arguments are fixed inside
    // the closure.
    RectPainter paint;
};

// Every painter that takes a rectangle, with typical arguments.
std::vector<NamedPainter> rectPainters()
{
    // base and accent are locals captured by value with [=], so the returned closures stay valid
    // after this function returns.
    const juce::Colour base (0xff303840);
    const juce::Colour accent (0xfff67f2d);
    // paintInsetPlate is listed once for each tested integer argument, so every variant passes
    // through the generic tests. There are 18 entries in all.
    return {
        { "paintRaisedPanel", [=] (auto& g, auto r) { paintRaisedPanel (g, r, base, 5.0f); } },
        { "paintControlBody", [=] (auto& g, auto r) { paintControlBody (g, r, base, 4.0f); } },
        { "paintInnerShade", [] (auto& g, auto r) { paintInnerShade (g, r, 5.0f); } },
        { "paintEdgeHighlight", [] (auto& g, auto r) { paintEdgeHighlight (g, r, 5.0f, 0.5f); } },
        { "paintSheen", [] (auto& g, auto r) { paintSheen (g, r, 5.0f, 0.5f); } },
        { "paintGlowOutline", [=] (auto& g, auto r) { paintGlowOutline (g, r, accent, 4.0f, 1.0f); } },
        { "paintKnobCap", [] (auto& g, auto r) { paintKnobCap (g, r, juce::Colour (0xff20262b), juce::Colour (0xff151a1e)); } },
        { "paintToggleBody on", [=] (auto& g, auto r) { paintToggleBody (g, r, true, accent, 4.0f); } },
        { "paintToggleBody off", [=] (auto& g, auto r) { paintToggleBody (g, r, false, accent, 4.0f); } },
        { "paintMeterTrack", [] (auto& g, auto r) { paintMeterTrack (g, r, 2.0f); } },
        { "paintGrain", [] (auto& g, auto r) { paintGrain (g, r, 5.0f, 0.5f); } },
        { "paintFineNoise", [] (auto& g, auto r) { paintFineNoise (g, r, 5.0f, 0.5f); } },
        { "paintInsetPlate 0", [=] (auto& g, auto r) { paintInsetPlate (g, r, 0, accent); } },
        { "paintInsetPlate 1", [=] (auto& g, auto r) { paintInsetPlate (g, r, 1, accent); } },
        { "paintInsetPlate 2", [=] (auto& g, auto r) { paintInsetPlate (g, r, 2, accent); } },
        { "paintInsetPlate 3", [=] (auto& g, auto r) { paintInsetPlate (g, r, 3, accent); } },
        { "paintInsetPlate 4", [=] (auto& g, auto r) { paintInsetPlate (g, r, 4, accent); } },
        { "paintInsetPlate 7", [=] (auto& g, auto r) { paintInsetPlate (g, r, 7, accent); } },
    };
}

// An opaque fill. A painter that draws anything over it, even black or white ink, changes the
// pixel.
const juce::Colour background (0xff123456);

// Every painter must treat a zero or negative width or height as nothing to draw.
TEST (PaintLibrary, EmptyRectanglesDrawNothing)
{
    // Zero width, zero height, and negative width, in that order.
    const juce::Rectangle<float> emptyRects[] = { { 10, 10, 0, 20 }, { 10, 10, 20, 0 }, { 10, 10, -5, 20 } };
    // The reference is painted by a no-op, so the comparison measures only what the painter adds
    // on top of paintedImage's background fill.
    const auto untouched = paintedImage (60, 50, background, [] (auto&) {});
    for (const auto& painter : rectPainters())
    {
        for (const auto& rect : emptyRects)
        {
            // With 18 painters and 3 rectangles, the trace picks out which of the 54 combinations
            // failed.
            SCOPED_TRACE (juce::String (painter.name) + " " + rect.toString());
            const auto image = paintedImage (60, 50, background, [&] (auto& g) { painter.paint (g, rect); });
            EXPECT_TRUE (samePixels (image, untouched));
        }
    }
}

// If a painter leaves a different brush, a lowered opacity or a widened clip, the fillAll below
// shows it. Marker pixels would then change, or pixels outside the clip would gain alpha.
TEST (PaintLibrary, PaintersLeaveColourOpacityAndClipAsTheyFoundThem)
{
    const juce::Colour marker (0xffff00ff);
    // The clip covers pixels 5..64 across and 5..44 down.
    const juce::Rectangle<int> clip (5, 5, 60, 40);
    for (const auto& painter : rectPainters())
    {
        SCOPED_TRACE (painter.name);
        juce::Image image (juce::Image::ARGB, 80, 60, true);
        {
            juce::Graphics g (image);
            g.reduceClipRegion (clip);
            g.setColour (marker);
            painter.paint (g, { 10.0f, 10.0f, 40.0f, 30.0f });
            g.fillAll(); // with whatever brush, opacity and clip the painter left behind
        }
        // (2,2) lies above and left of the clip, and (70,50) lies below and right of it, so both
        // must stay fully transparent.
        EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0) << "outside the caller's clip";
        EXPECT_EQ (image.getPixelAt (70, 50).getAlpha(), 0) << "outside the caller's clip";
        // (6,6) is inside the clip but outside the painted rectangle (10..50 x 10..40), (30,25) is
        // inside the rectangle, and (64,44) is the last pixel of the clip.
        EXPECT_EQ (image.getPixelAt (6, 6), marker);
        EXPECT_EQ (image.getPixelAt (30, 25), marker);
        EXPECT_EQ (image.getPixelAt (64, 44), marker);
    }
}

// For both glow painters, a strength above 1 draws the same as 1, 0.5 draws half the alpha, and
// zero or negative strength draws nothing.
TEST (PaintLibrary, GlowPaintersCapAndIgnoreTheirStrength)
{
    // The outline runs through pixel column 9 for a rectangle starting at x = 10.5.
    struct Case { float strength; int expectedAlpha; };
    // Strengths 5 and 1 both give alpha 18 and 0.5 gives 9, so alpha scales linearly up to a cap
    // at 1; 0 and -1 both give 0.
    const Case cases[] = { { 5.0f, 18 }, { 1.0f, 18 }, { 0.5f, 9 }, { 0.0f, 0 }, { -1.0f, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.strength);
        const auto outline = paintedImage (64, 40, juce::Colours::transparentBlack, [&] (auto& g) {
            paintGlowOutline (g, { 10.5f, 10.5f, 40.0f, 20.0f }, juce::Colours::white, 0.0f, c.strength);
        });
        // The tolerance of 1 absorbs rounding in the antialiased edge.
        EXPECT_NEAR (outline.getPixelAt (9, 20).getAlpha(), c.expectedAlpha, 1);
        // (20,20) lies inside the rectangle, which spans 10.5..50.5 x 10.5..30.5.
        EXPECT_EQ (outline.getPixelAt (20, 20).getAlpha(), 0) << "inside stays clear";
    }

    struct DotCase { float radius; float strength; int expectedAlpha; };
    // Strengths 3 and 1 both give alpha 26 at radius 8. A zero strength or a zero radius leaves
    // the centre empty.
    const DotCase dotCases[] = { { 8.0f, 3.0f, 26 }, { 8.0f, 1.0f, 26 }, { 8.0f, 0.0f, 0 }, { 0.0f, 1.0f, 0 } };
    for (const auto& c : dotCases)
    {
        SCOPED_TRACE (juce::String (c.radius) + " " + juce::String (c.strength));
        const auto dot = paintedImage (40, 40, juce::Colours::transparentBlack, [&] (auto& g) {
            // The centre at 20.5 falls inside pixel (20,20), which is the pixel sampled. (2,2) is
            // about 25 px away, well beyond radius 8.
            paintGlowDot (g, 20.5f, 20.5f, c.radius, juce::Colours::white, c.strength);
        });
        EXPECT_NEAR (dot.getPixelAt (20, 20).getAlpha(), c.expectedAlpha, 2);
        EXPECT_EQ (dot.getPixelAt (2, 2).getAlpha(), 0);
    }
}

TEST (PaintLibrary, EdgeHighlightDrawsTopAndFainterLeftHairlines)
{
    const auto image = paintedImage (100, 40, juce::Colours::black, [] (auto& g) {
        paintEdgeHighlight (g, { 0.0f, 0.0f, 100.0f, 40.0f }, 4.0f, 0.5f);
    });
    // The top row takes the 0.5 grey over black, and the left column takes a dimmer grey.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 0), juce::Colour::greyLevel (0.5f)));
    EXPECT_TRUE (coloursNear (image.getPixelAt (0, 20), juce::Colour::greyLevel (0.325f)));
    // The interior at (50,20) and row 1 stay black, so the highlights are hairlines only.
    EXPECT_EQ (image.getPixelAt (50, 20), juce::Colours::black);
    EXPECT_EQ (image.getPixelAt (50, 1), juce::Colours::black) << "one pixel thick";
}

TEST (PaintLibrary, ControlBodyIsDarkAtTheTopAndReachesItsBaseAtTheBottom)
{
    const juce::Colour base (0xff406080);
    const auto image = paintedImage (100, 40, juce::Colours::white, [&] (auto& g) {
        paintControlBody (g, { 0.0f, 0.0f, 100.0f, 40.0f }, base, 0.0f);
    });
    // By the bottom row the gradient has reached base, within 3 per channel.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 39), base, 3));
    // The top row must be at least 30 channel-sum units darker than the bottom row.
    EXPECT_LT (channelSum (image.getPixelAt (50, 0)) + 30, channelSum (image.getPixelAt (50, 39))) << "top shadow";
    // At the same height, the left edge is darker than the middle.
    EXPECT_LT (channelSum (image.getPixelAt (0, 30)), channelSum (image.getPixelAt (50, 30))) << "left shadow";

    const auto track = paintedImage (100, 40, juce::Colours::white, [] (auto& g) {
        paintMeterTrack (g, { 0.0f, 0.0f, 100.0f, 40.0f }, 0.0f);
    });
    // The white background must not show at the track's bottom row, which matches a fixed dark
    // colour within 2.
    EXPECT_TRUE (coloursNear (track.getPixelAt (50, 39), juce::Colour (0xff070a0c), 2));
}

TEST (PaintLibrary, RaisedPanelIsLitFromAboveAndShadedTowardsTheCorners)
{
    const juce::Colour base (0xff303840);
    const auto image = paintedImage (100, 60, juce::Colours::black, [&] (auto& g) {
        paintRaisedPanel (g, { 0.0f, 0.0f, 100.0f, 60.0f }, base, 0.0f);
    });
    // The centre is plain base, near the top it is brighter than near the bottom, and the
    // bottom-right corner is darker than the centre.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 30), base, 3));
    EXPECT_GT (channelSum (image.getPixelAt (50, 3)), channelSum (image.getPixelAt (50, 56)));
    EXPECT_LT (channelSum (image.getPixelAt (97, 57)), channelSum (image.getPixelAt (50, 30)));
}

TEST (PaintLibrary, InnerShadeAndSheenDarkenOnlyTheirEdges)
{
    const juce::Colour grey (0xff808080);
    const juce::Rectangle<float> rect (0.0f, 0.0f, 100.0f, 100.0f);
    const auto shaded = paintedImage (100, 100, grey, [&] (auto& g) { paintInnerShade (g, rect, 0.0f); });
    // EXPECT_EQ demands that the centre is left exactly untouched, not merely near grey.
    EXPECT_EQ (shaded.getPixelAt (50, 50), grey);
    // Both the bottom-right and the top-left corners lose more than 30, so the shade darkens
    // opposite edges alike.
    EXPECT_LT (channelSum (shaded.getPixelAt (99, 99)), channelSum (grey) - 30);
    EXPECT_LT (channelSum (shaded.getPixelAt (0, 0)), channelSum (grey) - 30);

    const auto sheened = paintedImage (100, 100, grey, [&] (auto& g) { paintSheen (g, rect, 0.0f, 0.5f); });
    EXPECT_EQ (sheened.getPixelAt (50, 50), grey);
    // The sheen darkens the top edge by more than 100 and the left edge by more than 50. The next
    // check keeps the left fainter than the top.
    EXPECT_LT (channelSum (sheened.getPixelAt (50, 0)), channelSum (grey) - 100);
    EXPECT_LT (channelSum (sheened.getPixelAt (0, 50)), channelSum (grey) - 50);
    EXPECT_GT (channelSum (sheened.getPixelAt (0, 50)), channelSum (sheened.getPixelAt (50, 0))) << "left is fainter";
}

TEST (PaintLibrary, ToggleBodyIsLighterWhenOn)
{
    const juce::Rectangle<float> rect (0.0f, 0.0f, 60.0f, 30.0f);
    const auto on = paintedImage (60, 30, juce::Colours::black, [&] (auto& g) {
        paintToggleBody (g, rect, true, juce::Colours::red, 4.0f);
    });
    const auto off = paintedImage (60, 30, juce::Colours::black, [&] (auto& g) {
        paintToggleBody (g, rect, false, juce::Colours::red, 4.0f);
    });
    // Off, the bottom row matches a fixed dark colour within 2, hiding the black background.
    EXPECT_TRUE (coloursNear (off.getPixelAt (30, 29), juce::Colour (0xff0a0d10), 2));
    // On, the same spot is at least 20 brighter, and its red rises above a fixed reference's red
    // because the accent is red.
    EXPECT_GT (channelSum (on.getPixelAt (30, 28)), channelSum (off.getPixelAt (30, 28)) + 20);
    EXPECT_GT (on.getPixelAt (30, 28).getRed(), juce::Colour (0xff14181c).getRed()) << "accent tint";
}

TEST (PaintLibrary, KnobCapIsRoundWithAHighlightAboveLeft)
{
    const auto image = paintedImage (60, 60, background, [] (auto& g) {
        paintKnobCap (g, { 0.0f, 0.0f, 60.0f, 60.0f }, juce::Colour (0xff20262b), juce::Colour (0xff151a1e));
    });
    // Both corners keep the background, so the cap stays inside the ellipse within the square.
    EXPECT_EQ (image.getPixelAt (1, 1), background) << "corners stay outside the ellipse";
    EXPECT_EQ (image.getPixelAt (58, 58), background);
    // A point up and to the left of centre is brighter than its mirror down and to the right.
    EXPECT_GT (channelSum (image.getPixelAt (19, 11)), channelSum (image.getPixelAt (43, 51)));
}

} // namespace
} // namespace brindlewood::ui_pro
