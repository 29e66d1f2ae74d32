#pragma once

#include <juce_core/juce_core.h>

namespace brindlewood::ui_pro::controls
{

/** One preset of the preset selector's list: identity, flags and the texts the browser shows. */
struct PresetEntry
{
    int id = -1;                 ///< Identity; a negative id marks an invalid entry that never passes the filters.
    juce::String name;           ///< Preset name ("Untitled" after normalisation when blank).
    int kind = 2;                ///< 1 factory preset, 2 user preset.
    bool isDefault = false;      ///< The list's default entry (at most one valid entry after normalisation).
    bool isFavourite = false;    ///< Member of the Favorites collection.
    bool isRecent = false;       ///< Member of the Recent collection.
    juce::String category;       ///< Category text.
    juce::String author;         ///< Author text.
    juce::String mode;           ///< Mode text.
    juce::String description;    ///< Free description.
    juce::StringArray tags;      ///< Tag words.
    juce::String created;        ///< Creation date text, shown verbatim.
    juce::String modified;       ///< Modification date text, shown verbatim.
};

/** The collection filter of the preset selector (an int; other values filter nothing). */
enum PresetCollection : int
{
    allPresets = 0,  ///< Everything.
    factory = 1,     ///< Entries of kind 1.
    user = 2,        ///< Entries of kind 2.
    recent = 3,      ///< Entries flagged recent.
    favorites = 4    ///< Entries flagged favourite.
};

} // namespace brindlewood::ui_pro::controls
