/*
 * Tests that the Quenchlet editor's header, menu, Reset to Init, undo/redo, A/B and copy/paste
 * commands act on the processor's parameters and its undo history as expected. The
 * ProcessorWithEditor fixture holds a processor with an open editor. Each test writes values with
 * setPlain, pushes them into the state tree with syncTree, and reads them back with plain or
 * snapshot. SetUp fixes sensitivity at 50 and empties the history before the editor opens, so
 * every test starts from a known value and no undo steps. A derived fixture puts the editor in a
 * real desktop window for the clipboard and keystroke tests.
 */
#include "CommandsTestSupport.h"

#include "editor/QuenchletEditor.h"
#include "helpers/UiTestSupport.h"
#include "ui_pro/controls/ControlTestSupport.h"
#include "ui_pro/controls/XKeyTyping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace brindlewood::quenchlet
{
namespace
{

using ui_pro::controls::ABSlot;
using ui_pro::controls::MenuItem;
using Values = std::vector<std::pair<juce::String, float>>;

class EditorCommands : public ::testing::Test
{
protected:
    // The order matters: the value is set and synced first, then the history is cleared so that
    // this setup change leaves no undo step, and only then is the editor opened so it starts from
    // sensitivity 50.
    void SetUp() override
    {
        fixture.setPlain ("sensitivity", 50.0f);
        fixture.syncTree();
        // The undo/redo test depends on this, since it expects canPerformUndo to be false before
        // any change is made.
        fixture.undoManager().clearUndoHistory();
        // The A/B tests expect slot B to hold the state present here, for example sensitivity 50.
        fixture.open();
    }

    QuenchletEditor& editor() { return *fixture.editor; }

    /** A change recorded as its own, unnamed undo step (what a knob gesture leaves). */
    void recordedChange (const char* id, float value)
    {
        // Starting a new transaction keeps this change from merging into the previous step. Two
        // calls give two undo steps: 50→70→80 undoes to 70 and then to 50.
        fixture.undoManager().beginNewTransaction();
        fixture.setPlain (id, value);
        fixture.syncTree();
    }

    // Pairs each ranged parameter's ID with the value getDefaultValue reports, in the processor's
    // order. Parameters that are not RangedAudioParameter are skipped.
    Values defaults()
    {
        Values values;
        for (auto* p : fixture.processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                values.emplace_back (ranged->paramID, ranged->getDefaultValue());
        return values;
    }

    test::ProcessorWithEditor fixture;
};

//==============================================================================
TEST_F (EditorCommands, HeaderShowsTheProductAndPlacesTheFiveControls)
{
    auto& header = editor().getHeader();
    EXPECT_EQ (header.getBrandCaption(), "BRINDLEWOOD");
    EXPECT_EQ (header.getTitle(), "Quenchlet");
    EXPECT_EQ (header.getSubtitle(), "Multiband harsh resonance suppressor");
    EXPECT_EQ (editor().getVersionLabel().getText(), "v1.0.0");

    // Each control's expected bounds are given in the header's own coordinates, and each control
    // must be a direct child of the header.
    const std::pair<juce::Component*, juce::Rectangle<int>> slots[] = {
        { &editor().getPresetSelector(), { 1108, 18, 286, 32 } },
        { &editor().getUndoRedo(), { 1406, 18, 78, 32 } },
        { &editor().getABControl(), { 1498, 18, 70, 32 } },
        { &editor().getCopyPaste(), { 1574, 18, 44, 32 } },
        { &editor().getMenu(), { 1620, 18, 38, 32 } },
    };
    for (const auto& [control, bounds] : slots)
    {
        EXPECT_EQ (control->getParentComponent(), &header);
        EXPECT_EQ (control->getBounds(), bounds);
        EXPECT_TRUE (control->isVisible());
    }

    const auto& presets = editor().getPresetSelector().getPresets();
    // ASSERT rather than EXPECT, so that presets[0] is never read from an empty list.
    ASSERT_EQ (presets.size(), 1u);
    EXPECT_EQ (presets[0].id, 0);
    EXPECT_EQ (presets[0].name, "Default");
    EXPECT_EQ (presets[0].kind, 1);
    EXPECT_TRUE (presets[0].isDefault);
    EXPECT_EQ (presets[0].category, "Factory");
    EXPECT_EQ (presets[0].author, "Brindlewood");
    // The header text joins the preset's two-digit position and its name, separated by two spaces.
    EXPECT_EQ (editor().getPresetSelector().getHeaderText(), "01  Default");
}

TEST_F (EditorCommands, MenuRowsFollowTheShippedManifest)
{
    // Row holds the MenuItem fields that are compared field by field; checked and danger are
    // expected to be false on every row.
    struct Row { const char* id; int kind; const char* label; const char* detail; const char* target; bool enabled; };
    const Row expected[] = {
        { "ql", MenuItem::groupHeader, "QUENCHLET", "", "", false },
        { "reset", MenuItem::action, "Reset to Init", "Restore all parameters to defaults.", "", true },
        { "sep", MenuItem::separator, "", "", "", true },
        { "support", MenuItem::action, "Support", "Open support and diagnostics.", "", true },
        { "website", MenuItem::link, "Brindlewood Website", "Open brindlewood.audio", "https://brindlewood.audio", true },
        { "eula", MenuItem::link, "EULA", "View the End User License Agreement", "https://brindlewood.audio/eula", true },
        { "about", MenuItem::plain, "About Quenchlet", "Version 1.0.0", "", true },
    };
    const auto& items = editor().getMenu().getItems();
    // ASSERT, so the index loop below cannot read past the end of expected when the counts differ.
    ASSERT_EQ (items.size(), std::size (expected));
    for (size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (items[i].id, expected[i].id);
        EXPECT_EQ (items[i].kind, expected[i].kind);
        EXPECT_EQ (items[i].label, expected[i].label);
        EXPECT_EQ (items[i].detail, expected[i].detail);
        EXPECT_EQ (items[i].target, expected[i].target);
        EXPECT_EQ (items[i].enabled, expected[i].enabled);
        EXPECT_FALSE (items[i].checked);
        EXPECT_FALSE (items[i].danger);
    }
    // Only the two link rows have their group checked.
    EXPECT_EQ (items[4].group, "Help");
    EXPECT_EQ (items[5].group, "Legal");
}

TEST_F (EditorCommands, MenuRowsOpenLinksOnlyFromLinkRowsAndAlwaysCloseTheList)
{
    // The opener only records each target, so no browser is launched and the test can count calls.
    juce::StringArray opened;
    editor().setLinkOpener ([&opened] (const juce::String& target) { opened.add (target); });
    // This undo step lets the test check afterwards that handling menu rows neither changed any
    // value nor cleared the history.
    recordedChange ("depth", 10.0f);
    const auto before = fixture.snapshot();

    for (const auto& item : editor().getMenu().getItems())
    {
        // Reset and Support are skipped here because they change parameters or open a panel. Each
        // remaining row is expected to return false from handleMenuItem.
        if (item.id == "reset" || item.id == "support")
            continue;
        SCOPED_TRACE (item.id);
        EXPECT_FALSE (editor().handleMenuItem (item));
    }
    EXPECT_EQ (opened, juce::StringArray ({ "https://brindlewood.audio", "https://brindlewood.audio/eula" }));

    // A link with no target, and the rows that only show something, do nothing.
    MenuItem emptyLink;
    emptyLink.id = "manual";
    emptyLink.kind = MenuItem::link;
    EXPECT_FALSE (editor().handleMenuItem (emptyLink));
    EXPECT_EQ (opened.size(), 2);
    test::expectValues (fixture.snapshot(), before);
    EXPECT_EQ (editor().getSupportPanel(), nullptr);
    EXPECT_TRUE (fixture.undoManager().canUndo());

    // Chosen through the open list, a row closes it.
    editor().setSize (1672, 868);
    auto& menu = editor().getMenu();
    menu.open();
    ASSERT_TRUE (menu.isOpen());
    // Going through the open list both opens the link (the count goes from 2 to 3) and closes the
    // list.
    EXPECT_TRUE (menu.activateItemById ("website"));
    EXPECT_FALSE (menu.isOpen());
    EXPECT_EQ (opened.size(), 3);
}

/** Counts the host gestures a processor reports while alive. */
struct GestureCounter : private juce::AudioProcessorListener
{
    // The counter registers in its constructor and unregisters in its destructor, so it counts
    // only gestures made while it exists. It must not outlive the processor it watches.
    explicit GestureCounter (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~GestureCounter() override { processor.removeListener (this); }

    // The two pure virtual callbacks of juce::AudioProcessorListener are left empty; only gesture
    // begins and ends are counted.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++begun; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ended; }

    juce::AudioProcessor& processor;
    int begun = 0;
    int ended = 0;
};

//==============================================================================
// Reset to Init, from every place that offers it: every parameter gets one host gesture.
TEST_F (EditorCommands, EveryResetRestoresAllDefaultsAsOneUndoStep)
{
    // Every entry is a different way to reach Reset to Init. Each one must produce the same
    // outcome: 39 gestures, all defaults, and a single named undo step.
    const std::pair<const char*, std::function<void (QuenchletEditor&)>> triggers[] = {
        { "menu row", [] (QuenchletEditor& e) { e.getMenu().activateItemById ("reset"); } },
        { "INIT badge", [] (QuenchletEditor& e) { e.getPresetSelector().triggerInit(); } },
        { "previous", [] (QuenchletEditor& e) { e.getPresetSelector().triggerPrevious(); } },
        { "next", [] (QuenchletEditor& e) { e.getPresetSelector().triggerNext(); } },
        { "loading the Default preset", [] (QuenchletEditor& e) { e.getPresetSelector().loadPreset (0); } },
        { "support panel", [] (QuenchletEditor& e)
          {
              e.openSupportPanel();
              // onResetDsp is called directly on the panel that openSupportPanel created, so that
              // panel must exist at this point.
              e.getSupportPanel()->onResetDsp();
          } },
    };

    for (const auto& [name, trigger] : triggers)
    {
        SCOPED_TRACE (name);
        // A fresh transaction makes the move away from the defaults its own undo step, separate
        // from the reset that follows.
        fixture.undoManager().beginNewTransaction();
        const auto moved = fixture.moveAllAwayFromDefaults();
        fixture.syncTree();
        // All 39 parameters must be moved; otherwise the checks below could not tell reset values
        // apart from values that were never touched.
        ASSERT_EQ (moved.size(), 39u);

        // The counter is created after the move, so only the reset's gestures are counted. 39
        // begins and 39 ends means exactly one gesture per parameter.
        GestureCounter gestures (fixture.processor);
        trigger (editor());
        EXPECT_EQ (gestures.begun, 39);
        EXPECT_EQ (gestures.ended, 39);
        test::expectValues (fixture.snapshot(), defaults());
        // Unlike a knob gesture, the reset is a named step, and the same name appears in the undo
        // button's tooltip.
        EXPECT_EQ (fixture.undoManager().getUndoDescription(), "Reset to Init");
        EXPECT_EQ (editor().getUndoRedo().getUndoTooltip(), "Reset to Init");
        EXPECT_EQ (editor().getPresetSelector().getHeaderText(), "01  Default");

        // One undo brings every parameter back.
        EXPECT_TRUE (editor().getCommandController().performUndo());
        test::expectValues (fixture.snapshot(), moved);
        EXPECT_TRUE (editor().getCommandController().performRedo());
        test::expectValues (fixture.snapshot(), defaults());
    }

    // A change after the reset is a step of its own, not part of the reset, and not named after it.
    fixture.setPlain ("depth", 33.0f);
    fixture.syncTree();
    EXPECT_EQ (fixture.undoManager().getUndoDescription(), "");
    // Undoing this one unnamed change lands on the defaults, not on the moved values, so it did
    // not merge into the reset step.
    editor().getCommandController().performUndo();
    test::expectValues (fixture.snapshot(), defaults());
}

TEST_F (EditorCommands, ResetStoresTheDefaultsInTheActiveSlot)
{
    fixture.setPlain ("depth", 10.0f);
    // Switching to B leaves A holding depth 10.
    editor().getABControl().selectB();
    editor().getMenu().activateItemById ("reset");
    // This is set after the reset, so on return slot B is expected to hold 20 rather than the
    // reset's default.
    fixture.setPlain ("depth", 20.0f);

    editor().getABControl().selectA();
    EXPECT_FLOAT_EQ (fixture.plain ("depth"), 10.0f);
    editor().getABControl().selectB();
    EXPECT_FLOAT_EQ (fixture.plain ("depth"), 20.0f);
}

//==============================================================================
TEST_F (EditorCommands, UndoAndRedoFollowTheHistoryAndRefreshTheViews)
{
    auto& controller = editor().getCommandController();
    EXPECT_FALSE (controller.canPerformUndo());
    EXPECT_FALSE (controller.canPerformRedo());
    EXPECT_EQ (editor().getUndoRedo().getUndoTooltip(), "");

    recordedChange ("lane_mode", 1.0f); // L/R Independent: two lanes
    // Both refresh calls run so that the editor shows the two-lane layout before areLanesLinked is
    // checked.
    editor().getScaffold().refresh();
    editor().updateLanePanels();
    ASSERT_FALSE (editor().areLanesLinked());
    EXPECT_TRUE (controller.canPerformUndo());
    EXPECT_EQ (editor().getUndoRedo().getUndoTooltip(), ""); // a gesture's step has no name

    // Undo restores the value, and the refresh chain brings the lane layout back.
    controller.performUndo();
    EXPECT_FLOAT_EQ (fixture.plain ("lane_mode"), 0.0f);
    EXPECT_TRUE (editor().areLanesLinked());
    // With linked lanes the second chart is hidden.
    EXPECT_FALSE (editor().getChart (1).isVisible());
    EXPECT_TRUE (controller.canPerformRedo());

    controller.performRedo();
    EXPECT_FLOAT_EQ (fixture.plain ("lane_mode"), 1.0f);
    EXPECT_FALSE (editor().areLanesLinked());

    // Nothing to redo: nothing happens.
    controller.performRedo();
    EXPECT_FLOAT_EQ (fixture.plain ("lane_mode"), 1.0f);
}

//==============================================================================
// A/B: the editor opened with sensitivity at 50.
TEST_F (EditorCommands, ABSwitchesSnapshotsAndClearsTheHistory)
{
    auto& ab = editor().getABControl();
    recordedChange ("sensitivity", 70.0f);

    // Selecting the active slot changes nothing, the history included.
    ab.selectA();
    EXPECT_FLOAT_EQ (fixture.plain ("sensitivity"), 70.0f);
    EXPECT_TRUE (fixture.undoManager().canUndo());
    EXPECT_EQ (editor().getActiveSlot(), 0);

    // Switching to B loads the value it holds, 50, and empties the undo history.
    ab.selectB();
    EXPECT_FLOAT_EQ (fixture.plain ("sensitivity"), 50.0f);
    EXPECT_EQ (editor().getActiveSlot(), 1);
    EXPECT_EQ (ab.getActiveSlot(), ABSlot::B);
    EXPECT_FALSE (fixture.undoManager().canUndo());

    ab.selectB();
    EXPECT_FLOAT_EQ (fixture.plain ("sensitivity"), 50.0f);

    // A comes back with 70, the value it held when B was selected, and the history is again empty.
    ab.selectA();
    EXPECT_FLOAT_EQ (fixture.plain ("sensitivity"), 70.0f);
    EXPECT_EQ (ab.getActiveSlot(), ABSlot::A);
    EXPECT_FALSE (fixture.undoManager().canUndo());

    // The next change after a switch starts an unnamed step of its own.
    fixture.setPlain ("sensitivity", 60.0f);
    fixture.syncTree();
    EXPECT_EQ (fixture.undoManager().getUndoDescription(), "");
}

TEST_F (EditorCommands, ABKeepsTheLaneLayoutOfEachSlot)
{
    recordedChange ("lane_mode", 3.0f); // M/S Independent on A
    editor().getABControl().selectB();
    // B was captured with the linked lane mode the editor opened with, so switching to it relinks
    // the lanes and hides the second lane panel.
    EXPECT_TRUE (editor().areLanesLinked());
    EXPECT_EQ (editor().getLanePanel (1).isVisible(), false);
    editor().getABControl().selectA();
    EXPECT_FALSE (editor().areLanesLinked());
    // Back on A, lane_mode 3 gives two independent mid/side lanes, so the second chart is visible
    // again.
    EXPECT_TRUE (editor().areLanesMidSide());
    EXPECT_TRUE (editor().getChart (1).isVisible());
}

//==============================================================================
// Paste (of text; the clipboard itself is covered on a display).
TEST_F (EditorCommands, PasteOfACopyRestoresEveryParameterAndClearsTheHistory)
{
    // The snapshot and the state text are taken before the move, so the paste should return
    // exactly to these values.
    const auto copied = fixture.snapshot();
    const auto text = fixture.stateText();

    fixture.undoManager().beginNewTransaction();
    fixture.moveAllAwayFromDefaults();
    fixture.syncTree();
    ASSERT_TRUE (fixture.undoManager().canUndo());

    // Besides restoring the values, the paste empties both undo and redo and disables the undo
    // button. The copied state had linked lanes, so the lanes are linked again.
    editor().pasteStateFromText (text);
    test::expectValues (fixture.snapshot(), copied);
    EXPECT_FALSE (fixture.undoManager().canUndo());
    EXPECT_FALSE (fixture.undoManager().canRedo());
    EXPECT_FALSE (editor().getUndoRedo().isUndoEnabled());
    EXPECT_TRUE (editor().areLanesLinked());

    // No transaction name survives the paste: the next automation step is not "Paste State".
    fixture.setPlain ("depth", 12.0f);
    fixture.syncTree();
    EXPECT_TRUE (fixture.undoManager().canUndo());
    EXPECT_EQ (fixture.undoManager().getUndoDescription(), "");
}

TEST_F (EditorCommands, PasteTakesOnlyKnownParametersWithFiniteValues)
{
    recordedChange ("depth", 40.0f);
    // Release is set to 300 so that the rejected value "12abc" can be seen to leave it unchanged.
    fixture.setPlain ("release", 300.0f);
    fixture.syncTree();
    const auto before = fixture.snapshot();

    // Only depth's "12.5" is both a known ID and a finite number. NaN, infinity, trailing garbage,
    // an empty string, 1e999 (which overflows to infinity), the unknown ID made_up and the
    // non-PARAM element must all be ignored.
    editor().pasteStateFromText (R"(<?xml version="1.0" encoding="UTF-8"?>
<QuenchletState>
  <PARAM id="sensitivity" value="nan"/>
  <PARAM id="depth" value="12.5"/>
  <PARAM id="attack" value="inf"/>
  <PARAM id="release" value="12abc"/>
  <PARAM id="character_guard" value=""/>
  <PARAM id="output_trim_db" value="1e999"/>
  <PARAM id="made_up" value="5"/>
  <OTHER id="sharpness_focus" value="3"/>
</QuenchletState>)");

    for (const auto& [id, value] : fixture.snapshot())
    {
        SCOPED_TRACE (id);
        EXPECT_TRUE (std::isfinite (value));
        if (id != "depth")
        {
            // Looks up the same ID in the values taken before the paste; every snapshot ID is
            // expected to be present there.
            const auto it = std::find_if (before.begin(), before.end(), [&id = id] (const auto& v) { return v.first == id; });
            EXPECT_FLOAT_EQ (value, it->second);
        }
    }
    EXPECT_FLOAT_EQ (fixture.plain ("depth"), 12.5f);
    // An unknown ID must not be added to the tree as a new child.
    EXPECT_EQ (fixture.processor.getValueTreeState().state.getChildWithProperty ("id", "made_up").isValid(), false);
    const auto stored = fixture.processor.getValueTreeState().copyState().getChildWithProperty ("id", "sensitivity");
    // The stored sensitivity must stay finite, so the rejected NaN never reaches the tree either.
    EXPECT_TRUE (std::isfinite ((double) stored.getProperty ("value")));
}

TEST_F (EditorCommands, PasteOfBadTextChangesNothing)
{
    const auto valid = fixture.stateText();
    // The closing tag is removed so that the padding lands inside the root element, and it is
    // added back after the loop.
    juce::String hugeText = valid.replace ("</QuenchletState>", "");
    // Padding continues until the text is larger than 65 × 1024 bytes, which puts it over the 64
    // KiB size covered by that case.
    while (hugeText.getNumBytesAsUTF8() <= 65 * 1024)
        hugeText << "  <PARAM id=\"spare\" value=\"0\"/>\n";
    hugeText << "</QuenchletState>\n";

    // Builds 5000 nested elements around a valid PARAM element, for the deep-nesting case.
    juce::String deepText ("<QuenchletState>");
    for (int i = 0; i < 5000; ++i)
        deepText << "<a>";
    for (int i = 0; i < 5000; ++i)
        deepText << "</a>";
    deepText << "<PARAM id=\"depth\" value=\"1\"/></QuenchletState>";

    // Every case must leave all values and the undo history as they were, even those that contain
    // a well-formed depth PARAM.
    const std::pair<const char*, juce::String> cases[] = {
        { "empty", "" },
        { "not XML", "abc" },
        { "another plug-in's state", R"(<OtherPluginState><PARAM id="depth" value="1"/></OtherPluginState>)" },
        { "a lone PARAM", R"(<PARAM id="depth" value="1"/>)" },
        { "entity expansion",
          R"(<?xml version="1.0"?><!DOCTYPE QuenchletState [<!ENTITY a "1"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]>)"
          R"(<QuenchletState><PARAM id="depth" value="&b;"/></QuenchletState>)" },
        { "entity declaration alone", R"(<!ENTITY x "1"><QuenchletState><PARAM id="depth" value="1"/></QuenchletState>)" },
        { "over 64 KiB", hugeText.replace ("id=\"depth\" value=\"", "id=\"depth\" value=\"1") },
        { "deep nesting", deepText },
        { "only a NaN value", R"(<QuenchletState><PARAM id="depth" value="nan"/></QuenchletState>)" },
        { "only unknown ids", R"(<QuenchletState><PARAM id="volume" value="1"/></QuenchletState>)" },
        { "unterminated", R"(<QuenchletState><PARAM id="depth" value="1"/>)" },
        { "an instruction followed by text (the parser loops forever on it)",
          R"(<QuenchletState><PARAM id="depth" value="1"/><?p ?>x</QuenchletState>)" },
    };

    // A paste that applied anything would clear the history, as the copy test shows, so canUndo
    // staying true shows that no case got through.
    recordedChange ("depth", 40.0f);
    const auto before = fixture.snapshot();
    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        editor().pasteStateFromText (text);
        test::expectValues (fixture.snapshot(), before);
        EXPECT_TRUE (fixture.undoManager().canUndo()); // the history is untouched
    }
}

//==============================================================================
// Real windows, keys and the clipboard.
class EditorCommandsOnDisplay : public EditorCommands
{
protected:
    // The display requirement is checked before the base SetUp, and the editor is wrapped in a
    // desktop window only after the fixture has opened it.
    void SetUp() override
    {
        QUENCHLET_REQUIRE_DISPLAY();
        EditorCommands::SetUp();
        window = std::make_unique<ui_pro::test::DesktopWindow> (editor());
    }

    // The window is released in TearDown, before the fixture and its editor are destroyed along
    // with the test object.
    void TearDown() override { window.reset(); }

    std::unique_ptr<ui_pro::test::DesktopWindow> window;
};

TEST_F (EditorCommandsOnDisplay, CopyWritesTheParameterTreeAndPasteRestoresIt)
{
    // The clipboard is emptied first, so the text read after the click can only have come from
    // Copy.
    juce::SystemClipboard::copyTextToClipboard ({});
    editor().getCopyPaste().clickCopy();
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    EXPECT_TRUE (text.startsWith ("<?xml"));

    const auto xml = juce::parseXML (text);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QuenchletState"));
    juce::StringArray ids;
    for (auto* child : xml->getChildIterator())
    {
        EXPECT_TRUE (child->hasTagName ("PARAM"));
        EXPECT_TRUE (child->hasAttribute ("value"));
        ids.add (child->getStringAttribute ("id"));
    }
    juce::StringArray expectedIds;
    for (const auto& [id, value] : fixture.snapshot())
        expectedIds.add (id);
    // Both ID lists are sorted, so the comparison does not depend on the order in which the XML
    // lists the parameters.
    ids.sort (false);
    expectedIds.sort (false);
    EXPECT_EQ (ids.size(), 39);
    EXPECT_EQ (ids, expectedIds);

    const auto copied = fixture.snapshot();
    // Two separate steps, which the paste must both undo in value and erase from the history.
    recordedChange ("sensitivity", 90.0f);
    recordedChange ("midHighHz1", 9000.0f);
    editor().getCopyPaste().clickPaste();
    test::expectValues (fixture.snapshot(), copied);
    EXPECT_FALSE (fixture.undoManager().canUndo());

    // Whatever else is on the clipboard is ignored.
    recordedChange ("sensitivity", 90.0f);
    // Text carrying a DOCTYPE is refused, so sensitivity stays at 90 and the history keeps its
    // step.
    juce::SystemClipboard::copyTextToClipboard ("<!DOCTYPE x><QuenchletState/>");
    editor().getCopyPaste().clickPaste();
    EXPECT_FLOAT_EQ (fixture.plain ("sensitivity"), 90.0f);
    EXPECT_TRUE (fixture.undoManager().canUndo());
}

TEST_F (EditorCommandsOnDisplay, RealKeystrokesUndoAndRedo)
{
    recordedChange ("sensitivity", 70.0f);
    recordedChange ("sensitivity", 80.0f);
    // The editor needs keyboard focus for the synthesized keystrokes to reach it.
    ASSERT_TRUE (window->focus (editor()));

    struct Case { std::initializer_list<unsigned long> modifiers; unsigned long keysym; float expected; };
    // Starting from 50→70→80: Ctrl+Z gives 70, Ctrl+Z gives 50, Ctrl+Y gives 70, Ctrl+Shift+Z
    // gives 80 (a second redo key), and Ctrl+Z gives 70 again.
    const Case cases[] = {
        { { ui_pro::test::controlKeysym }, 'z', 70.0f },
        { { ui_pro::test::controlKeysym }, 'z', 50.0f },
        { { ui_pro::test::controlKeysym }, 'y', 70.0f },
        { { ui_pro::test::controlKeysym, ui_pro::test::shiftKeysym }, 'z', 80.0f },
        { { ui_pro::test::controlKeysym }, 'z', 70.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.expected));
        ASSERT_TRUE (ui_pro::test::typeKeyWithModifiers (c.modifiers, c.keysym));
        // Key events arrive through the event loop, so the value is polled until it matches within
        // 1e-3 instead of being read at once.
        EXPECT_TRUE (ui_pro::test::pumpUntil ([&] { return std::abs (fixture.plain ("sensitivity") - c.expected) < 1.0e-3f; }));
    }
}

} // namespace
} // namespace brindlewood::quenchlet
