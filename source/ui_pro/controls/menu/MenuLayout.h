#pragma once

#include "ui_pro/controls/menu/MenuItem.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// Where the menu's list goes and how its rows stack, at a given scale. Every measure is the
// unscaled token value times max (scale, 0.25), rounded on its own (ties to even) before it
// is added to another.
namespace brindlewood::ui_pro::controls
{

/** `value` times max (scale, 0.25), unrounded. */
float scaledMenuMeasureFloat (float scale, float value);

/** `value` times max (scale, 0.25), rounded to the nearest integer with ties to even. */
int scaledMenuMeasure (float scale, float value);

/** Height of a row of `kind`: 42 for choices and unknown kinds, 34 for group headers, 12 for
    separators, scaled. */
int menuRowHeight (int kind, float scale);

/** The rows' heights plus the panel's inner padding above and below, scaled. */
int menuContentHeight (const std::vector<MenuItem>& rows, float scale);

/** Row `index` inside a panel at `panel`: rows stack from the padding down without gaps.
    Empty for an index outside the list. */
juce::Rectangle<int> menuRowBounds (const std::vector<MenuItem>& rows, int index, juce::Rectangle<int> panel,
                                    float scale);

/** The panel for a button (in `area`'s coordinates) inside `area`: right edges aligned, a gap
    below the button, kept a margin inside the area when it fits; the height is the content
    height within the minimum and maximum panel heights. */
juce::Rectangle<int> placeMenuPanel (juce::Rectangle<int> button, juce::Rectangle<int> area, int contentHeight,
                                     float scale);

} // namespace brindlewood::ui_pro::controls
