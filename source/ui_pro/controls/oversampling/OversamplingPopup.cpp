/*
 * Implements the chip's popup side: finding the host, attaching and showing the popup, and the
 * popup's own hit tests, painting and input. The popup covers its whole host and recomputes the
 * panel from the chip on every paint and hit test, so it follows the chip's current position. A
 * click outside the panel closes through the chip, a click on a row selects through selectChoice,
 * and Escape closes. The chip may delete the popup in each case, so the handlers touch nothing of
 * the popup afterwards.
 */
#include "ui_pro/controls/oversampling/OversamplingPopup.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int noRow = -1;
    constexpr float shadowDrop = 2.0f;
    constexpr int rowHighlightInset = 1;
    // The token fills sit within one colour step of the panel; a faint lift of the primary text
    // colour over them makes the hovered and the selected row readable.
    constexpr float rowHoverLiftAlpha = 0.06f;
    constexpr float rowSelectedLiftAlpha = 0.035f;
    constexpr int rowTextInset = 12;
    constexpr int dotColumnWidth = 18;
    constexpr float dotSize = 6.0f;
} // namespace

OversamplingControl::Popup::Popup (OversamplingControl& owner) : control (owner) {}

// Where the popup hangs: the chip's parent's parent (the window, for a chip in a bar), else
// the parent. It covers that host and draws the panel inside itself.
juce::Component* OversamplingControl::getPopupHost()
{
    auto* parent = getParentComponent();
    if (parent == nullptr)
        return nullptr;
    if (auto* grandParent = parent->getParentComponent())
        return grandParent;
    return parent;
}

juce::Rectangle<int> OversamplingControl::getBoundsInHost()
{
    auto* host = getPopupHost();
    // Host coordinates are also the popup's, since the popup fills the host from its origin.
    return host == nullptr ? getLocalBounds() : host->getLocalArea (this, getLocalBounds());
}

juce::Rectangle<int> OversamplingControl::getPopupBounds()
{
    auto* host = getPopupHost();
    const auto& design = designSize();
    // Without a host, the panel is placed within the design size instead.
    const auto area = host == nullptr ? juce::Rectangle<int> (design.width, design.height) : host->getLocalBounds();
    return computePopupBounds (getBoundsInHost(), area);
}

void OversamplingControl::ensurePopupShown()
{
    auto* host = getPopupHost();
    if (host == nullptr)
        return;

    if (popup == nullptr)
    {
        // Created once and reused across hosts; only destroyPopup deletes it.
        popup = std::make_unique<Popup> (*this);
        popup->setWantsKeyboardFocus (true);
        popup->setInterceptsMouseClicks (true, true);
    }
    // Reparents the popup when the host has changed, for instance after the chip moved to another
    // parent.
    if (popup->getParentComponent() != host)
    {
        if (auto* oldParent = popup->getParentComponent())
            oldParent->removeChildComponent (popup.get());
        host->addAndMakeVisible (*popup, -1);
    }
    // The bounds are reset on every show, so the popup tracks a host that has resized since.
    popup->setBounds (host->getLocalBounds());
    popup->toFront (false);
    // Focus is requested only when the popup is showing or on the desktop. keyPressed, and so
    // Escape, reaches the popup only while it holds focus.
    if (popup->isShowing() || popup->isOnDesktop())
        popup->grabKeyboardFocus();
}

void OversamplingControl::destroyPopup()
{
    popup.reset();
}

int OversamplingControl::Popup::rowAt (juce::Point<float> position)
{
    // A point in the panel's inset margin, outside every row, also returns -1.
    const auto panel = control.getPopupBounds();
    if (! panel.toFloat().contains (position))
        return noRow;
    for (int i = 0; i < (int) makeChoiceOrder().size(); ++i)
        if (getRowBounds (i, panel).toFloat().contains (position))
            return i;
    return noRow;
}

void OversamplingControl::Popup::drawRow (juce::Graphics& g, juce::Rectangle<int> r, int choiceToShow,
                                          bool isHovered) const
{
    const auto& m = oversamplingMetrics();
    const bool selected = choiceToShow == control.getChoice();

    if (selected || isHovered)
    {
        const auto area = r.reduced (rowHighlightInset).toFloat();
        const auto radius = (float) m.rowHighlightRadius;
        g.setColour (selected ? m.rowSelected : m.rowHovered);
        g.fillRoundedRectangle (area, radius);
        // A lift of the text colour is laid over the token fill, and the hover lift wins when a
        // row is both hovered and selected.
        g.setColour (palette()[PaletteColour::textPrimary]
                         .withAlpha (isHovered ? rowHoverLiftAlpha : rowSelectedLiftAlpha));
        g.fillRoundedRectangle (area, radius);
    }

    const int available = std::max (r.getWidth() - 2 * rowTextInset, 0);
    // The dot column comes out of the text width. A 148-wide row gives available 124, a dot column
    // of 18 and text 106.
    const int dotColumn = std::min (dotColumnWidth, available);
    const int height = std::max (r.getHeight(), 0);
    g.setColour (selected ? m.valueColour : m.captionColour);
    g.setFont (makeFont (m.popupRowFontHeight));
    g.drawText (oversamplingChoiceLabel (choiceToShow), r.getX() + rowTextInset, r.getY(), available - dotColumn,
                height, juce::Justification::centredLeft, true);

    if (selected)
    {
        g.setColour (m.valueColour);
        // Centres the 6-pixel dot in the dot column, right after the text area, and vertically in
        // the row.
        g.fillEllipse ((float) (r.getX() + rowTextInset + available - dotColumn) + ((float) dotColumn - dotSize) / 2.0f,
                       (float) r.getY() + ((float) height - dotSize) / 2.0f, dotSize, dotSize);
    }
}

void OversamplingControl::Popup::paint (juce::Graphics& g)
{
    const auto& m = oversamplingMetrics();
    const auto panel = control.getPopupBounds();
    const juce::Rectangle<float> q ((float) panel.getX() + 0.5f, (float) panel.getY() + 0.5f,
                                    (float) std::max (panel.getWidth() - 1, 0),
                                    (float) std::max (panel.getHeight() - 1, 0));
    const auto corner = (float) m.popupRadius;

    // The backdrop tints the whole host around the panel; clicks there reach mouseUp and close the
    // popup.
    g.fillAll (m.popupBackdrop);
    g.setColour (m.popupShadow);
    g.fillRoundedRectangle (q.translated (0.0f, shadowDrop), corner);
    g.setColour (m.popupFill);
    g.fillRoundedRectangle (q, corner);
    g.setColour (m.popupOutline);
    g.drawRoundedRectangle (q, corner, strokeWidths().outline);

    const auto order = makeChoiceOrder();
    // Row i draws choice order[i], so the hovered index is a row, not a choice.
    for (int i = 0; i < (int) order.size(); ++i)
        drawRow (g, getRowBounds (i, panel), order[(size_t) i], i == hoveredRow);
}

void OversamplingControl::Popup::setHoveredRow (int row)
{
    if (row == hoveredRow)
        return;
    hoveredRow = row;
    repaint();
}

void OversamplingControl::Popup::mouseMove (const juce::MouseEvent& event)
{
    if (control.isEnabled())
        setHoveredRow (rowAt (event.position));
}

void OversamplingControl::Popup::mouseExit (const juce::MouseEvent&)
{
    setHoveredRow (noRow);
}

void OversamplingControl::Popup::mouseUp (const juce::MouseEvent& event)
{
    if (! control.isEnabled())
        return;

    // Both calls below may delete this popup: nothing of it is touched afterwards.
    auto& owner = control;
    if (! owner.getPopupBounds().toFloat().contains (event.position))
    {
        owner.closePopup();
        return;
    }
    const int row = rowAt (event.position);
    // A click on the selected row makes selectChoice return false and leaves the popup open. A
    // click in the margin does nothing.
    if (row != noRow)
        owner.selectChoice (makeChoiceOrder()[(size_t) row]);
}

bool OversamplingControl::Popup::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    // The owner is taken into a local first, because closePopup deletes this popup along with its
    // control reference.
    auto& owner = control;
    owner.closePopup();
    return true;
}

} // namespace brindlewood::ui_pro::controls
