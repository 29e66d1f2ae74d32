#pragma once

#include "ui_pro/controls/oversampling/OversamplingChoices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

namespace brindlewood::ui_pro::controls
{

/** What the oversampling chooser asks of its owner; an unset member means "not wired". */
struct OversamplingControlCallbacks
{
    std::function<int()> getChoice;             ///< The current choice, 0..3.
    std::function<void (int)> onSelectChoice;   ///< The user picked a choice.
    std::function<bool()> isAvailable;          ///< Whether choosing is possible now.
};

/** Footer chip showing "OS:" over an oversampling factor such as "2x". With callbacks it is a
    chooser: it shows an upward chevron and, on a click, opens a popup above itself listing the
    four choices. Without callbacks it shows a fixed factor and opens nothing. While disabled it
    ignores the mouse and keys and keeps its popup closed. Message thread only. */
class OversamplingControl : public juce::Component
{
public:
    class Popup;

    /** No callbacks, choice 1 (factor 2), closed, sized from the tokens. */
    OversamplingControl();
    /** Closes the popup (reporting onPopupClosed if it was open) and deletes it. */
    ~OversamplingControl() override;

    /** Shows a fixed factor (below 2 shows 1), drops the callbacks and closes the popup. */
    void setFixedFactor (int newFactor);
    /** Stores a choice as given and shows its factor; drops the callbacks and closes the popup. */
    void setChoice (int newChoice);
    /** Takes the owner's callbacks, closes the popup and refreshes. */
    void setCallbacks (OversamplingControlCallbacks newCallbacks);
    /** Drops the callbacks and closes the popup. */
    void clearCallbacks();
    /** Asks the owner for the current choice (when it answers); repaints on a change. */
    void refresh();

    /** The stored choice. */
    int getChoice() const noexcept { return choice; }
    /** The factor shown: the owner's current choice's when it answers, else the stored factor. */
    int getFactor() const;
    /** Whether the chip works as a chooser now: getChoice and onSelectChoice set, and
        isAvailable unset or true. */
    bool canOpenPopup() const;

    /** "OS:". */
    juce::String getCaption() const;
    /** The factor followed by "x". */
    juce::String getValueText() const;
    /** Caption, a line break and the value text. */
    juce::String getDisplayText() const;
    /** The token size at the origin, (0, 0, 72, 44). */
    juce::Rectangle<int> getPreferredBounds() const;
    /** The clickable area: the local bounds. */
    juce::Rectangle<int> getButtonBounds() const;

    /** Opens the popup when the chip is a chooser, enabled and has a parent; otherwise closes it. */
    void openPopup();
    /** Deletes the popup; reports onPopupClosed once if it was open. */
    void closePopup();
    /** Closes an open popup, else opens it. */
    void togglePopup();
    /** openPopup or closePopup. */
    void setPopupOpen (bool shouldBeOpen);
    /** Whether the popup is open. */
    bool isPopupOpen() const noexcept { return popupOpen; }
    /** The popup while open, else null. */
    Popup* getPopup() const noexcept { return popup.get(); }

    /** The user picks choice `k`: when the chip is a chooser and `k` is not the current choice,
        shows it, reports it, closes the popup and returns true; otherwise false. */
    bool selectChoice (int k);

    /** The component the popup covers: the parent's parent, else the parent, else null. */
    juce::Component* getPopupHost();
    /** This chip's bounds in the host's coordinates (local bounds without a host). */
    juce::Rectangle<int> getBoundsInHost();
    /** The panel in the host's (and the popup's) coordinates. */
    juce::Rectangle<int> getPopupBounds();
    /** Row `index` (0 at the top) of a panel at `panel`. */
    static juce::Rectangle<int> getRowBounds (int index, juce::Rectangle<int> panel);
    /** Places the panel above `control`, right edges aligned, kept a margin inside `area`. */
    static juce::Rectangle<int> computePopupBounds (juce::Rectangle<int> control, juce::Rectangle<int> area);
    /** The choices from the top row down: Master, Mix, Design, Live. */
    static std::array<int, 4> makeChoiceOrder();
    /** Draws the upward chevron centred in `area`. */
    static void drawChevron (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour);

    /** The popup opened. */
    std::function<void()> onPopupOpened;
    /** The popup closed. */
    std::function<void()> onPopupClosed;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;

private:
    void ensurePopupShown();
    void destroyPopup();
    void setHovered (bool shouldBeHovered);

    OversamplingControlCallbacks callbacks;
    int choice = 1;
    int factor = 2;
    bool popupOpen = false;
    bool hovered = false;
    bool interactive = false;
    std::unique_ptr<Popup> popup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingControl)
};

} // namespace brindlewood::ui_pro::controls
