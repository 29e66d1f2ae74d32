#pragma once

#include "ui_pro/controls/oversampling/OversamplingControl.h"

namespace brindlewood::ui_pro::controls
{

/** The open choice list of an OversamplingControl: covers the control's host (so a click
    anywhere outside the panel closes it) and draws the four rows inside itself. Owned by its
    chip, which deletes it on closing, possibly from inside this popup's own handlers. */
class OversamplingControl::Popup : public juce::Component
{
public:
    /** A popup for `owner`, nothing hovered; takes the keyboard focus when shown. */
    explicit Popup (OversamplingControl& owner);

    /** The row index (0 at the top) under `position` (popup coordinates) inside the panel, else -1. */
    int rowAt (juce::Point<float> position);
    /** The row under the pointer, -1 for none. */
    int getHoveredRow() const noexcept { return hoveredRow; }

    /** Paints the row of `choiceToShow` into `area`. */
    void drawRow (juce::Graphics& g, juce::Rectangle<int> area, int choiceToShow, bool isHovered) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    /** Escape closes the popup; every other key passes on. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void setHoveredRow (int row);

    OversamplingControl& control;
    int hoveredRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Popup)
};

} // namespace brindlewood::ui_pro::controls
