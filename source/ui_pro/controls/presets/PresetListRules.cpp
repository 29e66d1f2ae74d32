/*
 * Cleans the preset list the owner hands in and answers the filter and order questions for it.
 * normalisePresetEntries rewrites entries in place, filling blank texts with fixed words and
 * leaving one default flag. presetMatchesFilters chains the id, collection, category, author and
 * search tests. filterAndSortPresets runs that test over the list and sorts the survivors by a
 * lower-cased name key. The pointers it returns point into the caller's vector, so they hold only
 * while that vector is not resized or replaced.
 */
#include "ui_pro/controls/presets/PresetListRules.h"

#include <algorithm>
#include <optional>

namespace brindlewood::ui_pro::controls
{
namespace
{
    const juce::String untitledName ("Untitled");
    const juce::String uncategorised ("Uncategorized");
    const juce::String unknownAuthor ("Unknown");
    const juce::String defaultMode ("Default");
    const juce::String noDescription ("No description.");
    const juce::String noDate ("-");
    // Filter word that, like empty text, turns a category or author filter off; it is compared
    // ignoring case.
    const juce::String matchAllWord ("All");

    // Trims in place; for example "  Pad " becomes "Pad", while "   " becomes whenBlank.
    void trimOrReplace (juce::String& text, const juce::String& whenBlank)
    {
        text = text.trim();
        if (text.isEmpty())
            text = whenBlank;
    }

    // Drops tags that are blank after trimming and stores the trimmed form of the rest in their
    // order; for example {" a", "  ", "b "} becomes {"a", "b"}.
    void trimTags (juce::StringArray& tags)
    {
        // From the last tag to the first, so removing one never skips the next.
        for (int i = tags.size(); --i >= 0;)
        {
            const auto trimmed = tags[i].trim();
            if (trimmed.isEmpty())
                tags.remove (i);
            else
                tags.set (i, trimmed);
        }
    }

    // A match-all filter passes any field; otherwise the whole field must equal the trimmed filter
    // ignoring case, so "pad" matches category "Pad" but not "Pads".
    bool fieldMatches (const juce::String& field, const juce::String& filterText)
    {
        return isMatchAllFilter (filterText) || field.equalsIgnoreCase (filterText.trim());
    }

    bool collectionMatches (const PresetEntry& entry, int collection)
    {
        switch (collection)
        {
            case PresetCollection::factory:
            // Factory and user compare kind with the collection value itself (1 or 2), so these
            // enum values must stay equal to the kind codes.
            case PresetCollection::user:      return entry.kind == collection;
            case PresetCollection::recent:    return entry.isRecent;
            case PresetCollection::favorites: return entry.isFavourite;
            // allPresets and any unknown value let every entry through.
            default:                          return true;
        }
    }

    // Case-insensitive substring search over name, category, author, mode and description, then
    // each tag; whitespace-only search text matches everything.
    bool searchMatches (const PresetEntry& entry, const juce::String& searchText)
    {
        const auto needle = searchText.trim();
        if (needle.isEmpty())
            return true;

        for (const auto* field : { &entry.name, &entry.category, &entry.author, &entry.mode, &entry.description })
            if (field->containsIgnoreCase (needle))
                return true;

        for (const auto& tag : entry.tags)
            if (tag.containsIgnoreCase (needle))
                return true;

        return false;
    }
} // namespace

bool isMatchAllFilter (const juce::String& filterText)
{
    const auto trimmed = filterText.trim();
    return trimmed.isEmpty() || trimmed.equalsIgnoreCase (matchAllWord);
}

void normalisePresetEntries (std::vector<PresetEntry>& entries)
{
    // Smallest id among valid entries claiming default; each claim is cleared inside the loop and
    // only the winner gets the flag back afterwards.
    std::optional<int> defaultId;

    for (auto& entry : entries)
    {
        trimOrReplace (entry.name, untitledName);
        trimOrReplace (entry.category, uncategorised);
        trimOrReplace (entry.author, unknownAuthor);
        trimOrReplace (entry.mode, defaultMode);
        trimOrReplace (entry.description, noDescription);
        trimOrReplace (entry.created, noDate);
        trimOrReplace (entry.modified, noDate);
        trimTags (entry.tags);

        // Invalid entries keep their flag: they never pass the filters anyway.
        if (entry.isDefault && entry.id >= 0)
        {
            entry.isDefault = false;
            // For example, claims by ids 7, 3 and 5 leave defaultId at 3.
            defaultId = defaultId.has_value() ? std::min (*defaultId, entry.id) : entry.id;
        }
    }

    if (defaultId.has_value())
    {
        // find_if takes the first entry with that id, so with duplicate ids the earliest one in
        // list order gets the flag, even if it never claimed it; the id came from this vector, so
        // a match always exists.
        const auto first = std::find_if (entries.begin(), entries.end(),
                                         [id = *defaultId] (const PresetEntry& e) { return e.id == id; });
        first->isDefault = true;
    }
}

bool presetMatchesFilters (const PresetEntry& entry, const PresetFilterState& filters)
{
    // The cheap id check runs first, and the tests short-circuit left to right, so invalid entries
    // skip all text matching.
    return entry.id >= 0
           && collectionMatches (entry, filters.collection)
           && fieldMatches (entry.category, filters.categoryFilter)
           && fieldMatches (entry.author, filters.authorFilter)
           && searchMatches (entry, filters.searchText);
}

std::vector<const PresetEntry*> filterAndSortPresets (const std::vector<PresetEntry>& entries,
                                                      const PresetFilterState& filters)
{
    struct Keyed
    {
        // The key is built once per entry, so the comparator does no string work.
        juce::String key;
        const PresetEntry* entry;
    };

    std::vector<Keyed> keyed;
    for (const auto& entry : entries)
        if (presetMatchesFilters (entry, filters))
            keyed.push_back ({ entry.name.trim().toLowerCase(), &entry });

    // Any sortOrder other than 0 sorts descending.
    const bool ascending = filters.sortOrder == 0;
    std::stable_sort (keyed.begin(), keyed.end(), [ascending] (const Keyed& a, const Keyed& b)
    {
        // Equal keys order by ascending id in both directions; for example "pad" (id 9) and "Pad"
        // (id 4) give id 4 first for A to Z and for Z to A. Entries with equal key and equal id
        // keep list order through stable_sort.
        if (a.key == b.key)
            return a.entry->id < b.entry->id;
        return ascending ? a.key < b.key : a.key > b.key;
    });

    std::vector<const PresetEntry*> result;
    result.reserve (keyed.size());
    for (const auto& k : keyed)
        result.push_back (k.entry);
    return result;
}

} // namespace brindlewood::ui_pro::controls
