#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The callback records through which the editor hands its commands to the command controls and
// the keyboard controller. Every member may be unset, which means "not wired".
namespace brindlewood::ui_pro::controls
{

/** Undo and redo, as the undo/redo control and the keyboard controller see them. */
struct UndoRedoActions
{
    std::function<bool()> canUndo;               ///< Undo is possible now.
    std::function<bool()> canRedo;               ///< Redo is possible now.
    std::function<void()> undo;                  ///< Performs undo.
    std::function<void()> redo;                  ///< Performs redo.
    std::function<juce::String()> undoTooltip;   ///< Tooltip text of the undo button.
    std::function<juce::String()> redoTooltip;   ///< Tooltip text of the redo button.
};

/** Copy and paste, as the copy/paste control and the keyboard controller see them. */
struct CopyPasteActions
{
    std::function<bool()> canCopy;               ///< Copying is possible now.
    std::function<bool()> canPaste;              ///< Pasting is possible now.
    std::function<void()> copy;                  ///< Performs copy.
    std::function<void()> paste;                 ///< Performs paste.
    std::function<juce::String()> copyTooltip;   ///< Tooltip text of the copy button.
    std::function<juce::String()> pasteTooltip;  ///< Tooltip text of the paste button.
};

/** Everything the keyboard controller needs: undo/redo followed by copy/paste. */
struct EditorCommandActions
{
    UndoRedoActions undoRedo;    ///< Undo and redo.
    CopyPasteActions copyPaste;  ///< Copy and paste.
};

/** Runs `action` when it is set and `isAllowed` is unset or answers true; returns whether it ran.
    The action is copied first, so it may replace the record it came from while it runs. */
inline bool runIfAllowed (const std::function<void()>& action, const std::function<bool()>& isAllowed)
{
    if (! action || (isAllowed && ! isAllowed()))
        return false;
    const auto toRun = action;
    toRun();
    return true;
}

} // namespace brindlewood::ui_pro::controls
