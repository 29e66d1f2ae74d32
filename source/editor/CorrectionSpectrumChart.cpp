#include "editor/QuenchletEditor.h"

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
    // How far the curves' strokes can reach beyond their points, with room: a mitred joint's tip
    // may lie three stroke widths past the joint (beyond that JUCE bevels it) plus half a width,
    // and a shape cut by the clip's edge is rasterised a little differently next to that edge.
    constexpr int liveAreaOutset = 12;

    const juce::Colour titleColour { 0xff68727d };
    const juce::Colour gridColour { 0x263d4850 };
    constexpr float scaleLabelAlpha = 0.72f;
    constexpr float readoutAlpha = 0.7f;
    constexpr float levelLineAlpha = 0.32f;
    const juce::Colour levelLineColour { 0xff8b949e };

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

QuenchletEditor::CorrectionSpectrumChart::CorrectionSpectrumChart (QuenchletProcessor& processorToUse)
    : processor (processorToUse)
{
    setInterceptsMouseClicks (true, true);
    setOpaque (true);
    addAndMakeVisible (overlay);
}

void QuenchletEditor::CorrectionSpectrumChart::setAccentIndex (int index)
{
    if (index == accentIndex)
        return;
    accentIndex = index;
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

void QuenchletEditor::CorrectionSpectrumChart::refreshFromProcessor()
{
    processor.getCorrectionSnapshot (latest);
    if (! hasDrawn || ! sameCorrection (latest, drawn))
        repaint (getLiveArea());
}

void QuenchletEditor::CorrectionSpectrumChart::paint (juce::Graphics& g)
{
    // A copy into a record the chart owns (about 41 kB, no allocation).
    processor.getCorrectionSnapshot (latest);
    paintSnapshot (g, latest);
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

void QuenchletEditor::CorrectionSpectrumChart::paintSnapshot (juce::Graphics& g, const CorrectionSnapshot& snapshot)
{
    const auto b = getLocalBounds().toFloat();
    const auto plot = getPlotBounds();
    if (getWidth() < minimumChartWidth || getHeight() < minimumChartHeight || plot.getWidth() <= minimumPlotSize
        || plot.getHeight() <= minimumPlotSize)
        return;

    // The still part of the chart is drawn once into an image at the pixel scale it is shown at.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (backdrop.isNull() || backdropScale != scale)
    {
        backdropScale = scale;
        backdrop = juce::Image (juce::Image::RGB, std::max (1, juce::roundToInt ((float) getWidth() * scale)),
                                std::max (1, juce::roundToInt ((float) getHeight() * scale)), true);
        juce::Graphics bg (backdrop);
        bg.addTransform (juce::AffineTransform::scale ((float) backdrop.getWidth() / (float) getWidth(),
                                                       (float) backdrop.getHeight() / (float) getHeight()));
        paintBackdrop (bg);
    }
    g.drawImage (backdrop, b);

    buildCorrectionCurves (snapshot, plot, lane, curves);
    // Remembered only when this paint renews all of the curves: a paint of a smaller area (a
    // handle moved on the overlay) leaves older curves beside it, which the next tick redraws.
    if (g.getClipBounds().contains (getLiveArea()))
    {
        if (&snapshot != &drawn)
            drawn = snapshot;
        hasDrawn = true;
    }
    const auto secondaryText = palette()[PaletteColour::textSecondary].withAlpha (readoutAlpha);
    if (! curves.hasAudio)
    {
        g.setColour (secondaryText);
        g.setFont (makeBoldFont (9.0f));
        g.drawText ("WAITING FOR AUDIO", plot, juce::Justification::centred, true);
        return;
    }

    if (curves.started)
    {
        const auto accent = accentColour (accentIndex);
        g.setColour (levelLineColour.withAlpha (levelLineAlpha));
        g.strokePath (curves.levelLine, juce::PathStrokeType (1.1f));
        g.setGradientFill (juce::ColourGradient (accent.withAlpha (0.26f), plot.getX(), plot.getY() + correctionInset,
                                                 accent.withAlpha (0.03f), plot.getX(), plot.getBottom(), false));
        g.fillPath (curves.correctionFill);
        g.setColour (accent.withAlpha (0.95f));
        g.strokePath (curves.correctionLine, juce::PathStrokeType (2.0f));
    }

    g.setColour (secondaryText);
    g.setFont (makeFont (8.0f));
    g.drawText (correctionPeakText (curves.maxReductionDb), juce::roundToInt (plot.getRight() - 104.0f),
                juce::roundToInt (plot.getY() + 15.0f), 100, 14, juce::Justification::centredRight, true);
}

} // namespace brindlewood::quenchlet
