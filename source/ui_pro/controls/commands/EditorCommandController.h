#pragma once

#include "ui_pro/controls/commands/CommandActions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace brindlewood::ui_pro::controls
{

class CopyPasteControl;
class UndoRedoControl;

/** Owns the editor's command callbacks, hands them to the undo/redo and copy/paste controls
    and turns Ctrl+Z, Ctrl+Shift+Z, Ctrl+Y, Ctrl+C and Ctrl+V into the same commands through a
    key listener installed on a component tree. Text editors keep their own shortcuts: the
    listener is not installed on them, and keys typed while one has the focus are left alone.
    Not a component; message thread only. */
class EditorCommandController
{
public:
    /** No actions, no controls, nothing attached. */
    EditorCommandController();
    /** Removes the key listener from every component it was added to. */
    ~EditorCommandController();

    /** Remembers the controls (either may be null), gives each a copy of its record and refreshes them. */
    void bindControls (UndoRedoControl* undoRedo, CopyPasteControl* copyPaste);
    /** Takes the owner's actions, gives each bound control a copy and refreshes them. */
    void setActions (EditorCommandActions actions);
    /** Drops every action, clears the bound controls' records and refreshes them. */
    void clearActions();
    /** Refreshes the bound controls (the owner calls it from its status timer and after commands). */
    void refreshControls();

    /** Maps a key press to a command: Ctrl+Z undo; Ctrl+Shift+Z, Ctrl+Y and Ctrl+Shift+Y redo;
        Ctrl+C copy; Ctrl+V paste. A mapped key is consumed (true) whether or not its command was
        allowed; anything else, Alt held or Shift with C or V, returns false. */
    bool handleShortcut (const juce::KeyPress& key);

    /** Runs undo when set and allowed (predicate unset or true), refreshes the controls; true. */
    bool performUndo();
    /** Runs redo when set and allowed, refreshes the controls; true. */
    bool performRedo();
    /** Runs copy when set and allowed, refreshes the controls; true. */
    bool performCopy();
    /** Runs paste when set and allowed, refreshes the controls; true. */
    bool performPaste();

    /** Undo is set and its predicate unset or true. */
    bool canPerformUndo() const;
    /** Redo is set and its predicate unset or true. */
    bool canPerformRedo() const;
    /** Copy is set and its predicate unset or true. */
    bool canPerformCopy() const;
    /** Paste is set and its predicate unset or true. */
    bool canPerformPaste() const;

    /** Installs the key listener on `root` and every component below it (text editors
        skipped, their children not) and lets `root` take the keyboard focus. Attaching to the
        same root again does nothing; null only detaches. */
    void attachTo (juce::Component* root);
    /** Removes the key listener everywhere and forgets the root. */
    void detach();
    /** Removes the key listener everywhere and installs it again from the root, covering
        children added since attaching. */
    void reattach();
    /** The attached root, or null. */
    juce::Component* getAttachedRoot() const noexcept { return attachedRoot.getComponent(); }

    /** 'c', 'v', 'y' or 'z' for the control codes 3, 22, 25 and 26 (what Ctrl+C, Ctrl+V,
        Ctrl+Y and Ctrl+Z type); 0 for anything else. */
    static juce::juce_wchar letterForControlCode (int code);
    /** The lower-case letter a key press stands for: its text character, control codes mapped
        back to letters, or its key code when the text gives no printable character. */
    static juce::juce_wchar shortcutLetter (const juce::KeyPress& key);

private:
    /** The key listener added to the attached tree; it forwards to handleShortcut. */
    class KeyForwarder : public juce::KeyListener
    {
    public:
        explicit KeyForwarder (EditorCommandController& ownerToUse) : owner (ownerToUse) {}
        bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    private:
        EditorCommandController& owner;
    };

    void installFrom (juce::Component& component);
    void removeForwarderEverywhere();

    UndoRedoActions undoRedoActions;
    CopyPasteActions copyPasteActions;
    juce::Component::SafePointer<UndoRedoControl> undoRedoControl;
    juce::Component::SafePointer<CopyPasteControl> copyPasteControl;
    KeyForwarder forwarder { *this };
    juce::Component::SafePointer<juce::Component> attachedRoot;
    std::vector<juce::WeakReference<juce::Component>> listenedComponents;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorCommandController)
};

} // namespace brindlewood::ui_pro::controls
