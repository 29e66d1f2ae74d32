#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brindlewood::ui_pro
{

/** The kit's one way to make a font: the default sans-serif typeface at a height in pixels
    with juce::Font style flags (plain, bold, italic). */
inline juce::Font makeFont (float heightPx, int styleFlags = juce::Font::plain)
{
    return juce::Font (heightPx, styleFlags);
}

/** The default sans-serif typeface in bold at a height in pixels. */
inline juce::Font makeBoldFont (float heightPx)
{
    return makeFont (heightPx, juce::Font::bold);
}

/** Width of a single line of text in the font, in whole pixels. */
inline int stringWidth (const juce::Font& font, const juce::String& text)
{
    return font.getStringWidth (text);
}

} // namespace brindlewood::ui_pro
