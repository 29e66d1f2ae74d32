#pragma once

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/primitives/RootBackground.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// A small stand-alone "plug-in window" shown on a gallery sheet as a picture (controls placed
// in it open their popups over this window, their outermost parent, not over the sheet), and
// synthetic mouse events for showing hover states.
namespace brindlewood::gallery
{

/** A window-like component tree (root background, a dark bar strip and controls), painted
    onto the sheet at the sheet's own pixel scale. */
class WindowPreview : public juce::Component
{
public:
    /** A window of width x height with a bar strip at `barBounds` (empty for none). */
    WindowPreview (int width, int height, juce::Rectangle<int> barBoundsToUse = {})
        : barBounds (barBoundsToUse)
    {
        window.setSize (width, height);
        window.addAndMakeVisible (background);
        background.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (bar);
        bar.setBounds (barBounds);
        setSize (width, height);
    }

    ~WindowPreview() override
    {
        owned.clear();
        bar.removeAllChildren();
        window.removeAllChildren();
    }

    /** Adds a control to the bar strip at `bounds` (bar coordinates); the preview owns it. */
    template <typename ComponentType>
    ComponentType& addToBar (std::unique_ptr<ComponentType> component, juce::Rectangle<int> bounds)
    {
        auto& added = *component;
        bar.addAndMakeVisible (added);
        added.setBounds (bounds);
        owned.push_back (std::move (component));
        return added;
    }

    void paint (juce::Graphics& g) override
    {
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const auto image = window.createComponentSnapshot (window.getLocalBounds(), true, scale);
        g.drawImage (image, getLocalBounds().toFloat());
    }

private:
    /** The header or footer strip the controls sit on. */
    class Bar : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override
        {
            const auto& footer = ui_pro::editorLayoutMetrics();
            const auto area = getLocalBounds().toFloat().reduced (0.5f);
            ui_pro::paintControlBody (g, area, footer.footerFill, (float) footer.footerRadius);
            g.setColour (footer.footerOutline);
            g.drawRoundedRectangle (area, (float) footer.footerRadius, ui_pro::strokeWidths().outline);
        }
    };

    juce::Rectangle<int> barBounds;
    juce::Component window;
    ui_pro::primitives::RootBackground background;
    Bar bar;
    std::vector<std::unique_ptr<juce::Component>> owned;
};

/** A mouse event at `position` on `component`, for showing hover states by calling handlers. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys(),
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, 1,
                             false);
}

} // namespace brindlewood::gallery
