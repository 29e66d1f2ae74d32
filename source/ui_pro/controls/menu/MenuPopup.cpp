/*
 * Paints the open list and turns pointer and key input into calls on its MenuControl. The
 * component covers the whole window; the panel and rows inside it are recomputed from the owner's
 * getPopupBounds, getRowBounds and getScale on every paint and hit test, so the popup itself keeps
 * only the hovered row. A click on the backdrop closes the list and a click on a row goes to
 * activateRow; either may delete the popup mid-handler.
 */
#include "ui_pro/controls/menu/MenuPopup.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int noRow = -1;
    constexpr float shadowDrop = 2.0f;
    constexpr float innerLineAlpha = 0.45f;
    // The inner outline sits one pixel inside the outer; its radius shrinks by the same pixel
    // before scaling.
    constexpr float innerLineInset = 1.0f;
    constexpr float rowHoverCorner = 5.0f;
    // Hover fill inset and corner are in fixed pixels; unlike the row layout they do not scale.
    constexpr int rowHoverInset = 1;
    // The hover fill alone sits within one colour step of the panel; a faint lift of the
    // primary text colour over it makes the row under the pointer readable.
    constexpr float rowHoverLiftAlpha = 0.06f;

    // Row layout, in unscaled pixels.
    constexpr float separatorInset = 6.0f;
    constexpr float groupHeaderInset = 10.0f;
    constexpr float rowTextInset = 12.0f;
    // The icon column is taken from the right of the text area, so label and detail stop where the
    // icon box begins.
    constexpr float iconColumnWidth = 28.0f;
    constexpr float iconSize = 18.0f;

    // Tick and link-arrow shapes inside the icon box, in unscaled pixels.
    constexpr float tickStroke = 1.7f;
    constexpr float tickLeftInset = 4.0f;
    constexpr float tickValleyX = 8.0f;
    constexpr float tickValleyRise = 5.0f;
    constexpr float tickRightInset = 4.0f;
    constexpr float tickTop = 5.0f;
    constexpr float linkStroke = 1.5f;
    constexpr float linkShaftReach = 4.0f;
    constexpr float linkShaftTail = 5.0f;
    constexpr float linkHeadStart = 1.0f;

    enum RowColour : size_t
    {
        hoverFill = 0,
        separatorLine = 1,
        labelText = 2,
        detailText = 3,
        accentText = 4
    };

    // Shifts by half a pixel and shrinks by one so a 1-pixel outline falls on whole pixels, never
    // with a negative size; e.g. (10, 20, 100, 50) gives (10.5, 20.5, 99, 49).
    juce::Rectangle<float> panelRect (juce::Rectangle<int> p)
    {
        return { (float) p.getX() + 0.5f, (float) p.getY() + 0.5f, (float) std::max (p.getWidth() - 1, 0),
                 (float) std::max (p.getHeight() - 1, 0) };
    }
} // namespace

MenuControl::Popup::Popup (MenuControl& owner) : menu (owner) {}

// The panel test comes first: backdrop points give -1, and so do points on rows that hang below a
// height-capped panel, although getRowBounds still returns rectangles for them.
int MenuControl::Popup::rowAt (juce::Point<float> position)
{
    const auto panel = menu.getPopupBounds();
    if (! panel.toFloat().contains (position))
        return noRow;
    for (int i = 0; i < (int) menu.getItems().size(); ++i)
        if (menu.getRowBounds (i, panel).toFloat().contains (position))
            return i;
    return noRow;
}

void MenuControl::Popup::clearHoveredRow()
{
    hoveredRow = noRow;
}

// Separators and group headers return early and never show hover; other kinds get an optional
// hover fill, a tick or link arrow in a right-hand icon column, and one or two text lines.
void MenuControl::Popup::drawRow (juce::Graphics& g, const MenuItem& item, juce::Rectangle<int> r,
                                  bool isHovered) const
{
    const auto& m = menuMetrics();
    const float s = menu.getScale();
    const auto sc = [s] (float value) { return MenuControl::scaled (s, value); };
    // The tick and the link arrow scale with the list, so they keep their shape in the icon box.
    const auto sf = [s] (float value) { return MenuControl::scaledFloat (s, value); };

    if (item.kind == MenuItem::separator)
    {
        const int inset = sc (separatorInset);
        g.setColour (m.rowColours[separatorLine]);
        g.drawHorizontalLine (r.getY() + r.getHeight() / 2, (float) (r.getX() + inset),
                              (float) (r.getRight() - inset));
        return;
    }

    if (item.kind == MenuItem::groupHeader)
    {
        const int inset = sc (groupHeaderInset);
        g.setColour (m.rowColours[accentText]);
        g.setFont (makeBoldFont (MenuControl::scaledFloat (s, m.rowFontHeight)));
        g.drawText (item.label.toUpperCase(), r.getX() + inset, r.getY(), std::max (r.getWidth() - 2 * inset, 0),
                    std::max (r.getHeight(), 0), juce::Justification::centredLeft, true);
        return;
    }

    const bool selectable = MenuControl::isSelectable (item);
    // Only selectable rows show hover, so disabled or id-less rows stay flat.
    if (selectable && isHovered)
    {
        const auto area = r.reduced (rowHoverInset).toFloat();
        g.setColour (m.rowColours[hoverFill]);
        // Two fills: the token hover colour, then the faint primary-text lift over it.
        g.fillRoundedRectangle (area, rowHoverCorner);
        g.setColour (palette()[PaletteColour::textPrimary].withAlpha (rowHoverLiftAlpha));
        g.fillRoundedRectangle (area, rowHoverCorner);
    }

    // Unselectable grey wins over danger, so a disabled danger row reads grey.
    const auto textColour = ! selectable ? m.iconDisabled : (item.danger ? m.dangerText : m.rowColours[labelText]);
    const int inset = sc (rowTextInset);
    const int textX = r.getX() + inset;
    const int available = std::max (r.getWidth() - 2 * inset, 0);
    // Capped at the width left after the insets, so in a very narrow row textWidth falls to zero,
    // never below.
    const int iconColumn = std::min (sc (iconColumnWidth), available);
    const int textWidth = available - iconColumn;
    const int size = sc (iconSize);
    // Centres the icon box in its column and the row with integer halving; e.g. a 28-pixel column
    // and an 18-pixel box put it 5 pixels in.
    const float ix = (float) (textX + textWidth + (iconColumn - size) / 2);
    const float iy = (float) (r.getY() + (r.getHeight() - size) / 2);
    const float fs = (float) size;

    if (item.kind == MenuItem::toggle && item.checked)
    {
        juce::Path tick;
        tick.startNewSubPath (ix + sf (tickLeftInset), iy + (float) (size / 2));
        tick.lineTo (ix + sf (tickValleyX), iy + fs - sf (tickValleyRise));
        tick.lineTo (ix + fs - sf (tickRightInset), iy + sf (tickTop));
        g.setColour (selectable ? m.rowColours[accentText] : m.iconDisabled);
        g.strokePath (tick, juce::PathStrokeType (sf (tickStroke), juce::PathStrokeType::curved,
                                                  juce::PathStrokeType::rounded));
    }
    else if (item.kind == MenuItem::link)
    {
        const float cx = ix + (float) (size / 2);
        const float cy = iy + (float) (size / 2);
        juce::Path arrow;
        const float reach = sf (linkShaftReach);
        const float tail = sf (linkShaftTail);
        // Two subpaths: a diagonal shaft from lower left to upper right, then a corner head
        // running along the top to the tip and down from it.
        arrow.startNewSubPath (cx - tail, cy + reach);
        arrow.lineTo (cx + reach, cy - tail);
        arrow.startNewSubPath (cx - sf (linkHeadStart), cy - tail);
        arrow.lineTo (cx + reach, cy - tail);
        arrow.lineTo (cx + reach, cy);
        g.setColour (selectable ? m.icon : m.iconDisabled);
        g.strokePath (arrow, juce::PathStrokeType (sf (linkStroke), juce::PathStrokeType::curved,
                                                   juce::PathStrokeType::rounded));
    }

    const int height = std::max (r.getHeight(), 0);
    g.setColour (textColour);
    g.setFont (makeFont (MenuControl::scaledFloat (s, m.labelFontHeight)));
    if (item.detail.isEmpty())
    {
        g.drawText (item.label, textX, r.getY(), textWidth, height, juce::Justification::centredLeft, true);
        return;
    }

    // Label and detail each take the upper or lower half plus one shared pixel.
    const int lineHeight = std::max (height - r.getHeight() / 2 + 1, 0);
    // For a 42-pixel row lineHeight is 42 - 21 + 1 = 22: the label box spans y 0..22 and the
    // detail box y 20..42 from the row top.
    g.drawText (item.label, textX, r.getY(), textWidth, lineHeight, juce::Justification::centredLeft, true);
    g.setColour (selectable ? m.rowColours[detailText] : m.iconDisabled);
    g.setFont (makeFont (MenuControl::scaledFloat (s, m.detailFontHeight)));
    g.drawText (item.detail, textX, r.getY() + r.getHeight() / 2 - 1, textWidth, lineHeight,
                juce::Justification::centredLeft, true);
}

// Backdrop over the whole window, then the shadow (the panel shape moved down), fill, outline, the
// clipped rows, and last the faint inner outline so it lies over the row edges.
void MenuControl::Popup::paint (juce::Graphics& g)
{
    const auto& m = menuMetrics();
    const float s = menu.getScale();
    const auto panel = menu.getPopupBounds();
    const auto q = panelRect (panel);
    const float corner = MenuControl::scaledFloat (s, (float) m.popupRadius);

    g.fillAll (m.popupBackdrop);
    g.setColour (m.popupShadow);
    g.fillRoundedRectangle (q.translated (0.0f, MenuControl::scaledFloat (s, shadowDrop)), corner);
    g.setColour (m.popupFill);
    g.fillRoundedRectangle (q, corner);
    g.setColour (m.popupOutline);
    g.drawRoundedRectangle (q, corner, strokeWidths().outline);

    {
        // Rows past the maximum panel height cannot be reached; keep them inside the panel.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (panel);
        const auto& items = menu.getItems();
        for (int i = 0; i < (int) items.size(); ++i)
            drawRow (g, items[(size_t) i], menu.getRowBounds (i, panel), i == hoveredRow);
    }

    g.setColour (palette()[PaletteColour::outline].withAlpha (innerLineAlpha));
    g.drawRoundedRectangle (q.reduced (innerLineInset),
                            MenuControl::scaledFloat (s, (float) m.popupRadius - innerLineInset),
                            strokeWidths().outline);
}

// Repaints only on a change of index, so pointer moves within one row cost no repaint.
void MenuControl::Popup::setHoveredRow (int row)
{
    if (row == hoveredRow)
        return;
    hoveredRow = row;
    repaint();
}

// A disabled menu leaves the highlight as it was.
void MenuControl::Popup::mouseMove (const juce::MouseEvent& event)
{
    if (menu.isEnabled())
        setHoveredRow (rowAt (event.position));
}

void MenuControl::Popup::mouseExit (const juce::MouseEvent&)
{
    setHoveredRow (noRow);
}

// Acts on release: the backdrop closes the list, a row activates it, and padding or a row cut off
// below a capped panel does nothing.
void MenuControl::Popup::mouseUp (const juce::MouseEvent& event)
{
    if (! menu.isEnabled())
        return;

    // Both calls below may delete this popup: nothing of it is touched afterwards.
    auto& owner = menu;
    if (! owner.getPopupBounds().toFloat().contains (event.position))
    {
        owner.close();
        return;
    }
    const int row = rowAt (event.position);
    if (row != noRow)
        owner.activateRow (row);
}

bool MenuControl::Popup::keyPressed (const juce::KeyPress& key)
{
    if (! key.isKeyCode (juce::KeyPress::escapeKey))
        return false;
    // The reference is copied into a local first because close() deletes this popup, after which
    // menu can no longer be read.
    auto& owner = menu;
    owner.close();
    return true;
}

} // namespace brindlewood::ui_pro::controls
