/*
 * Checks EditorCommandController, which turns Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, Ctrl+C and Ctrl+V into
 * undo, redo, copy and paste through one EditorCommandActions bundle. The controller keeps a bound
 * UndoRedoControl and CopyPasteControl in step with those actions and can listen for keys on a
 * whole component tree. The first tests feed KeyPress values straight to handleShortcut and
 * inspect a CommandLog, which records the commands that ran as a string of letters. The
 * CommandControllerOnDisplay fixture opens a real window with a key-eating child and a text editor
 * and sends real keys through it. That checks end to end that the controller hears shortcuts
 * first, leaves the text editor's own keys alone, detaches fully, covers late children only after
 * reattach, and ignores a disabled tree.
 */
#include "ui_pro/controls/commands/EditorCommandController.h"

#include "ui_pro/controls/ControlTestSupport.h"
#include "ui_pro/controls/XKeyTyping.h"
#include "ui_pro/controls/commands/CopyPasteControl.h"
#include "ui_pro/controls/commands/UndoRedoControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brindlewood::ui_pro::controls
{
namespace
{
// Modifier flags, combined with | when building a KeyPress. The left-button flag lets a case show
// that a held mouse button does not block a shortcut.
constexpr int ctrl = juce::ModifierKeys::commandModifier;
constexpr int shift = juce::ModifierKeys::shiftModifier;
constexpr int alt = juce::ModifierKeys::altModifier;
constexpr int leftButton = juce::ModifierKeys::leftButtonModifier;

/** Counts the commands that ran, as a string: U undo, R redo, C copy, P paste. */
struct CommandLog
{
    // Letters are appended in the order the commands ran, so a whole-string comparison checks both
    // which commands ran and their order. allowed is the one answer returned by every predicate.
    std::string ran;
    bool allowed = true;

    // With withPredicates false, the can* functions stay unset.
    // KeyboardRunsCommandsWhosePredicateIsUnset uses this to show that the undo button stays off
    // while the shortcut still runs undo. The lambdas capture this, so the log must outlive every
    // use of the actions; each test declares the log before the controller.
    EditorCommandActions actions (bool withPredicates = true)
    {
        EditorCommandActions a;
        a.undoRedo.undo = [this] { ran += 'U'; };
        a.undoRedo.redo = [this] { ran += 'R'; };
        a.copyPaste.copy = [this] { ran += 'C'; };
        a.copyPaste.paste = [this] { ran += 'P'; };
        if (withPredicates)
        {
            a.undoRedo.canUndo = [this] { return allowed; };
            a.undoRedo.canRedo = [this] { return allowed; };
            a.copyPaste.canCopy = [this] { return allowed; };
            a.copyPaste.canPaste = [this] { return allowed; };
        }
        return a;
    }
};

// Builds a KeyPress from a key code, modifier flags and the text character, the three values that
// differ between X11 and other systems.
juce::KeyPress key (int keyCode, int modifiers, juce::juce_wchar text)
{
    return juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), text);
}

TEST (EditorCommandController, ShortcutTable)
{
    // On X11 a Ctrl+letter arrives with the control code as its text (26 for Ctrl+Z) and the
    // keysym as its key code, upper case while Shift is held; other systems type the letter.
    struct Case { const char* name; juce::KeyPress press; bool consumed; const char* ran; };
    // consumed is the expected return of handleShortcut. Only plain Ctrl, or Ctrl+Shift for Z and
    // Y, on the four letters is taken. Any Alt, Shift on C or V, other letters (A, X), and keys
    // whose text is not a mapped letter or control code (Escape, F1) must pass through untouched.
    const Case cases[] = {
        { "X11 Ctrl+Z", key ('z', ctrl, 26), true, "U" },
        { "Ctrl+Z typed as a letter", key ('z', ctrl, 'z'), true, "U" },
        { "Ctrl+Z with no text", key ('Z', ctrl, 0), true, "U" },
        { "X11 Ctrl+Shift+Z", key ('Z', ctrl | shift, 26), true, "R" },
        { "Ctrl+Shift+Z typed as a letter", key ('Z', ctrl | shift, 'Z'), true, "R" },
        { "X11 Ctrl+Y", key ('y', ctrl, 25), true, "R" },
        { "X11 Ctrl+Shift+Y", key ('Y', ctrl | shift, 25), true, "R" },
        { "Ctrl+Y typed as a letter", key ('y', ctrl, 'y'), true, "R" },
        { "X11 Ctrl+C", key ('c', ctrl, 3), true, "C" },
        { "Ctrl+C typed as a letter", key ('c', ctrl, 'c'), true, "C" },
        { "X11 Ctrl+V", key ('v', ctrl, 22), true, "P" },
        { "Ctrl+V typed as a letter", key ('v', ctrl, 'v'), true, "P" },
        { "Ctrl+Z while a mouse button is held", key ('z', ctrl | leftButton, 26), true, "U" },
        { "X11 Ctrl+Shift+C", key ('C', ctrl | shift, 3), false, "" },
        { "X11 Ctrl+Shift+V", key ('V', ctrl | shift, 22), false, "" },
        { "X11 Ctrl+Alt+Z", key ('z', ctrl | alt, 26), false, "" },
        { "Ctrl+Alt+Shift+Z", key ('Z', ctrl | alt | shift, 26), false, "" },
        { "Alt+Z", key ('z', alt, 'z'), false, "" },
        { "plain z", key ('z', 0, 'z'), false, "" },
        { "Shift+Z", key ('Z', shift, 'Z'), false, "" },
        { "X11 Ctrl+A", key ('a', ctrl, 1), false, "" },
        { "X11 Ctrl+X", key ('x', ctrl, 24), false, "" },
        { "Ctrl+Escape", key (juce::KeyPress::escapeKey, ctrl, 27), false, "" },
        { "Ctrl+F1", key (juce::KeyPress::F1Key, ctrl, 0), false, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        CommandLog log;
        EditorCommandController controller;
        controller.setActions (log.actions());
        // A fresh log and controller per case means ran holds only what this one press did.
        EXPECT_EQ (controller.handleShortcut (c.press), c.consumed);
        EXPECT_EQ (log.ran, c.ran);
    }
}

TEST (EditorCommandController, ControlCodesMapBackToTheirLetters)
{
    struct Case { int code; juce::juce_wchar letter; };
    // Exactly the codes 3, 22, 25 and 26 map to c, v, y and z. Every other value maps to 0,
    // including 0, 1, 24, a plain 'z' and a negative number.
    const Case cases[] = { { 3, 'c' }, { 22, 'v' }, { 25, 'y' }, { 26, 'z' }, { 0, 0 },
                           { 1, 0 },   { 24, 0 },   { 'z', 0 },  { -1, 0 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.code);
        EXPECT_EQ (EditorCommandController::letterForControlCode (c.code), c.letter);
    }

    // shortcutLetter prefers the control-code text (26 gives 'z' even though the key code is 'Z').
    // Otherwise it lowercases the key code: typed 'Y' gives 'y', and text 0 with key code 'V'
    // gives 'v'.
    EXPECT_EQ (EditorCommandController::shortcutLetter (key ('Z', ctrl | shift, 26)), (juce::juce_wchar) 'z');
    EXPECT_EQ (EditorCommandController::shortcutLetter (key ('Y', 0, 'Y')), (juce::juce_wchar) 'y');
    EXPECT_EQ (EditorCommandController::shortcutLetter (key ('V', ctrl, 0)), (juce::juce_wchar) 'v');
    // A control code that is none of the four falls back to the key code.
    EXPECT_EQ (EditorCommandController::shortcutLetter (key ('A', ctrl, 1)), (juce::juce_wchar) 'a');
}

TEST (EditorCommandController, MappedKeysAreConsumedEvenWhenTheCommandIsRefused)
{
    CommandLog log;
    // With every predicate refusing, and again with no actions at all, a mapped shortcut still
    // returns true and nothing runs. performPaste on an unwired controller returns true as well.
    log.allowed = false;
    EditorCommandController controller;
    controller.setActions (log.actions());
    EXPECT_TRUE (controller.handleShortcut (key ('z', ctrl, 26)));
    EXPECT_TRUE (controller.handleShortcut (key ('v', ctrl, 22)));
    EXPECT_EQ (log.ran, "");

    EditorCommandController unwired;
    EXPECT_TRUE (unwired.handleShortcut (key ('z', ctrl, 26)));
    EXPECT_TRUE (unwired.performPaste());
}

TEST (EditorCommandController, KeyboardRunsCommandsWhosePredicateIsUnset)
{
    // The undo button needs a predicate; the shortcut does not.
    CommandLog log;
    // The actions carry no predicates. The bound undo button therefore stays disabled and its
    // click does nothing, while canPerformUndo and the shortcut treat the unset predicate as
    // allowed and run undo. The copy button, unlike the undo button, is enabled by its action
    // alone.
    UndoRedoControl undoRedo;
    CopyPasteControl copyPaste;
    EditorCommandController controller;
    controller.bindControls (&undoRedo, &copyPaste);
    controller.setActions (log.actions (false));

    EXPECT_FALSE (undoRedo.isUndoEnabled());
    EXPECT_TRUE (copyPaste.isCopyEnabled());
    EXPECT_TRUE (controller.canPerformUndo());
    undoRedo.clickUndo();
    EXPECT_EQ (log.ran, "");
    controller.handleShortcut (key ('z', ctrl, 26));
    EXPECT_EQ (log.ran, "U");
}

TEST (EditorCommandController, BoundControlsFollowTheActionsAndRefreshAfterCommands)
{
    // depth is both what canUndo reads and what undo lowers, so one undo turns the undo button off
    // once the bound controls are refreshed.
    int depth = 1;
    EditorCommandActions actions;
    actions.undoRedo.canUndo = [&depth] { return depth > 0; };
    actions.undoRedo.undo = [&depth] { --depth; };
    actions.copyPaste.copy = [] {};

    UndoRedoControl undoRedo;
    CopyPasteControl copyPaste;
    EditorCommandController controller;
    controller.setActions (std::move (actions)); // before binding: handed over at bindControls
    controller.bindControls (&undoRedo, &copyPaste);
    EXPECT_TRUE (undoRedo.isUndoEnabled());
    EXPECT_TRUE (copyPaste.isCopyEnabled());
    // Paste has no action in this bundle, so the bound paste button stays off even though copy is
    // on.
    EXPECT_FALSE (copyPaste.isPasteEnabled());

    controller.handleShortcut (key ('z', ctrl, 26));
    EXPECT_EQ (depth, 0);
    EXPECT_FALSE (undoRedo.isUndoEnabled()); // refreshed by the shortcut

    // Clearing the controller's actions must also clear them in the bound controls, which is why
    // copy turns off both on the control and in canPerformCopy.
    controller.clearActions();
    EXPECT_FALSE (copyPaste.isCopyEnabled());
    EXPECT_FALSE (controller.canPerformCopy());
}

TEST (EditorCommandController, NullOrDeletedControlsAreSkipped)
{
    CommandLog log;
    EditorCommandController controller;
    // Binding null controls and then refreshing must simply skip them.
    controller.bindControls (nullptr, nullptr);
    controller.setActions (log.actions());
    controller.refreshControls();

    auto undoRedo = std::make_unique<UndoRedoControl>();
    controller.bindControls (undoRedo.get(), nullptr);
    // The bound control is destroyed after binding. The shortcut must still run undo, and neither
    // it nor clearActions may touch the deleted control; the log shows the single undo.
    undoRedo.reset();
    EXPECT_TRUE (controller.handleShortcut (key ('z', ctrl, 26)));
    controller.clearActions();
    EXPECT_EQ (log.ran, "U");
}

TEST (EditorCommandController, ComponentsDeletedBeforeTheControllerAreSkippedWhenDetaching)
{
    juce::Component root;
    auto child = std::make_unique<juce::Component>();
    root.addAndMakeVisible (*child);
    {
        EditorCommandController controller;
        // attachTo makes the root want keyboard focus. Deleting the child afterwards must not
        // break reattach, and a second attachTo on the same root leaves the attachment as it is.
        controller.attachTo (&root);
        EXPECT_TRUE (root.getWantsKeyboardFocus());
        child.reset();
        controller.reattach();
        controller.attachTo (&root); // same root: nothing happens
        EXPECT_EQ (controller.getAttachedRoot(), &root);
    } // the destructor removes the listener from what is left
    auto otherRoot = std::make_unique<juce::Component>();
    EditorCommandController controller;
    // Here the root itself is deleted while attached. getAttachedRoot must then report nullptr,
    // and reattach and detach must do nothing.
    controller.attachTo (otherRoot.get());
    otherRoot.reset();
    EXPECT_EQ (controller.getAttachedRoot(), nullptr);
    controller.reattach();
    controller.detach();
}

/** A component that takes the focus and swallows every key it sees, logging it. */
struct KeyEater : public juce::Component
{
    // Wants focus so the window can focus it, and returns true for every key. Any key that reaches
    // it is therefore counted and goes no further, which shows whether the controller took the key
    // first.
    KeyEater() { setWantsKeyboardFocus (true); }
    bool keyPressed (const juce::KeyPress&) override { ++eaten; return true; }
    int eaten = 0;
};

/** A real window (needs an X display) holding a key-eating child and a text editor. */
class CommandControllerOnDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The remaining setup runs only when a display is available. The text is set so that
        // selectAll followed by Ctrl+C has something to copy. The actions are set and the children
        // laid out before the desktop window is created around the root.
        QUENCHLET_REQUIRE_DISPLAY();
        root.setSize (400, 120);
        root.addAndMakeVisible (eater);
        eater.setBounds (10, 10, 100, 30);
        root.addAndMakeVisible (textEditor);
        textEditor.setBounds (10, 60, 200, 30);
        textEditor.setText ("typed text");
        controller.setActions (log.actions());
        window = std::make_unique<test::DesktopWindow> (root);
    }

    void TearDown() override
    {
        // Detaching before the window is reset removes the controller's listeners while every
        // component it listened on still exists.
        controller.detach();
        window.reset();
    }

    CommandLog log;
    EditorCommandController controller;
    juce::Component root;
    KeyEater eater;
    juce::TextEditor textEditor;
    std::unique_ptr<test::DesktopWindow> window;
};

TEST_F (CommandControllerOnDisplay, ShortcutsReachTheControllerBeforeAFocusedChildSeesThem)
{
    // The controller's listener must see Ctrl+Z before the focused eater, run undo, and stop the
    // key there, so eater.eaten stays 0 while press reports the key as handled.
    controller.attachTo (&root);
    ASSERT_TRUE (window->focus (eater));
    EXPECT_TRUE (window->press (key ('z', ctrl, 26)));
    EXPECT_EQ (log.ran, "U");
    EXPECT_EQ (eater.eaten, 0);

    // Keys that are not shortcuts go on to the child.
    EXPECT_TRUE (window->press (key ('a', ctrl, 1)));
    EXPECT_EQ (eater.eaten, 1);
}

TEST_F (CommandControllerOnDisplay, TextEditorKeepsItsOwnShortcuts)
{
    // The clipboard is seeded first so the check below can tell the editor's own copy apart from
    // leftover clipboard text. With the text editor focused, Ctrl+C is the editor's, and the
    // controller's C must not appear in the log.
    juce::SystemClipboard::copyTextToClipboard ("before");
    controller.attachTo (&root);
    ASSERT_TRUE (window->focus (textEditor));
    textEditor.selectAll();

    EXPECT_TRUE (window->press (key ('c', ctrl, 3)));
    EXPECT_EQ (juce::SystemClipboard::getTextFromClipboard(), "typed text");

    // Nothing to undo in the editor: the key passes up, but the controller leaves it alone.
    window->press (key ('z', ctrl, 26));
    // Ctrl+Shift+Z and Ctrl+V also reach the controller unhandled from the editor, and the
    // controller must still leave them alone.
    window->press (key ('Z', ctrl | shift, 26));
    window->press (key ('v', ctrl, 22));
    EXPECT_EQ (log.ran, "");

    // Once the focus leaves the text editor, the same keys are commands again.
    ASSERT_TRUE (window->focus (eater));
    window->press (key ('c', ctrl, 3));
    EXPECT_EQ (log.ran, "C");
}

TEST_F (CommandControllerOnDisplay, DetachingOrAttachingToNullRemovesEveryListener)
{
    // Attaching twice and detaching once must leave no listener behind. Afterwards Ctrl+Z must go
    // to the eater (eaten becomes 1) and run nothing.
    controller.attachTo (&root);
    controller.attachTo (&root);
    ASSERT_TRUE (window->focus (eater));
    controller.detach();
    window->press (key ('z', ctrl, 26));
    EXPECT_EQ (log.ran, "");
    EXPECT_EQ (eater.eaten, 1);

    controller.attachTo (&root);
    window->press (key ('z', ctrl, 26));
    EXPECT_EQ (log.ran, "U");
    // attachTo (nullptr) must behave like detach: the next Ctrl+Z reaches the eater again and the
    // log stays at one U.
    controller.attachTo (nullptr);
    window->press (key ('z', ctrl, 26));
    EXPECT_EQ (log.ran, "U");
    EXPECT_EQ (eater.eaten, 2);
}

TEST_F (CommandControllerOnDisplay, ReattachCoversChildrenAddedLater)
{
    // attachTo only covers the children present at the time. A child added later swallows Ctrl+V
    // until reattach extends the listening to it, after which the controller runs paste and the
    // child sees nothing.
    controller.attachTo (&root);
    KeyEater late;
    root.addAndMakeVisible (late);
    late.setBounds (250, 10, 100, 30);
    ASSERT_TRUE (window->focus (late));

    window->press (key ('v', ctrl, 22));
    EXPECT_EQ (late.eaten, 1); // not covered yet: the child swallows it
    EXPECT_EQ (log.ran, "");

    controller.reattach();
    window->press (key ('v', ctrl, 22));
    EXPECT_EQ (late.eaten, 1);
    EXPECT_EQ (log.ran, "P");
    // The local child is removed before it goes out of scope, so the fixture's root is not left
    // holding a destroyed child.
    root.removeChildComponent (&late);
}

TEST_F (CommandControllerOnDisplay, DisabledTreeTakesNoCommands)
{
    controller.attachTo (&root);
    // With the root disabled, Ctrl+Z runs nothing. The root is enabled again so the fixture's
    // TearDown starts from the normal state.
    root.setEnabled (false);
    window->press (key ('z', ctrl, 26));
    EXPECT_EQ (log.ran, "");
    root.setEnabled (true);
}

/** Records every key press its component sees and lets it pass on. */
struct KeyRecorder : public juce::KeyListener
{
    // Records the key and returns false, so the same key still goes on to the controller's
    // listener.
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.push_back (key);
        return false;
    }
    std::vector<juce::KeyPress> keys;
};

TEST_F (CommandControllerOnDisplay, RealX11KeystrokesBecomeCommands)
{
    // What X11 really delivers for Ctrl+letter, typed through XTest: the control code as the
    // text character and the keysym (upper case under Shift) as the key code.
    // The keys go to the window itself (the root), whose listeners hear them last-added first.
    controller.attachTo (&root);
    KeyRecorder recorder;
    root.addKeyListener (&recorder);
    ASSERT_TRUE (window->focus (root));

    // modifiers are the keysyms held down while keysym is typed. ranAfter is the whole log
    // expected so far, because it builds up across cases. keyCode and text are what the recorder
    // must have heard.
    struct Case { std::initializer_list<unsigned long> modifiers; unsigned long keysym; const char* ranAfter;
                  int keyCode; juce::juce_wchar text; };
    // The last two cases, Ctrl+Shift+C and Ctrl+Alt+Z, must leave the log unchanged from the case
    // before them.
    const Case cases[] = {
        { { test::controlKeysym }, 'z', "U", 'z', 26 },
        { { test::controlKeysym, test::shiftKeysym }, 'z', "UR", 'Z', 26 },
        { { test::controlKeysym }, 'y', "URR", 'y', 25 },
        { { test::controlKeysym }, 'c', "URRC", 'c', 3 },
        { { test::controlKeysym }, 'v', "URRCP", 'v', 22 },
        { { test::controlKeysym, test::shiftKeysym }, 'c', "URRCP", 'C', 3 },
        { { test::controlKeysym, test::altKeysym }, 'z', "URRCP", 'z', 26 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::charToString ((juce::juce_wchar) c.keysym) + " after " + c.ranAfter);
        // The recorder's size before typing lets pumpUntil wait until this keystroke has actually
        // been dispatched before the log and the recorded key are checked.
        const auto heard = recorder.keys.size();
        ASSERT_TRUE (test::typeKeyWithModifiers (c.modifiers, c.keysym));
        ASSERT_TRUE (test::pumpUntil ([&] { return recorder.keys.size() > heard; }));
        EXPECT_EQ (log.ran, c.ranAfter);
        EXPECT_EQ (recorder.keys.back().getKeyCode(), c.keyCode);
        EXPECT_EQ (recorder.keys.back().getTextCharacter(), c.text);
    }
    // The recorder is a local, so it is removed from the root before it is destroyed.
    root.removeKeyListener (&recorder);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
