/*
 * Checks that InputOutputPanel lays out an INPUT and an OUTPUT section with identical controls,
 * OUTPUT being shifted down by sectionPitch. Section bundles references to one section's controls,
 * so each test loops over both sections with the same expectations. The tests cover single-lane
 * mode and each section's auto-gain switch, which hide and recentre controls, and also clicks and
 * clamping on narrow sizes.
 */
#include "ui_pro/controls/panels/InputOutputPanel.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

namespace brindlewood::ui_pro::controls
{
namespace
{
using Rect = juce::Rectangle<int>;

const juce::Colour accent { 0xfff67f2d };
constexpr int sectionPitch = 172;  // OUTPUT lies this much below INPUT

// These are references into the fixture's panel, so a Section is only valid while that panel
// lives; input() and output() build a new one on each call.
struct Section
{
    primitives::SectionTitle& title;
    juce::Label& linkCaption;
    juce::Button& linkButton;
    KnobControl& knobA;
    KnobControl& knobB;
    juce::Button& autoGain;
};

struct InputOutputPanelTest : ::testing::Test
{
    InputOutputPanelTest() { panel.resized(); }

    Section input() { return { panel.inputTitle, panel.inputLinkCaption, panel.inputLinkButton, panel.inputGainKnobA,
                               panel.inputGainKnobB, panel.inputAutoGainButton }; }
    Section output() { return { panel.outputTitle, panel.outputLinkCaption, panel.outputLinkButton,
                                panel.outputGainKnobA, panel.outputGainKnobB, panel.outputAutoGainButton }; }

    // The link caption and button always share one visibility flag, and the title and auto-gain
    // switch must stay visible in every mode.
    static void expectVisible (const Section& s, bool link, bool knobA, bool knobB)
    {
        EXPECT_EQ (s.linkCaption.isVisible(), link);
        EXPECT_EQ (s.linkButton.isVisible(), link);
        EXPECT_EQ (s.knobA.isVisible(), knobA);
        EXPECT_EQ (s.knobB.isVisible(), knobB);
        EXPECT_TRUE (s.autoGain.isVisible());
        EXPECT_TRUE (s.title.isVisible());
    }

    InputOutputPanel panel { accent };
};

TEST_F (InputOutputPanelTest, TwoLaneSectionsPlaceEveryControl)
{
    // The panel's default size is 260 x 348.
    EXPECT_EQ (panel.getBounds(), Rect (0, 0, 260, 348));
    EXPECT_EQ (panel.background.getBounds(), Rect (0, 0, 260, 348));
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i == 0 ? "INPUT" : "OUTPUT");
        const auto s = i == 0 ? input() : output();
        const int dy = i * sectionPitch;
        EXPECT_EQ (s.title.getBounds(), Rect (12, 12 + dy, 236, 22));
        EXPECT_EQ (s.linkCaption.getBounds(), Rect (14, 80 + dy, 50, 14));
        EXPECT_EQ (s.linkButton.getBounds(), Rect (23, 98 + dy, 32, 24));
        EXPECT_EQ (s.knobA.getBounds(), Rect (70, 38 + dy, 86, 104));
        EXPECT_EQ (s.knobB.getBounds(), Rect (160, 38 + dy, 86, 104));
        // The auto-gain switch spans 106..210, so its centre is 158, the middle of the two knobs'
        // joint span 70..246.
        EXPECT_EQ (s.autoGain.getBounds(), Rect (106, 146 + dy, 104, 28));
        expectVisible (s, true, true, true);
    }
    // 146 + 172 + 28 = 346, which leaves 2 pixels below the OUTPUT switch.
    EXPECT_EQ (panel.outputAutoGainButton.getBottom(), 346);
    EXPECT_EQ (panel.inputLinkCaption.getText(), "LINK");
    EXPECT_EQ (panel.outputLinkCaption.getText(), "LINK");
}

TEST_F (InputOutputPanelTest, SingleLaneCentresKnobAAndHidesTheSecondLanesControls)
{
    panel.setSingleLane (true);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        const auto s = i == 0 ? input() : output();
        const int dy = i * sectionPitch;
        // Knob A spans 85..175 and the switch 78..182; both centre on 130, half the panel's 260.
        EXPECT_EQ (s.knobA.getBounds(), Rect (85, 38 + dy, 90, 104));
        EXPECT_EQ (s.autoGain.getBounds(), Rect (78, 146 + dy, 104, 28));
        expectVisible (s, false, true, false);
    }

    panel.setSingleLane (false);
    expectVisible (input(), true, true, true);
    EXPECT_EQ (panel.inputGainKnobA.getBounds(), Rect (70, 38, 86, 104));
}

TEST_F (InputOutputPanelTest, AutoGainHidesOnlyItsOwnSectionsGainControls)
{
    panel.setInputAutoGain (true);
    // Input auto gain hides the link controls and both knobs, and it centres the switch at 78 just
    // as single-lane mode does.
    expectVisible (input(), false, false, false);
    EXPECT_EQ (panel.inputAutoGainButton.getBounds(), Rect (78, 146, 104, 28));
    expectVisible (output(), true, true, true);
    // OUTPUT keeps its two-knob layout with the switch still at x 106.
    EXPECT_EQ (panel.outputAutoGainButton.getBounds(), Rect (106, 146 + sectionPitch, 104, 28));

    panel.setInputAutoGain (false);
    panel.setOutputAutoGain (true);
    expectVisible (input(), true, true, true);
    expectVisible (output(), false, false, false);
}

TEST_F (InputOutputPanelTest, SwitchesToggleOnClickAndGainKnobsAreSixtyPixelsWide)
{
    // Every switch starts off, so one click each must turn it on.
    for (auto* button : std::initializer_list<juce::Button*> { &panel.inputLinkButton, &panel.inputAutoGainButton,
                                                               &panel.outputLinkButton, &panel.outputAutoGainButton })
    {
        test::clickCentre (*button);
        EXPECT_TRUE (button->getToggleState()) << button->getName();
    }
    for (auto* knob : { &panel.inputGainKnobA, &panel.inputGainKnobB, &panel.outputGainKnobA, &panel.outputGainKnobB })
    {
        // The knob face is 60 wide inside the 86- or 90-pixel bounds, and the rest leaves room for
        // a caption.
        EXPECT_EQ (knob->getKnobBounds().getWidth(), 60);
        EXPECT_FALSE (knob->getCaptionBounds().isEmpty());
    }
}

TEST_F (InputOutputPanelTest, NarrowPanelsClampInsteadOfGoingNegative)
{
    // 40 is narrower than the fixed x offsets of 70 and 160, so the widths would go negative
    // without clamping.
    panel.setSize (40, 348);
    for (auto* knob : { &panel.inputGainKnobA, &panel.inputGainKnobB })
        EXPECT_GE (knob->getWidth(), 0);
    panel.setSize (0, 0);
    EXPECT_GE (panel.inputGainKnobA.getWidth(), 0);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
