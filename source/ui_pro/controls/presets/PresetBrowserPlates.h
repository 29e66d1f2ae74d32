#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace brindlewood::ui_pro::controls::presetbrowser
{

/** A rounded plate: the rectangle inset by half a pixel (width and height never below 0), filled
    with the corner size and, when an outline colour is given, outlined 1 px with the same corner. */
inline void paintPlate (juce::Graphics& g, juce::Rectangle<int> r, juce::Colour fill,
                        std::optional<juce::Colour> outline, float corner)
{
    const juce::Rectangle<float> plate ((float) r.getX() + 0.5f, (float) r.getY() + 0.5f,
                                        juce::jmax (0.0f, (float) r.getWidth() - 1.0f),
                                        juce::jmax (0.0f, (float) r.getHeight() - 1.0f));
    g.setColour (fill);
    g.fillRoundedRectangle (plate, corner);
    if (outline.has_value())
    {
        g.setColour (*outline);
        g.drawRoundedRectangle (plate, corner, 1.0f);
    }
}

/** r with 10 px taken off each side for a label (width never below 0). */
inline juce::Rectangle<int> labelArea (juce::Rectangle<int> r, int inset)
{
    return { r.getX() + inset, r.getY(), juce::jmax (r.getWidth() - 2 * inset, 0), r.getHeight() };
}

} // namespace brindlewood::ui_pro::controls::presetbrowser
