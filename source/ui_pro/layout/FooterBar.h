#pragma once

#include "ui_pro/layout/BarItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace brindlewood::ui_pro::layout
{

/** The editor's bottom bar: a recessed rounded body that places the chips its owner adds at
    fixed rectangles in its own coordinates. It makes them its children but never owns them.
    Message thread only. */
class FooterBar : public juce::Component
{
public:
    /** An empty bar; sets no size. */
    FooterBar();
    ~FooterBar() override;

    /** Adds the component at bounds (bar coordinates), or moves it there when already listed;
        makes it a child (on top) if it was not one. */
    void addItem (juce::Component& component, juce::Rectangle<int> bounds);
    /** Removes the component's entries and the child; an unlisted component is left alone. */
    void removeItem (juce::Component* component);
    /** Removes every listed component from the children and empties the list. */
    void clearItems();
    /** Number of entries. */
    int getNumItems() const noexcept { return (int) items.size(); }
    /** Rectangle of the component's first entry; (0, 0, 0, 0) when it has none. */
    juce::Rectangle<int> getItemBounds (const juce::Component* component) const;
    /** Local bounds moved in by the footer's item insets (12, 6); a size below 1 becomes 0. */
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::vector<BarItem> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FooterBar)
};

} // namespace brindlewood::ui_pro::layout
