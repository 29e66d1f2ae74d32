#include "editor/StillLayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brindlewood::quenchlet
{
namespace
{
    // Pixels around a part copied out of the image, so that resampling at a fractional scale
    // reads the same neighbours as from the whole image.
    constexpr int resamplingMargin = 2;
    // How far, in the window's pixels, a changed pixel of the image shows once resampled.
    constexpr float resamplingReachPixels = 2.0f;
} // namespace

StillLayerCache::StillLayerCache (juce::Component& ownerToUse, HoleFinder finder)
    : owner (ownerToUse), findHoles (std::move (finder))
{
}

void StillLayerCache::paint (juce::Graphics& g)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    paintedScale = scale;
    const auto bounds = owner.getLocalBounds();
    const auto imageBounds = bounds * scale;
    if (image.isNull() || image.getBounds() != imageBounds)
    {
        image = juce::Image (owner.isOpaque() ? juce::Image::RGB : juce::Image::ARGB, std::max (1, imageBounds.getWidth()),
                             std::max (1, imageBounds.getHeight()), ! owner.isOpaque());
        wholeInvalid = true;
    }

    const auto toImage = juce::AffineTransform::scale ((float) imageBounds.getWidth() / (float) std::max (1, bounds.getWidth()),
                                                       (float) imageBounds.getHeight() / (float) std::max (1, bounds.getHeight()));
    if (wholeInvalid || ! invalidArea.isEmpty())
    {
        juce::RectangleList<int> pixels;
        if (wholeInvalid)
            pixels.add (image.getBounds());
        else
            for (const auto& area : invalidArea)
                pixels.add (area.toFloat().transformedBy (toImage).getSmallestIntegerContainer().getIntersection (image.getBounds()));
        redraw (pixels, scale);
        wholeInvalid = false;
        invalidArea.clear();
    }

    juce::Graphics::ScopedSaveState saved (g);
    if (findHoles)
    {
        holes.clear();
        findHoles (holes);
        for (const auto& hole : holes)
            g.excludeClipRegion (hole);
    }
    const auto clip = g.getClipBounds().getIntersection (bounds);
    if (clip.isEmpty())
        return;

    // Only the part of the image under the clip: the renderer clips an image line by line over
    // all of its rows, which for a window-sized layer costs more than a tick's painting.
    const auto part = clip.toFloat().transformedBy (toImage).getSmallestIntegerContainer().expanded (resamplingMargin)
                          .getIntersection (image.getBounds());
    if (part.isEmpty())
        return;
    g.setColour (juce::Colours::black.withAlpha (owner.getAlpha()));
    g.drawImageTransformed (image.getClippedImage (part),
                            juce::AffineTransform::translation ((float) part.getX(), (float) part.getY()).followedBy (toImage.inverted()),
                            false);
}

void StillLayerCache::redraw (const juce::RectangleList<int>& pixels, float scale)
{
    if (pixels.isEmpty())
        return;

    // The column right of the part joins the clip, so that the clip's last column, which the
    // renderer draws short, is one that is put back afterwards.
    auto clip = pixels;
    const auto bounds = pixels.getBounds();
    const juce::Rectangle<int> spare { bounds.getRight(), bounds.getY(), 1, bounds.getHeight() };
    juce::Image kept;
    if (spare.getRight() <= image.getWidth())
    {
        kept = image.getClippedImage (spare).createCopy();
        clip.add (spare);
    }

    {
        juce::Graphics imageGraphics (image);
        imageGraphics.reduceClipRegion (clip);
        if (! owner.isOpaque())
        {
            auto& context = imageGraphics.getInternalContext();
            context.setFill (juce::Colours::transparentBlack);
            context.fillRect (image.getBounds(), true);
        }
        imageGraphics.addTransform (juce::AffineTransform::scale (scale));
        owner.paintEntireComponent (imageGraphics, true);
    }

    if (kept.isValid())
    {
        const juce::Image::BitmapData from (kept, juce::Image::BitmapData::readOnly);
        juce::Image::BitmapData to (image, spare.getX(), spare.getY(), 1, spare.getHeight(), juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < spare.getHeight(); ++y)
            std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) to.pixelStride);
    }
}

bool StillLayerCache::invalidateAll()
{
    wholeInvalid = true;
    invalidArea.clear();
    repaintResamplingReach (owner.getLocalBounds());
    return true;
}

bool StillLayerCache::invalidate (const juce::Rectangle<int>& area)
{
    if (! wholeInvalid)
        invalidArea.add (area.getIntersection (owner.getLocalBounds()));
    repaintResamplingReach (area);
    return true;
}

void StillLayerCache::repaintResamplingReach (juce::Rectangle<int> area)
{
    // At any scale but 1 the image's pixels fall between the window's, and drawing the image
    // blends neighbouring pixels: a changed pixel shows in the window's pixels around the area
    // too (up to one of the image's and one of the window's). JUCE repaints only the area.
    if (paintedScale <= 0.0f || paintedScale == 1.0f)
        return;
    if (auto* parent = owner.getParentComponent())
    {
        const auto reach = (int) std::ceil (resamplingReachPixels / paintedScale);
        parent->repaint (parent->getLocalArea (&owner, area.expanded (reach)));
    }
}

void StillLayerCache::releaseResources()
{
    image = {};
    wholeInvalid = true;
}

} // namespace brindlewood::quenchlet
