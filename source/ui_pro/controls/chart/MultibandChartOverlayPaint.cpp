// Painting of the multiband chart overlay: the selected band's tint, the mix lines and mix tags.
#include "ui_pro/controls/chart/MultibandChartOverlay.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/chart/ChartOverlayGeometry.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    using namespace chart_overlay;

    constexpr float tintAlpha = 0.22f;
    // Bands narrower than this many pixels get neither a mix line nor a mix tag, so a band
    // squeezed against a crossover or an axis end is not drawn over.
    constexpr float minPaintedBandWidth = 4.0f;
    constexpr float mixLineThickness = 1.5f;
    constexpr float mixLineDashLengths[] = { 5.0f, 4.0f };
    constexpr float mixTagCorner = 3.0f;
    constexpr float mixTagOutlineAlpha = 0.85f;
    constexpr float mixTagFontHeight = 10.5f;
    const juce::Colour mixLineColour { 0xff4d535b };

    // std::nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour: 2.5 gives 2 and 3.5 gives 4.
    int roundHalfEven (float v) { return (int) std::nearbyint (v); }
} // namespace

juce::String MultibandChartOverlay::mixTagText (float percent)
{
    // A non-finite mix prints as 0, and halves round to even, so 99.5 prints "Mix: 100%" and 98.5
    // prints "Mix: 98%".
    return "Mix: " + juce::String (roundHalfEven (std::isfinite (percent) ? percent : 0.0f)) + "%";
}

void MultibandChartOverlay::paint (juce::Graphics& g)
{
    // The crossover columns are read from the handles' lines, so the tint, mix lines and mix tags
    // all follow the handles' current on-screen positions.
    const auto lowX = (float) handles[0].getLineX();
    const auto highX = (float) handles[1].getLineX();
    const auto usableHeight = (float) paintHeight (getHeight());
    paintBandTint (g, lowX, highX, usableHeight);
    paintMixLines (g, lowX, highX, usableHeight);
}

void MultibandChartOverlay::paintBandTint (juce::Graphics& g, float lowX, float highX, float usableHeight) const
{
    // Both crossovers parked at the axis ends: a single band, nothing to tell apart.
    if (handles[0].getFrequency() <= parkedLowHz && handles[1].getFrequency() >= parkedHighHz)
        return;
    if (! isValidBand (selectedBand))
        return;

    const auto band = (int) selectedBand;
    const auto span = bandSpan (band, lowX, highX, (float) getWidth());
    g.setColour (bandColours[(size_t) band].withAlpha (tintAlpha));
    // The tint starts edgeStrip pixels down and is usableHeight tall. A span whose end lies left
    // of its start is filled with zero width instead of a negative one.
    g.fillRect (span.start, (float) edgeStrip, std::max (span.length(), 0.0f), usableHeight);
}

void MultibandChartOverlay::paintMixLines (juce::Graphics& g, float lowX, float highX, float usableHeight) const
{
    const auto width = (float) getWidth();
    g.setFont (makeBoldFont (mixTagFontHeight));
    for (int band = 0; band < 3; ++band)
    {
        const auto span = bandSpan (band, lowX, highX, width);
        if (span.length() < minPaintedBandWidth)
            continue;

        const auto mix = bandMix[(size_t) band];
        // The mix maps linearly onto the usable height: 100 % puts the line at y = edgeStrip and 0
        // % at the bottom. With usableHeight 200 and edgeStrip 10, a mix of 75 % gives y = 0.25 *
        // 200 + 10 = 60.
        const auto y = (1.0f - mix / 100.0f) * usableHeight + (float) edgeStrip;
        g.setColour (mixLineColour);
        g.drawDashedLine ({ span.start, y, span.end, y }, mixLineDashLengths,
                          (int) std::size (mixLineDashLengths), mixLineThickness);

        // The plate is filled first, then outlined in the band's colour, and the text is drawn
        // last so it sits on top.
        const auto tag = getMixTagBounds (band, lowX, highX);
        g.setColour (tagPlateColour);
        g.fillRoundedRectangle (tag, mixTagCorner);
        g.setColour (bandColours[(size_t) band].withAlpha (mixTagOutlineAlpha));
        g.drawRoundedRectangle (tag, mixTagCorner, strokeWidths().outline);

        g.setColour (tagTextColour);
        // drawFittedText takes an integer rectangle, so each float bound of the tag is rounded on
        // its own; the text is kept to one line.
        g.drawFittedText (mixTagText (mix),
                          { roundHalfEven (tag.getX()), roundHalfEven (tag.getY()), roundHalfEven (tag.getWidth()),
                            roundHalfEven (tag.getHeight()) },
                          juce::Justification::centred, 1);
    }
}

} // namespace brindlewood::ui_pro::controls
