/*
 * Mirrors the owner's A/B state through callbacks: refresh polls isAvailable and getActiveSlot
 * into available and activeSlot and repaints only on a change. A release goes mouseUp, slotAt,
 * selectA or selectB, then selectSlot, which refreshes, marks the slot, notifies the owner and
 * refreshes again to show the owner's answer. Painting draws the body, slot A, the divider and
 * slot B, each coloured by isUsable. Hover is kept as its own 0/1/2 code, separate from the ABSlot
 * values.
 */
#include "ui_pro/controls/commands/ABControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Hover codes are ABSlot values plus one, so 0 can mean no slot; slotAHovered is not
    // ABSlot::A's value.
    constexpr int noSlot = 0;
    constexpr int slotAHovered = 1;
    constexpr int slotBHovered = 2;
    // The glow radius scales with the underline, e.g. a 16-pixel underline gives an 11.2-pixel
    // radius.
    constexpr float glowRadiusPerUnderlineWidth = 0.7f;
    constexpr float glowStrength = 0.45f;
    constexpr int hoverFillInset = 1;

    juce::Rectangle<float> bodyRect (juce::Rectangle<int> bounds)
    {
        return { (float) bounds.getX() + 0.5f, (float) bounds.getY() + 0.5f,
                 (float) std::max (bounds.getWidth() - 1, 0), (float) std::max (bounds.getHeight() - 1, 0) };
    }
} // namespace

ABControl::ABControl()
{
    const auto& metrics = abControlMetrics();
    setSize (metrics.width, metrics.height);
    refresh();
}

void ABControl::setCallbacks (ABControlCallbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    refresh();
}

void ABControl::clearCallbacks()
{
    callbacks = {};
    refresh();
}

void ABControl::refresh()
{
    const bool wasAvailable = available;
    const int wasActive = activeSlot;
    // An unset isAvailable counts as available.
    available = ! callbacks.isAvailable || callbacks.isAvailable();
    // Any answer other than B is stored as A; without getActiveSlot the last marked slot is kept.
    if (callbacks.getActiveSlot)
        activeSlot = callbacks.getActiveSlot() == ABSlot::B ? (int) ABSlot::B : (int) ABSlot::A;
    if (available != wasAvailable || activeSlot != wasActive)
        repaint();
}

void ABControl::setActiveSlot (ABSlot slot)
{
    const int newSlot = slot == ABSlot::B ? (int) ABSlot::B : (int) ABSlot::A;
    if (newSlot == activeSlot)
        return;
    activeSlot = newSlot;
    repaint();
}

void ABControl::selectSlot (ABSlot slot)
{
    // Refresh first so a click is judged by the owner's current availability, not the last cached
    // one.
    refresh();
    if (! available)
        return;

    // Marked before notifying, so the pick shows even when the owner never answers through
    // getActiveSlot.
    setActiveSlot (slot);
    if (callbacks.onSelectSlot)
    {
        // The owner may swap our callbacks or delete us while it switches slots.
        const auto notify = callbacks.onSelectSlot;
        const juce::Component::SafePointer<ABControl> self (this);
        notify (slot);
        if (self == nullptr)
            return;
    }
    // Shows the owner's answer: if the owner refuses the switch and getActiveSlot still reports A
    // after B was clicked, the mark moves back to A.
    refresh();
}

void ABControl::selectA() { selectSlot (ABSlot::A); }
void ABControl::selectB() { selectSlot (ABSlot::B); }

ABSlot ABControl::getActiveSlot() const noexcept
{
    return activeSlot == (int) ABSlot::B ? ABSlot::B : ABSlot::A;
}

juce::Rectangle<int> ABControl::getSlotABounds() const
{
    const auto& m = abControlMetrics();
    return { 0, 0, m.slotWidth, m.slotHeight };
}

juce::Rectangle<int> ABControl::getDividerBounds() const
{
    const auto& m = abControlMetrics();
    // The divider starts where slot A ends and slot B starts after the divider, so the three
    // rectangles tile the width left to right.
    return { m.slotWidth, 0, m.dividerWidth, m.slotHeight };
}

juce::Rectangle<int> ABControl::getSlotBBounds() const
{
    const auto& m = abControlMetrics();
    return { m.slotWidth + m.dividerWidth, 0, m.slotWidth, m.slotHeight };
}

juce::Rectangle<int> ABControl::getPreferredBounds() const
{
    const auto& m = abControlMetrics();
    return { m.width, m.height };
}

int ABControl::slotAt (juce::Point<float> position) const
{
    // Rectangle containment includes the left edge and excludes the right, so with 28-pixel slots
    // x = 28.0 falls in the divider and maps to no slot.
    const auto inside = [position] (juce::Rectangle<int> area)
    { return area.toFloat().contains (position); };
    if (inside (getSlotABounds()))
        return slotAHovered;
    if (inside (getSlotBBounds()))
        return slotBHovered;
    return noSlot;
}

bool ABControl::isUsable() const
{
    // Both owner availability and component enablement are needed; every colour choice below goes
    // through this.
    return available && isEnabled();
}

void ABControl::drawSlot (juce::Graphics& g, juce::Rectangle<int> area, ABSlot slot, bool isHovered) const
{
    const auto& m = abControlMetrics();
    const bool usable = isUsable();
    const bool isActive = (int) slot == activeSlot;

    if (usable && isHovered)
    {
        g.setColour (m.slotHover);
        g.fillRoundedRectangle (area.reduced (hoverFillInset).toFloat(), (float) m.radius);
    }

    // Unavailability overrides the active/inactive letter colours.
    g.setColour (! usable ? m.unavailable : (isActive ? m.activeLetter : m.inactiveLetter));
    const float letterHeight = typography().abSlotLetterHeight;
    g.setFont (isActive ? makeBoldFont (letterHeight) : makeFont (letterHeight));
    g.drawText (slot == ABSlot::A ? "A" : "B", area, juce::Justification::centred, true);

    if (! isActive)
        return;

    // The inset is taken off each side, each step clamped at 0; e.g. a 28-pixel slot with inset 6
    // gives a 16-pixel underline, and a slot narrower than twice the inset gives 0.
    const int underlineWidth = std::max (std::max (area.getWidth() - m.underlineInset, 0) - m.underlineInset, 0);
    const juce::Rectangle<int> underline (area.getX() + m.underlineInset,
                                          area.getBottom() - m.underlineBottomMargin - m.underlineHeight,
                                          underlineWidth, m.underlineHeight);
    // When not usable the active slot keeps its underline, drawn in the unavailable colour and
    // without the glow.
    const auto colour = usable ? m.underline : m.unavailable;
    g.setColour (colour);
    g.fillRect (underline);
    if (usable)
        paintGlowDot (g, (float) underline.getX() + (float) underlineWidth / 2.0f,
                      (float) underline.getY() + (float) m.underlineHeight / 2.0f,
                      (float) underlineWidth * glowRadiusPerUnderlineWidth, colour, glowStrength);
}

void ABControl::drawDivider (juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto& m = abControlMetrics();
    g.setColour (isUsable() ? m.divider : m.unavailable);
    g.setFont (makeFont (typography().abSlotLetterHeight));
    g.drawText ("/", area, juce::Justification::centred, true);
}

void ABControl::paint (juce::Graphics& g)
{
    const auto& m = abControlMetrics();
    const auto body = bodyRect (getLocalBounds());
    paintControlBody (g, body, isUsable() ? m.body : m.bodyUnavailable, (float) m.radius);
    g.setColour (palette()[PaletteColour::outline]);
    g.drawRoundedRectangle (body, (float) m.radius, strokeWidths().outline);

    drawSlot (g, getSlotABounds(), ABSlot::A, hoveredSlot == slotAHovered);
    drawDivider (g, getDividerBounds());
    drawSlot (g, getSlotBBounds(), ABSlot::B, hoveredSlot == slotBHovered);
}

void ABControl::setHoveredSlot (int slot)
{
    if (slot == hoveredSlot)
        return;
    hoveredSlot = slot;
    repaint();
}

void ABControl::mouseMove (const juce::MouseEvent& event)
{
    // While disabled the hover code is left alone; enablementChanged has already cleared it.
    if (isEnabled())
        setHoveredSlot (slotAt (event.position));
}

void ABControl::mouseExit (const juce::MouseEvent&)
{
    setHoveredSlot (noSlot);
}

void ABControl::mouseUp (const juce::MouseEvent& event)
{
    // A release over the divider or outside both slots does nothing; availability is checked later
    // inside selectSlot.
    if (! isEnabled())
        return;
    const int slot = slotAt (event.position);
    if (slot == slotAHovered)
        selectA();
    else if (slot == slotBHovered)
        selectB();
}

void ABControl::enablementChanged()
{
    // Cleared so a stale hover fill does not come back when the control is enabled again.
    hoveredSlot = noSlot;
    repaint();
}

} // namespace brindlewood::ui_pro::controls
