#pragma once

#include "ui_pro/controls/menu/MenuItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace brindlewood::ui_pro::controls
{

/** The header's three-bar menu button with its own drop-down list. The owner hands it rows
    and one selection callback; the control opens a popup over the whole window (its
    outermost parent), lays the rows out at the current scale, highlights the row under the
    pointer and reports the chosen row. It performs no command itself. While disabled it
    ignores the mouse and keys and keeps its list closed. Message thread only. */
class MenuControl : public juce::Component
{
public:
    class Popup;

    /** No rows, no callbacks, scale 1, closed, sized from the tokens. */
    MenuControl();
    /** Closes the list (reporting onClose if it was open) and deletes the popup. */
    ~MenuControl() override;

    /** Replaces the rows: labels are trimmed, and a selectable kind with no label reads
        "Untitled". An empty list closes an open popup; otherwise an open popup repaints. */
    void setItems (std::vector<MenuItem> newItems);
    /** The rows as stored. */
    const std::vector<MenuItem>& getItems() const noexcept { return items; }

    /** Sets the popup's scale: non-finite gives 1, then clamped to 0.25..4; a change below
        0.001 is ignored. The button itself is not scaled. */
    void setScale (float newScale);
    /** The stored scale. */
    float getScale() const noexcept { return scale; }

    /** Opens or closes the list. Opening needs a parent to hang the popup on and an enabled
        control; otherwise the list stays closed. */
    void setOpen (bool shouldBeOpen);
    /** setOpen (true). */
    void open();
    /** setOpen (! isOpen()). */
    void toggle();
    /** Closes the list: deletes the popup, reports onClose once if it was open. */
    void close();
    /** Whether the list is open. */
    bool isOpen() const noexcept { return openFlag; }
    /** The popup while the list is open, else null. */
    Popup* getPopup() const noexcept { return popup.get(); }

    /** Reports row `index` to onItemSelected when it is selectable and the callback is set;
        the callback's true keeps the list open, false closes it. Returns whether it reported. */
    bool activateRow (int index);
    /** activateRow for the first row whose id equals `id` exactly; false when there is none. */
    bool activateItemById (const juce::String& id);

    /** The user chose a row; return true to keep the list open (e.g. after a toggle). */
    std::function<bool (const MenuItem&)> onItemSelected;
    /** The list opened. */
    std::function<void()> onOpen;
    /** The list closed. */
    std::function<void()> onClose;

    /** The token size at the origin, (0, 0, 38, 32). */
    juce::Rectangle<int> getPreferredBounds() const;
    /** The button's rectangle: the local bounds. */
    juce::Rectangle<int> getButtonBounds() const;
    /** The outermost parent, or this control without a parent. */
    juce::Component* getTopLevel();
    /** This control's bounds in the top-level component's coordinates. */
    juce::Rectangle<int> getBoundsInTopLevel();
    /** The panel's rectangle in the top-level component's (and the popup's) coordinates. */
    juce::Rectangle<int> getPopupBounds();
    /** Row `index`'s rectangle inside a panel at `panel`, or an empty one outside the list. */
    juce::Rectangle<int> getRowBounds (int index, juce::Rectangle<int> panel) const;
    /** Height of all rows plus the inner padding, scaled. */
    int getContentHeight() const;
    /** The scaled height of a row of `kind`. */
    int getRowHeight (int kind) const;

    /** Places the panel for a button (in `area`'s coordinates) within `area`: right edges
        aligned, below the button, kept a margin inside the area; the height fits the content
        within the minimum and maximum panel heights. */
    static juce::Rectangle<int> computePopupBounds (juce::Rectangle<int> button, juce::Rectangle<int> area,
                                                    int contentHeight, float scale);
    /** `value` times max (scale, 0.25), rounded to the nearest integer (ties to even). */
    static int scaled (float scale, float value);
    /** `value` times max (scale, 0.25). */
    static float scaledFloat (float scale, float value);
    /** Kinds a user can choose: action, link, toggle and plain. */
    static bool isSelectableKind (int kind);
    /** Enabled, a selectable kind, a non-blank id, and a non-blank target for links. */
    static bool isSelectable (const MenuItem& item);
    /** The button's body and 1-pixel outline in `area`. */
    static void drawButtonFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour body,
                                juce::Colour outline, float radius);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;

private:
    void ensurePopupShown();
    void destroyPopup();
    void setButtonHovered (bool shouldBeHovered);

    std::vector<MenuItem> items;
    std::unique_ptr<Popup> popup;
    float scale = 1.0f;
    bool openFlag = false;
    bool buttonHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MenuControl)
};

} // namespace brindlewood::ui_pro::controls
