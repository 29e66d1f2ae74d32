/*
 * Exercises the preset browser popup that a PresetSelector opens. The fixture places a 286 x 32
 * selector in a 1672 x 951 host, wires every browser callback to a string log and opens the
 * browser before each test. Clicks and double-clicks go straight to the popup's mouse handlers at
 * popup points. Each test then reads what a point hit, whether an action, a collection or a list
 * row, from the log, from the selector's collection and highlight, and from whether the browser is
 * still open. The painting tests snapshot the popup and compare sampled pixels with palette
 * colours, composed over the popup fill where a state draws a translucent tint.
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

// Builds count user entries with ids 0 to count - 1 and names padded to two digits, such as
// "Preset 07". The A-to-Z list order therefore matches id order, and a row index equals the id of
// the entry on it.
std::vector<PresetEntry> numberedEntries (int count)
{
    std::vector<PresetEntry> list;
    for (int i = 0; i < count; ++i)
        list.push_back (entry (i, "Preset " + juce::String (i).paddedLeft ('0', 2)));
    return list;
}

/** A selector with its browser open in a 1672 x 951 host at 1:1, and a log of its callbacks. */
struct OpenBrowser : ::testing::Test
{
    // Every callback appends a fixed word, or "load <id>", so a test compares the joined log with
    // the exact sequence it expects. openBrowser comes last so the popup exists with all callbacks
    // already wired. The ASSERT makes a missing popup a fatal SetUp failure, so the test body does
    // not run.
    void SetUp() override
    {
        host.setSize (1672, 951);
        host.addAndMakeVisible (selector);
        selector.setBounds (1108, 18, 286, 32);
        selector.onBrowserClosed = [this] { events.add ("closed"); };
        selector.onLoadPreset = [this] (int id) { events.add ("load " + juce::String (id)); };
        selector.onSavePreset = [this] { events.add ("save"); };
        selector.onSavePresetAs = [this] { events.add ("save as"); };
        selector.onRenamePreset = [this] { events.add ("rename"); };
        selector.onDuplicatePreset = [this] { events.add ("duplicate"); };
        selector.onDeletePreset = [this] { events.add ("delete"); };
        selector.onImportPreset = [this] { events.add ("import"); };
        selector.onExportPreset = [this] { events.add ("export"); };
        selector.openBrowser();
        ASSERT_NE (popup(), nullptr);
    }

    // Read again on every call because getBrowser returns null once the browser has closed; a
    // pointer kept across a close would not be valid.
    PresetSelector::BrowserPopup* popup() { return selector.getBrowser(); }

    // Sends only a release, with no press, so the popup must act on mouseUp alone. When the
    // browser is closed, the ASSERT returns from this helper only, and the test goes on to its own
    // checks.
    void clickAt (int x, int y)
    {
        auto* p = popup();
        ASSERT_NE (p, nullptr);
        p->mouseUp (mouseEventAt (*p, { (float) x, (float) y }));
    }

    // Double-clicks carry the left-button modifier and a click count of 2, and go to
    // mouseDoubleClick directly.
    void doubleClickAt (int x, int y)
    {
        auto* p = popup();
        ASSERT_NE (p, nullptr);
        p->mouseDoubleClick (mouseEventAt (*p, { (float) x, (float) y }, juce::ModifierKeys::leftButtonModifier, 2));
    }

    juce::StringArray events;
    juce::Component host;
    PresetSelector selector;
};

// ---------------------------------------------------------------------------------------------
// Buttons

TEST_F (OpenBrowser, ActionAtNamesTheButtonUnderThePoint)
{
    // The points sit on each button's corners and just past them, which pins down the edges. LOAD
    // spans x 834 to 1019 and y 427 to 460, so 1020 and 461 miss it. DUPLICATE ends at x 923 and
    // DELETE starts at 930, leaving 924 to 929 as a gap. An empty string means no button is under
    // the point.
    struct Case { int x, y; const char* action; };
    const Case cases[] = {
        { 834, 427, "LOAD" }, { 1019, 460, "LOAD" }, { 1020, 440, "" }, { 900, 461, "" },
        { 834, 468, "SAVE AS" }, { 900, 497, "SAVE AS" }, { 900, 498, "" },
        { 834, 503, "RENAME" }, { 1019, 532, "RENAME" },
        { 834, 538, "DUPLICATE" }, { 923, 567, "DUPLICATE" }, { 924, 550, "" }, { 929, 550, "" },
        { 930, 538, "DELETE" }, { 1019, 567, "DELETE" },
        { 834, 573, "IMPORT" }, { 923, 602, "IMPORT" },
        { 930, 573, "EXPORT" }, { 1019, 602, "EXPORT" }, { 1019, 603, "" },
        { 833, 440, "" }, { 500, 300, "" }, { 360, 37, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + "," + juce::String (c.y));
        EXPECT_EQ (popup()->actionAt ({ c.x, c.y }), c.action);
    }
}

TEST_F (OpenBrowser, ButtonsFireTheirCallbacksAndKeepTheBrowserOpen)
{
    // Each point lies inside a button other than LOAD. Clearing the log first means every case
    // expects exactly one callback, and the browser must still be open after each one.
    struct Case { int x, y; const char* expected; };
    const Case cases[] = {
        { 900, 480, "save as" }, { 900, 515, "rename" }, { 870, 550, "duplicate" },
        { 970, 550, "delete" }, { 870, 585, "import" }, { 970, 585, "export" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.expected);
        events.clear();
        clickAt (c.x, c.y);
        EXPECT_EQ (events.joinIntoString (","), c.expected);
        EXPECT_TRUE (selector.isBrowserOpen());
    }
}

TEST_F (OpenBrowser, UnwiredButtonsDoNothing)
{
    // With these two callbacks cleared, clicks on their buttons fire nothing and leave the browser
    // open.
    selector.onSavePresetAs = nullptr;
    selector.onExportPreset = nullptr;
    clickAt (900, 480);
    clickAt (970, 585);
    EXPECT_TRUE (events.isEmpty());
    EXPECT_TRUE (selector.isBrowserOpen());
}

TEST_F (OpenBrowser, LoadFiresWithTheHighlightedIdAndCloses)
{
    // Entry 8 is the second of two entries. LOAD fires with that id and then closes the browser,
    // so the log ends with "closed" and the host keeps only the selector as a child.
    selector.setPresets ({ entry (3, "Three"), entry (8, "Eight") });
    selector.highlightPreset (8);
    clickAt (900, 440);
    EXPECT_EQ (events.joinIntoString (","), "load 8,closed");
    EXPECT_EQ (selector.getBrowser(), nullptr);
    EXPECT_EQ (host.getNumChildComponents(), 1);
}

TEST_F (OpenBrowser, LoadWithoutAHighlightDoesNothing)
{
    // The fixture sets no presets, so nothing is highlighted and LOAD has no id to send.
    clickAt (900, 440);
    EXPECT_TRUE (events.isEmpty());
    EXPECT_TRUE (selector.isBrowserOpen());
}

// ---------------------------------------------------------------------------------------------
// Close box, keys, header chips

TEST_F (OpenBrowser, CloseBoxAndEscapeClose)
{
    clickAt (1035, 53);
    EXPECT_EQ (events.joinIntoString (","), "closed");

    selector.openBrowser();
    events.clear();
    // Only Escape is handled. Other keys, Return included, return false and leave the browser
    // open; Escape returns true and closes it.
    EXPECT_FALSE (popup()->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (popup()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (selector.isBrowserOpen());
    EXPECT_TRUE (popup()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (events.joinIntoString (","), "closed");
    EXPECT_FALSE (selector.isBrowserOpen());
}

TEST_F (OpenBrowser, ClicksNextToTheCloseBoxAndOnHeaderChipsChangeNothing)
{
    // Points just beside the close box and on the header chips at y 37 must change neither the
    // collection (still 0) nor the highlight, and must fire nothing.
    selector.setPresets ({ entry (1, "One", 1), entry (2, "Two", 2) });
    selector.highlightPreset (2);
    for (const auto& p : { juce::Point<int> (1036, 30), juce::Point<int> (1020, 54), juce::Point<int> (400, 37),
                           juce::Point<int> (100, 37), juce::Point<int> (700, 37), juce::Point<int> (300, 37) })
        clickAt (p.x, p.y);
    EXPECT_TRUE (events.isEmpty());
    EXPECT_TRUE (selector.isBrowserOpen());
    EXPECT_EQ (selector.getCollection(), 0);
    EXPECT_EQ (selector.getHighlightedId(), 2);
}

// ---------------------------------------------------------------------------------------------
// Collections and list

TEST_F (OpenBrowser, CollectionRowsSelectTheirCollection)
{
    // Collection rows are 34 px tall with 6 px between them. The first spans y 92 to 125 and the
    // next starts at 132, so 126 and 128 hit nothing; the last ends at 285. The fourth row selects
    // collection 4 and the fifth selects collection 3, so row order differs from collection number
    // order.
    struct Case { int y; int expected; };
    const Case cases[] = {
        { 92, 0 }, { 125, 0 }, { 140, 1 }, { 180, 2 }, { 220, 4 }, { 260, 3 }, { 285, 3 },
        { 128, -1 }, { 126, -1 }, { 286, -1 },   // between or below rows: nothing
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        // Collection 7 matches no row. A 7 still present after the click shows that the click
        // selected nothing; -1 in the table marks those cases.
        selector.setCollection (7);
        clickAt (100, c.y);
        EXPECT_EQ (selector.getCollection(), c.expected == -1 ? 7 : c.expected);
        EXPECT_TRUE (selector.isBrowserOpen());
    }
    selector.setCollection (7);
    clickAt (224, 100);   // right of the rows
    clickAt (15, 100);    // left of the rows
    EXPECT_EQ (selector.getCollection(), 7);
}

TEST_F (OpenBrowser, ACollectionThatHidesTheHighlightMovesIt)
{
    // Alpha (id 2) is the only user entry. Choosing Factory hides it, so the highlight moves to
    // the first visible factory entry in A-to-Z order, Bravo (id 1). No entry is a favourite, so
    // Favorites leaves nothing to highlight.
    auto list = std::vector<PresetEntry> { entry (1, "Bravo", 1), entry (2, "Alpha", 2), entry (5, "Charlie", 1) };
    list[0].isRecent = true;
    selector.setPresets (list);
    selector.highlightPreset (2);
    clickAt (100, 140);   // Factory
    EXPECT_EQ (selector.getHighlightedId(), 1);
    clickAt (100, 220);   // Favorites: none
    EXPECT_EQ (selector.getHighlightedId(), -1);
}

TEST_F (OpenBrowser, ListClicksHighlightRowsIncludingTheUndrawnSixteenth)
{
    // List rows are 34 px tall from y 104, with no gap: row 14 spans 580 to 613 and row 15 starts
    // at 614. Row 15 is not painted but still takes clicks, so y 615 and 617 select id 15.
    selector.setPresets (numberedEntries (20));
    struct Case { int y; int expected; };
    const Case cases[] = {
        { 104, 0 }, { 137, 0 }, { 138, 1 }, { 300, 5 }, { 613, 14 }, { 615, 15 }, { 617, 15 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.y);
        clickAt (400, c.y);
        EXPECT_EQ (selector.getHighlightedId(), c.expected);
    }
    // y 103 is just above the first row, x 237 is left of the list and x 808 is on the divider.
    // None of these is a row, so highlight 3 stays.
    selector.highlightPreset (3);
    clickAt (400, 103);   // on the headings
    clickAt (237, 200);   // left of the list
    clickAt (808, 200);   // on the divider
    EXPECT_EQ (selector.getHighlightedId(), 3);
}

TEST_F (OpenBrowser, ListClicksBelowTheLastEntryDoNothing)
{
    // With two entries the rows end at y 171. y 300 lies below them in the list area and must
    // neither move the highlight nor fire anything.
    selector.setPresets (numberedEntries (2));
    selector.highlightPreset (1);
    clickAt (400, 300);
    EXPECT_EQ (selector.getHighlightedId(), 1);
    EXPECT_TRUE (events.isEmpty());
}

TEST_F (OpenBrowser, DoubleClickOnARowLoadsItAndCloses)
{
    selector.setPresets (numberedEntries (4));
    // 104 + 34 * 2 + 5 lands 5 px into row 2, whose entry has id 2, so the log shows its load
    // followed by the close.
    doubleClickAt (400, 104 + 34 * 2 + 5);
    EXPECT_EQ (events.joinIntoString (","), "load 2,closed");
    EXPECT_FALSE (selector.isBrowserOpen());
}

TEST_F (OpenBrowser, DoubleClicksOutsideTheRowsDoNothing)
{
    selector.setPresets (numberedEntries (4));
    // Double-clicks act only on list rows. Below the last row, on LOAD and on a collection row
    // they fire nothing, and the collection stays 0.
    doubleClickAt (400, 104 + 34 * 4 + 5);   // below the last entry
    doubleClickAt (900, 440);                // on LOAD
    doubleClickAt (100, 140);                // on a collection
    EXPECT_TRUE (events.isEmpty());
    EXPECT_TRUE (selector.isBrowserOpen());
    EXPECT_EQ (selector.getCollection(), 0);
}

// ---------------------------------------------------------------------------------------------
// Painting (colours sampled away from text)

juce::Colour over (juce::Colour background, juce::Colour top) { return background.overlaidWith (top); }

// The tints are translucent colours over the popup fill, so the expected values are composed with
// over(). Samples are taken at the row top plus 17, the middle of a 34 px row, and row 3 at y 206
// has no entry.
TEST_F (OpenBrowser, PaintsRowsCollectionsAndButtonsInTheirStates)
{
    selector.setPresets (numberedEntries (3));
    selector.highlightPreset (1);
    selector.setCollection (PresetCollection::user);
    const auto image = test::snapshotOf (*popup());
    const auto& colours = palette();
    const auto background = colours[PaletteColour::popupFill];
    const auto accent = colours[PaletteColour::accent];

    // A point with nothing drawn on it shows the bare popup fill.
    EXPECT_TRUE (coloursNear (image.getPixelAt (150, 640), background));
    // Row 0 plain, row 1 highlighted, row 3 absent; sampled left of the favourite column.
    EXPECT_TRUE (coloursNear (image.getPixelAt (247, 104 + 17), over (background, colours[PaletteColour::darkestFill].withAlpha (0.2f))));
    EXPECT_TRUE (coloursNear (image.getPixelAt (247, 138 + 17), over (background, accent.withAlpha (0.22f))));
    EXPECT_TRUE (coloursNear (image.getPixelAt (247, 206 + 17), background));
    // Collection rows: User (row 2) selected, Factory (row 1) not.
    EXPECT_TRUE (coloursNear (image.getPixelAt (22, 172 + 17), over (background, accent.withAlpha (0.18f))));
    EXPECT_TRUE (coloursNear (image.getPixelAt (22, 132 + 17), over (background, colours[PaletteColour::darkestFill].withAlpha (0.12f))));
    // LOAD tinted with the accent, the others in the darkest fill.
    EXPECT_TRUE (coloursNear (image.getPixelAt (838, 444), over (background, accent.withAlpha (0.2f))));
    // SAVE AS is painted in the opaque darkest fill, not in a tint.
    EXPECT_TRUE (coloursNear (image.getPixelAt (838, 483), colours[PaletteColour::darkestFill]));
    // Outline of the popup and of a header chip.
    EXPECT_TRUE (coloursNear (image.getPixelAt (526, 659), colours[PaletteColour::outline], 8));
    EXPECT_TRUE (coloursNear (image.getPixelAt (22, 50), colours[PaletteColour::darkestFill]));
}

TEST_F (OpenBrowser, PreviewCurveIsDimmedWithoutAHighlight)
{
    // The brightest red along the curve's first segment, with and without a highlight.
    const auto curveBrightness = [this]
    {
        const auto image = test::snapshotOf (*popup());
        int brightest = 0;
        for (int x = 850; x < 880; ++x)
            for (int y = 196; y < 206; ++y)
                brightest = juce::jmax (brightest, (int) image.getPixelAt (x, y).getRed());
        return brightest;
    };
    const int dimmed = curveBrightness();
    selector.setPresets (numberedEntries (1));
    const int bright = curveBrightness();
    EXPECT_GT (bright, dimmed + 60);
}

TEST_F (OpenBrowser, OnlyFifteenRowsAreDrawn)
{
    // Ids 0 to 19 sort in id order, so entry 19 lies below the painted rows and no drawn row
    // carries the highlight tint. Row 14 (top at 580) shows the plain row tint; 2 px into row 15
    // (top at 614) only the background shows.
    selector.setPresets (numberedEntries (20));
    selector.highlightPreset (19);   // not on a drawn row
    const auto image = test::snapshotOf (*popup());
    const auto background = palette()[PaletteColour::popupFill];
    const auto rowFill = over (background, palette()[PaletteColour::darkestFill].withAlpha (0.2f));
    EXPECT_TRUE (coloursNear (image.getPixelAt (247, 104 + 34 * 14 + 17), rowFill));
    EXPECT_TRUE (coloursNear (image.getPixelAt (247, 104 + 34 * 15 + 2), background));
}

} // namespace
} // namespace brindlewood::ui_pro::controls
