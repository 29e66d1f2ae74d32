/*
 * Runs the oversampling chip. It shows a factor that is either fixed by setFixedFactor or
 * setChoice, or read from the owner's callbacks. When the callbacks make it a chooser, a click
 * toggles a popup hung on the host component. openPopup and selectChoice first call refresh, which
 * re-reads choice, factor and interactive, so they act on the owner's current state. Opening
 * creates the popup and closing deletes it. Each reports through onPopupOpened or onPopupClosed
 * and touches no member after the callback if that callback deleted the chip.
 */
#include "ui_pro/controls/oversampling/OversamplingControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/controls/chips/StatusChip.h"
#include "ui_pro/controls/oversampling/OversamplingLayout.h"
#include "ui_pro/controls/oversampling/OversamplingPopup.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float hotGlowStrength = 0.3f;

    // The chevron: a caret 8 wide and 4 high.
    constexpr float chevronHalfWidth = 4.0f;
    constexpr float chevronHalfHeight = 2.0f;
    constexpr int chevronBoxWidth = 8;

    // Insets by half a pixel so a one-pixel outline falls on pixel centres. A 72x44 chip gives
    // (0.5, 0.5, 71, 43), and an empty chip gives zero sizes rather than negative ones.
    juce::Rectangle<float> bodyRect (juce::Rectangle<int> b)
    {
        return { (float) b.getX() + 0.5f, (float) b.getY() + 0.5f, (float) std::max (b.getWidth() - 1, 0),
                 (float) std::max (b.getHeight() - 1, 0) };
    }

    void strokeChevron (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
    {
        juce::Path chevron;
        // The path runs from bottom-left up to the apex and down to bottom-right, so the caret
        // points up, where the popup opens. A centre of (60, 22) gives (56, 24), (60, 20), (64,
        // 24).
        chevron.startNewSubPath (centre.x - chevronHalfWidth, centre.y + chevronHalfHeight);
        chevron.lineTo (centre.x, centre.y - chevronHalfHeight);
        chevron.lineTo (centre.x + chevronHalfWidth, centre.y + chevronHalfHeight);
        g.setColour (colour);
        g.strokePath (chevron, juce::PathStrokeType (oversamplingMetrics().chevronStroke, juce::PathStrokeType::curved,
                                                     juce::PathStrokeType::rounded));
    }
} // namespace

OversamplingControl::OversamplingControl()
{
    const auto& m = oversamplingMetrics();
    setSize (m.width, m.height);
}

OversamplingControl::~OversamplingControl()
{
    // Closing first makes onPopupClosed run while the chip's members are still intact.
    closePopup();
    destroyPopup();
}

void OversamplingControl::setFixedFactor (int newFactor)
{
    // Zero, negative values and 1 all show 1x. A 3 is kept and shows 3x even though no choice maps
    // to it.
    factor = newFactor >= 2 ? newFactor : 1;
    // Without callbacks canOpenPopup is false, so the chevron goes and clicks open nothing.
    callbacks = {};
    interactive = false;
    closePopup();
    repaint();
}

void OversamplingControl::setChoice (int newChoice)
{
    // Stored unchecked; an out-of-range choice shows factor 2.
    choice = newChoice;
    factor = oversamplingFactorForChoice (newChoice);
    callbacks = {};
    interactive = false;
    closePopup();
    repaint();
}

void OversamplingControl::setCallbacks (OversamplingControlCallbacks newCallbacks)
{
    callbacks = std::move (newCallbacks);
    // An open list belongs to the old owner, so it closes before refresh reads the new owner's
    // choice.
    closePopup();
    refresh();
}

void OversamplingControl::clearCallbacks()
{
    callbacks = {};
    interactive = false;
    closePopup();
    repaint();
}

void OversamplingControl::refresh()
{
    // Snapshot of the old state, so a refresh that finds nothing changed skips both repaints.
    const int oldChoice = choice;
    const int oldFactor = factor;
    const bool wasInteractive = interactive;
    if (callbacks.getChoice)
    {
        choice = callbacks.getChoice();
        factor = oversamplingFactorForChoice (choice);
    }
    interactive = canOpenPopup();
    if (choice == oldChoice && factor == oldFactor && interactive == wasInteractive)
        return;
    repaint();
    // The popup marks its selected row from the chip's choice, so it needs redrawing too.
    if (popup != nullptr)
        popup->repaint();
}

int OversamplingControl::getFactor() const
{
    // Asks the owner directly, so the value text is current even before refresh has run.
    return callbacks.getChoice ? oversamplingFactorForChoice (callbacks.getChoice()) : factor;
}

bool OversamplingControl::canOpenPopup() const
{
    // An unset isAvailable counts as available.
    return callbacks.getChoice && callbacks.onSelectChoice && (! callbacks.isAvailable || callbacks.isAvailable());
}

juce::String OversamplingControl::getCaption() const { return "OS:"; }
juce::String OversamplingControl::getValueText() const { return juce::String (getFactor()) + "x"; }
juce::String OversamplingControl::getDisplayText() const { return getCaption() + "\n" + getValueText(); }

juce::Rectangle<int> OversamplingControl::getPreferredBounds() const
{
    const auto& m = oversamplingMetrics();
    return { m.width, m.height };
}

juce::Rectangle<int> OversamplingControl::getButtonBounds() const
{
    return getLocalBounds();
}

void OversamplingControl::openPopup()
{
    // Refresh first, so the checks below use the owner's current availability.
    refresh();
    // A chooser needs a host to hang its list on; a disabled chip keeps it shut.
    if (! canOpenPopup() || ! isEnabled() || getPopupHost() == nullptr)
    {
        closePopup();
        return;
    }
    // Already open: return without reporting a second open.
    if (popupOpen)
        return;

    popupOpen = true;
    // The popup is in place before the listener hears of it.
    ensurePopupShown();
    if (onPopupOpened)
    {
        // The callback is copied and the chip is watched through a SafePointer, because the
        // listener may reassign onPopupOpened or delete the chip. After a deletion, no member may
        // be touched.
        const auto notify = onPopupOpened;
        const juce::Component::SafePointer<OversamplingControl> self (this);
        notify();
        if (self == nullptr)
            return;
    }
    repaint();
}

void OversamplingControl::closePopup()
{
    // Nothing open and no popup: return without notifying, so repeated closes report only once.
    if (! popupOpen && popup == nullptr)
        return;

    // popupOpen is cleared before the callback, so a listener sees the popup closed, and a nested
    // closePopup returns at once.
    const bool wasOpen = popupOpen;
    popupOpen = false;
    destroyPopup();
    if (wasOpen && onPopupClosed)
    {
        const auto notify = onPopupClosed;
        const juce::Component::SafePointer<OversamplingControl> self (this);
        notify();
        if (self == nullptr)
            return;
    }
    repaint();
}

void OversamplingControl::togglePopup()
{
    if (popupOpen)
        closePopup();
    else
        openPopup();
}

void OversamplingControl::setPopupOpen (bool shouldBeOpen)
{
    if (shouldBeOpen)
        openPopup();
    else
        closePopup();
}

bool OversamplingControl::selectChoice (int k)
{
    refresh();
    // Picking the choice already current returns false, without reporting and without closing.
    if (! canOpenPopup() || k == choice)
        return false;

    // The chip shows the pick at once; the owner's answer (or a change of callbacks, or our
    // deletion) may follow inside the callback, so nothing is touched after it unless we survived.
    choice = k;
    factor = oversamplingFactorForChoice (k);
    const auto notify = callbacks.onSelectChoice;
    const juce::Component::SafePointer<OversamplingControl> self (this);
    notify (k);
    if (self == nullptr)
        return true;

    // Closing after the report means onPopupClosed follows the selection.
    closePopup();
    repaint();
    return true;
}

juce::Rectangle<int> OversamplingControl::getRowBounds (int index, juce::Rectangle<int> panel)
{
    return oversamplingRowBounds (index, panel);
}

juce::Rectangle<int> OversamplingControl::computePopupBounds (juce::Rectangle<int> control, juce::Rectangle<int> area)
{
    return placeOversamplingPanel (control, area);
}

// Row 0 at the top holds choice 3, so the list reads Master (8x) down to Live (1x).
std::array<int, 4> OversamplingControl::makeChoiceOrder()
{
    return { 3, 2, 1, 0 };
}

void OversamplingControl::drawChevron (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour colour)
{
    strokeChevron (g, area.getCentre(), colour);
}

void OversamplingControl::paint (juce::Graphics& g)
{
    const auto& m = oversamplingMetrics();
    const auto b = getLocalBounds();
    const auto r = bodyRect (b);
    const bool enabled = isEnabled();
    const bool hot = enabled && (hovered || popupOpen);
    const bool chooser = canOpenPopup();
    const auto radius = (float) m.radius;

    paintControlBody (g, r, hot ? m.bodyHover : (enabled ? m.body : m.bodyDisabled), radius);
    if (hot)
        paintGlowOutline (g, r, m.glow, radius, hotGlowStrength);
    g.setColour (popupOpen ? m.outlineOpen : m.outline);
    g.drawRoundedRectangle (r, radius, strokeWidths().outline);

    // Text space is the width minus both insets. When there is a chevron, its column comes off
    // that space, and the min stops it from going below zero.
    int textWidth = std::max (b.getWidth() - 2 * m.textInsetX, 0);
    if (chooser)
        textWidth -= std::min (textWidth, m.chevronColumnWidth);

    const StatusChipLook look { m.radius, m.textInsetX, m.captionTop, m.valueTop, m.captionFontHeight,
                                m.valueFontHeight, m.body, m.bodyDisabled, m.outline, m.captionColour,
                                m.valueColour, m.disabledText };
    drawStatusChipTexts (g, b, look, getCaption(), getValueText(), textWidth, enabled);

    if (chooser)
    {
        // Places the 8-wide chevron box in the middle of the right-hand column. With a width of 72
        // and a 20-wide column, x = 72 - 20 + 6 + 4 = 62, and y = 44 / 2 = 22.
        const int column = std::min (b.getWidth(), m.chevronColumnWidth);
        const juce::Point<float> centre (
            (float) (b.getX() + b.getWidth() - column + std::max (column - chevronBoxWidth, 0) / 2
                     + chevronBoxWidth / 2),
            (float) (b.getY() + std::max (b.getHeight(), 0) / 2));
        strokeChevron (g, centre, enabled ? m.chevron : m.disabledText);
    }
}

void OversamplingControl::setHovered (bool shouldBeHovered)
{
    if (shouldBeHovered == hovered)
        return;
    hovered = shouldBeHovered;
    repaint();
}

void OversamplingControl::mouseMove (const juce::MouseEvent& event)
{
    // Hover is tracked only while enabled.
    if (isEnabled())
        setHovered (getLocalBounds().toFloat().contains (event.position));
}

void OversamplingControl::mouseExit (const juce::MouseEvent&)
{
    setHovered (false);
}

void OversamplingControl::mouseUp (const juce::MouseEvent& event)
{
    // A release outside the bounds, such as a drag off the chip, does nothing.
    if (isEnabled() && getLocalBounds().toFloat().contains (event.position))
        togglePopup();
}

void OversamplingControl::enablementChanged()
{
    // Hover is reset on every enablement change, so a re-enabled chip stays unlit until the next
    // mouseMove.
    hovered = false;
    if (! isEnabled())
        closePopup();
    repaint();
}

} // namespace brindlewood::ui_pro::controls
