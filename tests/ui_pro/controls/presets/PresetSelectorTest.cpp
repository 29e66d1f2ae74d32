/*
 * Tests PresetSelector on its own. It covers the strip's header text, how setPresets normalises
 * entries and picks the default and highlighted ones, and the collection, category, author and
 * search filters together with the list's sort order. It also covers which zone of the strip a
 * mouse release falls in. CallbackLog records each callback as a word in firing order, so one
 * joined string checks both which callbacks fired and in what sequence. Releases go straight to
 * mouseUp at a local point, and the painting test compares snapshot pixels with palette colours.
 */
#include "ui_pro/controls/presets/PresetBrowserPopup.h"
#include "ui_pro/controls/presets/PresetSelector.h"

#include "ui_pro/DesignTokens.h"

#include "helpers/UiTestSupport.h"
#include "ui_pro/controls/presets/PresetTestEntries.h"

#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
using test::coloursNear;
using test::mouseEventAt;

using test::presets::entry;

/** Counts every callback of a selector, in firing order. */
struct CallbackLog
{
    // Gets one entry per firing, so an empty joined string means nothing fired.
    juce::StringArray events;

    // Sets all fourteen callbacks. Each lambda captures this, so the log must outlive any call the
    // selector makes to them.
    void attach (PresetSelector& s)
    {
        s.onInitClicked = [this] { events.add ("init"); };
        s.onPreviousClicked = [this] { events.add ("previous"); };
        s.onNextClicked = [this] { events.add ("next"); };
        s.onBrowserOpening = [this] { events.add ("opening"); };
        s.onBrowserOpened = [this] { events.add ("opened"); };
        s.onBrowserClosed = [this] { events.add ("closed"); };
        s.onLoadPreset = [this] (int id) { events.add ("load " + juce::String (id)); };
        s.onSavePreset = [this] { events.add ("save"); };
        s.onSavePresetAs = [this] { events.add ("save as"); };
        s.onRenamePreset = [this] { events.add ("rename"); };
        s.onDuplicatePreset = [this] { events.add ("duplicate"); };
        s.onDeletePreset = [this] { events.add ("delete"); };
        s.onImportPreset = [this] { events.add ("import"); };
        s.onExportPreset = [this] { events.add ("export"); };
    }
};

// A release with no press before it, which is the event the strip acts on.
void releaseAt (juce::Component& c, int x, int y)
{
    c.mouseUp (mouseEventAt (c, { (float) x, (float) y }));
}

// ---------------------------------------------------------------------------------------------
// Strip text

TEST (PresetSelector, HeaderTextNumbersTheCurrentPresetOrSaysNoPreset)
{
    // The number is index + 1, padded to two digits and followed by two spaces: index 8 gives
    // "09", and index 99 gives "100" with no padding. A count of 0 or less, an index at or past
    // the count (12 of 12) or a negative index all give the no-preset text.
    struct Case { int index, count; const char* name; const char* expected; };
    const Case cases[] = {
        { 0, 1, "Default", "01  Default" },
        { 8, 12, "Nine", "09  Nine" },
        { 9, 12, "Ten", "10  Ten" },
        { 99, 120, "Hundred", "100  Hundred" },
        { 3, 0, "Gone", "--  No Preset" },     // no presets to count against
        { 3, -4, "Gone", "--  No Preset" },    // a negative count is 0
        { 12, 12, "Past", "--  No Preset" },   // index past the count
        { -1, 5, "None", "--  No Preset" },
    };
    // A selector that has never been given a preset shows the same no-preset text.
    PresetSelector fresh;
    EXPECT_EQ (fresh.getHeaderText(), "--  No Preset");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        // A fresh selector for each case, so no earlier setCurrentPreset carries over.
        PresetSelector selector;
        selector.setCurrentPreset (c.index, c.count, c.name);
        EXPECT_EQ (selector.getHeaderText(), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Normalisation

TEST (PresetSelector, SetPresetsTrimsTextsAndFillsBlanksWithDefaultWords)
{
    // Every text field is trimmed, and a field that is empty or only whitespace gets its default
    // word. Tags are trimmed and empty ones are dropped, so { " a ", "", "  " } becomes just "a".
    // Fields never set, such as this entry's author, get their defaults too.
    PresetEntry blank;
    blank.id = 1;
    blank.name = "   ";
    blank.category = "\t";
    blank.tags = { " a ", "", "  " };
    PresetEntry padded = entry (2, "  Vocal Tamer  ");
    padded.category = " Vocals ";
    padded.author = " Ana ";
    padded.mode = " Live ";
    padded.description = " Smooth. ";
    padded.created = " 2024-01-02 ";
    padded.modified = " 2024-02-03 ";
    padded.tags = { " warm ", "bright" };

    PresetSelector selector;
    selector.setPresets ({ blank, padded });
    const auto& stored = selector.getPresets();
    ASSERT_EQ (stored.size(), 2u);

    EXPECT_EQ (stored[0].name, "Untitled");
    EXPECT_EQ (stored[0].category, "Uncategorized");
    EXPECT_EQ (stored[0].author, "Unknown");
    EXPECT_EQ (stored[0].mode, "Default");
    EXPECT_EQ (stored[0].description, "No description.");
    EXPECT_EQ (stored[0].created, "-");
    EXPECT_EQ (stored[0].modified, "-");
    EXPECT_EQ (stored[0].tags, juce::StringArray ("a"));

    EXPECT_EQ (stored[1].name, "Vocal Tamer");
    EXPECT_EQ (stored[1].category, "Vocals");
    EXPECT_EQ (stored[1].author, "Ana");
    EXPECT_EQ (stored[1].mode, "Live");
    EXPECT_EQ (stored[1].description, "Smooth.");
    EXPECT_EQ (stored[1].created, "2024-01-02");
    EXPECT_EQ (stored[1].modified, "2024-02-03");
    EXPECT_EQ (stored[1].tags, juce::StringArray ("warm", "bright"));
}

TEST (PresetSelector, OnlyOneValidEntryKeepsTheDefaultFlag)
{
    // Only one entry with a valid id keeps the default flag. It is the first entry in list order
    // that holds the smallest flagged id, and it gets the flag even if it was unflagged itself.
    // Entries with an invalid id (-1) keep their flag and do not compete; when no entry is
    // flagged, none becomes default.
    struct Flagged { int id; bool isDefault; };
    struct Case
    {
        const char* name;
        std::vector<Flagged> entries;
        std::vector<bool> expectedFlags;
    };
    const Case cases[] = {
        { "smallest id wins", { { 5, true }, { 2, true }, { 7, true } }, { false, true, false } },
        { "first of equal ids", { { 2, true }, { 2, true }, { 9, false } }, { true, false, false } },
        { "first of equal ids, unflagged first", { { 2, false }, { 2, true } }, { true, false } },
        { "invalid ids keep their flag", { { -1, true }, { 4, true } }, { true, true } },
        { "no claim, no default", { { 1, false }, { 2, false } }, { false, false } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::vector<PresetEntry> list;
        for (const auto& f : c.entries)
        {
            auto e = entry (f.id, "P" + juce::String (f.id));
            e.isDefault = f.isDefault;
            list.push_back (e);
        }
        PresetSelector selector;
        selector.setPresets (list);
        // Flags are checked by list position, so setPresets must keep the order it was given.
        for (size_t i = 0; i < c.expectedFlags.size(); ++i)
            EXPECT_EQ (selector.getPresets()[i].isDefault, c.expectedFlags[i]) << "entry " << i;
    }
}

TEST (PresetSelector, SetPresetsRepicksAMissingHighlight)
{
    // withDefault marks Beta (id 2) as the default. withoutDefault has no default, so the first of
    // Alpha, Beta and Zeta in A-to-Z order, Alpha (id 3), is picked.
    auto withDefault = std::vector<PresetEntry> { entry (7, "Zeta"), entry (2, "Beta"), entry (3, "Alpha") };
    withDefault[1].isDefault = true;
    const auto withoutDefault = std::vector<PresetEntry> { entry (7, "Zeta"), entry (2, "Beta"), entry (3, "Alpha") };

    PresetSelector selector;
    selector.setPresets ({ entry (4, "Four"), entry (5, "Five") });
    selector.highlightPreset (4);
    ASSERT_EQ (selector.getHighlightedId(), 4);

    // The highlighted id 4 no longer exists, so the default entry replaces it.
    selector.setPresets (withDefault);
    EXPECT_EQ (selector.getHighlightedId(), 2) << "the default entry";

    selector.setPresets ({ entry (4, "Four") });
    selector.highlightPreset (4);
    selector.setPresets (withoutDefault);
    EXPECT_EQ (selector.getHighlightedId(), 3) << "the first visible (A to Z) entry";

    // An empty list leaves nothing to highlight, which reads as -1.
    selector.setPresets ({});
    EXPECT_EQ (selector.getHighlightedId(), -1);
}

TEST (PresetSelector, SetPresetsKeepsAnExistingHighlightThatTheFiltersHide)
{
    PresetSelector selector;
    // The factory collection hides User Two, so setCollection moves the highlight to entry 1.
    selector.setPresets ({ entry (1, "Factory One", 1), entry (2, "User Two", 2) });
    selector.setCollection (PresetCollection::factory);
    ASSERT_EQ (selector.getHighlightedId(), 1);

    // Entry 1 becomes a user preset: hidden by the factory filter, but it still exists.
    selector.setPresets ({ entry (1, "Now A User Preset", 2), entry (3, "Factory Three", 1) });
    // setPresets repicks only a highlight whose id is gone; unlike the filter setters, it keeps
    // one that the filters hide. getHighlightedPreset returns the new data stored for that id.
    EXPECT_EQ (selector.getHighlightedId(), 1);
    ASSERT_NE (selector.getHighlightedPreset(), nullptr);
    EXPECT_EQ (selector.getHighlightedPreset()->name, "Now A User Preset");
    EXPECT_EQ (selector.getVisiblePresetIds(), std::vector<int> { 3 });
}

// ---------------------------------------------------------------------------------------------
// Filters and order

TEST (PresetSelector, FiltersMatchCollectionCategoryAuthorAndSearch)
{
    // One factory favourite is run against every filter case. A copy with id -1 must fail every
    // case, whatever the filters are.
    PresetEntry pad = entry (1, "Soft Keys", 1);
    pad.category = "Factory";
    pad.author = "Ana";
    pad.mode = "Live";
    pad.description = "Gentle top end.";
    pad.tags = { "Warm PAD" };
    pad.isFavourite = true;
    PresetEntry invalid = pad;
    invalid.id = -1;

    struct Case
    {
        const char* name;
        int collection;
        const char* category;
        const char* author;
        const char* search;
        bool expected;
    };
    // Collection 1 keeps this kind-1 entry and 2 drops it. Collection 3 drops it because it is not
    // recent, 4 keeps it as a favourite, and any other number filters nothing. Category and author
    // are compared case-insensitively after trimming, and "all" or a blank value means no filter.
    // The search text is trimmed and matched case-insensitively as a substring of the name, tags,
    // mode, description or author.
    const Case cases[] = {
        { "no filter", 0, "", "", "", true },
        { "factory collection", 1, "", "", "", true },
        { "user collection", 2, "", "", "", false },
        { "recent collection", 3, "", "", "", false },
        { "favourites collection", 4, "", "", "", true },
        { "unknown collection filters nothing", 17, "", "", "", true },
        { "category all", 0, "all", "", "", true },
        { "category blank", 0, "  ", "", "", true },
        { "category any case", 0, "factory", "", "", true },
        { "category other", 0, "Drums", "", "", false },
        { "author any case", 0, "", "ANA", "", true },
        { "author All", 0, "", " All ", "", true },
        { "author other", 0, "", "Bo", "", false },
        { "search in a tag, padded", 0, "", "", "  pad  ", true },
        { "search in the name", 0, "", "", "KEYS", true },
        { "search in the mode", 0, "", "", "liv", true },
        { "search in the description", 0, "", "", "top end", true },
        { "search in the author", 0, "", "", "an", true },
        { "search misses", 0, "", "", "bass", false },
        { "blank search", 0, "", "", "   ", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetSelector selector;
        // A fresh selector per case, so filters set by an earlier case do not carry over.
        selector.setCollection (c.collection);
        selector.setCategoryFilter (c.category);
        selector.setAuthorFilter (c.author);
        selector.setSearchText (c.search);
        EXPECT_EQ (selector.matchesFilters (pad), c.expected);
        EXPECT_FALSE (selector.matchesFilters (invalid)) << "an invalid id never matches";
    }
}

TEST (PresetSelector, SortIsByTrimmedLowerCaseNameWithLowerIdsFirstOnTies)
{
    // " alpha" and "Alpha" tie once trimmed and lower-cased, so ids 1 and 9 stay lower id first in
    // both directions. Only the name order reverses, which is why Z to A gives 4, 3, 1, 9 rather
    // than 4, 3, 9, 1. Any non-zero sort order, -3 included, means Z to A.
    struct Case { const char* name; int sortOrder; std::vector<int> expected; };
    const Case cases[] = {
        { "A to Z", 0, { 1, 9, 3, 4 } },
        { "Z to A", 1, { 4, 3, 1, 9 } },
        { "any non-zero order is Z to A", -3, { 4, 3, 1, 9 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetSelector selector;
        selector.setPresets ({ entry (3, "beta"), entry (9, "Alpha"), entry (1, " alpha"), entry (4, "gamma") });
        selector.setSortOrder (c.sortOrder);
        EXPECT_EQ (selector.getVisiblePresetIds(), c.expected);
    }
}

TEST (PresetSelector, FilterSettersKeepAVisibleHighlightAndOtherwiseMoveIt)
{
    PresetSelector selector;
    PresetEntry drum = entry (5, "Drum Bus");
    drum.category = "Drums";
    PresetEntry vox = entry (6, "Vox");
    vox.category = "Vocals";
    // Filter setters keep a highlight that is still visible and otherwise move it to the first
    // visible entry, or to -1 when none is visible. highlightPreset refuses ids that are hidden or
    // unknown and leaves the highlight as it was.
    selector.setPresets ({ drum, vox });
    selector.highlightPreset (6);

    selector.setCategoryFilter ("vocals");
    EXPECT_EQ (selector.getHighlightedId(), 6) << "still visible";
    selector.setCategoryFilter ("Drums");
    EXPECT_EQ (selector.getHighlightedId(), 5) << "first visible";
    selector.setSearchText ("nothing matches this");
    EXPECT_EQ (selector.getHighlightedId(), -1);
    // Clearing the search makes Drum Bus visible again, so the highlight moves from -1 to id 5.
    // Vox stays hidden by the Drums category, so highlighting 6 is refused.
    selector.setSearchText ("");
    selector.highlightPreset (6);
    EXPECT_EQ (selector.getHighlightedId(), 5) << "a hidden entry cannot be highlighted";
    selector.highlightPreset (42);
    EXPECT_EQ (selector.getHighlightedId(), 5) << "an unknown id is ignored";
}

// ---------------------------------------------------------------------------------------------
// Strip zones

TEST (PresetSelector, ReleasesActOnTheirZones)
{
    // The name and next zones are measured from the right edge, w - 34 = 266 at this width. A
    // release on the name opens the browser, which fires opening and then opened. x 300 is past
    // the component and hits nothing.
    struct Case { int x; const char* expected; };
    const Case cases[] = {
        { 0, "init" }, { 55, "init" },         // badge [0, 56)
        { 56, "" }, { 60, "" }, { 63, "" },     // gap
        { 64, "previous" }, { 97, "previous" }, // previous [64, 98)
        { 98, "opening,opened" }, { 150, "opening,opened" }, { 265, "opening,opened" }, // name [98, 266)
        { 266, "next" }, { 280, "next" }, { 299, "next" },                              // next [266, 300)
        { 300, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        CallbackLog log;
        PresetSelector selector;
        log.attach (selector);
        // Height 32 with releases at y 16, the middle of the strip.
        selector.setSize (300, 32);
        releaseAt (selector, c.x, 16);
        EXPECT_EQ (log.events.joinIntoString (","), c.expected);
    }
}

TEST (PresetSelector, NameZoneTogglesTheBrowser)
{
    CallbackLog log;
    PresetSelector selector;
    log.attach (selector);
    selector.setSize (300, 32);

    // A release on the name zone toggles the browser: the second release closes it, and the popup
    // is gone.
    releaseAt (selector, 150, 16);
    EXPECT_TRUE (selector.isBrowserOpen());
    EXPECT_NE (selector.getBrowser(), nullptr);
    releaseAt (selector, 150, 16);
    EXPECT_FALSE (selector.isBrowserOpen());
    EXPECT_EQ (selector.getBrowser(), nullptr);
    EXPECT_EQ (log.events.joinIntoString (","), "opening,opened,closed");

    // openBrowser and closeBrowser fire nothing when the browser is already open or closed.
    // setBrowserOpen (false) closes it as closeBrowser would, so exactly one more open and close
    // pair is logged.
    selector.openBrowser();
    selector.openBrowser();   // already open: nothing
    selector.setBrowserOpen (false);
    selector.closeBrowser();  // already closed: nothing
    EXPECT_EQ (log.events.joinIntoString (","), "opening,opened,closed,opening,opened,closed");
}

TEST (PresetSelector, NarrowStripsTestTheZonesInOrder)
{
    // 80 px: the next zone [46, 80) overlaps the badge and the previous zone, which win.
    struct Case { int x; const char* expected; };
    // The badge and previous zones are tested before next. At 80 px, next starts at 80 - 34 = 46,
    // so 50 falls in the badge and 70 and 79 in previous. Only 60, in the badge-to-previous gap,
    // reaches next. The name zone, [98, 46), is empty.
    const Case cases[] = { { 50, "init" }, { 60, "next" }, { 70, "previous" }, { 79, "previous" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        CallbackLog log;
        PresetSelector selector;
        log.attach (selector);
        selector.setSize (80, 32);
        releaseAt (selector, c.x, 10);
        EXPECT_EQ (log.events.joinIntoString (","), c.expected);
    }
}

TEST (PresetSelector, UnsetCallbacksAreInert)
{
    // With no callbacks set, releases on the badge (x 10), previous (x 70) and next (x 280), the
    // triggers and loadPreset must all do nothing, and the browser must stay closed.
    PresetSelector selector;
    selector.setSize (300, 32);
    selector.setPresets ({ entry (0, "Default") });
    for (const int x : { 10, 70, 280 })
        releaseAt (selector, x, 16);
    selector.triggerSave();
    selector.triggerExport();
    selector.loadPreset (0);
    EXPECT_FALSE (selector.isBrowserOpen());
}

TEST (PresetSelector, TriggersCallTheirCallbacks)
{
    CallbackLog log;
    PresetSelector selector;
    log.attach (selector);
    // Each trigger fires only its own callback, in the order the triggers are called.
    selector.triggerInit();
    selector.triggerPrevious();
    selector.triggerNext();
    selector.triggerSave();
    selector.triggerSaveAs();
    selector.triggerRename();
    selector.triggerDuplicate();
    selector.triggerDelete();
    selector.triggerImport();
    selector.triggerExport();
    EXPECT_EQ (log.events.joinIntoString (","),
               "init,previous,next,save,save as,rename,duplicate,delete,import,export");
}

TEST (PresetSelector, LoadPresetFiresThenClosesAndIgnoresUnknownIds)
{
    CallbackLog log;
    PresetSelector selector;
    log.attach (selector);
    selector.setSize (300, 32);
    selector.setPresets ({ entry (0, "Default"), entry (4, "Four") });

    // Loading a known id while the browser is closed fires only load. Ids 99 and -1 are not
    // entries, so they fire nothing and the browser stays open. Id 0 is a valid entry: its load is
    // logged before the close.
    selector.loadPreset (4);
    EXPECT_EQ (log.events.joinIntoString (","), "load 4") << "no close event when the browser was closed";

    log.events.clear();
    selector.openBrowser();
    selector.loadPreset (99);
    selector.loadPreset (-1);
    EXPECT_TRUE (selector.isBrowserOpen());
    selector.loadPreset (0);
    EXPECT_FALSE (selector.isBrowserOpen());
    EXPECT_EQ (log.events.joinIntoString (","), "opening,opened,load 0,closed");
}

TEST (PresetSelector, DestroyingWithAnOpenBrowserClosesItFirst)
{
    // The popup is added to the host next to the selector, giving two children. Leaving the scope
    // destroys the selector, which must close the popup first: onBrowserClosed fires once and both
    // components leave the host.
    juce::Component host;
    host.setSize (1672, 951);
    int closed = 0;
    {
        PresetSelector selector;
        host.addAndMakeVisible (selector);
        selector.setBounds (1108, 18, 286, 32);
        selector.onBrowserClosed = [&closed] { ++closed; };
        selector.openBrowser();
        EXPECT_EQ (host.getNumChildComponents(), 2);
    }
    EXPECT_EQ (closed, 1);
    EXPECT_EQ (host.getNumChildComponents(), 0);
}

TEST (PresetSelector, CollectionNames)
{
    // Indices outside 0 to 4, such as 5 and -1, give the all-presets name.
    struct Case { int collection; const char* name; };
    const Case cases[] = { { 0, "All Presets" }, { 1, "Factory" }, { 2, "User" }, { 3, "Recent" },
                           { 4, "Favorites" }, { 5, "All Presets" }, { -1, "All Presets" } };
    for (const auto& c : cases)
        EXPECT_EQ (PresetSelector::presetCollectionName (c.collection), c.name) << c.collection;
}

// ---------------------------------------------------------------------------------------------
// Painting

TEST (PresetSelector, PaintsBadgeAndNavigatorPlatesWithDividers)
{
    // A fresh, empty selector still paints its plates. The samples follow the zone edges tested
    // above: x 50 in the badge [0, 56), x 120 in the name zone, x 60 in the 56 to 63 gap, and x 98
    // and 266 on the name zone's two edges.
    PresetSelector selector;
    selector.setSize (300, 32);
    const auto image = test::snapshotOf (selector);
    const auto& colours = palette();

    // Plate bodies (away from text): the darkest fill, barely shaded by the control body.
    EXPECT_TRUE (coloursNear (image.getPixelAt (50, 26), colours[PaletteColour::darkestFill], 4));
    EXPECT_TRUE (coloursNear (image.getPixelAt (120, 27), colours[PaletteColour::darkestFill], 4));
    // The gap between badge and navigator is left unpainted.
    EXPECT_EQ (image.getPixelAt (60, 16).getAlpha(), 0);
    // Dividers at x 98 and w - 34, from y 2 to h - 2.
    EXPECT_TRUE (coloursNear (image.getPixelAt (98, 16), colours[PaletteColour::outline], 4));
    EXPECT_TRUE (coloursNear (image.getPixelAt (266, 16), colours[PaletteColour::outline], 4));
    // Outline along the bottom edge of the badge.
    EXPECT_TRUE (coloursNear (image.getPixelAt (28, 31), colours[PaletteColour::outline], 8));
}

} // namespace
} // namespace brindlewood::ui_pro::controls
