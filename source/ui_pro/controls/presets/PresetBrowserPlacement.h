#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brindlewood::ui_pro::controls
{

/** Where the preset browser goes in its host: the top-left corner in host pixels and the scale
    from browser pixels to host pixels. */
struct PresetBrowserPlacement
{
    juce::Point<float> originInHost; ///< Top-left corner in host pixels.
    float scale = 1.0f;              ///< Host pixels per browser pixel (> 0).

    /** The browser's area in host pixels. */
    juce::Rectangle<float> areaInHost() const;
};

/** Places the browser centred under the strip, 8 strip pixels below it and 12 strip pixels inside
    the host's left and right edges, at the strip's own scale (so the browser scales with the editor).
    stripInHost: the strip's bounds in host pixels; stripScale: host pixels per strip pixel;
    hostSize: the host's size in pixels, or an empty rectangle when the strip hosts the browser itself
    (the design width then stands for the host width). When the host is too small for the browser at
    the strip's scale, the browser is shrunk further so that it stays inside the host. */
PresetBrowserPlacement placePresetBrowser (juce::Rectangle<float> stripInHost, float stripScale,
                                           juce::Rectangle<int> hostSize);

} // namespace brindlewood::ui_pro::controls
