/*
 * A menu button that opens a popup list of items and reports what the user chooses. Opening
 * creates a Popup that covers the whole top-level component and takes keyboard focus; closing
 * deletes it. onOpen, onClose and onItemSelected are each copied and called under a SafePointer,
 * because a callback may delete this control. After onItemSelected the list closes unless the
 * callback returns true. The layout and sizing helpers hand their work to the MenuLayout
 * functions, using the current scale.
 */
#include "ui_pro/controls/menu/MenuControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/controls/menu/MenuLayout.h"
#include "ui_pro/controls/menu/MenuPopup.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Scales are clamped to 0.25 through 4. A change smaller than scaleDeadBand is treated as no
    // change, which avoids a repaint.
    constexpr float minScale = 0.25f;
    constexpr float maxScale = 4.0f;
    constexpr float scaleDeadBand = 0.001f;
    constexpr float openGlowStrength = 0.4f;
    constexpr int menuBarCount = 3;

    // The body rectangle is moved in half a pixel and made one pixel smaller. The outline, stroked
    // along the rectangle's edge, therefore stays inside the component. The size is clamped at 0.
    juce::Rectangle<float> bodyRect (juce::Rectangle<int> bounds)
    {
        return { (float) bounds.getX() + 0.5f, (float) bounds.getY() + 0.5f,
                 (float) std::max (bounds.getWidth() - 1, 0), (float) std::max (bounds.getHeight() - 1, 0) };
    }
} // namespace

MenuControl::MenuControl()
{
    const auto& m = menuMetrics();
    setSize (m.buttonWidth, m.buttonHeight);
}

// Closing first lets onClose run for a list that is still open, before the popup is deleted.
MenuControl::~MenuControl()
{
    close();
    destroyPopup();
}

// Labels are trimmed. A selectable row with a blank label shows "Untitled"; other kinds may stay
// blank.
void MenuControl::setItems (std::vector<MenuItem> newItems)
{
    for (auto& item : newItems)
    {
        item.label = item.label.trim();
        if (isSelectableKind (item.kind) && item.label.isEmpty())
            item.label = "Untitled";
    }
    items = std::move (newItems);

    // An open list with no rows left is closed instead of shown empty.
    if (openFlag && items.empty())
    {
        close();
        return;
    }
    if (popup != nullptr)
    {
        // The hovered row index may now point at a different item, so it is cleared.
        popup->clearHoveredRow();
        popup->repaint();
    }
    repaint();
}

void MenuControl::setScale (float newScale)
{
    // A non-finite scale falls back to 1. Other values are clamped, so 5 becomes 4.
    const float sanitised = std::isfinite (newScale) ? juce::jlimit (minScale, maxScale, newScale) : 1.0f;
    if (std::abs (sanitised - scale) < scaleDeadBand)
        return;
    scale = sanitised;
    if (popup != nullptr)
        popup->repaint();
    repaint();
}

void MenuControl::setOpen (bool shouldBeOpen)
{
    if (! shouldBeOpen)
    {
        close();
        return;
    }
    // Without a parent there is no window to hang the list on, and a disabled menu stays shut.
    if (openFlag || ! isEnabled() || getParentComponent() == nullptr)
        return;

    // The flag is set and the popup is shown before onOpen runs, so the callback sees an open menu
    // and can close it again.
    openFlag = true;
    ensurePopupShown();
    if (onOpen)
    {
        const auto notify = onOpen;
        const juce::Component::SafePointer<MenuControl> self (this);
        notify();
        if (self == nullptr)
            return;
    }
    repaint();
}

// Both go through setOpen, so the checks for enabled and for a parent apply here too.
void MenuControl::open() { setOpen (true); }
void MenuControl::toggle() { setOpen (! openFlag); }

void MenuControl::close()
{
    // With nothing open and no popup there is nothing to do, and onClose does not fire. This also
    // stops a close() called from inside onClose.
    if (! openFlag && popup == nullptr)
        return;

    // onClose fires only if the list was open. A leftover popup without the open flag is removed
    // silently.
    const bool wasOpen = openFlag;
    openFlag = false;
    destroyPopup();
    if (wasOpen && onClose)
    {
        const auto notify = onClose;
        const juce::Component::SafePointer<MenuControl> self (this);
        notify();
        if (self == nullptr)
            return;
    }
    repaint();
}

bool MenuControl::activateRow (int index)
{
    // It returns false, and calls nothing, for an index out of range, a row that cannot be
    // selected, or no callback.
    if (index < 0 || index >= (int) items.size() || ! isSelectable (items[(size_t) index]) || ! onItemSelected)
        return false;

    // The callback may replace the rows, close the list (deleting the popup that called us)
    // or delete this control: it gets its own copies, and nothing is touched after it unless
    // this control survived.
    const MenuItem chosen = items[(size_t) index];
    const auto notify = onItemSelected;
    const juce::Component::SafePointer<MenuControl> self (this);
    const bool keepOpen = notify (chosen);
    // The control was deleted by the callback. The row was still handled, so this reports true.
    if (self == nullptr)
        return true;

    // When the callback returns true the list stays open and is only repainted.
    if (! keepOpen)
        close();
    else if (popup != nullptr)
        popup->repaint();
    return true;
}

bool MenuControl::activateItemById (const juce::String& id)
{
    // Only the first item with a matching id is tried. If that item cannot be selected, the result
    // is false even when a later item has the same id.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id)
            return activateRow ((int) i);
    return false;
}

juce::Rectangle<int> MenuControl::getPreferredBounds() const
{
    const auto& m = menuMetrics();
    return { m.buttonWidth, m.buttonHeight };
}

juce::Rectangle<int> MenuControl::getButtonBounds() const
{
    return getLocalBounds();
}

juce::Component* MenuControl::getTopLevel()
{
    // Walks up the parents to the root. A control with no parent is its own top level.
    juce::Component* top = this;
    while (auto* parent = top->getParentComponent())
        top = parent;
    return top;
}

juce::Rectangle<int> MenuControl::getBoundsInTopLevel()
{
    auto* top = getTopLevel();
    return top == this ? getLocalBounds() : top->getLocalArea (this, getLocalBounds());
}

juce::Rectangle<int> MenuControl::getPopupBounds()
{
    auto* top = getTopLevel();
    const auto& design = designSize();
    // An unparented control places its panel inside the design size instead of inside a parent's
    // bounds.
    const auto area = top == this ? juce::Rectangle<int> (design.width, design.height) : top->getLocalBounds();
    return computePopupBounds (getBoundsInTopLevel(), area, getContentHeight(), scale);
}

juce::Rectangle<int> MenuControl::getRowBounds (int index, juce::Rectangle<int> panel) const
{
    return menuRowBounds (items, index, panel, scale);
}

int MenuControl::getContentHeight() const
{
    return menuContentHeight (items, scale);
}

int MenuControl::getRowHeight (int kind) const
{
    return menuRowHeight (kind, scale);
}

juce::Rectangle<int> MenuControl::computePopupBounds (juce::Rectangle<int> button, juce::Rectangle<int> area,
                                                      int contentHeight, float scale)
{
    return placeMenuPanel (button, area, contentHeight, scale);
}

int MenuControl::scaled (float scale, float value)
{
    return scaledMenuMeasure (scale, value);
}

float MenuControl::scaledFloat (float scale, float value)
{
    return scaledMenuMeasureFloat (scale, value);
}

// Only action, link, toggle and plain rows can be chosen; any other kind cannot.
bool MenuControl::isSelectableKind (int kind)
{
    return kind == MenuItem::action || kind == MenuItem::link || kind == MenuItem::toggle || kind == MenuItem::plain;
}

bool MenuControl::isSelectable (const MenuItem& item)
{
    // A row is selectable only when it is enabled, of a selectable kind and has a non-blank id. A
    // link also needs a non-blank target.
    return item.enabled && isSelectableKind (item.kind) && item.id.trim().isNotEmpty()
           && (item.kind != MenuItem::link || item.target.trim().isNotEmpty());
}

void MenuControl::drawButtonFace (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour body,
                                  juce::Colour outline, float radius)
{
    paintControlBody (g, area, body, radius);
    g.setColour (outline);
    g.drawRoundedRectangle (area, radius, strokeWidths().outline);
}

void MenuControl::paint (juce::Graphics& g)
{
    const auto& m = menuMetrics();
    const auto bounds = getLocalBounds();
    const auto face = bodyRect (bounds);
    const bool enabled = isEnabled();
    const auto radius = (float) m.buttonRadius;

    // The disabled body wins. Otherwise, hovering and being open both use the open body.
    const auto body = ! enabled ? m.buttonBodyDisabled : (buttonHovered || openFlag ? m.buttonBodyOpen : m.buttonBody);
    drawButtonFace (g, face, body, openFlag ? m.buttonOutlineOpen : m.buttonOutline, radius);
    if (openFlag)
        paintGlowOutline (g, face, m.iconOpen, radius, openGlowStrength);

    // Three bars stacked with a gap between each pair. For example, bars 2 high with gaps of 3
    // give 3×2 + 2×3 = 12, which is centred with integer halves.
    const int barsHeight = menuBarCount * m.iconBarHeight + (menuBarCount - 1) * m.iconBarGap;
    const int x = bounds.getX() + bounds.getWidth() / 2 - m.iconBarWidth / 2;
    int y = bounds.getY() + bounds.getHeight() / 2 - barsHeight / 2;
    g.setColour (! enabled ? m.iconDisabled : (openFlag ? m.iconOpen : m.icon));
    for (int i = 0; i < menuBarCount; ++i, y += m.iconBarHeight + m.iconBarGap)
        g.fillRoundedRectangle ((float) x, (float) y, (float) m.iconBarWidth, (float) m.iconBarHeight,
                                (float) m.iconBarHeight * 0.5f);
}

void MenuControl::setButtonHovered (bool shouldBeHovered)
{
    if (shouldBeHovered == buttonHovered)
        return;
    buttonHovered = shouldBeHovered;
    repaint();
}

void MenuControl::mouseMove (const juce::MouseEvent& event)
{
    // Hover is tracked only while enabled, and only while the pointer is inside the bounds.
    if (isEnabled())
        setButtonHovered (getLocalBounds().toFloat().contains (event.position));
}

void MenuControl::mouseExit (const juce::MouseEvent&)
{
    setButtonHovered (false);
}

void MenuControl::mouseUp (const juce::MouseEvent& event)
{
    // It toggles only when the mouse is released inside the button, so dragging off the button
    // does nothing.
    if (isEnabled() && getLocalBounds().toFloat().contains (event.position))
        toggle();
}

void MenuControl::enablementChanged()
{
    // Hover is cleared on every change of enablement. Disabling also closes an open list, which
    // fires onClose.
    buttonHovered = false;
    if (! isEnabled())
        close();
    repaint();
}

void MenuControl::ensurePopupShown()
{
    if (popup == nullptr)
    {
        // The popup is made once and reused until destroyPopup. It takes mouse clicks for itself
        // and its children.
        popup = std::make_unique<Popup> (*this);
        popup->setWantsKeyboardFocus (true);
        popup->setInterceptsMouseClicks (true, true);
    }

    auto* top = getTopLevel();
    // The popup is moved to the current top level when the control's hierarchy has changed since
    // it was created.
    if (popup->getParentComponent() != top)
    {
        if (auto* oldParent = popup->getParentComponent())
            oldParent->removeChildComponent (popup.get());
        top->addAndMakeVisible (*popup, -1);
    }
    // The popup covers the whole top level and is brought to the front without taking focus. Focus
    // is grabbed only when the popup can receive it.
    popup->setBounds (top->getLocalBounds());
    popup->toFront (false);
    if (popup->isShowing() || popup->isOnDesktop())
        popup->grabKeyboardFocus();
}

void MenuControl::destroyPopup()
{
    // Deleting the popup also detaches it from its parent.
    popup.reset();
}

} // namespace brindlewood::ui_pro::controls
