#pragma once

#include <juce_graphics/juce_graphics.h>

// The body the kit's toggle buttons share; each button draws its own face between the two.
namespace brindlewood::ui_pro::controls
{

/** Corner radius of the toggle buttons' body. */
constexpr float toggleButtonRadius = 4.0f;

/** Shadow, toggle body and outline of a toggle button in `bounds`; `outline` is its edge colour. */
void paintToggleButtonBody (juce::Graphics& g, juce::Rectangle<float> bounds, bool isOn, juce::Colour accent,
                            juce::Colour outline);

/** The pressed (dark) or hovered (light) overlay; pressed wins, nothing when neither. */
void paintToggleButtonOverlay (juce::Graphics& g, juce::Rectangle<float> bounds, bool isHighlighted, bool isDown);

/** The outline colour of a toggle button body. */
juce::Colour toggleButtonOutlineColour();

} // namespace brindlewood::ui_pro::controls
