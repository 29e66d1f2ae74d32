#pragma once

#include "ui_pro/controls/presets/PresetSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace brindlewood::ui_pro::controls
{

/** The full preset browser that the preset strip opens: header row, collections, list, details
    with seven action buttons, and a footer. It holds no data: it paints its owner's list, filters
    and highlight and turns clicks and keys into the owner's operations and callbacks. Its layout
    is fixed in browser pixels (1052 x 660); the owner places and scales it. The owner deletes it
    on closing, which may happen inside its own handlers. Message thread only. */
class PresetSelector::BrowserPopup : public juce::Component
{
public:
    /** Stores the owner (not owned) and asks for keyboard focus; the owner sets size and position. */
    explicit BrowserPopup (PresetSelector& ownerSelector);
    ~BrowserPopup() override;

    /** Action of the button under p: "LOAD", "SAVE AS", "RENAME", "DUPLICATE", "DELETE", "IMPORT",
        "EXPORT", or empty when no button is there. */
    juce::String actionAt (juce::Point<int> p) const;

    void paint (juce::Graphics& g) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    bool keyPressed (const juce::KeyPress& key) override;

    /** The header chip painter: plate with corner 4, accent tint when active, text centred inside 10-px insets. */
    void paintBrowserChip (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& text, bool active) const;
    /** Search box, filter, category, author and sort chips and the close box. */
    void paintHeaderRow (juce::Graphics& g) const;
    /** The collections column with its five rows and counts. */
    void paintCollections (juce::Graphics& g) const;
    /** Headings and up to fifteen rows of the visible entries. */
    void paintPresetList (juce::Graphics& g) const;
    /** The highlighted entry's details and the seven action buttons. */
    void paintDetails (juce::Graphics& g) const;
    /** The fixed preview sketch, dimmed when nothing is highlighted. */
    void paintPreview (juce::Graphics& g, const PresetEntry* highlighted) const;
    /** The visible count and, for a loaded highlighted entry, "Loaded". */
    void paintFooter (juce::Graphics& g) const;

private:
    void dispatchAction (const juce::String& action);
    bool isLoaded (const PresetEntry& entry) const;

    PresetSelector& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserPopup)
};

} // namespace brindlewood::ui_pro::controls
