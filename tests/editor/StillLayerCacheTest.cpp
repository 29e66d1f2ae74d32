#include "editor/StillLayerCache.h"

#include "helpers/UiTestSupport.h"

#include <gtest/gtest.h>

// A still layer kept in an image: a part drawn again after a change gives what drawing the whole
// layer anew gives: pixel for pixel at scale 1 (where JUCE's own cache leaves the part's last
// column a step short), and within the step by which JUCE's renderer rounds a part at other
// scales (where JUCE's own cache blends the part's edges with the old picture).
namespace brindlewood::quenchlet
{
namespace
{

/** A layer of rounded shapes wider than any part, with a child whose look changes. */
struct Layer : juce::Component
{
    struct Lamp : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            g.fillAll (lit ? juce::Colour (0xff5a3a20) : juce::Colour (0xff1a2228));
            g.setColour (lit ? juce::Colour (0xfff67f2d) : juce::Colour (0xff3a4650));
            g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.5f), 4.0f);
        }
        bool lit = false;
    };

    Layer()
    {
        setOpaque (true);
        addAndMakeVisible (lamp);
    }
    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff0e1217));
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff283038), 0.0f, juce::Colour (0xff10141a), (float) getHeight()));
        g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (3.3f), 7.0f);
        g.setColour (juce::Colours::white.withAlpha (0.2f));
        g.drawRoundedRectangle (getLocalBounds().toFloat().reduced (9.7f), 5.0f, 1.3f);
    }
    void resized() override { lamp.setBounds (37, 21, 45, 31); }

    Lamp lamp;
};

juce::Image paintThrough (juce::Component& parent, float scale)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) parent.getWidth() * scale),
                       juce::roundToInt ((float) parent.getHeight() * scale), true);
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    parent.paintEntireComponent (g, true);
    return image;
}

TEST (StillLayerCache, APartDrawnAgainEqualsTheWholeDrawnAnew)
{
    struct Case { float scale; int tolerance; };
    for (const auto [scale, tolerance] : { Case { 1.0f, 0 }, Case { 0.5f, 1 }, Case { 0.75f, 1 }, Case { 0.875f, 1 }, Case { 1.5f, 1 } })
    {
        SCOPED_TRACE (scale);
        juce::Component window;
        Layer layer;
        window.setSize (200, 100);
        window.setVisible (true);
        window.addAndMakeVisible (layer);
        layer.setBounds (3, 5, 171, 77);
        auto* cache = new StillLayerCache (layer);
        layer.setCachedComponentImage (cache);

        juce::Image shown = paintThrough (window, scale);
        layer.lamp.lit = true;
        ui_pro::test::RepaintCounter requested (window);
        layer.lamp.repaint();
        {
            // The window draws the whole pixels asked for over what it showed.
            juce::Graphics g (shown);
            juce::RectangleList<int> pixels;
            for (const auto& area : requested.area())
                pixels.add ((area.toFloat() * scale).getSmallestIntegerContainer());
            g.reduceClipRegion (pixels);
            g.addTransform (juce::AffineTransform::scale (scale));
            window.paintEntireComponent (g, true);
        }
        requested.reset();
        cache->invalidateAll();
        const auto whole = paintThrough (window, scale);

        int differing = 0;
        for (int y = 0; y < whole.getHeight(); ++y)
            for (int x = 0; x < whole.getWidth(); ++x)
                differing += ui_pro::test::coloursNear (shown.getPixelAt (x, y), whole.getPixelAt (x, y), tolerance) ? 0 : 1;
        EXPECT_EQ (differing, 0);
    }
}

} // namespace
} // namespace brindlewood::quenchlet
