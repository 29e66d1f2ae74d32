/*
 * Holds the owner's CopyPasteActions and caches whether each button is enabled; refresh recomputes
 * both flags and repaints only on a change. A left release goes mouseUp, buttonAt, clickCopy or
 * clickPaste, then click, which refreshes, runs the action through a copy guarded by a SafePointer
 * and refreshes again. Painting combines the cached flags with component enablement and the hover
 * code, drawing each button's face and then its icon. Geometry comes from the constants below, not
 * from the token block.
 */
#include "ui_pro/controls/commands/CopyPasteControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/commands/CommandButtonFace.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Hover codes: 0 none, 1 copy, 2 paste.
    constexpr int noButton = 0;
    constexpr int copyButton = 1;
    constexpr int pasteButton = 2;

    // The pair's own geometry (the token block's sizes are the undo/redo pair's).
    constexpr int controlWidth = 44;
    constexpr int controlHeight = 32;
    // Buttons are 20 wide and paste starts at 24, leaving a 4-pixel gap from 20 to 24 that belongs
    // to neither; 24 + 20 = 44 fills the width.
    constexpr int buttonWidth = 20;
    constexpr int pasteButtonX = 24;

    constexpr float iconStroke = 1.4f;

    // Copy icon: a back sheet outlined, a front sheet filled and hollowed, relative to the centre.
    constexpr float sheetWidth = 12.0f;
    constexpr float sheetHeight = 13.0f;
    constexpr float sheetCorner = 2.0f;
    // The front sheet sits 3 pixels right of and below the back one; the 8 x 9 hollow at -2 leaves
    // a 2-pixel rim on every side of the 12 x 13 front sheet.
    constexpr float backSheetOffset = 7.0f;
    constexpr float frontSheetOffset = 4.0f;
    constexpr float hollowOffset = 2.0f;
    constexpr float hollowWidth = 8.0f;
    constexpr float hollowHeight = 9.0f;
    constexpr float hollowCorner = 1.5f;

    // Paste icon: a clipboard with a clip and two text lines, relative to the centre.
    constexpr float boardOffsetX = 6.0f;
    // The board spans x -6..+6 and y -6..+8 around the centre; the clip spans y -8..-4, so it
    // sticks 2 pixels above the board's top edge.
    constexpr float boardOffsetY = 6.0f;
    constexpr float boardWidth = 12.0f;
    constexpr float boardHeight = 14.0f;
    constexpr float boardCorner = 1.8f;
    constexpr float clipOffsetX = 3.0f;
    constexpr float clipOffsetY = 8.0f;
    constexpr float clipWidth = 6.0f;
    constexpr float clipHeight = 4.0f;
    constexpr float clipCorner = 1.0f;
    constexpr float lineOffsetX = 3.5f;
    constexpr float firstLineY = -1.0f;
    constexpr float secondLineY = 2.0f;
    constexpr float firstLineWidth = 7.0f;
    constexpr float secondLineWidth = 5.0f;
    constexpr float lineHeight = 1.0f;

    // The same test runIfAllowed makes, without running anything.
    bool isAllowed (const std::function<void()>& action, const std::function<bool()>& predicate)
    {
        return action && (! predicate || predicate());
    }

    juce::Point<float> centreOf (juce::Rectangle<int> area)
    {
        // Integer division happens before the conversion, so the centre lands on a whole pixel;
        // e.g. the paste area at x 24, 20 wide, gives x 34.
        return { (float) (area.getX() + area.getWidth() / 2), (float) (area.getY() + area.getHeight() / 2) };
    }
} // namespace

CopyPasteControl::CopyPasteControl()
{
    setSize (controlWidth, controlHeight);
    setWantsKeyboardFocus (false);
    refresh();
}

void CopyPasteControl::setActions (CopyPasteActions newActions)
{
    actions = std::move (newActions);
    refresh();
}

void CopyPasteControl::clearActions()
{
    actions = {};
    refresh();
}

void CopyPasteControl::refresh()
{
    const bool newCopy = isAllowed (actions.copy, actions.canCopy);
    const bool newPaste = isAllowed (actions.paste, actions.canPaste);
    // Nothing changed, so no repaint.
    if (newCopy == copyEnabled && newPaste == pasteEnabled)
        return;
    copyEnabled = newCopy;
    pasteEnabled = newPaste;
    repaint();
}

void CopyPasteControl::click (bool isCopy)
{
    refresh();
    // A disabled button refreshes again and returns without running its action.
    if (! (isCopy ? copyEnabled : pasteEnabled))
    {
        refresh();
        return;
    }

    // A set enabled flag already implied a set action at refresh; this test still keeps an empty
    // function from being called.
    if (const auto& action = isCopy ? actions.copy : actions.paste)
    {
        // The action may replace our record or delete us while it runs.
        const auto toRun = action;
        const juce::Component::SafePointer<CopyPasteControl> self (this);
        toRun();
        if (self == nullptr)
            return;
    }
    // Picks up state the action changed, e.g. paste becoming allowed right after a copy.
    refresh();
}

void CopyPasteControl::clickCopy() { click (true); }
void CopyPasteControl::clickPaste() { click (false); }

juce::String CopyPasteControl::getCopyTooltip() const
{
    return actions.copyTooltip ? actions.copyTooltip() : juce::String ("Copy");
}

juce::String CopyPasteControl::getPasteTooltip() const
{
    return actions.pasteTooltip ? actions.pasteTooltip() : juce::String ("Paste");
}

juce::Rectangle<int> CopyPasteControl::getCopyButtonBounds() const { return { 0, 0, buttonWidth, controlHeight }; }
juce::Rectangle<int> CopyPasteControl::getPasteButtonBounds() const
{
    return { pasteButtonX, 0, buttonWidth, controlHeight };
}
juce::Rectangle<int> CopyPasteControl::getPreferredBounds() const { return { controlWidth, controlHeight }; }

// Uses the constants only, so it works without an instance; the gap between the buttons and
// anything past x 44 give 0.
int CopyPasteControl::buttonAt (juce::Point<float> position)
{
    if (juce::Rectangle<float> (0.0f, 0.0f, (float) buttonWidth, (float) controlHeight).contains (position))
        return copyButton;
    if (juce::Rectangle<float> ((float) pasteButtonX, 0.0f, (float) buttonWidth, (float) controlHeight)
            .contains (position))
        return pasteButton;
    return noButton;
}

void CopyPasteControl::drawCopyIcon (juce::Graphics& g, juce::Rectangle<int> area, bool isEnabled, bool isHovered)
{
    const auto iconColour = commandIconColour (isEnabled, isHovered);
    const auto c = centreOf (area);

    g.setColour (iconColour);
    // The back sheet is outlined only; the filled front sheet then covers the part of it that
    // overlaps.
    g.drawRoundedRectangle (c.x - backSheetOffset, c.y - backSheetOffset, sheetWidth, sheetHeight, sheetCorner,
                            iconStroke);
    const juce::Rectangle<float> front (c.x - frontSheetOffset, c.y - frontSheetOffset, sheetWidth, sheetHeight);
    g.fillRoundedRectangle (front, sheetCorner);
    g.setColour (palette()[PaletteColour::copyPasteIconFill]);
    // The hollow is filled in the palette's fill colour on top of the front sheet, then the
    // front's outline is stroked last over both.
    g.fillRoundedRectangle (c.x - hollowOffset, c.y - hollowOffset, hollowWidth, hollowHeight, hollowCorner);
    g.setColour (iconColour);
    g.drawRoundedRectangle (front, sheetCorner, iconStroke);
}

void CopyPasteControl::drawPasteIcon (juce::Graphics& g, juce::Rectangle<int> area, bool isEnabled, bool isHovered)
{
    const auto iconColour = commandIconColour (isEnabled, isHovered);
    const auto c = centreOf (area);

    g.setColour (iconColour);
    g.drawRoundedRectangle (c.x - boardOffsetX, c.y - boardOffsetY, boardWidth, boardHeight, boardCorner, iconStroke);
    // The clip is filled across the board's top edge, over its outline.
    g.fillRoundedRectangle (c.x - clipOffsetX, c.y - clipOffsetY, clipWidth, clipHeight, clipCorner);
    g.fillRect (c.x - lineOffsetX, c.y + firstLineY, firstLineWidth, lineHeight);
    g.fillRect (c.x - lineOffsetX, c.y + secondLineY, secondLineWidth, lineHeight);
}

void CopyPasteControl::paint (juce::Graphics& g)
{
    const bool enabled = isEnabled();
    // A button is live only when the component is enabled and its action is allowed; hover is
    // passed either way because the face and icon helpers ignore it for a disabled button.
    const bool copyLive = enabled && copyEnabled;
    const bool pasteLive = enabled && pasteEnabled;
    const bool copyHovered = hoveredButton == copyButton;
    const bool pasteHovered = hoveredButton == pasteButton;
    paintCommandButtonFace (g, getCopyButtonBounds(), copyLive, copyHovered);
    drawCopyIcon (g, getCopyButtonBounds(), copyLive, copyHovered);
    paintCommandButtonFace (g, getPasteButtonBounds(), pasteLive, pasteHovered);
    drawPasteIcon (g, getPasteButtonBounds(), pasteLive, pasteHovered);
}

void CopyPasteControl::setHoveredButton (int button)
{
    if (button == hoveredButton)
        return;
    hoveredButton = button;
    repaint();
}

void CopyPasteControl::mouseMove (const juce::MouseEvent& event)
{
    if (isEnabled())
        setHoveredButton (buttonAt (event.position));
}

void CopyPasteControl::mouseExit (const juce::MouseEvent&)
{
    setHoveredButton (noButton);
}

void CopyPasteControl::mouseUp (const juce::MouseEvent& event)
{
    // Only a left-button release counts; a release in the gap between the buttons does nothing.
    if (! isEnabled() || ! event.mods.isLeftButtonDown())
        return;
    const int button = buttonAt (event.position);
    if (button == copyButton)
        clickCopy();
    else if (button == pasteButton)
        clickPaste();
}

void CopyPasteControl::enablementChanged()
{
    // Cleared so a stale hover face does not come back when the control is enabled again.
    hoveredButton = noButton;
    repaint();
}

} // namespace brindlewood::ui_pro::controls
