/*
 * Implements the preset strip and its in-memory list. The strip paints and hit-tests the
 * presetstrip zones, and the trigger methods forward to the owner's callbacks. The list setters
 * store state and keep the highlight pointing at a usable entry. filterState packs the stored
 * filter fields so that every filter and sort question goes through the list rules. The highlight
 * is an id rather than an index, so it survives re-sorting. Each change the browser shows ends
 * with repaintBrowser.
 */
#include "ui_pro/controls/presets/PresetSelector.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/controls/presets/PresetStripLayout.h"

#include <algorithm>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int twoDigitLimit = 10;   // numbers below it are written with a leading zero
    const juce::String noPresetText ("--  No Preset");
    const juce::String numberNameGap ("  ");

    /** The strip's plates: body by paintControlBody, then a 1-px outline, on the area inset by half a pixel. */
    void paintOutlinedPlate (juce::Graphics& g, juce::Rectangle<int> area, juce::Colour fill,
                             juce::Colour outline, float radius)
    {
        // Inset by half a pixel and shrunk by one, so an outline stroke centred on the plate edge
        // stays inside area; jmax stops a zero-sized area from going negative.
        const auto plate = juce::Rectangle<float> ((float) area.getX() + 0.5f, (float) area.getY() + 0.5f,
                                                   juce::jmax (0.0f, (float) area.getWidth() - 1.0f),
                                                   juce::jmax (0.0f, (float) area.getHeight() - 1.0f));
        paintControlBody (g, plate, fill, radius);
        g.setColour (outline);
        g.drawRoundedRectangle (plate, radius, strokeWidths().outline);
    }
} // namespace

void PresetSelector::setCurrentPreset (int index, int count, const juce::String& name)
{
    currentIndex = index;
    // Counts below 1 store 0, which getHeaderText treats as no preset.
    presetCount = count < 1 ? 0 : count;
    currentName = name;
    repaint();
    repaintBrowser();
}

juce::String PresetSelector::getHeaderText() const
{
    // An index outside [0, presetCount) shows noPresetText; for example index 3 with count 3.
    if (presetCount <= 0 || currentIndex < 0 || currentIndex >= presetCount)
        return noPresetText;

    // For example index 4 gives "05  Name" and index 11 gives "12  Name"; numbers from 10 up get
    // no padding.
    const int number = currentIndex + 1;
    const auto digits = number < twoDigitLimit ? "0" + juce::String (number) : juce::String (number);
    return digits + numberNameGap + currentName;
}

void PresetSelector::setPresets (std::vector<PresetEntry> entries)
{
    normalisePresetEntries (entries);
    presets = std::move (entries);

    // A highlight whose id is still in the new list is kept; otherwise the default entry is tried
    // next.
    if (findPreset (highlightedId) == nullptr)
    {
        const auto defaultEntry = std::find_if (presets.begin(), presets.end(),
                                                [] (const PresetEntry& e) { return e.isDefault && e.id >= 0; });
        highlightedId = defaultEntry != presets.end() ? defaultEntry->id : -1;
    }

    // An entry that exists stays highlighted even when the filters hide it.
    if (findPreset (highlightedId) == nullptr)
    {
        // Only when neither the old highlight nor a default exists does the first visible entry
        // take over, or -1 when the view is empty.
        const auto visible = getVisiblePresetIds();
        highlightedId = visible.empty() ? -1 : visible.front();
    }

    repaintBrowser();
}

std::vector<int> PresetSelector::getVisiblePresetIds() const
{
    std::vector<int> ids;
    // Each call filters and sorts the whole list afresh.
    for (const auto* entry : getFilteredSortedPresets())
        ids.push_back (entry->id);
    return ids;
}

std::vector<const PresetEntry*> PresetSelector::getFilteredSortedPresets() const
{
    // The pointers point into presets and become invalid when setPresets replaces the list.
    return filterAndSortPresets (presets, filterState());
}

bool PresetSelector::matchesFilters (const PresetEntry& entry) const
{
    return presetMatchesFilters (entry, filterState());
}

const PresetEntry* PresetSelector::findPreset (int id) const
{
    // Negative ids never match, so the -1 "no highlight" value can never find an invalid entry.
    if (id < 0)
        return nullptr;
    const auto found = std::find_if (presets.begin(), presets.end(), [id] (const PresetEntry& e) { return e.id == id; });
    return found != presets.end() ? &*found : nullptr;
}

const PresetEntry* PresetSelector::getHighlightedPreset() const
{
    return findPreset (highlightedId);
}

void PresetSelector::setCollection (int newCollection)
{
    collection = newCollection;
    rehighlight();
}

void PresetSelector::setCategoryFilter (const juce::String& text)
{
    // Trimmed on storage; searchText, by contrast, is stored as typed and trimmed only when
    // matched.
    categoryFilter = text.trim();
    rehighlight();
}

void PresetSelector::setAuthorFilter (const juce::String& text)
{
    authorFilter = text.trim();
    rehighlight();
}

void PresetSelector::setSearchText (const juce::String& text)
{
    searchText = text;
    rehighlight();
}

void PresetSelector::setSortOrder (int order)
{
    // Sorting does not change which entries pass the filters, so the highlight stays and only a
    // repaint is needed.
    sortOrder = order;
    repaintBrowser();
}

void PresetSelector::highlightPreset (int id)
{
    const auto* entry = findPreset (id);
    // A missing or filtered-out entry leaves the highlight unchanged and causes no repaint.
    if (entry == nullptr || ! matchesFilters (*entry))
        return;

    highlightedId = id;
    repaintBrowser();
}

void PresetSelector::loadPreset (int id)
{
    // Only existence is checked, not the filters, so a hidden entry can still be loaded; the
    // browser closes even when onLoadPreset is unset.
    if (findPreset (id) == nullptr)
        return;

    if (onLoadPreset)
        onLoadPreset (id);
    closeBrowser();
}

void PresetSelector::triggerInit()      { if (onInitClicked) onInitClicked(); }
void PresetSelector::triggerPrevious()  { if (onPreviousClicked) onPreviousClicked(); }
void PresetSelector::triggerNext()      { if (onNextClicked) onNextClicked(); }
void PresetSelector::triggerSave()      { if (onSavePreset) onSavePreset(); }
void PresetSelector::triggerSaveAs()    { if (onSavePresetAs) onSavePresetAs(); }
void PresetSelector::triggerRename()    { if (onRenamePreset) onRenamePreset(); }
void PresetSelector::triggerDuplicate() { if (onDuplicatePreset) onDuplicatePreset(); }
void PresetSelector::triggerDelete()    { if (onDeletePreset) onDeletePreset(); }
void PresetSelector::triggerImport()    { if (onImportPreset) onImportPreset(); }
void PresetSelector::triggerExport()    { if (onExportPreset) onExportPreset(); }

juce::String PresetSelector::presetCollectionName (int collectionValue)
{
    switch (collectionValue)
    {
        case PresetCollection::factory:   return "Factory";
        case PresetCollection::user:      return "User";
        case PresetCollection::recent:    return "Recent";
        case PresetCollection::favorites: return "Favorites";
        // Unknown values show "All Presets", in line with collectionMatches, which lets them
        // filter nothing.
        default:                          return "All Presets";
    }
}

void PresetSelector::paint (juce::Graphics& g)
{
    using namespace presetstrip;
    const int w = getWidth();
    const int h = getHeight();
    const auto& colours = palette();
    const auto radius = (float) cornerRadii().presetStrip;
    const auto& type = typography();

    paintOutlinedPlate (g, badgeZone (w, h), colours[PaletteColour::darkestFill], colours[PaletteColour::outline], radius);
    g.setColour (colours[PaletteColour::accent]);
    g.setFont (makeBoldFont (type.presetTextHeight));
    g.drawText ("INIT", badgeZone (w, h), juce::Justification::centred, true);

    // One plate spans the previous, name and next zones from x 64 to the right edge; the 8-px gap
    // after the 56-px badge stays unpainted.
    paintOutlinedPlate (g, { navigatorX, 0, w - navigatorX, h }, colours[PaletteColour::darkestFill],
                        colours[PaletteColour::outline], radius);

    g.setColour (colours[PaletteColour::outline]);
    // Dividers sit at x 98 (previous | name) and w - 34 (name | next), running from y 2 to h - 2.
    for (const int x : { nameX, w - arrowWidth })
        g.drawVerticalLine (x, (float) dividerInsetY, (float) (h - dividerInsetY));

    g.setColour (colours[PaletteColour::textSecondary]);
    g.setFont (makeFont (type.presetTextHeight));
    g.drawText ("<", previousZone (w, h), juce::Justification::centred, true);
    g.drawText (">", nextZone (w, h), juce::Justification::centred, true);

    const auto zone = nameZone (w, h);
    // For example a 300-px strip gives a name zone from 98 to 266 (width 168) and a text area from
    // 104 to 260 (width 156).
    const auto textArea = zone.withTrimmedLeft (nameTextInset)
                              .withWidth (juce::jmax (0, zone.getWidth() - 2 * nameTextInset));
    g.setColour (colours[PaletteColour::textPrimary]);
    g.setFont (makeFont (type.presetStripHeight));
    g.drawText (getHeaderText(), textArea, juce::Justification::centred, true);
}

void PresetSelector::mouseUp (const juce::MouseEvent& event)
{
    using namespace presetstrip;
    const auto p = event.getPosition();
    const int w = getWidth();
    const int h = getHeight();

    // Zones are tested with the badge first; a release in the 56-to-64 gap or outside every zone
    // does nothing.
    if (badgeZone (w, h).contains (p))
        triggerInit();
    else if (previousZone (w, h).contains (p))
        triggerPrevious();
    else if (nextZone (w, h).contains (p))
        triggerNext();
    else if (nameZone (w, h).contains (p))
        toggleBrowser();
}

PresetFilterState PresetSelector::filterState() const
{
    // The aggregate's order must follow PresetFilterState's fields: collection, category, author,
    // search, sort.
    return { collection, categoryFilter, authorFilter, searchText, sortOrder };
}

void PresetSelector::rehighlight()
{
    const auto* entry = findPreset (highlightedId);
    // The highlight stays while it passes the new filters; otherwise it moves to the first visible
    // entry. For example, switching to Favorites while a non-favourite is highlighted moves it to
    // the first favourite in name order.
    if (entry == nullptr || ! matchesFilters (*entry))
    {
        const auto visible = getVisiblePresetIds();
        highlightedId = visible.empty() ? -1 : visible.front();
    }
    repaintBrowser();
}

} // namespace brindlewood::ui_pro::controls
