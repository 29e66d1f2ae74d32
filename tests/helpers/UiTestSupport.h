#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

/** Skips the current test when no X display is set; CI provides one (scripts/test.sh). */
#define QUENCHLET_REQUIRE_DISPLAY()                                                \
    if (const char* display = std::getenv ("DISPLAY"); display == nullptr || *display == '\0') \
        GTEST_SKIP() << "needs an X display"

// Small helpers for headless component tests: paint into images, compare sampled colours,
// and build synthetic mouse events to call a component's handlers directly.
namespace brindlewood::ui_pro::test
{

/** Paints the component and its children into an image at the given scale (no display needed). */
inline juce::Image snapshotOf (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

/** An ARGB image of the given size, cleared to `background`, then painted by `painter`. */
inline juce::Image paintedImage (int width, int height, juce::Colour background,
                                 const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (background);
    painter (g);
    return image;
}

/** Passes when every channel (alpha included) of `actual` is within `tolerance` of `expected`. */
inline ::testing::AssertionResult coloursNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto channelClose = [tolerance] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= tolerance; };
    if (channelClose (actual.getAlpha(), expected.getAlpha()) && channelClose (actual.getRed(), expected.getRed())
        && channelClose (actual.getGreen(), expected.getGreen()) && channelClose (actual.getBlue(), expected.getBlue()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "colour 0x" << actual.toDisplayString (true) << " is not within "
                                         << tolerance << " of 0x" << expected.toDisplayString (true);
}

/** True when both images have the same size and identical pixels. */
inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

/** Sum of the channel values of a colour: a simple brightness for "lighter/darker than" checks. */
inline int channelSum (juce::Colour colour)
{
    return (int) colour.getRed() + (int) colour.getGreen() + (int) colour.getBlue();
}

/** A mouse event on `component` at `position` (local coordinates), from the main mouse source. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier,
                                      int numberOfClicks = 1, bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now,
                             numberOfClicks, wasDragged);
}

/** Counts the repaint requests of a visible component while alive (through a cached-image
    probe, so no display is needed). Release it before taking snapshots of the component. */
class RepaintCounter
{
public:
    explicit RepaintCounter (juce::Component& componentToWatch) : component (componentToWatch)
    {
        component.setCachedComponentImage (new Probe (requests, requested, component));
        reset(); // attaching the probe repaints once
    }
    ~RepaintCounter() { component.setCachedComponentImage (nullptr); }

    /** Repaint requests since construction or the last reset. */
    int count() const noexcept { return requests; }
    /** Everything they asked to repaint, in the component's coordinates. */
    const juce::RectangleList<int>& area() const noexcept { return requested; }
    void reset() noexcept
    {
        requests = 0;
        requested.clear();
    }

private:
    struct Probe : juce::CachedComponentImage
    {
        Probe (int& counter, juce::RectangleList<int>& areas, juce::Component& owner)
            : requests (counter), requested (areas), component (owner)
        {
        }
        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { return invalidate (component.getLocalBounds()); }
        bool invalidate (const juce::Rectangle<int>& area) override
        {
            ++requests;
            requested.add (area);
            return true;
        }
        void releaseResources() override {}
        int& requests;
        juce::RectangleList<int>& requested;
        juce::Component& component;
    };

    juce::Component& component;
    int requests = 0;
    juce::RectangleList<int> requested;
};

/** How two pictures of one component differ: how many pixels changed, and how many of those lie
    outside `area` (what a repaint asked for). */
struct PictureChange
{
    int changed = 0;
    int outside = 0;
};
inline PictureChange changeBetween (const juce::Image& before, const juce::Image& after, const juce::RectangleList<int>& area)
{
    PictureChange change;
    for (int y = 0; y < std::min (before.getHeight(), after.getHeight()); ++y)
        for (int x = 0; x < std::min (before.getWidth(), after.getWidth()); ++x)
            if (after.getPixelAt (x, y) != before.getPixelAt (x, y))
            {
                ++change.changed;
                change.outside += area.containsPoint ({ x, y }) ? 0 : 1;
            }
    return change;
}

/** Presses and releases the left button at the component's centre by calling its handlers. */
inline void clickCentre (juce::Component& component)
{
    const auto centre = component.getLocalBounds().toFloat().getCentre();
    const auto event = mouseEventAt (component, centre);
    component.mouseDown (event);
    component.mouseUp (event);
}

} // namespace brindlewood::ui_pro::test
