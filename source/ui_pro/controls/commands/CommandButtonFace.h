#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brindlewood::ui_pro::controls
{

/** Paints the face of an undo, redo, copy or paste button into `area`: a toggle body that
    lights up while hovered, a body tint otherwise and a 1-pixel outline (faint when disabled).
    `isHovered` counts only for an enabled button. */
void paintCommandButtonFace (juce::Graphics& g, juce::Rectangle<int> area, bool isEnabled, bool isHovered);

/** The icon colour of such a button: grey when disabled, accent when hovered, else light grey. */
juce::Colour commandIconColour (bool isEnabled, bool isHovered);

} // namespace brindlewood::ui_pro::controls
