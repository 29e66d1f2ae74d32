#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brindlewood::ui_pro::controls
{

/** What a knob's layout depends on besides its bounds. Sizes are pixels, never negative. */
struct KnobLayoutSettings
{
    bool showCaption = true;      ///< Caption row shown.
    bool showValue = true;        ///< Value text shown.
    bool isStacked = true;        ///< Caption, knob and value below each other; else compact.
    int captionHeight = 0;        ///< Caption row height.
    int captionGap = 0;           ///< Gap under the caption.
    int valueGap = 0;             ///< Gap before the value text.
    int knobDiameterOverride = 0; ///< Stacked knob diameter; 0 or less = the token diameter.
};

/** The three areas of a knob control; an area is empty when hidden or when there is no room. */
struct KnobLayout
{
    juce::Rectangle<int> caption;   ///< Caption row.
    juce::Rectangle<int> knob;      ///< The round knob (square, at least 1 pixel when laid out).
    juce::Rectangle<int> valueText; ///< Value text row (stacked) or column (compact).
};

/** Lays a knob control out in `bounds` (sizes from the knob tokens). Stacked: the stack is
    centred vertically and the knob takes the room left, up to its diameter. Compact: caption on
    top, value column at the right, the knob centred in what remains. Nothing is laid out when
    the width inside the side margins or the height is 0. */
KnobLayout computeKnobLayout (juce::Rectangle<int> bounds, const KnobLayoutSettings& settings);

} // namespace brindlewood::ui_pro::controls
