#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace brindlewood::ui_pro::layout
{

/** One placed child of a header or footer bar: a component the bar does not own and the
    rectangle, in the bar's local coordinates, where the bar puts it. */
struct BarItem
{
    juce::Component* component = nullptr; ///< The placed component; owned by the bar's owner.
    juce::Rectangle<int> bounds;          ///< Where the bar places it, in the bar's coordinates.
};

/** The item rules both bars share; `bar` is the bar whose children the items are. Message thread. */
namespace bar_items
{
    /** Adds the component with its rectangle, or gives an already listed one the new rectangle;
        makes it the bar's child (on top) if it was not, then places every item. */
    void add (juce::Component& bar, std::vector<BarItem>& items, juce::Component& component,
              juce::Rectangle<int> bounds);
    /** Removes every entry of the component and, if there was one, the child; then places the rest. */
    void remove (juce::Component& bar, std::vector<BarItem>& items, juce::Component* component);
    /** Removes every item's component from the bar's children and empties the list. */
    void clear (juce::Component& bar, std::vector<BarItem>& items);
    /** Gives every listed component that is still the bar's child its stored rectangle. */
    void place (juce::Component& bar, const std::vector<BarItem>& items);
    /** The rectangle of the component's first entry; (0, 0, 0, 0) when it has none. */
    juce::Rectangle<int> boundsOf (const std::vector<BarItem>& items, const juce::Component* component);
    /** `local` moved in by insetX and insetY on each side; a size below 1 becomes 0. */
    juce::Rectangle<int> insetContent (juce::Rectangle<int> local, int insetX, int insetY);
} // namespace bar_items

} // namespace brindlewood::ui_pro::layout
