#pragma once

#include "ui_pro/layout/BarItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace brindlewood::ui_pro::layout
{

/** The editor's top bar: the maker's emblem and upper-case brand caption at the left, a
    centred title with an upper-case subtitle under it, and the controls its owner adds at
    fixed rectangles in the bar's own coordinates. It makes them its children but never owns
    them. Message thread only. */
class HeaderBar : public juce::Component
{
public:
    /** A bar with the kit's emblem, caption "BRINDLEWOOD", title "Brindlewood" and no subtitle; sets no size. */
    HeaderBar();
    ~HeaderBar() override;

    /** Sets the caption at the left (drawn upper-cased) and repaints, also when unchanged. */
    void setBrandCaption (juce::String caption);
    /** Sets the centred title (drawn as given) and repaints, also when unchanged. */
    void setTitle (juce::String newTitle);
    /** Sets the line under the title (drawn upper-cased) and repaints, also when unchanged. */
    void setSubtitle (juce::String newSubtitle);
    /** The caption as stored. */
    const juce::String& getBrandCaption() const noexcept { return brandCaption; }
    /** The title as stored. */
    const juce::String& getTitle() const noexcept { return title; }
    /** The subtitle as stored. */
    const juce::String& getSubtitle() const noexcept { return subtitle; }
    /** The emblem drawn at the left; null when the embedded SVG could not be read. */
    const juce::Drawable* getLogo() const noexcept { return logo.get(); }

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
    /** Local bounds moved in by the header's content insets (30, 12); a size below 1 becomes 0. */
    juce::Rectangle<int> getContentBounds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void paintBackground (juce::Graphics& g) const;
    void paintTexts (juce::Graphics& g) const;

    std::unique_ptr<juce::Drawable> logo;
    juce::String brandCaption { "BRINDLEWOOD" };
    juce::String title { "Brindlewood" };
    juce::String subtitle;
    std::vector<BarItem> items;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HeaderBar)
};

} // namespace brindlewood::ui_pro::layout
