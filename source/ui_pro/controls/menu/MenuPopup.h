#pragma once

#include "ui_pro/controls/menu/MenuControl.h"

namespace brindlewood::ui_pro::controls
{

/** The open list of a MenuControl: covers its whole top-level component (so a click anywhere
    outside the panel closes the list) and draws the panel inside itself. Owned by its menu,
    which deletes it on closing, possibly from inside this popup's own handlers. */
class MenuControl::Popup : public juce::Component
{
public:
    /** A popup for `owner`, nothing hovered; takes the keyboard focus when shown. */
    explicit Popup (MenuControl& owner);

    /** The row index under `position` (popup coordinates) inside the panel, else -1. */
    int rowAt (juce::Point<float> position);
    /** The row under the pointer, -1 for none. */
    int getHoveredRow() const noexcept { return hoveredRow; }
    /** Forgets the hovered row (the rows changed). */
    void clearHoveredRow();

    /** Paints one row of `item` into `area` at the menu's scale. */
    void drawRow (juce::Graphics& g, const MenuItem& item, juce::Rectangle<int> area, bool isHovered) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    /** Escape closes the list; every other key passes on. */
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void setHoveredRow (int row);

    MenuControl& menu;
    int hoveredRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Popup)
};

} // namespace brindlewood::ui_pro::controls
