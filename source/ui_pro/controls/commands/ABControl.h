#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brindlewood::ui_pro::controls
{

/** The two compare slots. */
enum class ABSlot : int
{
    A = 0,
    B = 1
};

/** What the A/B control asks of its owner; an unset member means "not wired". */
struct ABControlCallbacks
{
    std::function<ABSlot()> getActiveSlot;     ///< The slot the owner considers active.
    std::function<void (ABSlot)> onSelectSlot; ///< The user picked a slot.
    std::function<bool()> isAvailable;         ///< Whether the control may be used now.
};

/** The header's two-slot compare selector: "A / B", the active slot bold and bright with an
    accent underline and glow. It stores nothing about the slots; the owner answers which one
    is active and hears which one the user picks. Ignores the mouse while disabled or
    unavailable. Message thread only. */
class ABControl : public juce::Component
{
public:
    /** No callbacks, slot A active, available, sized from the tokens. */
    ABControl();

    /** Takes the owner's callbacks, then refreshes. */
    void setCallbacks (ABControlCallbacks newCallbacks);
    /** Drops the callbacks, then refreshes. */
    void clearCallbacks();
    /** Asks the owner again for availability and the active slot; repaints on a change. */
    void refresh();

    /** Marks a slot active without telling the owner (after the owner switched). */
    void setActiveSlot (ABSlot slot);
    /** The user path: unless unavailable, marks `slot`, reports it (even when it already was
        active) and shows the owner's answer afterwards. */
    void selectSlot (ABSlot slot);
    /** selectSlot (A). */
    void selectA();
    /** selectSlot (B). */
    void selectB();

    /** The slot currently marked. */
    ABSlot getActiveSlot() const noexcept;
    /** Whether the owner allowed use at the last refresh. */
    bool isAvailable() const noexcept { return available; }
    /** 0 none, 1 A, 2 B under the pointer. */
    int getHoveredSlot() const noexcept { return hoveredSlot; }

    /** Slot A's rectangle, (0, 0, 28, 32). */
    juce::Rectangle<int> getSlotABounds() const;
    /** The "/" divider's rectangle, (28, 0, 14, 32). */
    juce::Rectangle<int> getDividerBounds() const;
    /** Slot B's rectangle, (42, 0, 28, 32). */
    juce::Rectangle<int> getSlotBBounds() const;
    /** The token size at the origin, (0, 0, 70, 32). */
    juce::Rectangle<int> getPreferredBounds() const;
    /** 1 over slot A, 2 over slot B, 0 elsewhere (the divider belongs to no slot). */
    int slotAt (juce::Point<float> position) const;

    /** Paints one slot's letter, hover fill, underline and glow into `area`. */
    void drawSlot (juce::Graphics& g, juce::Rectangle<int> area, ABSlot slot, bool isHovered) const;
    /** Paints the "/" between the slots into `area`. */
    void drawDivider (juce::Graphics& g, juce::Rectangle<int> area) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;

private:
    bool isUsable() const;
    void setHoveredSlot (int slot);

    ABControlCallbacks callbacks;
    int activeSlot = (int) ABSlot::A;
    bool available = true;
    int hoveredSlot = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ABControl)
};

} // namespace brindlewood::ui_pro::controls
