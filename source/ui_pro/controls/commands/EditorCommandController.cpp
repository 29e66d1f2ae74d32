/*
 * Routes the editor's undo, redo, copy and paste shortcuts and the two header controls to one set
 * of command callbacks. setActions and clearActions store the undo/redo and copy/paste records,
 * push a copy to whichever controls bindControls registered, and refresh them so their enabled
 * state follows the predicates. attachTo walks a component tree and adds the single KeyForwarder
 * to every component that is not a text editor, keeping weak references so later removal skips
 * components already deleted. A key reaching any of them goes through KeyForwarder to
 * handleShortcut, which maps it to a letter with shortcutLetter and calls the matching perform
 * method, which refreshes the controls afterwards.
 */
#include "ui_pro/controls/commands/EditorCommandController.h"

#include "ui_pro/controls/commands/CopyPasteControl.h"
#include "ui_pro/controls/commands/UndoRedoControl.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Characters below this are control codes, so shortcutLetter treats them as giving no usable
    // letter.
    constexpr int firstPrintableCharacter = 32;

    bool isAllowed (const std::function<void()>& action, const std::function<bool()>& predicate)
    {
        // An unset action is never allowed; an unset predicate allows a set action.
        return action && (! predicate || predicate());
    }

    /** True while the keyboard focus is in a text editor (or a component inside one). */
    bool isTypingInTextEditor()
    {
        // Walks from the focused component up through its parents, so focus on a component nested
        // inside a TextEditor also counts as typing.
        for (auto* c = juce::Component::getCurrentlyFocusedComponent(); c != nullptr; c = c->getParentComponent())
            if (dynamic_cast<juce::TextEditor*> (c) != nullptr)
                return true;
        return false;
    }
} // namespace

bool EditorCommandController::KeyForwarder::keyPressed (const juce::KeyPress& key,
                                                        juce::Component* originatingComponent)
{
    // A disabled part of the tree takes no commands, and a text editor's own undo, copy and
    // paste keys stay its own even when it has nothing to undo and lets the key pass up.
    if (originatingComponent != nullptr && ! originatingComponent->isEnabled())
        return false;
    if (isTypingInTextEditor())
        return false;
    // Unmapped keys return false here, so the key continues to the component's normal handling.
    return owner.handleShortcut (key);
}

EditorCommandController::EditorCommandController() = default;

EditorCommandController::~EditorCommandController()
{
    // Each listening component holds a raw pointer to the forwarder member, so it must be removed
    // before this object dies.
    removeForwarderEverywhere();
    attachedRoot = nullptr;
}

// The current records are handed over here, so binding after setActions still gives the controls
// their actions.
void EditorCommandController::bindControls (UndoRedoControl* undoRedo, CopyPasteControl* copyPaste)
{
    undoRedoControl = undoRedo;
    copyPasteControl = copyPaste;
    if (undoRedoControl != nullptr)
        undoRedoControl->setActions (undoRedoActions);
    if (copyPasteControl != nullptr)
        copyPasteControl->setActions (copyPasteActions);
    refreshControls();
}

void EditorCommandController::setActions (EditorCommandActions actions)
{
    // The records are moved in; each bound control then receives its own copy.
    undoRedoActions = std::move (actions.undoRedo);
    copyPasteActions = std::move (actions.copyPaste);
    if (undoRedoControl != nullptr)
        undoRedoControl->setActions (undoRedoActions);
    if (copyPasteControl != nullptr)
        copyPasteControl->setActions (copyPasteActions);
    refreshControls();
}

void EditorCommandController::clearActions()
{
    undoRedoActions = {};
    copyPasteActions = {};
    // Unset predicates afterwards make the controls' refresh show both pairs of buttons disabled.
    if (undoRedoControl != nullptr)
        undoRedoControl->clearActions();
    if (copyPasteControl != nullptr)
        copyPasteControl->clearActions();
    refreshControls();
}

void EditorCommandController::refreshControls()
{
    // The SafePointers become null when a control is deleted, so a deleted control is skipped.
    if (undoRedoControl != nullptr)
        undoRedoControl->refresh();
    if (copyPasteControl != nullptr)
        copyPasteControl->refresh();
}

juce::juce_wchar EditorCommandController::letterForControlCode (int code)
{
    // Ctrl+letter types the letter's alphabet position: c is 3, v 22, y 25, z 26.
    switch (code)
    {
        case 3:  return 'c';
        case 22: return 'v';
        case 25: return 'y';
        case 26: return 'z';
        default: return 0;
    }
}

juce::juce_wchar EditorCommandController::shortcutLetter (const juce::KeyPress& key)
{
    const auto mapControlCode = [] (juce::juce_wchar c)
    {
        const auto letter = letterForControlCode ((int) c);
        // Characters that are not one of the four control codes pass through unchanged.
        return letter != 0 ? letter : c;
    };

    // X11 types a control code for Ctrl+letter (26 for Ctrl+Z) and puts the letter in the key code.
    auto letter = mapControlCode (juce::CharacterFunctions::toLowerCase (key.getTextCharacter()));
    // Ctrl+Z with text character 26 maps to 'z' and stops here; a text character of 0 stays below
    // 32, so the key code is used instead and 'Z' lowercases to 'z'.
    if (letter < firstPrintableCharacter)
        letter = mapControlCode (juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) key.getKeyCode()));
    return letter;
}

bool EditorCommandController::handleShortcut (const juce::KeyPress& key)
{
    // Mouse buttons are stripped so only keyboard modifiers decide; isCommandDown is Ctrl, or Cmd
    // on macOS.
    const auto mods = key.getModifiers().withoutMouseButtons();
    // Any combination with Alt is passed on untouched.
    if (! mods.isCommandDown() || mods.isAltDown())
        return false;

    const bool shift = mods.isShiftDown();
    switch (shortcutLetter (key))
    {
        // Shift is not checked for 'y', so Ctrl+Shift+Y also redoes; Shift with C or V returns
        // false and leaves the key to others.
        case 'z': return shift ? performRedo() : performUndo();
        case 'y': return performRedo();
        case 'c': return shift ? false : performCopy();
        case 'v': return shift ? false : performPaste();
        default:  return false;
    }
}

bool EditorCommandController::performUndo()
{
    // Whether or not the action ran, the controls are refreshed and the key is consumed, so a
    // Ctrl+Z with nothing to undo goes no further.
    runIfAllowed (undoRedoActions.undo, undoRedoActions.canUndo);
    refreshControls();
    return true;
}

bool EditorCommandController::performRedo()
{
    runIfAllowed (undoRedoActions.redo, undoRedoActions.canRedo);
    refreshControls();
    return true;
}

bool EditorCommandController::performCopy()
{
    runIfAllowed (copyPasteActions.copy, copyPasteActions.canCopy);
    refreshControls();
    return true;
}

bool EditorCommandController::performPaste()
{
    runIfAllowed (copyPasteActions.paste, copyPasteActions.canPaste);
    refreshControls();
    return true;
}

bool EditorCommandController::canPerformUndo() const { return isAllowed (undoRedoActions.undo, undoRedoActions.canUndo); }
bool EditorCommandController::canPerformRedo() const { return isAllowed (undoRedoActions.redo, undoRedoActions.canRedo); }
bool EditorCommandController::canPerformCopy() const { return isAllowed (copyPasteActions.copy, copyPasteActions.canCopy); }
bool EditorCommandController::canPerformPaste() const
{
    return isAllowed (copyPasteActions.paste, copyPasteActions.canPaste);
}

void EditorCommandController::attachTo (juce::Component* root)
{
    // Attaching the same root twice would add the forwarder twice; a different root first loses it
    // from the old tree.
    if (root != nullptr && root == attachedRoot.getComponent())
        return;

    removeForwarderEverywhere();
    attachedRoot = root;
    if (root == nullptr)
        return;

    // Lets the root hold the focus and receive keys when no child has it.
    root->setWantsKeyboardFocus (true);
    installFrom (*root);
}

void EditorCommandController::detach()
{
    removeForwarderEverywhere();
    attachedRoot = nullptr;
}

void EditorCommandController::reattach()
{
    removeForwarderEverywhere();
    // If the root was deleted, the SafePointer is null and reattach only removes.
    if (auto* root = attachedRoot.getComponent())
        installFrom (*root);
}

void EditorCommandController::installFrom (juce::Component& component)
{
    // Text editors are skipped, but the recursion below still descends into their children.
    if (dynamic_cast<juce::TextEditor*> (&component) == nullptr)
    {
        component.addKeyListener (&forwarder);
        // A WeakReference, so removeForwarderEverywhere skips components deleted in the meantime.
        listenedComponents.emplace_back (&component);
    }
    for (int i = 0; i < component.getNumChildComponents(); ++i)
        if (auto* child = component.getChildComponent (i))
            installFrom (*child);
}

void EditorCommandController::removeForwarderEverywhere()
{
    for (auto& reference : listenedComponents)
        if (auto* component = reference.get())
            component->removeKeyListener (&forwarder);
    listenedComponents.clear();
}

} // namespace brindlewood::ui_pro::controls
