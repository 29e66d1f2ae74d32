/*
 * Footer chip that shows the output channel mode as "OUT:" over a mode name, with a compact knob
 * beside a fixed text column. setMode stores any integer and repaints, and the name is looked up
 * at paint time, so an unknown mode paints an empty value. The knob's bounds are the token
 * rectangle cut to the chip's current bounds; they are set in the constructor and again on every
 * resize, so a shrunk chip never paints the knob outside itself.
 */
#include "ui_pro/controls/chips/OutputModeControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/chips/StatusChip.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int compactKnobLayout = 0;
}

juce::String outputModeName (int mode)
{
    switch (mode)
    {
        case 0:  return "Mono";
        case 1:  return "Stereo";
        case 2:  return "Multi";
        default: return {};
    }
}

OutputModeControl::OutputModeControl()
{
    const auto& m = outputModeMetrics();
    setSize (m.width, m.height);
    knob.setShowLabel (false);
    knob.setShowValue (true);
    knob.setLayout (compactKnobLayout);
    // A z-order of -1 adds the knob in front of any earlier children.
    addAndMakeVisible (knob, -1);
    knob.setBounds (getKnobBounds());
}

void OutputModeControl::setMode (int newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    repaint();
}

void OutputModeControl::setKnobVisible (bool shouldBeVisible)
{
    // The check reads the knob's own visibility, so there is no separate flag that could drift
    // from it.
    if (shouldBeVisible == knob.isVisible())
        return;
    knob.setVisible (shouldBeVisible);
    repaint();
}

juce::String OutputModeControl::getCaption() const { return "OUT:"; }
juce::String OutputModeControl::getValueText() const { return outputModeName (mode); }
juce::String OutputModeControl::getDisplayText() const { return getCaption() + "\n" + getValueText(); }

juce::Rectangle<int> OutputModeControl::getPreferredBounds() const
{
    const auto& m = outputModeMetrics();
    return { m.width, m.height };
}

juce::Rectangle<int> OutputModeControl::getKnobBounds() const
{
    // A chip narrower than its design size would otherwise cut the knob (and its value column) off.
    return outputModeMetrics().knob.getIntersection (getLocalBounds());
}

void OutputModeControl::paint (juce::Graphics& g)
{
    const auto& m = outputModeMetrics();
    const auto look = statusChipLook (m);
    const auto bounds = getLocalBounds();
    const bool enabled = isEnabled();
    paintStatusChipBody (g, bounds, look, enabled);

    // The text keeps its own column beside the knob, but never reaches past the chip.
    const int column = std::min (std::max (m.textColumnWidth, 0), bounds.getWidth());
    const int textWidth = std::max (column - 2 * look.textInsetX, 0);
    drawStatusChipTexts (g, bounds, look, getCaption(), getValueText(), textWidth, enabled);
}

void OutputModeControl::resized()
{
    knob.setBounds (getKnobBounds());
}

} // namespace brindlewood::ui_pro::controls
