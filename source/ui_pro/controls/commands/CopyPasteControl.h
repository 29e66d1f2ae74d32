#pragma once

#include "ui_pro/controls/commands/CommandActions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** The header's copy and paste buttons (two sheets, a clipboard). A button is enabled when its
    action is set and its predicate is unset or answers true; a left-button release over an
    enabled button runs its action. Shows no tooltip itself (the texts are offered to the
    owner) and ignores the mouse while disabled. Message thread only. */
class CopyPasteControl : public juce::Component
{
public:
    /** No actions (both buttons disabled), 44 x 32. */
    CopyPasteControl();

    /** Takes the owner's actions, then refreshes. */
    void setActions (CopyPasteActions newActions);
    /** Drops the actions, then refreshes. */
    void clearActions();
    /** Asks the predicates again; repaints when a button's state changes. */
    void refresh();

    /** Refreshes, runs copy when its button is enabled, refreshes again. */
    void clickCopy();
    /** Refreshes, runs paste when its button is enabled, refreshes again. */
    void clickPaste();

    /** Whether the copy button was enabled at the last refresh. */
    bool isCopyEnabled() const noexcept { return copyEnabled; }
    /** Whether the paste button was enabled at the last refresh. */
    bool isPasteEnabled() const noexcept { return pasteEnabled; }
    /** 0 none, 1 copy, 2 paste under the pointer. */
    int getHoveredButton() const noexcept { return hoveredButton; }

    /** The owner's copy tooltip, or "Copy" when it is unset. */
    juce::String getCopyTooltip() const;
    /** The owner's paste tooltip, or "Paste" when it is unset. */
    juce::String getPasteTooltip() const;

    /** (0, 0, 20, 32). */
    juce::Rectangle<int> getCopyButtonBounds() const;
    /** (24, 0, 20, 32). */
    juce::Rectangle<int> getPasteButtonBounds() const;
    /** (0, 0, 44, 32); the editor sizes its header slot from it. */
    juce::Rectangle<int> getPreferredBounds() const;
    /** 1 over the copy button, 2 over the paste button, 0 elsewhere. */
    static int buttonAt (juce::Point<float> position);

    /** Draws the copy icon alone (two sheets) around the centre of `area`, without the button face. */
    static void drawCopyIcon (juce::Graphics& g, juce::Rectangle<int> area, bool isEnabled, bool isHovered);
    /** Draws the paste icon alone (a clipboard) around the centre of `area`, without the button face. */
    static void drawPasteIcon (juce::Graphics& g, juce::Rectangle<int> area, bool isEnabled, bool isHovered);

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void enablementChanged() override;

private:
    void click (bool isCopy);
    void setHoveredButton (int button);

    CopyPasteActions actions;
    bool copyEnabled = false;
    bool pasteEnabled = false;
    int hoveredButton = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CopyPasteControl)
};

} // namespace brindlewood::ui_pro::controls
