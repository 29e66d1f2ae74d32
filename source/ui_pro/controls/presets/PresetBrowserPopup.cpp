/*
 * Implements the preset browser popup as a component. paint lays a background plate, then draws
 * the header, collections, list, details and footer in turn. mouseUp hit-tests in a fixed order:
 * close box, collection rows, the list, then the action buttons. Clicks, double-clicks and Escape
 * become calls on the owning selector. Some of these calls delete the popup, so each handler
 * returns right after making them.
 */
#include "ui_pro/controls/presets/PresetBrowserPopup.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/presets/PresetBrowserLayout.h"
#include "ui_pro/controls/presets/PresetBrowserPlates.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float activeChipAlpha = 0.2f;
    constexpr float funnelHalfWidth = 6.5f;   // the filter chip's glyph, around the chip's centre
    constexpr float funnelTop = -5.0f;
    constexpr float funnelNeckHalfWidth = 1.5f;
    constexpr float funnelNeckTop = 1.0f;
    constexpr float funnelStemBottom = 6.0f;
    constexpr float funnelStemShortBottom = 4.5f;

    /** A funnel: the filter chip's 38-px plate has no room for the word "FILTER". */
    void paintFunnel (juce::Graphics& g, juce::Point<float> centre, juce::Colour colour)
    {
        juce::Path funnel;
        funnel.startNewSubPath (centre + juce::Point<float> (-funnelHalfWidth, funnelTop));
        funnel.lineTo (centre + juce::Point<float> (funnelHalfWidth, funnelTop));
        funnel.lineTo (centre + juce::Point<float> (funnelNeckHalfWidth, funnelNeckTop));
        funnel.lineTo (centre + juce::Point<float> (funnelNeckHalfWidth, funnelStemBottom));
        funnel.lineTo (centre + juce::Point<float> (-funnelNeckHalfWidth, funnelStemShortBottom));
        funnel.lineTo (centre + juce::Point<float> (-funnelNeckHalfWidth, funnelNeckTop));
        funnel.closeSubPath();
        g.setColour (colour);
        g.fillPath (funnel);
    }

    // Action names here must match the strings dispatchAction compares; "DUPLICATE" is spelled out
    // even though the painted label reads "DUPL.".
    struct ActionButton
    {
        const juce::Rectangle<int>& area;
        const char* action;
    };

    /** The seven buttons in hit-test order. */
    const ActionButton actionButtons[] = {
        { presetbrowser::loadButton, "LOAD" },
        { presetbrowser::saveAsButton, "SAVE AS" },
        { presetbrowser::renameButton, "RENAME" },
        { presetbrowser::duplicateButton, "DUPLICATE" },
        { presetbrowser::deleteButton, "DELETE" },
        { presetbrowser::importButton, "IMPORT" },
        { presetbrowser::exportButton, "EXPORT" },
    };

    /** Collection row under p, or -1. */
    int collectionRowAt (juce::Point<int> p)
    {
        using namespace presetbrowser;
        // The x range is checked once for all rows. The 6-px gaps between rows (40 step, 34
        // height) hit nothing: y = 130 misses row 0 (92 to 126) and row 1 (132 to 166).
        if (p.x < collectionRowX || p.x >= collectionRowX + collectionRowWidth)
            return -1;
        for (int row = 0; row < collectionRowCount; ++row)
        {
            const int top = collectionRowTop + collectionRowStep * row;
            if (p.y >= top && p.y < top + collectionRowHeight)
                return row;
        }
        return -1;
    }
} // namespace

PresetSelector::BrowserPopup::BrowserPopup (PresetSelector& ownerSelector) : owner (ownerSelector)
{
    // Needed so that keyPressed receives Escape.
    setWantsKeyboardFocus (true);
}

PresetSelector::BrowserPopup::~BrowserPopup() = default;

juce::String PresetSelector::BrowserPopup::actionAt (juce::Point<int> p) const
{
    for (const auto& button : actionButtons)
        if (button.area.contains (p))
            return button.action;
    // An empty string means no button was hit; dispatchAction matches no branch for it and does
    // nothing.
    return {};
}

// The background plate goes first so that the region painters draw over it.
void PresetSelector::BrowserPopup::paint (juce::Graphics& g)
{
    const auto& colours = palette();
    presetbrowser::paintPlate (g, getLocalBounds(), colours[PaletteColour::popupFill], colours[PaletteColour::outline],
                               (float) cornerRadii().presetBrowserPopup);
    paintHeaderRow (g);
    paintCollections (g);
    paintPresetList (g);
    paintDetails (g);
    paintFooter (g);
}

void PresetSelector::BrowserPopup::paintBrowserChip (juce::Graphics& g, juce::Rectangle<int> r,
                                                     const juce::String& text, bool active) const
{
    const auto& colours = palette();
    const auto accent = colours[PaletteColour::accent];
    presetbrowser::paintPlate (g, r, active ? accent.withAlpha (activeChipAlpha) : colours[PaletteColour::darkestFill],
                               active ? accent : colours[PaletteColour::outline], presetbrowser::chipCorner);
    g.setColour (active ? accent : colours[PaletteColour::textSecondary]);
    g.drawText (text, presetbrowser::labelArea (r, presetbrowser::chipTextInset), juce::Justification::centred, true);
}

void PresetSelector::BrowserPopup::paintHeaderRow (juce::Graphics& g) const
{
    using namespace presetbrowser;
    g.setFont (makeFont (typography().presetTextHeight));

    const auto filterText = [] (const juce::String& stored) { return isMatchAllFilter (stored) ? juce::String ("All") : stored; };

    // The placeholder is shown only while the search text is empty.
    paintBrowserChip (g, searchBox, owner.searchText.isNotEmpty() ? owner.searchText : juce::String ("Search presets"), false);
    // The chip gets no text; the funnel glyph is drawn over its centre instead.
    paintBrowserChip (g, filterChip, {}, false);
    paintFunnel (g, filterChip.toFloat().getCentre(), palette()[PaletteColour::textSecondary]);
    paintBrowserChip (g, categoryChip, "Category: " + filterText (owner.categoryFilter), false);
    paintBrowserChip (g, authorChip, "Author: " + filterText (owner.authorFilter), false);
    // Only sortOrder 0 reads A to Z; any other value is shown as Z to A.
    paintBrowserChip (g, sortChip, owner.sortOrder == 0 ? "Sort: A -> Z" : "Sort: Z -> A", false);

    g.setColour (palette()[PaletteColour::textSecondary]);
    g.drawText ("X", closeBox, juce::Justification::centred, true);
}

void PresetSelector::BrowserPopup::paintFooter (juce::Graphics& g) const
{
    const auto& colours = palette();
    // The footer text is inset 16 px at both ends, from x = 254 to 792.
    const auto area = presetbrowser::footerArea().reduced (presetbrowser::footerTextInset, 0);
    g.setFont (makeFont (typography().presetBrowserSmallHeight));

    g.setColour (colours[PaletteColour::textSecondary]);
    // Counts every visible preset, including any beyond the rows the list can draw.
    g.drawText (juce::String ((int) owner.getVisiblePresetIds().size()) + " presets", area,
                juce::Justification::centredLeft, true);

    if (const auto* highlighted = owner.getHighlightedPreset(); highlighted != nullptr && isLoaded (*highlighted))
    {
        g.setColour (colours[PaletteColour::accent]);
        g.drawText ("Loaded", area, juce::Justification::centredRight, true);
    }
}

bool PresetSelector::BrowserPopup::isLoaded (const PresetEntry& entry) const
{
    // Default entries always count as loaded, in addition to the entry whose id equals the owner's
    // currentIndex.
    return entry.isDefault || entry.id == owner.currentIndex;
}

void PresetSelector::BrowserPopup::mouseUp (const juce::MouseEvent& event)
{
    using namespace presetbrowser;
    const auto p = event.getPosition();

    // Checked first, with an immediate return, because closeBrowser deletes this popup.
    if (closeBox.contains (p))
    {
        owner.closeBrowser(); // deletes this popup
        return;
    }

    if (const int row = collectionRowAt (p); row >= 0)
    {
        owner.setCollection (collectionOfRow[row]);
        repaint();
        return;
    }

    // Clicks below the heading line anywhere in the list return here even past the last row, so
    // they never reach the action buttons.
    if (isInListHitArea (p))
    {
        const auto visible = owner.getVisiblePresetIds();
        if (const int index = listRowAt (p.y); index >= 0 && index < (int) visible.size())
            owner.highlightPreset (visible[(size_t) index]);
        return;
    }

    // Everything else, including the list's heading band, falls through to the buttons.
    dispatchAction (actionAt (p));
}

void PresetSelector::BrowserPopup::mouseDoubleClick (const juce::MouseEvent& event)
{
    const auto p = event.getPosition();
    if (! presetbrowser::isInListHitArea (p))
        return;

    const auto visible = owner.getVisiblePresetIds();
    const int index = presetbrowser::listRowAt (p.y);
    if (index < 0 || index >= (int) visible.size())
        return;

    // Uses a local reference to the selector so that loadPreset is reached without reading
    // anything from the popup it may delete.
    auto& selector = owner;
    const int id = visible[(size_t) index];
    selector.highlightPreset (id);
    selector.loadPreset (id); // closes the browser and deletes this popup
}

bool PresetSelector::BrowserPopup::keyPressed (const juce::KeyPress& key)
{
    // Other keys return false so that they pass on to other handlers.
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;

    owner.closeBrowser(); // deletes this popup
    return true;
}

void PresetSelector::BrowserPopup::dispatchAction (const juce::String& action)
{
    // Every branch may delete this popup (through the owner or its callbacks): nothing follows.
    auto& selector = owner;
    // Each branch makes one owner call and nothing runs after it, since the call may delete the
    // popup; unknown strings fall through every branch.
    if (action == "LOAD")            selector.loadPreset (selector.highlightedId);
    else if (action == "SAVE")       selector.triggerSave();
    else if (action == "SAVE AS")    selector.triggerSaveAs();
    else if (action == "RENAME")     selector.triggerRename();
    else if (action == "DUPLICATE")  selector.triggerDuplicate();
    else if (action == "DELETE")     selector.triggerDelete();
    else if (action == "IMPORT")     selector.triggerImport();
    else if (action == "EXPORT")     selector.triggerExport();
}

} // namespace brindlewood::ui_pro::controls
