#pragma once

#include "ui_pro/controls/commands/CommandActions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** The header's undo and redo buttons (curved arrows). A button is enabled only when its
    `canUndo` / `canRedo` predicate is set and answers true; a release of any mouse button over
    an enabled button runs its action. Shows no tooltip itself (the texts are offered to the
    owner) and ignores the mouse while disabled. Message thread only. */
class UndoRedoControl : public juce::Component
{
public:
    /** No actions (both buttons disabled), sized from the tokens. */
    UndoRedoControl();

    /** Takes the owner's actions, then refreshes. */
    void setActions (UndoRedoActions newActions);
    /** Drops the actions, then refreshes. */
    void clearActions();
    /** Asks the predicates again; repaints when a button's state changes. */
    void refresh();

    /** Refreshes, runs undo when its button is enabled, refreshes again. */
    void clickUndo();
    /** Refreshes, runs redo when its button is enabled, refreshes again. */
    void clickRedo();

    /** Whether the undo button was enabled at the last refresh. */
    bool isUndoEnabled() const noexcept { return undoEnabled; }
    /** Whether the redo button was enabled at the last refresh. */
    bool isRedoEnabled() const noexcept { return redoEnabled; }
    /** 0 none, 1 undo, 2 redo under the pointer. */
    int getHoveredButton() const noexcept { return hoveredButton; }

    /** The owner's undo tooltip, or an empty string when it is unset. */
    juce::String getUndoTooltip() const;
    /** The owner's redo tooltip, or an empty string when it is unset. */
    juce::String getRedoTooltip() const;

    /** (0, 0, 36, 32). */
    juce::Rectangle<int> getUndoButtonBounds() const;
    /** (42, 0, 36, 32): after the undo button and the gap. */
    juce::Rectangle<int> getRedoButtonBounds() const;
    /** The token size at the origin, (0, 0, 78, 32). */
    juce::Rectangle<int> getPreferredBounds() const;
    /** 1 over the undo button, 2 over the redo button, 0 elsewhere. */
    int buttonAt (juce::Point<float> position) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;

private:
    void drawButton (juce::Graphics& g, juce::Rectangle<int> area, bool isUndo, bool isButtonEnabled,
                     bool isHovered) const;
    void click (bool isUndo);
    void setHoveredButton (int button);

    UndoRedoActions actions;
    bool undoEnabled = false;
    bool redoEnabled = false;
    int hoveredButton = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoRedoControl)
};

} // namespace brindlewood::ui_pro::controls
