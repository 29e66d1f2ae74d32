#pragma once

#include "ui_pro/controls/presets/PresetEntry.h"

#include <vector>

// The rules behind the preset selector's list: normalising what the owner hands in, the
// filter test and the stable name order. Pure functions of their arguments; message thread.
namespace brindlewood::ui_pro::controls
{

/** The filter and sort state the list rules read. */
struct PresetFilterState
{
    int collection = PresetCollection::allPresets; ///< PresetCollection value; others filter nothing.
    juce::String categoryFilter;                    ///< "" or "All" (any case) matches every category.
    juce::String authorFilter;                      ///< "" or "All" (any case) matches every author.
    juce::String searchText;                        ///< Trimmed before use; empty matches everything.
    int sortOrder = 0;                              ///< 0 A to Z, anything else Z to A.
};

/** Trims every text, replaces blank texts by their default words, drops blank tags and keeps
    the default flag only on the first entry with the smallest claiming id (ids >= 0). */
void normalisePresetEntries (std::vector<PresetEntry>& entries);

/** True when a valid entry (id >= 0) passes the collection, category, author and search filters. */
bool presetMatchesFilters (const PresetEntry& entry, const PresetFilterState& filters);

/** The entries that pass the filters, in list order, then stably sorted by trimmed,
    lower-cased name (ascending for sort order 0, else descending); equal names put the lower id first. */
std::vector<const PresetEntry*> filterAndSortPresets (const std::vector<PresetEntry>& entries,
                                                      const PresetFilterState& filters);

/** True when a category or author filter text matches every entry ("" or "All", any case, trimmed). */
bool isMatchAllFilter (const juce::String& filterText);

} // namespace brindlewood::ui_pro::controls
