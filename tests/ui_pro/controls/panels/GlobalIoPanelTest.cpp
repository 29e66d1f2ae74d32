/*
 * Checks GlobalIoPanel's fixed layout: a GLOBAL section with a meter slot, a MASTER BYPASS row
 * under it and a column of LINK and M/S switches right of a divider, with an input/output section
 * below it. It also checks that the meter height has a floor and pushes the bypass row down, and
 * that the meter slot shows a component it never owns. The fixture builds a fresh panel with one
 * accent colour per test, and each test reads the public child components directly.
 */
#include "ui_pro/controls/panels/GlobalIoPanel.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace brindlewood::ui_pro::controls
{
namespace
{
using Rect = juce::Rectangle<int>;

const juce::Colour accent { 0xfff67f2d };

struct GlobalIoPanelTest : ::testing::Test
{
    // resized() runs here so that every test starts from child bounds laid out at the panel's
    // default 260 x 704.
    GlobalIoPanelTest() { panel.resized(); }
    GlobalIoPanel panel { accent };
};

TEST_F (GlobalIoPanelTest, GlobalSectionSplitsIntoAGoldenLeftColumnAndAButtonColumn)
{
    // The GLOBAL section and the I/O section are each 348 tall, with an 8-pixel gap between them:
    // 348 + 8 + 348 = 704.
    EXPECT_EQ (panel.getBounds(), Rect (0, 0, 260, 704));
    EXPECT_EQ (panel.globalBackground.getBounds(), Rect (0, 0, 260, 348));
    EXPECT_EQ (panel.globalTitle.getBounds(), Rect (14, 12, 232, 22));
    // The meter starts at y 42, which is 8 below the title's bottom at 12 + 22 = 34, and runs at
    // the 180 floor.
    EXPECT_EQ (panel.getMeterBounds(), Rect (0, 42, 170, 180));
    // The bypass row follows the meter's bottom: 42 + 180 + 14 = 236 for the caption, and 236 + 14
    // + 4 = 254 for the button.
    EXPECT_EQ (panel.masterBypassCaption.getBounds(), Rect (14, 236, 143, 14));
    EXPECT_EQ (panel.bypassButton.getBounds(), Rect (25, 254, 120, 32));
    // The right column starts at the divider's x of 157, and its caption ends at 246, which is 14
    // from the right edge; the M/S row sits 84 below the LINK row.
    EXPECT_EQ (panel.linkCaption.getBounds(), Rect (157, 42, 89, 14));
    EXPECT_EQ (panel.linkButton.getBounds(), Rect (166, 60, 70, 32));
    EXPECT_EQ (panel.msCaption.getBounds(), Rect (157, 126, 89, 14));
    EXPECT_EQ (panel.msButton.getBounds(), Rect (166, 144, 70, 32));
    EXPECT_EQ (panel.masterBypassCaption.getText(), "MASTER BYPASS");
    EXPECT_EQ (panel.linkCaption.getText(), "LINK L/R");
    EXPECT_EQ (panel.msCaption.getText(), "M/S MODE");
}

TEST_F (GlobalIoPanelTest, DrawsTheColumnDividerAtItsPlace)
{
    const auto image = test::snapshotOf (panel);
    // The divider is a light line at x 157 from y 42 to 336; its neighbours are panel body.
    const auto onDivider = image.getPixelAt (157, 200);
    // The probe at x 152 lies 5 pixels left of the divider in the same row.
    const auto beside = image.getPixelAt (152, 200);
    EXPECT_GT (test::channelSum (onDivider), test::channelSum (beside) + 60);
    // y 30 is above the divider's start at 42, so the pixel there must be darker than the one on
    // the line.
    EXPECT_LT (test::channelSum (image.getPixelAt (157, 30)), test::channelSum (onDivider));
}

TEST_F (GlobalIoPanelTest, MeterHeightHasAFloorAndMovesTheBypassRow)
{
    // 112 is below the floor, so the height clamps to 180 and the bypass caption stays at 236.
    panel.setMeterHeight (112);
    EXPECT_EQ (panel.getMeterHeight(), 180);
    EXPECT_EQ (panel.masterBypassCaption.getY(), 236);

    // 20 more than the floor moves the bypass row down by 20: the caption goes from 236 to 256 and
    // the button from 254 to 274.
    panel.setMeterHeight (200);
    EXPECT_EQ (panel.getMeterBounds(), Rect (0, 42, 170, 200));
    EXPECT_EQ (panel.masterBypassCaption.getY(), 256);
    EXPECT_EQ (panel.bypassButton.getY(), 274);
}

TEST_F (GlobalIoPanelTest, MeterSlotShowsTheComponentWithoutOwningIt)
{
    // Both are stack objects, so the panel must detach them and never delete them.
    juce::Component first, second;
    panel.setMeterComponent (&first);
    EXPECT_EQ (first.getParentComponent(), &panel);
    EXPECT_TRUE (first.isVisible());
    EXPECT_EQ (first.getBounds(), panel.getMeterBounds());

    panel.setMeterHeight (220);
    EXPECT_EQ (first.getHeight(), 220);

    const int children = panel.getNumChildComponents();
    // Setting the component that is already shown must not add a second child.
    panel.setMeterComponent (&first);
    EXPECT_EQ (panel.getNumChildComponents(), children);

    panel.setMeterComponent (&second);
    EXPECT_EQ (first.getParentComponent(), nullptr);
    EXPECT_EQ (second.getParentComponent(), &panel);

    // nullptr empties the slot and removes the one child that the meter added.
    panel.setMeterComponent (nullptr);
    EXPECT_EQ (second.getParentComponent(), nullptr);
    EXPECT_EQ (panel.getNumChildComponents(), children - 1);
}

TEST_F (GlobalIoPanelTest, MeterDeletedByItsOwnerLeavesTheSlotEmpty)
{
    auto meter = std::make_unique<juce::Component>();
    panel.setMeterComponent (meter.get());
    meter.reset();

    // Deleting the meter through its owner alone must leave the panel reporting an empty slot.
    EXPECT_EQ (panel.getMeterComponent(), nullptr);
    // Laying out, replacing and painting must not touch the deleted component (ASan watches).
    panel.setMeterHeight (240);
    // Changing the width forces another layout pass while the slot is empty.
    panel.setSize (300, 704);
    juce::Component replacement;
    panel.setMeterComponent (&replacement);
    EXPECT_EQ (replacement.getParentComponent(), &panel);
    test::snapshotOf (panel);
    // This empties the slot before replacement, which is declared after the panel, goes out of
    // scope.
    panel.setMeterComponent (nullptr);
}

TEST_F (GlobalIoPanelTest, PanelDestroyedFirstReleasesTheMeter)
{
    juce::Component meter;
    {
        // The panel sits in an inner scope so that it is destroyed while meter still lives.
        GlobalIoPanel shortLived { accent };
        shortLived.setMeterComponent (&meter);
    }
    EXPECT_EQ (meter.getParentComponent(), nullptr);
}

TEST_F (GlobalIoPanelTest, InputAndOutputSectionsLieBelowTheGlobalSection)
{
    // The I/O section starts at 348 + 8 = 356, and its titles sit 12 below it (368) and 172 apart
    // (540), as in InputOutputPanel's own layout.
    EXPECT_EQ (panel.ioBackground.getBounds(), Rect (0, 356, 260, 348));
    EXPECT_EQ (panel.inputTitle.getBounds(), Rect (12, 368, 236, 22));
    EXPECT_EQ (panel.outputTitle.getBounds(), Rect (12, 540, 236, 22));
    EXPECT_EQ (panel.inputGainKnobA.getBounds(), Rect (70, 394, 86, 104));
    EXPECT_EQ (panel.outputGainKnobB.getBounds(), Rect (160, 566, 86, 104));

    // When linked, knob A takes the centred 85 / 90 bounds that InputOutputPanel gives it in
    // single-lane mode, and the second knob and the output link switch disappear.
    panel.setLinked (true);
    EXPECT_EQ (panel.inputGainKnobA.getBounds(), Rect (85, 394, 90, 104));
    EXPECT_FALSE (panel.inputGainKnobB.isVisible());
    EXPECT_FALSE (panel.outputLinkButton.isVisible());

    panel.setLinked (false);
    // Output auto gain hides only the output knob; the input knob stays until input auto gain is
    // set as well.
    panel.setOutputAutoGain (true);
    EXPECT_FALSE (panel.outputGainKnobA.isVisible());
    EXPECT_TRUE (panel.inputGainKnobA.isVisible());
    panel.setInputAutoGain (true);
    EXPECT_FALSE (panel.inputGainKnobA.isVisible());

    // At the scaffold's height only GLOBAL shows: INPUT starts below the bounds.
    panel.setSize (260, 348);
    // The I/O section keeps its fixed offset instead of squeezing into the shorter panel.
    EXPECT_GE (panel.inputTitle.getY(), panel.getHeight());
}

/** Whether two components paint the same picture at the same size. */
bool paintAlike (juce::Component& a, juce::Component& b)
{
    // The snapshots are compared pixel by pixel, so both components must have the same size; the
    // references therefore copy the switch's local bounds.
    return test::samePixels (test::snapshotOf (a), test::snapshotOf (b));
}

TEST_F (GlobalIoPanelTest, GlobalSwitchesToggleAndCarryTheirLabels)
{
    // Each labelled switch shows its label in both states: it paints exactly as a switch of the
    // panel's accent with that label does, and not as one with another label or none ("ON"/"OFF").
    struct Case { const char* name; OnOffButton& button; const char* label; };
    // Only BYPASS and M/S are covered here, because LINK's label is a separate caption and is
    // checked at the end.
    const Case cases[] = { { "BYPASS", panel.bypassButton, "BYPASS" }, { "M/S", panel.msButton, "M/S" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OnOffButton labelled (accent), other (accent), unlabelled (accent);
        labelled.setLabel (c.label);
        // other gets the label of the other case, so a match would show that the label is really
        // drawn.
        other.setLabel (juce::String (c.label) == "M/S" ? "BYPASS" : "M/S");
        for (auto* reference : { &labelled, &other, &unlabelled })
            reference->setBounds (c.button.getLocalBounds());

        for (const bool on : { false, true })
        {
            SCOPED_TRACE (on ? "on" : "off");
            // Each switch starts off, and the click at the end of the first pass turns it on for
            // the second pass.
            EXPECT_EQ (c.button.getToggleState(), on);
            for (auto* reference : { &labelled, &other, &unlabelled })
                reference->setToggleState (on, juce::dontSendNotification);
            EXPECT_TRUE (paintAlike (c.button, labelled));
            EXPECT_FALSE (paintAlike (c.button, other));
            EXPECT_FALSE (paintAlike (c.button, unlabelled));
            test::clickCentre (c.button);
        }
        EXPECT_FALSE (c.button.getToggleState()) << "a second click turns it off again";
    }

    // The link switch toggles too; its caption is the label beside it.
    test::clickCentre (panel.linkButton);
    EXPECT_TRUE (panel.linkButton.getToggleState());
    EXPECT_EQ (panel.linkCaption.getText(), "LINK L/R");
}

} // namespace
} // namespace brindlewood::ui_pro::controls
