/*
 * Runs one typed fixture over LinkIconButton, OnOffButton and PowerButton. Each is built with
 * testAccent, given 60 x 30 bounds, made visible, and has its onClick counted. The counter lets
 * the tests tell a click apart from a state set in code. A separate test that needs a display
 * drives an OnOffButton through a desktop peer with synthesized mouse events.
 */
#include "ui_pro/controls/buttons/LinkIconButton.h"
#include "ui_pro/controls/buttons/OnOffButton.h"
#include "ui_pro/controls/buttons/PowerButton.h"

#include "helpers/UiTestSupport.h"

// Behaviour the three toggle buttons share: clicks, disabled state, overlays and repaints.
namespace brindlewood::ui_pro::controls
{
namespace
{
using test::channelSum;
using test::clickCentre;
using test::RepaintCounter;
using test::snapshotOf;

// Also passed back to setAccentColour later, to check that an unchanged accent does not repaint.
const juce::Colour testAccent (0xff22d68a);

template <typename ButtonType>
class ToggleButtons : public ::testing::Test
{
protected:
    ToggleButtons()
    {
        button.setBounds (0, 0, 60, 30);
        button.setVisible (true);
        // Counts user clicks, so the tests can check that a click fires exactly once and that
        // setToggleState fires nothing.
        button.onClick = [this] { ++clicks; };
    }

    // Each button type takes its accent colour in its constructor.
    ButtonType button { testAccent };
    int clicks = 0;
};

using ButtonTypes = ::testing::Types<LinkIconButton, OnOffButton, PowerButton>;
TYPED_TEST_SUITE (ToggleButtons, ButtonTypes);

TYPED_TEST (ToggleButtons, EachClickTogglesOnceAndReportsOnce)
{
    EXPECT_FALSE (this->button.getToggleState());
    clickCentre (this->button);
    EXPECT_TRUE (this->button.getToggleState());
    EXPECT_EQ (this->clicks, 1);
    clickCentre (this->button);
    EXPECT_FALSE (this->button.getToggleState());
    EXPECT_EQ (this->clicks, 2);
}

TYPED_TEST (ToggleButtons, DisabledButtonIgnoresClicks)
{
    this->button.setEnabled (false);
    clickCentre (this->button);
    // A disabled button keeps its state and never reaches onClick.
    EXPECT_FALSE (this->button.getToggleState());
    EXPECT_EQ (this->clicks, 0);
}

TYPED_TEST (ToggleButtons, PressedOverlayIsDarkAndWinsOverHover)
{
    // A point of plain body, clear of every face.
    const auto bodyAt = [this] (juce::Button::ButtonState state) {
        this->button.setState (state);
        return channelSum (snapshotOf (this->button).getPixelAt (5, 15));
    };
    const int normal = bodyAt (juce::Button::buttonNormal);
    const int hovered = bodyAt (juce::Button::buttonOver);
    const int pressed = bodyAt (juce::Button::buttonDown); // painted as highlighted and down
    // Hover must brighten the body by more than 6, and pressed must darken it by more than 3, even
    // though it is also highlighted.
    EXPECT_GT (hovered, normal + 6);
    EXPECT_LT (pressed, normal - 3);
}

TYPED_TEST (ToggleButtons, PictureFollowsStateAndAccentWithoutSpareRepaints)
{
    RepaintCounter repaints (this->button);
    // Setting the same accent must not repaint, and a different one must repaint exactly once.
    this->button.setAccentColour (testAccent);
    EXPECT_EQ (repaints.count(), 0);
    this->button.setAccentColour (juce::Colours::red);
    EXPECT_EQ (repaints.count(), 1);

    // A state set by an owner (a parameter attachment) repaints without a click.
    repaints.reset();
    // dontSendNotification skips onClick, yet the picture still has to repaint.
    this->button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GE (repaints.count(), 1);
    EXPECT_EQ (this->clicks, 0);
}

TYPED_TEST (ToggleButtons, BodyIsLighterWhenOn)
{
    // (5,27) is near the bottom-left corner, where the on state must be more than 15 brighter.
    const int off = channelSum (snapshotOf (this->button).getPixelAt (5, 27));
    this->button.setToggleState (true, juce::dontSendNotification);
    const int on = channelSum (snapshotOf (this->button).getPixelAt (5, 27));
    EXPECT_GT (on, off + 15);
}

// Real input through a window's peer: needs an X display (Xvfb in CI).
TEST (ToggleButtonsOnDisplay, HoverHighlightsAndAClickTogglesOnce)
{
    QUENCHLET_REQUIRE_DISPLAY();

    juce::Component window;
    OnOffButton button (testAccent);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    window.addAndMakeVisible (button);
    window.setBounds (50, 50, 120, 60);
    button.setBounds (10, 10, 80, 32);
    // Puts the window on the desktop so it has a peer to receive mouse events. The ASSERT stops
    // the test if none was created.
    window.addToDesktop (0);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // Positions are in window coordinates. A move with the left-button modifier presses, and a
    // following move without it releases, which makes a click.
    const auto send = [&] (juce::Point<float> position, juce::ModifierKeys mods) {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
    };
    const juce::Point<float> overButton (40.0f, 25.0f);
    send (overButton, {});
    EXPECT_TRUE (button.isOver());
    send (overButton, juce::ModifierKeys::leftButtonModifier);
    EXPECT_TRUE (button.isDown());
    send (overButton, {});
    EXPECT_EQ (clicks, 1);
    EXPECT_TRUE (button.getToggleState());
    // (110,55) is inside the 120 x 60 window but outside the button's 10..90 x 10..42 bounds.
    send ({ 110.0f, 55.0f }, {});
    EXPECT_FALSE (button.isOver());

    // Takes the window off the desktop before the button and window locals are destroyed.
    window.removeFromDesktop();
}

} // namespace
} // namespace brindlewood::ui_pro::controls
