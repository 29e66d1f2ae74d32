#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the oversampling chooser's list goes and where its rows sit. The list is not scaled.
namespace brindlewood::ui_pro::controls
{

/** Number of rows in the list. */
inline constexpr int oversamplingChoiceCount = 4;

/** The panel above `control` (in `area`'s coordinates) inside `area`: right edges aligned, a
    gap above the chip, kept a margin inside the area when it fits (else pushed down over the
    chip, or right, to the margin). */
juce::Rectangle<int> placeOversamplingPanel (juce::Rectangle<int> control, juce::Rectangle<int> area);

/** Row `index` (0 at the top) of a panel at `panel`: inside the inner inset, one row height each. */
juce::Rectangle<int> oversamplingRowBounds (int index, juce::Rectangle<int> panel);

} // namespace brindlewood::ui_pro::controls
