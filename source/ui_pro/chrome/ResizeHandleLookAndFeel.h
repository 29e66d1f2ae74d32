#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::chrome
{

/** Look-and-feel for the editor's resize corner: three diagonal strokes whose colour shows
    whether the grip is under the mouse or being dragged. Message thread. */
class ResizeHandleLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** Draws the grip in a width x height corner component. */
    void drawCornerResizer (juce::Graphics& g, int width, int height, bool isMouseOver,
                            bool isMouseDragging) override;
};

} // namespace brindlewood::ui_pro::chrome
