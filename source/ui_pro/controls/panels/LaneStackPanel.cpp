/*
 * Draws one or two stacked lane plates and places a title, a power switch and an ENABLED caption
 * on each. Every plate is a raised panel with an outline and an inner well to the right of a
 * 140-pixel title column. getLaneBounds is the single source of geometry: layoutLane, paintLane
 * and getLaneContentBounds all derive from it, so the mode alone decides whether lane 1 has any
 * area. Lane 1's children are members and so exist in every mode; the stereo layout only hides
 * them. The per-lane arrays are indexed through slot, which maps any index other than 0 or 1 to 0.
 */
#include "ui_pro/controls/panels/LaneStackPanel.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Plates and wells.
    constexpr int laneGap = 8;
    constexpr int contentLeftInset = 140;  // the title column
    constexpr int contentInset = 8;        // top, right and bottom of the well
    const juce::Colour plateColour { 0xff0e1217 };
    const juce::Colour plateOutlineColour { 0xff05080b };
    const juce::Colour wellColour { 0xff181c21 };
    constexpr float plateRadius = 6.0f;
    constexpr float wellRadius = 5.0f;

    // Title, switch and caption of a lane, relative to its plate.
    constexpr int titleX = 30, titleY = 18, titleWidth = 104, titleHeight = 30;
    constexpr int switchX = 32, switchGapBelowTitle = 10, switchSize = 26;
    constexpr int captionGap = 4, captionDrop = 2, captionWidth = 72, captionHeight = 22;
    constexpr float titleFontHeight = 17.6f;
    constexpr float captionFontHeight = 11.0f;
    const char* const enabledCaption = "ENABLED";

    // Makes a left-justified bold label that lets clicks pass through to the panel.
    void styleLabel (juce::Label& label, float fontHeight, juce::Colour colour)
    {
        label.setJustificationType (juce::Justification::centredLeft);
        label.setFont (makeBoldFont (fontHeight));
        label.setColour (juce::Label::textColourId, colour);
        label.setInterceptsMouseClicks (false, false);
        label.setBorderSize (juce::BorderSize<int> (0));
    }
} // namespace

// The stereo layout has no second title, and unknown layouts give both lanes an empty title.
const char* laneTitle (LaneLayout layout, bool secondLane)
{
    switch (layout)
    {
        case laneLayoutStereo:    return secondLane ? "" : "STEREO";
        case laneLayoutLeftRight: return secondLane ? "RIGHT" : "LEFT";
        case laneLayoutMidSide:   return secondLane ? "SIDE" : "MID";
        default:                  return "";
    }
}

LaneStackPanel::LaneStackPanel (juce::Colour lane1Accent, juce::Colour lane2Accent)
    : laneAccents { lane1Accent, lane2Accent },
      enableButtons { PowerButton (lane1Accent), PowerButton (lane2Accent) }
{
    const auto& colours = palette();
    for (size_t lane = 0; lane < 2; ++lane)
    {
        styleLabel (titleLabels[lane], titleFontHeight, colours[PaletteColour::textPrimary]);
        styleLabel (enableLabels[lane], captionFontHeight, colours[PaletteColour::textMuted]);
        enableLabels[lane].setText (enabledCaption, juce::dontSendNotification);
        // The lane accent replaces the palette colour styleLabel just set, so the title and
        // caption start in the same colour that setLaneAccent later applies.
        titleLabels[lane].setColour (juce::Label::textColourId, laneAccents[lane]);
        enableLabels[lane].setColour (juce::Label::textColourId, laneAccents[lane]);

        addAndMakeVisible (titleLabels[lane]);
        addAndMakeVisible (enableLabels[lane]);
        addAndMakeVisible (enableButtons[lane]);
        // The switch toggles itself on click; binding it to a parameter is left to the owner.
        enableButtons[lane].setClickingTogglesState (true);
    }
    // Sets the titles and second-lane visibility for the initial stereo mode. There are no bounds
    // yet, since no size has been set; resized places the children later.
    updateLaneTitles();
    showSecondLaneControls();
}

LaneStackPanel::~LaneStackPanel() = default;

void LaneStackPanel::setMode (LaneLayout newMode)
{
    if (newMode == mode)
        return;
    mode = newMode;
    // The order is titles, then bounds, then visibility, then repaint: lane 1's area changes
    // between empty and half the panel, so its children must be placed before they are shown.
    updateLaneTitles();
    layoutLane (0);
    // In stereo this returns early on lane 1's empty bounds, so its hidden children keep their old
    // bounds.
    layoutLane (1);
    showSecondLaneControls();
    repaint();
}

void LaneStackPanel::setLaneAccent (int lane, juce::Colour accent)
{
    jassert (isValidLane (lane));
    // The jassert trips only in debug builds; in release an invalid lane just returns without
    // changing anything.
    if (! isValidLane (lane) || laneAccents[slot (lane)] == accent)
        return;
    const auto i = slot (lane);
    laneAccents[i] = accent;
    enableButtons[i].setAccentColour (accent);
    titleLabels[i].setColour (juce::Label::textColourId, accent);
    enableLabels[i].setColour (juce::Label::textColourId, accent);
    // The switch, title and caption take the new colour, and repaint redraws the panel.
    repaint();
}

juce::Colour LaneStackPanel::getLaneAccent (int lane) const
{
    jassert (isValidLane (lane));
    // In release builds an invalid lane reads lane 0 through slot.
    return laneAccents[slot (lane)];
}

juce::Button& LaneStackPanel::getLaneEnableButton (int lane)
{
    jassert (isValidLane (lane));
    return enableButtons[slot (lane)];
}

juce::Label& LaneStackPanel::getLaneTitleLabel (int lane)
{
    jassert (isValidLane (lane));
    return titleLabels[slot (lane)];
}

juce::Label& LaneStackPanel::getLaneEnableLabel (int lane)
{
    jassert (isValidLane (lane));
    return enableLabels[slot (lane)];
}

juce::Rectangle<int> LaneStackPanel::getLaneBounds (int lane) const
{
    if (! isValidLane (lane))
        return {};
    const auto area = getLocalBounds();
    // In stereo, lane 0 takes the whole panel and lane 1 gets an empty rectangle.
    if (mode == laneLayoutStereo)
        return lane == 0 ? area : juce::Rectangle<int>();

    // The lower lane takes the odd pixel.
    const int upperHeight = (area.getHeight() - laneGap) / 2;
    if (lane == 0)
        return area.withHeight (upperHeight);
    return { area.getX(), area.getY() + upperHeight + laneGap, area.getWidth(),
             area.getHeight() - upperHeight - laneGap };
}

juce::Rectangle<int> LaneStackPanel::getLaneContentBounds (int lane) const
{
    const auto r = getLaneBounds (lane);
    // An empty lane is returned unchanged, so callers can test its width and height.
    if (r.getWidth() <= 0 || r.getHeight() <= 0)
        return r;
    // A 600 x 196 plate gives a well 140 pixels in and 8 down, 600 - 148 = 452 wide and 196 - 16 =
    // 180 high.
    return { r.getX() + contentLeftInset, r.getY() + contentInset,
             juce::jmax (r.getWidth() - contentLeftInset - contentInset, 0),
             juce::jmax (r.getHeight() - 2 * contentInset, 0) };
}

bool LaneStackPanel::isLaneVisible (int lane) const noexcept
{
    // Lane 0 is shown in every layout, lane 1 in every layout except stereo, and other indices
    // never.
    return lane == 0 || (lane == 1 && mode != laneLayoutStereo);
}

void LaneStackPanel::updateLaneTitles()
{
    titleLabels[0].setText (laneTitle (mode, false), juce::dontSendNotification);
    titleLabels[1].setText (laneTitle (mode, true), juce::dontSendNotification);
}

void LaneStackPanel::paint (juce::Graphics& g)
{
    paintLane (g, 0);
    // Lane 1 has no area in stereo, so only lane 0 is painted.
    if (mode != laneLayoutStereo)
        paintLane (g, 1);
}

void LaneStackPanel::resized()
{
    layoutLane (0);
    layoutLane (1);
    showSecondLaneControls();
}

void LaneStackPanel::layoutLane (int lane)
{
    const auto r = getLaneBounds (lane);
    // Skips lanes with no area, such as lane 1 in stereo or a panel not yet sized.
    if (r.getWidth() < 1 || r.getHeight() < 1)
        return;
    const auto i = slot (lane);
    const juce::Rectangle<int> title (r.getX() + titleX, r.getY() + titleY, titleWidth, titleHeight);
    // The switch sits at plate-relative (32, 58), 10 pixels below the title's bottom at 48, and
    // the caption starts at x 62, y 60.
    const juce::Rectangle<int> button (r.getX() + switchX, title.getBottom() + switchGapBelowTitle, switchSize, switchSize);
    titleLabels[i].setBounds (title);
    enableButtons[i].setBounds (button);
    enableLabels[i].setBounds (button.getRight() + captionGap, button.getY() + captionDrop, captionWidth, captionHeight);
}

void LaneStackPanel::paintLane (juce::Graphics& g, int lane)
{
    const auto r = getLaneBounds (lane).toFloat();
    paintRaisedPanel (g, r, plateColour, plateRadius);

    g.setColour (plateOutlineColour);
    // The outline is inset by half a pixel and shrunk by one, so it lies on the plate's edge
    // pixels instead of straddling them.
    g.drawRoundedRectangle (r.getX() + 0.5f, r.getY() + 0.5f, juce::jmax (r.getWidth() - 1.0f, 0.0f),
                            juce::jmax (r.getHeight() - 1.0f, 0.0f), plateRadius, strokeWidths().outline);

    const auto well = getLaneContentBounds (lane);
    // A plate at most 148 wide or 16 tall has no room for a well, so only the plate is drawn.
    if (well.getWidth() <= 0 || well.getHeight() <= 0)
        return;
    paintRaisedPanel (g, well.toFloat(), wellColour, wellRadius);
}

void LaneStackPanel::showSecondLaneControls()
{
    // Hides rather than removes lane 1's children, so switching back to a two-lane layout needs no
    // rebuilding.
    const bool showSecond = mode != laneLayoutStereo;
    titleLabels[1].setVisible (showSecond);
    enableLabels[1].setVisible (showSecond);
    enableButtons[1].setVisible (showSecond);
}

} // namespace brindlewood::ui_pro::controls
