#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brindlewood::quenchlet
{

/** Keeps a still layer's pixels in an image, as juce::Component::setBufferedToImage does, so
    that a part drawn again gives the pixels a whole drawing gives:
    - A changed part is drawn again over whole pixels of the image. JUCE's own cache leaves out
      the still valid area in canvas units, which at most scales puts the part's edges between
      pixels, where the new drawing is blended over the old.
    - JUCE's renderer gives a shape that crosses the last column of a clip a 255/256 share of
      that column. The part is drawn with one more column, which is then put back.
    - Where the image is resampled into the window, a change is repainted with the window
      pixels it reaches around the area that changed.
    Optionally it leaves out holes, the areas that views in front of the layer cover with
    opaque pixels of their own, so that a repaint of such a view does not copy the layer's
    pixels first only for the view to cover them. Only the part of the image under the clip is
    copied out. Message thread only. */
class StillLayerCache : public juce::CachedComponentImage
{
public:
    /** Adds the holes, in the owner's coordinates, for the paint at hand. */
    using HoleFinder = std::function<void (juce::RectangleList<int>& holes)>;

    explicit StillLayerCache (juce::Component& ownerToUse, HoleFinder finder = {});

    void paint (juce::Graphics& g) override;
    bool invalidateAll() override;
    bool invalidate (const juce::Rectangle<int>& area) override;
    void releaseResources() override;

private:
    /** Draws the owner again over the image pixels `pixels`. */
    void redraw (const juce::RectangleList<int>& pixels, float scale);
    /** Repaints, in the parent, the window pixels a change within `area` reaches once the image
        is resampled. */
    void repaintResamplingReach (juce::Rectangle<int> area);

    juce::Component& owner;
    HoleFinder findHoles;
    juce::Image image;
    float paintedScale = 0.0f;  // the pixel scale of the last paint
    bool wholeInvalid = true;
    juce::RectangleList<int> invalidArea;  // owner coordinates; what changed since the last paint
    juce::RectangleList<int> holes;        // kept for its storage

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StillLayerCache)
};

} // namespace brindlewood::quenchlet
