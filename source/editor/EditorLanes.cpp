/*
 * Paints the lane panels and the knob areas under each chart, and applies the scaffold's lane
 * layout to their captions and accent colours. laneColourIndex turns an accent index into a
 * position on a 15-hue wheel and steps it one hue down or up; bandAccent uses that step for the
 * low and high bands. updateLanePanels passes the results to the panels, charts, knob areas,
 * overlays and output meters, then calls layoutLanes. LanePanel paints a chart well whose geometry
 * repeats the chart bounds layoutLanes computes, so the two sets of constants must change
 * together. SpecificControlArea centres one to four knobs under an accent-coloured title.
 */
#include "editor/QuenchletEditor.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"

#include <algorithm>

// The lane panels, the knob areas and how the lane layout sets their captions and colours.
namespace brindlewood::quenchlet
{
namespace
{
    using namespace ui_pro;
    using Band = controls::MultibandChartOverlay::Band;

    // Lane panel geometry (panel coordinates).
    constexpr float panelRadius = 6.0f;
    constexpr float columnRadius = 5.0f;
    constexpr float wellRadius = 3.0f;
    constexpr int captionColumnWidth = 140;
    // These must match the chart constants in QuenchletEditor::layoutLanes, which puts each chart
    // over the well painted here. A 348-high lane gets a well 148 in, 18 down, its width less 166
    // wide, and min(348 - 155, 196) = 193 high.
    constexpr int chartLeft = 148, chartTop = 18, chartWidthLess = 166, chartHeightLess = 155, chartHeightLimit = 196;
    // The knob well starts 18 below the chart well and stops 36 above the panel bottom. It is
    // painted only when that height is over 24.
    constexpr int knobWellTopGap = 18, knobWellBottomLess = 36, knobWellMinHeight = 24;

    const juce::Colour panelColour { 0xff0e1217 };
    const juce::Colour panelOutline { 0xff05080b };
    const juce::Colour columnColour { 0xff181c21 };
    const juce::Colour wellShadow { 0x66000000 };
    const juce::Colour wellBody { 0xff05080a };
    const juce::Colour wellOutline { 0xff1a2228 };
    constexpr float wellGlowStrength = 0.08f;

    // Knob areas.
    constexpr int areaKnobDiameter = 46;
    constexpr int areaLabelGap = 2;
    constexpr int areaTitleHeight = 20;

    // Accents of the lane layouts.
    constexpr int stereoAccent = 16;
    // These equal laneColourIndex(16, -1) = 14 and laneColourIndex(16, +1) = 1, the same values
    // bandAccent gives for the stereo accent.
    constexpr int stereoLowAccent = 14;
    constexpr int stereoHighAccent = 1;

    /** The band accent of a lane with accent `accent` for a band. */
    int bandAccent (int accent, Band band)
    {
        // The mid band keeps the lane accent, and low and high step one hue down or up. For
        // example, accent 19 gives 2 for low and 4 for high.
        return band == Band::low ? laneColourIndex (accent, -1) : band == Band::high ? laneColourIndex (accent, +1) : accent;
    }

    juce::Rectangle<float> nonNegative (float x, float y, float w, float h)
    {
        // Widths and heights are clamped at zero, so a panel narrower than a fixed offset draws
        // nothing instead of a negative rectangle. A 100-wide panel minus the 140 caption column
        // gives width 0.
        return { x, y, std::max (0.0f, w), std::max (0.0f, h) };
    }
} // namespace

// Folds the accent into a hue step: 1 to 14 stay as they are, 17 to 28 drop by 16, 29 becomes 1,
// and anything else (0, 15, 16 or out of range) becomes 0. It then adds delta with wrap-around, so
// the result is always 0 to 14. Accent 25 gives step 9, so delta -1 returns 8. Accent 16 gives
// step 0, so -1 returns 14.
int laneColourIndex (int accentIndex, int delta)
{
    constexpr int hues = 15;
    const int hueStep = (accentIndex >= 1 && accentIndex <= 14)    ? accentIndex
                        : (accentIndex >= 17 && accentIndex <= 28) ? accentIndex - 16
                        : accentIndex == 29                        ? 1
                                                                   : 0;
    // The outer modulo lifts negative remainders. In C++, (0 - 1) % 15 is -1, and (-1 + 15) % 15 =
    // 14.
    return ((hueStep + delta) % hues + hues) % hues;
}

//==============================================================================
QuenchletEditor::LanePanel::LanePanel() = default;

void QuenchletEditor::LanePanel::setCaption (const juce::String& text)
{
    // updateLanePanels sets the caption on every call, so an unchanged value returns early and
    // costs no repaint. The other two setters do the same.
    if (text == caption)
        return;
    caption = text;
    repaint();
}

void QuenchletEditor::LanePanel::setAccentIndex (int index)
{
    if (index == accentIndex)
        return;
    accentIndex = index;
    repaint();
}

void QuenchletEditor::LanePanel::setFullHeight (bool shouldSpanBothLanes)
{
    // The flag lifts the 196-pixel cap on the well height, so a change needs a repaint.
    if (shouldSpanBothLanes == fullHeight)
        return;
    fullHeight = shouldSpanBothLanes;
    repaint();
}

void QuenchletEditor::LanePanel::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto accent = accentColour (accentIndex);

    // Painted bottom to top: the raised panel and its outline, then the column right of the
    // 140-wide caption strip, then the chart well (shadow, body, outline, accent glow), then the
    // optional knob well, then the texts.
    paintRaisedPanel (g, nonNegative (0.0f, 0.0f, w, h), panelColour, panelRadius);
    g.setColour (panelOutline);
    g.drawRoundedRectangle (nonNegative (0.5f, 0.5f, w - 1.0f, h - 1.0f), panelRadius, 1.0f);

    paintRaisedPanel (g, nonNegative ((float) captionColumnWidth, 0.0f, w - (float) captionColumnWidth, h), columnColour,
                      columnRadius);

    // A panel spanning both lanes is 704 high and gets 704 - 155 = 549. A single lane is capped at
    // 196.
    auto chartHeight = std::max (0, getHeight() - chartHeightLess);
    if (! fullHeight)
        chartHeight = std::min (chartHeight, chartHeightLimit);
    const auto well = nonNegative ((float) chartLeft, (float) chartTop, (float) (getWidth() - chartWidthLess), (float) chartHeight);
    g.setColour (wellShadow);
    // The shadow is the well moved down one pixel and painted first, so the body covers everything
    // but its lower edge.
    g.fillRoundedRectangle (well.translated (0.0f, 1.0f), wellRadius);
    paintControlBody (g, well, wellBody, wellRadius);
    g.setColour (wellOutline);
    g.drawRoundedRectangle (well.reduced (0.5f), wellRadius, 1.0f);
    paintGlowOutline (g, well, accent, wellRadius, wellGlowStrength);

    // A 348-high lane gives 348 - 211 - 36 = 101, and the 704-high linked panel gives 704 - 567 -
    // 36 = 101. The knob well is therefore the same size in both layouts and ends 18 above the
    // panel bottom.
    const auto knobWellHeight = h - well.getBottom() - (float) knobWellBottomLess;
    if (knobWellHeight > (float) knobWellMinHeight)
    {
        const juce::Rectangle<float> knobWell { well.getX(), well.getBottom() + (float) knobWellTopGap, well.getWidth(), knobWellHeight };
        g.setColour (juce::Colours::black.withAlpha (0.1f));
        g.fillRoundedRectangle (knobWell, wellRadius);
        g.setColour (wellOutline.withAlpha (0.45f));
        g.drawRoundedRectangle (knobWell.reduced (0.5f), wellRadius, 1.0f);
    }

    g.setColour (palette()[PaletteColour::textMuted]);
    g.setFont (makeFont (12.0f));
    g.drawText ("LANE", juce::Rectangle<int> { 24, 22, 92, 14 }, juce::Justification::topLeft, true);

    // This accent colour also strokes the circle-and-line icon and the ENABLED text below it.
    g.setColour (accent);
    g.setFont (makeBoldFont (17.6f));
    g.drawText (caption, juce::Rectangle<int> { 24, 38, 92, 21 }, juce::Justification::topLeft, true);

    constexpr float iconStroke = 1.2f;
    g.drawEllipse ({ 24.0f, 88.0f, 10.0f, 10.0f }, iconStroke);
    g.drawLine (29.0f, 85.0f, 29.0f, 92.0f, iconStroke);
    g.setFont (makeBoldFont (8.0f));
    g.drawText ("ENABLED", juce::Rectangle<int> { 40, 84, 70, 18 }, juce::Justification::centredLeft, true);
}

//==============================================================================
QuenchletEditor::SpecificControlArea::SpecificControlArea (const juce::String& titleToUse, int accentIndexToUse,
                                                           const juce::String& caption1, const juce::String& caption2,
                                                           const juce::String& caption3, const juce::String& caption4,
                                                           int knobCount)
    : title (titleToUse),
      accentIndex (accentIndexToUse),
      count (std::clamp (knobCount, 1, 4)),
      plate (InsetPlateStyles::darkFlat)
{
    // The plate and every knob share the area's accent; setAccentIndex later changes them
    // together.
    plate.setAccentIndex (accentIndex);
    addAndMakeVisible (plate);

    // Captions beyond count are never read, so the TIME areas pass empty third and fourth
    // captions.
    const juce::String captions[] = { caption1, caption2, caption3, caption4 };
    const auto& metrics = knobMetrics();
    for (int i = 0; i < count; ++i)
    {
        auto& knob = knobs[(size_t) i];
        knob.setLabel (captions[i]);
        knob.setAccentIndex (accentIndex);
        knob.setLayout (1);
        knob.setKnobDiameter (areaKnobDiameter);
        knob.setLabelGap (areaLabelGap);
        knob.setValueGap (0);
        // Label and value text sizes scale with textScale().
        knob.setLabelStyle ({ 9.5f * textScale(), metrics.captionColour });
        knob.setValueStyle ({ 10.5f * textScale(), metrics.valueTextColour });
        addAndMakeVisible (knob);
    }
}

void QuenchletEditor::SpecificControlArea::setAccentIndex (int index)
{
    // Only the first count knobs were set up and added, so only those take the new accent.
    accentIndex = index;
    plate.setAccentIndex (index);
    for (int i = 0; i < count; ++i)
        knobs[(size_t) i].setAccentIndex (index);
    repaint();
}

void QuenchletEditor::SpecificControlArea::resized()
{
    plate.setBounds (getLocalBounds());
    const auto r = plate.getContentBounds();
    // Four knobs use width 54 on a pitch of 58, and fewer knobs use 58 on 62. Both leave a 4-pixel
    // gap between neighbours.
    const bool dense = count >= 4;
    const int knobWidth = dense ? 54 : 58;
    const int pitch = dense ? 58 : 62;
    const int available = std::max (0, r.getWidth() - 8);
    const int vertical = std::max (0, r.getHeight() - 4);
    // Up to 18 pixels at the top stay clear for the title that paintOverChildren draws; the knobs
    // take the rest of the height.
    const int strip = std::min (18, vertical);
    // Centres the row. Its span, pitch * count - 4, reaches the last knob's right edge. With 4
    // knobs in content 400 wide, available is 392 and the span is 228, so x0 = x + 4 + 196 - 114 =
    // x + 86.
    const int x0 = r.getX() + 4 + available / 2 - (pitch * count - 4) / 2;
    for (int i = 0; i < count; ++i)
        knobs[(size_t) i].setBounds (x0 + i * pitch, r.getY() + strip + 2, knobWidth, vertical - strip);
}

void QuenchletEditor::SpecificControlArea::paintOverChildren (juce::Graphics& g)
{
    // The title is drawn after the children so the plate never covers it.
    g.setColour (accentColour (accentIndex));
    g.setFont (makeBoldFont (10.5f * textScale()));
    g.drawFittedText (title, 0, 0, getWidth(), areaTitleHeight, juce::Justification::centred, 1);
}

//==============================================================================
void QuenchletEditor::updateLanePanels()
{
    // lanesLinked is true only for the stereo layout and midSideLanes only for mid-side. Any other
    // layout takes the unlinked branch with LEFT and RIGHT captions.
    const auto layout = scaffold.laneStack.getMode();
    // The previous value is kept so the knobs are rebound only when entering or leaving the linked
    // layout, not on every call.
    const bool wasLinked = lanesLinked;
    lanesLinked = layout == controls::laneLayoutStereo;
    midSideLanes = layout == controls::laneLayoutMidSide;

    auto& overlay1 = charts[0].overlay;
    auto& overlay2 = charts[1].overlay;

    if (lanesLinked)
    {
        // On entering the linked layout, the binding follows lane 1's selected band.
        if (! wasLinked)
            bindLaneKnobsToBand (true, (int) overlay1.getSelectedBand());

        lanePanels[0].setCaption ("STEREO");
        lanePanels[0].setAccentIndex (stereoAccent);
        lanePanels[1].setCaption ({});
        lanePanels[1].setAccentIndex (stereoAccent);

        charts[0].setCaption ("STEREO");
        // Linked, chart 1 gets lane -1 and chart 2 lane 1; the unlinked layouts use 0 and 1.
        charts[0].setLane (-1);
        charts[0].setAccentIndex (stereoAccent);
        charts[1].setCaption ({});
        charts[1].setLane (1);
        charts[1].setAccentIndex (stereoAccent);

        // Both lane-1 areas share one accent taken from lane 1's band. Areas 2 and 3 are left as
        // they are, since layoutLanes hides them while linked.
        const auto areaAccent = bandAccent (stereoAccent, overlay1.getSelectedBand());
        knobAreas[0]->setAccentIndex (areaAccent);
        knobAreas[1]->setAccentIndex (areaAccent);

        // The band colours 14, 16 and 1 match what bandAccent gives for accent 16.
        for (auto* chartOverlay : { &overlay1, &overlay2 })
            chartOverlay->setBandColours (accentColour (stereoLowAccent), accentColour (stereoAccent), accentColour (stereoHighAccent));

        lanePanels[0].setVisible (true);
        lanePanels[1].setVisible (false);
        outputMeters.setColours (accentColour (stereoAccent), accentColour (stereoAccent));
    }
    else
    {
        // Mid-side uses accents 25 and 28, and left-right uses 19 and 22. laneColourIndex gives
        // them low and high hues 8 and 10, 11 and 13, 2 and 4, and 5 and 7.
        const int a1 = midSideLanes ? 25 : 19;
        const int a2 = midSideLanes ? 28 : 22;
        const juce::String caption1 = midSideLanes ? "MID" : "LEFT";
        const juce::String caption2 = midSideLanes ? "SIDE" : "RIGHT";

        lanePanels[0].setCaption (caption1);
        lanePanels[1].setCaption (caption2);
        charts[0].setCaption (caption1);
        charts[1].setCaption (caption2);
        lanePanels[0].setAccentIndex (a1);
        charts[0].setAccentIndex (a1);
        lanePanels[1].setAccentIndex (a2);
        charts[1].setAccentIndex (a2);
        charts[0].setLane (0);
        charts[1].setLane (1);

        // On leaving the linked layout, the binding follows lane 2's selected band.
        if (wasLinked)
            bindLaneKnobsToBand (false, (int) overlay2.getSelectedBand());

        const auto accent1 = bandAccent (a1, overlay1.getSelectedBand());
        const auto accent2 = bandAccent (a2, overlay2.getSelectedBand());
        knobAreas[0]->setAccentIndex (accent1);
        knobAreas[1]->setAccentIndex (accent1);
        knobAreas[2]->setAccentIndex (accent2);
        knobAreas[3]->setAccentIndex (accent2);

        overlay1.setBandColours (accentColour (laneColourIndex (a1, -1)), accentColour (a1), accentColour (laneColourIndex (a1, +1)));
        overlay2.setBandColours (accentColour (laneColourIndex (a2, -1)), accentColour (a2), accentColour (laneColourIndex (a2, +1)));

        lanePanels[0].setVisible (true);
        lanePanels[1].setVisible (true);
        outputMeters.setColours (accentColour (a1), accentColour (a2));
    }

    // Runs last and sets the bounds, full-height flags and visibility of panels, charts and knob
    // areas for the new state.
    layoutLanes (lanesLinked);
}

} // namespace brindlewood::quenchlet
