#pragma once

#include "ui_pro/controls/buttons/PowerButton.h"
#include "ui_pro/controls/panels/LaneLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace brindlewood::ui_pro::controls
{

/** Title of a lane in a layout: "STEREO", "LEFT"/"RIGHT", "MID"/"SIDE"; empty for the
    second lane of the stereo layout and for unknown layouts. */
const char* laneTitle (LaneLayout layout, bool secondLane);

/** The left-hand body of the effect editor: one or two lane plates stacked vertically, each
    with a title and an ENABLED power switch. Holds no parameter logic: its owner sets the
    layout and the lane accents and binds the switches. Lane indices are 0 (upper) and 1
    (lower); other indices are refused (no-op, empty rectangle, lane 0's child). Message thread. */
class LaneStackPanel : public juce::Component
{
public:
    /** Builds the switches and labels coloured by the two lane accents; sets no size. */
    LaneStackPanel (juce::Colour lane1Accent, juce::Colour lane2Accent);
    ~LaneStackPanel() override;

    /** Shows the layout's lanes and titles; a repeated layout changes nothing. */
    void setMode (LaneLayout newMode);
    /** The layout last set. */
    LaneLayout getMode() const noexcept { return mode; }

    /** Recolours a lane's switch, title and caption; a repeated colour changes nothing. */
    void setLaneAccent (int lane, juce::Colour accent);
    /** A lane's accent colour. */
    juce::Colour getLaneAccent (int lane) const;

    /** A lane's ENABLED switch, for binding to a parameter. */
    juce::Button& getLaneEnableButton (int lane);
    /** A lane's title label. */
    juce::Label& getLaneTitleLabel (int lane);
    /** A lane's "ENABLED" caption. */
    juce::Label& getLaneEnableLabel (int lane);

    /** A lane's plate in local coordinates; empty for a hidden or unknown lane. */
    juce::Rectangle<int> getLaneBounds (int lane) const;
    /** The content well of a lane, right of its title column; the lane rectangle itself when empty. */
    juce::Rectangle<int> getLaneContentBounds (int lane) const;
    /** Whether the lane is shown in the current layout. */
    bool isLaneVisible (int lane) const noexcept;

    /** Sets both titles from the current layout. */
    void updateLaneTitles();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    static bool isValidLane (int lane) noexcept { return lane == 0 || lane == 1; }
    static size_t slot (int lane) noexcept { return isValidLane (lane) ? (size_t) lane : 0; }
    void layoutLane (int lane);
    void paintLane (juce::Graphics& g, int lane);
    void showSecondLaneControls();

    LaneLayout mode = laneLayoutStereo;
    std::array<juce::Colour, 2> laneAccents;
    std::array<PowerButton, 2> enableButtons;
    std::array<juce::Label, 2> titleLabels;
    std::array<juce::Label, 2> enableLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneStackPanel)
};

} // namespace brindlewood::ui_pro::controls
