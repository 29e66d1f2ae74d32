#pragma once

#include "ui_pro/controls/presets/PresetEntry.h"
#include "ui_pro/controls/presets/PresetListRules.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace brindlewood::ui_pro::controls
{

/** The header's preset strip ("INIT" badge, previous, number and name, next) and the in-memory
    preset list behind it. It stores and loads nothing: every action leaves through a callback
    (unset callbacks make their actions inert). A click on the name opens the preset browser over
    the top-level component, scaled with the strip so that it fits the editor at any size.
    Message thread only. */
class PresetSelector : public juce::Component
{
public:
    class BrowserPopup;

    /** An empty selector: no presets, no current preset, browser closed; the owner sets its size. */
    PresetSelector();
    /** Closes the browser first (which fires onBrowserClosed when it was open). */
    ~PresetSelector() override;

    /** Sets the current preset (0-based index, shown 1-based), the count (below 1 means 0) and the name. */
    void setCurrentPreset (int index, int count, const juce::String& name);
    /** The strip's name text: "01  Name" style when the index lies in [0, count), else "--  No Preset". */
    juce::String getHeaderText() const;

    /** Normalises and takes over the list, then re-picks the highlight (default, else first visible). */
    void setPresets (std::vector<PresetEntry> entries);
    /** The stored, normalised list in the owner's order. */
    const std::vector<PresetEntry>& getPresets() const noexcept { return presets; }
    /** Ids of getFilteredSortedPresets, in that order. */
    std::vector<int> getVisiblePresetIds() const;
    /** Entries that pass the filters, stably sorted by name in the current sort order. */
    std::vector<const PresetEntry*> getFilteredSortedPresets() const;
    /** The filter test: valid id, collection, category, author and search text. */
    bool matchesFilters (const PresetEntry& entry) const;
    /** The first entry with this id (id >= 0), else null. */
    const PresetEntry* findPreset (int id) const;
    /** The highlighted entry, whether or not the filters show it; null for none. */
    const PresetEntry* getHighlightedPreset() const;
    /** Id of the highlighted entry, -1 for none. */
    int getHighlightedId() const noexcept { return highlightedId; }

    /** Stores the collection filter (PresetCollection), then re-highlights. */
    void setCollection (int newCollection);
    /** The collection filter. */
    int getCollection() const noexcept { return collection; }
    /** Stores the trimmed category filter, then re-highlights. */
    void setCategoryFilter (const juce::String& text);
    /** Stores the trimmed author filter, then re-highlights. */
    void setAuthorFilter (const juce::String& text);
    /** Stores the search text unchanged (trimmed when used), then re-highlights. */
    void setSearchText (const juce::String& text);
    /** Stores the sort order (0 A to Z, else Z to A); keeps the highlight. */
    void setSortOrder (int order);
    /** Highlights the entry with this id when it exists and passes the filters; otherwise nothing. */
    void highlightPreset (int id);
    /** When an entry has this id: onLoadPreset (id), then closes the browser. */
    void loadPreset (int id);

    /** Opens the browser in the top-level component unless it is open. */
    void openBrowser();
    /** Closes and deletes the browser; fires onBrowserClosed when it was open. */
    void closeBrowser();
    /** Closes an open browser, otherwise opens it. */
    void toggleBrowser();
    /** Opens (true) or closes (false) the browser. */
    void setBrowserOpen (bool open);
    /** True while the browser is open. */
    bool isBrowserOpen() const noexcept { return browserOpen; }
    /** The open browser popup, null when closed. */
    BrowserPopup* getBrowser() const noexcept { return browser.get(); }

    /** Trigger operations: each calls its callback when it is set. */
    void triggerInit();
    void triggerPrevious();
    void triggerNext();
    void triggerSave();
    void triggerSaveAs();
    void triggerRename();
    void triggerDuplicate();
    void triggerDelete();
    void triggerImport();
    void triggerExport();

    /** Display name of a collection: "All Presets", "Factory", "User", "Recent", "Favorites";
        any other value is "All Presets". */
    static juce::String presetCollectionName (int collection);

    std::function<void()> onInitClicked;          ///< Release on the "INIT" badge.
    std::function<void()> onPreviousClicked;      ///< Release on "<".
    std::function<void()> onNextClicked;          ///< Release on ">".
    std::function<void()> onBrowserOpening;       ///< The browser was opened (fired first).
    std::function<void()> onBrowserOpened;        ///< The browser was opened (fired second).
    std::function<void()> onBrowserClosed;        ///< An open browser was closed.
    std::function<void (int id)> onLoadPreset;    ///< Load the entry with this id.
    std::function<void()> onSavePreset;           ///< Save ("SAVE"; only triggerSave fires it).
    std::function<void()> onSavePresetAs;         ///< Browser button "SAVE AS".
    std::function<void()> onRenamePreset;         ///< Browser button "RENAME".
    std::function<void()> onDuplicatePreset;      ///< Browser button "DUPLICATE".
    std::function<void()> onDeletePreset;         ///< Browser button "DELETE".
    std::function<void()> onImportPreset;         ///< Browser button "IMPORT".
    std::function<void()> onExportPreset;         ///< Browser button "EXPORT".

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    class HostWatcher;

    PresetFilterState filterState() const;
    void rehighlight();
    void repaintBrowser();
    void placeBrowser();

    int currentIndex = -1;
    int presetCount = 0;
    juce::String currentName;
    std::vector<PresetEntry> presets;
    int collection = PresetCollection::allPresets;
    juce::String categoryFilter;
    juce::String authorFilter;
    int sortOrder = 0;
    int highlightedId = -1;
    juce::String searchText;
    bool browserOpen = false;
    std::unique_ptr<BrowserPopup> browser;
    std::unique_ptr<HostWatcher> hostWatcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetSelector)
};

} // namespace brindlewood::ui_pro::controls
