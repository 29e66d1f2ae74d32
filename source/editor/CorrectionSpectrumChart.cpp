#include "editor/QuenchletEditor.h"

#include "editor/CorrectionCurveRaster.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"

#include <algorithm>
#include <cstring>

// The live correction chart of a lane: a log frequency axis with its grid, the lane's level
// line and the correction curve with its fill, from the processor's correction snapshot.
namespace brindlewood::quenchlet
{
namespace
{
    using namespace ui_pro;

    constexpr int minimumChartWidth = 80, minimumChartHeight = 60;
    constexpr float minimumPlotSize = 16.0f;
    constexpr int plotInsetX = 36, plotTop = 30, plotHeightLess = 62, overlayBleed = 9;
    constexpr float panelRadius = 3.0f;
    // The lane panel's chart well and the column around it.
    constexpr float wellRadius = 3.0f;
    const juce::Colour wellSurround { 0xff181c21 };
    const juce::Colour wellBody { 0xff05080a };
    const juce::Colour wellOutline { 0xff1a2228 };
    constexpr int titleRowHeight = 18, titleInset = 9;
    constexpr float correctionInset = 7.0f;
    // How far beyond the plot a tick may repaint, with room: the curves' round strokes reach
    // half a width and a pixel of antialiasing past their points.
    constexpr int liveAreaOutset = 12;

    const juce::Colour titleColour { 0xff68727d };
    const juce::Colour gridColour { 0x263d4850 };
    constexpr float scaleLabelAlpha = 0.72f;
    constexpr float readoutAlpha = 0.7f;
    constexpr float levelLineAlpha = 0.32f;
    const juce::Colour levelLineColour { 0xff8b949e };
    constexpr float levelStrokeWidth = 1.1f, correctionStrokeWidth = 2.0f;
    /** How far a stroke of this width reaches beyond its points: half the width (its joints and
        ends are round) and a pixel of antialiasing, with room. */
    constexpr float strokeReach (float width) { return 0.5f * width + 1.5f; }
    constexpr float fillTopAlpha = 0.26f, fillBottomAlpha = 0.03f, correctionLineAlpha = 0.95f;

    /** Where the "LIVE MAX" readout sits, right-aligned below the top of the plot. */
    juce::Rectangle<int> peakReadoutArea (juce::Rectangle<float> plot)
    {
        return { juce::roundToInt (plot.getRight() - 104.0f), juce::roundToInt (plot.getY() + 15.0f), 100, 14 };
    }

    constexpr float gridFrequencies[] = { 20.0f, 50.0f, 100.0f, 200.0f, 500.0f, 1000.0f, 2000.0f, 5000.0f, 10000.0f, 20000.0f };

    struct AxisLabel
    {
        float hz;
        const char* text;
        int width;
    };
    constexpr AxisLabel axisLabels[] = { { 20.0f, "20", 24 }, { 100.0f, "100", 32 }, { 1000.0f, "1k", 28 }, { 10000.0f, "10k", 32 } };

    template <typename Array>
    bool sameValues (const Array& a, const Array& b, std::int32_t count)
    {
        return std::memcmp (a.data(), b.data(), sizeof (typename Array::value_type) * (size_t) count) == 0;
    }

    /** True when two snapshots would draw the same picture (bit-identical in what is drawn). */
    bool sameCorrection (const CorrectionSnapshot& a, const CorrectionSnapshot& b)
    {
        if (a.valid != b.valid || a.binCount != b.binCount)
            return false;
        if (! a.valid)
            return true;
        const auto bins = std::clamp (a.binCount, 0, maxCorrectionBins);
        return sameValues (a.binHz, b.binHz, bins) && sameValues (a.levelLane1, b.levelLane1, bins)
            && sameValues (a.levelLane2, b.levelLane2, bins) && sameValues (a.gainLane1, b.gainLane1, bins)
            && sameValues (a.gainLane2, b.gainLane2, bins);
    }
} // namespace

/** Keeps the overlay from painting itself: the chart draws its pixels into the frame, and
    hears here when they change. */
class QuenchletEditor::CorrectionSpectrumChart::OverlayPixels : public juce::CachedComponentImage
{
public:
    explicit OverlayPixels (CorrectionSpectrumChart& chartToTell) : chart (chartToTell) {}
    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        chart.overlayChanged();
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override { return invalidateAll(); }
    void releaseResources() override {}

private:
    CorrectionSpectrumChart& chart;
};

void QuenchletEditor::CorrectionSpectrumChart::overlayChanged()
{
    overlayLayerValid = false;
    frameValid = false;
    // The overlay is drawn unclipped: its frequency tags reach half their width past its ends,
    // a narrow high band's mix tag past its right edge. JUCE clips the repaints the overlay and
    // its tags ask for to the overlay's bounds, so the chart repaints what lies around them.
    juce::RectangleList<int> around (getLocalBounds());
    around.subtract (overlay.getBounds());
    for (const auto& area : around)
        repaint (area);
}

QuenchletEditor::CorrectionSpectrumChart::CorrectionSpectrumChart (QuenchletProcessor& processorToUse)
    : processor (processorToUse)
{
    setInterceptsMouseClicks (true, true);
    setOpaque (true);
    addAndMakeVisible (overlay);
    overlay.setCachedComponentImage (new OverlayPixels (*this));
}

void QuenchletEditor::CorrectionSpectrumChart::setAccentIndex (int index)
{
    if (index == accentIndex)
        return;
    accentIndex = index;
    frameValid = false;
    repaint();
}

void QuenchletEditor::CorrectionSpectrumChart::setCaption (const juce::String& text)
{
    if (text == caption)
        return;
    caption = text;
    backdrop = {};
    repaint();
}

void QuenchletEditor::CorrectionSpectrumChart::setLane (int laneIndex)
{
    if (laneIndex == lane)
        return;
    lane = laneIndex;
    frameValid = false;
    repaint();
}

juce::Rectangle<float> QuenchletEditor::CorrectionSpectrumChart::getPlotBounds() const
{
    const auto b = getLocalBounds();
    return juce::Rectangle<int> { b.getX() + plotInsetX, b.getY() + plotTop, std::max (0, b.getWidth() - 2 * plotInsetX),
                                  std::max (0, b.getHeight() - plotHeightLess) }
        .toFloat();
}

void QuenchletEditor::CorrectionSpectrumChart::resized()
{
    backdrop = {};
    const auto plot = getPlotBounds().toNearestInt();
    overlay.setBounds (plot.getX(), plot.getY() - overlayBleed, plot.getWidth(), std::max (0, plot.getHeight() + 2 * overlayBleed));
}

juce::Rectangle<int> QuenchletEditor::CorrectionSpectrumChart::getLiveArea() const
{
    return getPlotBounds().getSmallestIntegerContainer().expanded (liveAreaOutset).getIntersection (getLocalBounds());
}

bool QuenchletEditor::CorrectionSpectrumChart::coversItsBounds() const noexcept
{
    const auto plot = getPlotBounds();
    return getWidth() >= minimumChartWidth && getHeight() >= minimumChartHeight && plot.getWidth() > minimumPlotSize
        && plot.getHeight() > minimumPlotSize;
}

bool QuenchletEditor::CorrectionSpectrumChart::curvesFitLayout (float scale) const noexcept
{
    return hasDrawn && cover.getPlot() == getPlotBounds() && curvesLane == lane && curvesScale == scale;
}

void QuenchletEditor::CorrectionSpectrumChart::rebuildCurves (const CorrectionSnapshot& snapshot, float scale)
{
    const auto plot = getPlotBounds();
    buildCorrectionCurves (snapshot, plot, lane, curves, scale);
    cover.measure (curves, plot, strokeReach (correctionStrokeWidth), strokeReach (levelStrokeWidth));
    if (&snapshot != &drawn)
        drawn = snapshot;
    hasDrawn = true;
    curvesLane = lane;
    curvesScale = scale;
}

void QuenchletEditor::CorrectionSpectrumChart::refreshFromProcessor()
{
    processor.getCorrectionSnapshot (latest);
    // Curves are laid out in the pixel columns of the last paint (the window's scale).
    const auto scale = frameScale > 0.0f ? frameScale : juce::Component::getApproximateScaleFactorForComponent (this);
    const auto layoutKept = curvesFitLayout (scale);
    if (layoutKept && sameCorrection (latest, drawn) && ! wholeRepaintOwed)
        return;

    previousCover = cover;
    const auto hadAudio = curves.hasAudio;
    const auto previousPeakDb = curves.maxReductionDb;
    rebuildCurves (latest, scale);
    if (! coversItsBounds())
        return;

    const auto live = getLiveArea();
    // With the layout kept, the old cover's strips line up with the new one's.
    if (! layoutKept || ! frameValid || wholeRepaintOwed || hadAudio != curves.hasAudio)
    {
        frameValid = false;
        wholeRepaintOwed = false;
        repaint (live);
        return;
    }

    // Only where the old or the new curves lie: elsewhere the frame shows what it showed.
    changedFramePixels.clear();
    const auto framePixelsOf = [this, scale] (juce::Rectangle<float> area)
    { return (area * scale).getSmallestIntegerContainer().getIntersection (frame.getBounds()); };
    const auto liveFloat = live.toFloat();
    cover.forEachAreaOfUnion (previousCover, [&] (juce::Rectangle<float> area)
    {
        const auto pixels = framePixelsOf (area.getIntersection (liveFloat));
        if (! pixels.isEmpty())
            changedFramePixels.add (pixels);
    });
    if (changedFramePixels.isEmpty())
        return;
    // The readout is drawn whole or not at all, so no glyph is cut there.
    const auto readout = framePixelsOf (peakReadoutArea (getPlotBounds()).toFloat());
    if (changedFramePixels.intersects (readout) || curves.maxReductionDb != previousPeakDb)
        changedFramePixels.add (readout);
    renderFrame (changedFramePixels);
    // Each changed rectangle on its own: the curves and the levels they follow seldom leave
    // much of the plot alone in one rectangle, and showFrame() copies rectangle by rectangle.
    for (const auto& area : changedFramePixels)
        repaint ((area.toFloat() / scale).getSmallestIntegerContainer());
}

void QuenchletEditor::CorrectionSpectrumChart::paint (juce::Graphics& g)
{
    if (! coversItsBounds())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (g.getClipBounds().contains (getLiveArea()))
    {
        // All of the curves are shown anew: show the processor's latest snapshot (a copy into a
        // record the chart owns, about 41 kB, no allocation).
        processor.getCorrectionSnapshot (latest);
        if (! curvesFitLayout (scale) || ! sameCorrection (latest, drawn))
        {
            rebuildCurves (latest, scale);
            frameValid = false;
        }
        wholeRepaintOwed = false;
    }
    else if (! curvesFitLayout (scale))
    {
        // A part only: keep to the snapshot shown beside it, laid out anew, and show the rest
        // on the next tick.
        if (! hasDrawn)
            processor.getCorrectionSnapshot (drawn);
        rebuildCurves (drawn, scale);
        frameValid = false;
        wholeRepaintOwed = true;
    }
    showFrame (g, scale);
}

void QuenchletEditor::CorrectionSpectrumChart::paintSnapshot (juce::Graphics& g, const CorrectionSnapshot& snapshot)
{
    if (! coversItsBounds())
        return;
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    rebuildCurves (snapshot, scale);
    frameValid = false;
    wholeRepaintOwed = ! g.getClipBounds().contains (getLiveArea());
    showFrame (g, scale);
}

void QuenchletEditor::CorrectionSpectrumChart::showFrame (juce::Graphics& g, float scale)
{
    const auto pixels = (getLocalBounds().toFloat() * scale).getSmallestIntegerContainer().withZeroOrigin();
    if (backdrop.isNull() || frameScale != scale || backdrop.getBounds() != pixels)
    {
        backdrop = juce::Image (juce::Image::RGB, std::max (1, pixels.getWidth()), std::max (1, pixels.getHeight()), true);
        {
            juce::Graphics bg (backdrop);
            bg.addTransform (juce::AffineTransform::scale (scale));
            paintBackdrop (bg);
        }
        frame = backdrop.createCopy();
        frameScale = scale;
        frameValid = false;
        overlayLayerValid = false;
    }
    if (! overlayLayerValid)
    {
        overlayLayer = juce::Image (juce::Image::ARGB, backdrop.getWidth(), backdrop.getHeight(), true);
        juce::Graphics og (overlayLayer);
        og.addTransform (juce::AffineTransform::scale (scale));
        og.setOrigin (overlay.getPosition());
        overlay.paintEntireComponent (og, true);
        overlayRuns.measure (juce::Image::BitmapData (overlayLayer, juce::Image::BitmapData::readOnly));
        overlayLayerValid = true;
    }
    if (! frameValid)
    {
        renderFrame (juce::RectangleList<int> (frame.getBounds()));
        frameValid = true;
    }
    // One pixel of the frame per pixel of the target: a plain copy wherever the clip lets it.
    // The renderer clips an image to the clip region line by line over the image's rows, so
    // each area the last tick renewed is copied on its own, clipped to itself, and then the
    // rest of the clip, if any.
    const auto drawPart = [this, &g, scale] (juce::Rectangle<int> part)
    {
        part = part.getIntersection (frame.getBounds());
        if (! part.isEmpty())
            g.drawImageTransformed (frame.getClippedImage (part),
                                    juce::AffineTransform::translation ((float) part.getX(), (float) part.getY()).scaled (1.0f / scale));
    };
    const auto pixelsOf = [scale] (juce::Rectangle<int> local) { return (local.toFloat() * scale).getSmallestIntegerContainer(); };
    juce::Graphics::ScopedSaveState saved (g);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    for (const auto& area : changedFramePixels)
    {
        const auto local = (area.toFloat() / scale).getSmallestIntegerContainer();
        if (! g.clipRegionIntersects (local))
            continue;
        {
            juce::Graphics::ScopedSaveState part (g);
            g.reduceClipRegion (local);
            drawPart (pixelsOf (local));
        }
        g.excludeClipRegion (local);
    }
    const auto rest = g.getClipBounds();
    if (! rest.isEmpty())
        drawPart (pixelsOf (rest));
}

void QuenchletEditor::CorrectionSpectrumChart::renderFrame (const juce::RectangleList<int>& renewed)
{
    const auto plot = getPlotBounds();
    juce::Image::BitmapData pixels (frame, juce::Image::BitmapData::readWrite);
    {
        const juce::Image::BitmapData still (backdrop, juce::Image::BitmapData::readOnly);
        for (const auto& area : renewed)
            for (int y = area.getY(); y < area.getBottom(); ++y)
                std::memcpy (pixels.getPixelPointer (area.getX(), y), still.getPixelPointer (area.getX(), y),
                             (size_t) (area.getWidth() * pixels.pixelStride));
    }

    if (curves.hasAudio && curves.started)
    {
        curveClip.set (renewed, frame.getWidth(), frame.getHeight());
        const auto accent = accentColour (accentIndex);
        CorrectionCurveRaster::stroke (pixels, curveClip, curves.levelPoints, frameScale, levelStrokeWidth,
                                       levelLineColour.withAlpha (levelLineAlpha), strokeScratch);
        CorrectionCurveRaster::fillFromRow (pixels, curveClip, curves.correctionPoints, frameScale, curves.zeroDbY,
                                            accent.withAlpha (fillTopAlpha), plot.getY() + correctionInset,
                                            accent.withAlpha (fillBottomAlpha), plot.getBottom());
        CorrectionCurveRaster::stroke (pixels, curveClip, curves.correctionPoints, frameScale, correctionStrokeWidth,
                                       accent.withAlpha (correctionLineAlpha), strokeScratch);
    }

    {
        juce::Graphics g (frame);
        g.reduceClipRegion (renewed);
        g.addTransform (juce::AffineTransform::scale (frameScale));
        g.setColour (palette()[PaletteColour::textSecondary].withAlpha (readoutAlpha));
        if (! curves.hasAudio)
        {
            g.setFont (makeBoldFont (9.0f));
            g.drawText ("WAITING FOR AUDIO", plot, juce::Justification::centred, true);
        }
        else
        {
            g.setFont (makeFont (8.0f));
            g.drawText (correctionPeakText (curves.maxReductionDb), peakReadoutArea (plot), juce::Justification::centredRight, true);
        }
    }

    const juce::Image::BitmapData overlayPixels (overlayLayer, juce::Image::BitmapData::readOnly);
    for (const auto& area : renewed)
        CorrectionCurveRaster::blendOver (pixels, area, overlayPixels, overlayRuns);
}

void QuenchletEditor::CorrectionSpectrumChart::paintBackdrop (juce::Graphics& g) const
{
    const auto b = getLocalBounds().toFloat();
    const auto plot = getPlotBounds();

    // The lane panel's chart well, which the chart covers exactly: drawn here as well, so that
    // the chart is opaque and a repaint of it leaves the layers below alone.
    g.fillAll (wellSurround);
    paintControlBody (g, b, wellBody, wellRadius);
    g.setColour (wellOutline);
    g.drawRoundedRectangle (b.reduced (0.5f), wellRadius, 1.0f);

    g.setColour (juce::Colours::black.withAlpha (0.18f));
    g.fillRoundedRectangle (b.reduced (1.0f), panelRadius);

    const auto bi = getLocalBounds();
    g.setColour (titleColour);
    g.setFont (makeBoldFont (9.0f));
    g.drawText ("LIVE CORRECTION", bi.getX() + titleInset, bi.getY(), bi.getWidth() - titleInset, titleRowHeight,
                juce::Justification::centredLeft, true);
    g.drawText (caption, bi.getX(), bi.getY(), bi.getWidth() - titleInset, titleRowHeight, juce::Justification::centredRight, true);

    const auto xOf = [&plot] (float hz) { return plot.getX() + plot.getWidth() * correctionAxisPosition (hz); };

    g.setColour (gridColour);
    for (const auto hz : gridFrequencies)
    {
        const auto x = (float) juce::roundToInt (xOf (hz));
        g.drawLine (x, plot.getY(), x, plot.getBottom());
    }
    std::array<int, 5> rowY {};
    for (int i = 0; i < 5; ++i)
    {
        rowY[(size_t) i] = juce::roundToInt (plot.getY() + correctionInset + (plot.getHeight() - 2.0f * correctionInset) * (float) i / 4.0f);
        g.drawLine (plot.getX(), (float) rowY[(size_t) i], plot.getRight(), (float) rowY[(size_t) i]);
    }

    g.setColour (titleColour.withAlpha (scaleLabelAlpha));
    g.setFont (makeFont (8.0f));
    const std::pair<int, const char*> dbLabels[] = { { rowY[0], "0" }, { rowY[2], "-6" }, { rowY[4], "-12" } };
    for (const auto& [y, text] : dbLabels)
        g.drawText (text, bi.getX(), y - 6, 28, 12, juce::Justification::centredRight, true);
    const auto labelY = juce::roundToInt (plot.getBottom() + 3.0f);
    for (const auto& label : axisLabels)
        g.drawText (label.text, juce::roundToInt (xOf (label.hz) - (float) label.width / 2.0f), labelY, label.width, 12,
                    juce::Justification::centred, true);
    g.drawText ("Hz", juce::roundToInt (plot.getRight() - 20.0f), labelY, 24, 12, juce::Justification::centredRight, true);
}

} // namespace brindlewood::quenchlet
