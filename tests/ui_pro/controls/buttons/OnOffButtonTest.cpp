/*
 * Tests OnOffButton from snapshots. inkOf sorts fully opaque pixels into green-dominant accent ink
 * and near-white primary ink, and records the horizontal extent of each. The tests compare those
 * extents across toggle state, label and style. A RepaintCounter checks that setters repaint only
 * when a value changes.
 */
#include "ui_pro/controls/buttons/OnOffButton.h"

#include "ui_pro/DesignTokens.h"

#include "helpers/UiTestSupport.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::snapshotOf;

// With a pure green accent, accent ink is easy to tell apart from white text and from the grey
// body.
const juce::Colour green (0xff00ff00);

// Horizontal extent of the opaque pixels whose green clearly dominates (the accent text),
// and of the near-white ones (the primary text), on the button's dark body.
struct TextInk
{
    // Left starts at 1000 and right at -1, so ink that never matched gives a width of -1001. The
    // tests read any negative width as "none drawn".
    int accentLeft = 1000, accentRight = -1, whiteLeft = 1000, whiteRight = -1;
    int accentWidth() const { return accentRight - accentLeft; }
    int whiteWidth() const { return whiteRight - whiteLeft; }
};

TextInk inkOf (const juce::Image& image)
{
    TextInk ink;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            if (p.getAlpha() < 255)
                continue; // antialiased corners of the transparent surround
            // Green must beat red by 80. A near-white pixel fails this and passes only the white
            // test, which needs every channel above 150.
            if (p.getGreen() > p.getRed() + 80)
                ink.accentLeft = juce::jmin (ink.accentLeft, x), ink.accentRight = juce::jmax (ink.accentRight, x);
            if (p.getRed() > 150 && p.getGreen() > 150 && p.getBlue() > 150)
                ink.whiteLeft = juce::jmin (ink.whiteLeft, x), ink.whiteRight = juce::jmax (ink.whiteRight, x);
        }
    return ink;
}

TEST (OnOffButton, ShowsOffThenOnInTheAccentAndTheLabelInBothStates)
{
    OnOffButton button (green);
    button.setBounds (0, 0, 140, 30);

    const auto off = inkOf (snapshotOf (button));
    EXPECT_GT (off.whiteWidth(), 0) << "\"OFF\" in the primary colour";
    // Off shows white text and no accent ink at all.
    EXPECT_LT (off.accentWidth(), 0);

    button.setToggleState (true, juce::dontSendNotification);
    const auto on = inkOf (snapshotOf (button));
    EXPECT_GT (on.accentWidth(), 0) << "\"ON\" in the accent";
    EXPECT_LT (on.whiteWidth(), 0);
    // With no label set, the on text must be narrower than the off text.
    EXPECT_LT (on.accentWidth(), off.whiteWidth()) << "\"ON\" is narrower than \"OFF\"";

    button.setLabel ("AUTO GAIN");
    const auto labelOn = inkOf (snapshotOf (button));
    // Once set, the label must be more than twice as wide as the plain on text.
    EXPECT_GT (labelOn.accentWidth(), 2 * on.accentWidth());
    button.setToggleState (false, juce::dontSendNotification);
    const auto labelOff = inkOf (snapshotOf (button));
    EXPECT_NEAR (labelOff.whiteWidth(), labelOn.accentWidth(), 2) << "the same label when off";
    // The left and right extents must sum to about 140, which puts the label's centre near 70, the
    // middle of the 140-wide button.
    EXPECT_NEAR (labelOff.whiteLeft + labelOff.whiteRight, 140, 4) << "centred";
}

TEST (OnOffButton, LampStyleLightsWithoutText)
{
    OnOffButton button (green);
    button.setBounds (0, 0, 40, 20);
    button.setLabel ("BYPASS");
    button.setStyle (OnOffButton::lampStyle);

    const auto off = snapshotOf (button);
    EXPECT_LT (inkOf (off).whiteWidth(), 0) << "no text";
    // The top-edge pixel may be antialiased, so its alpha is forced to 255 before the colour is
    // compared within 30.
    const auto offEdge = off.getPixelAt (20, 0).withAlpha ((juce::uint8) 255);
    EXPECT_TRUE (test::coloursNear (offEdge, juce::Colour (0xff4a5560), 30)) << "lighter outline when off";

    button.setToggleState (true, juce::dontSendNotification);
    // (20,14) lies in the lower middle of the 40 x 20 button, where the lit lamp must be mainly
    // green.
    const auto lamp = snapshotOf (button).getPixelAt (20, 14);
    EXPECT_GT (lamp.getGreen(), 200);
    EXPECT_LT (lamp.getRed(), 60);
}

TEST (OnOffButton, SettersRepaintOnlyOnChange)
{
    OnOffButton button (green);
    button.setBounds (0, 0, 80, 30);
    button.setVisible (true);
    test::RepaintCounter repaints (button);
    // The test expects these two calls to pass the values the button already holds, so neither may
    // repaint.
    button.setLabel ({});
    button.setStyle (OnOffButton::textPillStyle);
    EXPECT_EQ (repaints.count(), 0);
    // Each real change must repaint exactly once, for a total of 2.
    button.setLabel ("M/S");
    button.setStyle (OnOffButton::lampStyle);
    EXPECT_EQ (repaints.count(), 2);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
