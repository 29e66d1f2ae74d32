/*
 * Checks the output mode chip. An integer mode is kept exactly as given and named through
 * outputModeName, and out-of-range modes are shown with an empty name. The chip holds a knob child
 * laid out from x 76 to two pixels short of its right edge. The tests cover the default Stereo
 * state, how the knob shrinks or vanishes as the chip narrows, repaints on real changes only, and
 * the knob following the chip's enabled state.
 */
#include "ui_pro/controls/chips/OutputModeControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

namespace brindlewood::ui_pro::controls
{
namespace
{

KnobControl& knobOf (OutputModeControl& chip)
{
    // Relies on the knob being the chip's first child.
    auto* knob = dynamic_cast<KnobControl*> (chip.getChildComponent (0));
    EXPECT_NE (knob, nullptr);
    return *knob;
}

TEST (OutputModeControl, NamesTheModesAndLeavesOthersEmpty)
{
    struct Case { int mode; const char* shown; };
    const Case cases[] = { { 0, "Mono" }, { 1, "Stereo" }, { 2, "Multi" }, { 3, "" }, { 7, "" }, { -1, "" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        EXPECT_EQ (outputModeName (c.mode), c.shown);

        OutputModeControl chip;
        chip.setMode (c.mode);
        EXPECT_EQ (chip.getMode(), c.mode); // stored as given
        EXPECT_EQ (chip.getValueText(), c.shown);
        EXPECT_EQ (chip.getDisplayText(), juce::String ("OUT:\n") + c.shown);
    }
}

TEST (OutputModeControl, StartsStereoWithACompactValueOnlyKnob)
{
    OutputModeControl chip;
    EXPECT_EQ (chip.getValueText(), "Stereo");
    EXPECT_EQ (chip.getBounds(), juce::Rectangle<int> (0, 0, 174, 44));
    EXPECT_EQ (chip.getPreferredBounds(), chip.getBounds());

    auto& knob = knobOf (chip);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (76, 0, 96, 44));
    EXPECT_TRUE (knob.getCaptionBounds().isEmpty());                  // no caption
    EXPECT_EQ (knob.getValueBounds().getRight(), knob.getWidth() - 2); // value column at the right
    EXPECT_EQ (knob.getValueText(), "50%");
}

TEST (OutputModeControl, KnobStaysInsideANarrowerChip)
{
    OutputModeControl chip;
    auto& knob = knobOf (chip);
    // At width 130 the knob keeps its left edge at 76 and takes the remaining 54 pixels. At width
    // 60 the left edge lies past the chip, so the knob's bounds are empty. Restoring 174 brings
    // back the 76 to 172 layout.
    chip.setSize (130, 44);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (76, 0, 54, 44));
    EXPECT_TRUE (chip.getLocalBounds().contains (knob.getBounds()));

    chip.setSize (60, 44);
    EXPECT_TRUE (knob.getBounds().isEmpty());

    chip.setSize (174, 44);
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (76, 0, 96, 44));
}

TEST (OutputModeControl, RepaintsOnlyOnChange)
{
    OutputModeControl chip;
    chip.setVisible (true);

    test::RepaintCounter repaints (chip);

    // Mode 1 and a visible knob are both the defaults, so these calls change nothing.
    chip.setMode (1);
    chip.setKnobVisible (true);
    EXPECT_EQ (repaints.count(), 0);

    chip.setMode (0);
    EXPECT_EQ (repaints.count(), 1);

    chip.setKnobVisible (false);
    EXPECT_FALSE (knobOf (chip).isVisible());
    const int afterHiding = repaints.count();
    // Only a lower bound is checked for the hide itself; the point is that a second hide adds no
    // repaint.
    EXPECT_GE (afterHiding, 2);
    chip.setKnobVisible (false);
    EXPECT_EQ (repaints.count(), afterHiding);
}

TEST (OutputModeControl, DisablingTheChipDisablesItsKnob)
{
    OutputModeControl chip;
    auto& knob = knobOf (chip);
    int changes = 0;
    knob.onValueChange = [&changes] (float) { ++changes; };

    chip.setEnabled (false);
    EXPECT_FALSE (knob.isEnabled());
    // The drag from y 30 to y 0 on the disabled knob is ignored: onValueChange never fires and the
    // value stays at 50%.
    knob.mouseDown (test::mouseEventAt (knob, { 20.0f, 30.0f }));
    knob.mouseDrag (test::mouseEventAt (knob, { 20.0f, 0.0f }, juce::ModifierKeys::leftButtonModifier, 1, true));
    knob.mouseUp (test::mouseEventAt (knob, { 20.0f, 0.0f }));
    EXPECT_EQ (changes, 0);
    EXPECT_EQ (knob.getValueText(), "50%");
}

} // namespace
} // namespace brindlewood::ui_pro::controls
