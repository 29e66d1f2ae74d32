#pragma once

#include <juce_graphics/juce_graphics.h>

// Line-art icons of the support panel. Strokes use curved joints and rounded ends.
namespace brindlewood::ui_pro::controls
{

/** Card icons: 0 information, 1 monitor, 2 shield, 3 lock; any other number draws only the tile. */
enum class SupportCardIcon : int { information = 0, monitor = 1, shield = 2, lock = 3 };

/** A card icon on its rounded tile, in box (the tile reaches 2k outside it, k = max (width / 22, 0.4)). */
void paintSupportCardIcon (juce::Graphics& g, juce::Rectangle<float> box, int icon, juce::Colour colour);

/** Button glyphs; none draws nothing. */
enum class SupportGlyph : int { document = 0, download, headset, envelope, warning, folder, book, rocket, none };

/** A button glyph in box: 0 document, 1 download, 2 headset, 3 envelope, 4 warning, 5 folder,
    6 book, 7 rocket; 8 and any other number draw nothing. */
void paintSupportButtonGlyph (juce::Graphics& g, juce::Rectangle<float> box, int icon, juce::Colour colour);

} // namespace brindlewood::ui_pro::controls
