/*
 * Shared item bookkeeping for the header and footer bars: each bar keeps its own vector of BarItem
 * entries and forwards its item calls and resized() here. add and remove edit the list, adjust the
 * bar's children and then call place, which is the only step that pushes stored rectangles onto
 * components. Entries hold raw addresses the bar does not own, so place checks each address
 * against the bar's current children before it calls into the component.
 */
#include "ui_pro/layout/BarItem.h"

#include <algorithm>

namespace brindlewood::ui_pro::layout::bar_items
{

void add (juce::Component& bar, std::vector<BarItem>& items, juce::Component& component, juce::Rectangle<int> bounds)
{
    const auto listed = std::find_if (items.begin(), items.end(),
                                      [&component] (const BarItem& item) { return item.component == &component; });
    // Updating in place keeps one entry per component when entries come only through add, so a
    // second add just moves the component.
    if (listed != items.end())
        listed->bounds = bounds;
    else
        items.push_back ({ &component, bounds });

    // Only a component not yet under the bar is attached, made visible and put on top (index -1);
    // an existing child keeps its z-order.
    if (component.getParentComponent() != &bar)
        bar.addAndMakeVisible (component, -1);
    place (bar, items);
}

void remove (juce::Component& bar, std::vector<BarItem>& items, juce::Component* component)
{
    const auto sizeBefore = items.size();
    items.erase (std::remove_if (items.begin(), items.end(),
                                 [component] (const BarItem& item) { return item.component == component; }),
                 items.end());
    // Nothing matched, which includes a null or unlisted pointer, so the bar's children are left
    // as they are.
    if (items.size() == sizeBefore)
        return;
    // Found by address among the bar's children: a component deleted meanwhile is not touched.
    bar.removeChildComponent (component);
    place (bar, items);
}

void clear (juce::Component& bar, std::vector<BarItem>& items)
{
    for (const auto& item : items)
        if (item.component != nullptr)
            bar.removeChildComponent (item.component);
    items.clear();
}

void place (juce::Component& bar, const std::vector<BarItem>& items)
{
    for (const auto& item : items)
    {
        // A listed component that has left the bar (deleted, or moved elsewhere by its owner) is
        // not placed: its address is only compared, never followed.
        if (item.component != nullptr && bar.getIndexOfChildComponent (item.component) >= 0)
            item.component->setBounds (item.bounds);
    }
}

juce::Rectangle<int> boundsOf (const std::vector<BarItem>& items, const juce::Component* component)
{
    // find_if stops at the first match, so if there are duplicate entries the earliest one wins.
    const auto listed = std::find_if (items.begin(), items.end(),
                                      [component] (const BarItem& item) { return item.component == component; });
    return listed != items.end() ? listed->bounds : juce::Rectangle<int>();
}

juce::Rectangle<int> insetContent (juce::Rectangle<int> local, int insetX, int insetY)
{
    const auto width = local.getWidth() - 2 * insetX;
    const auto height = local.getHeight() - 2 * insetY;
    // Example: (0, 0, 100, 30) with insets 12 and 6 gives (12, 6, 76, 18); a 20-wide rectangle
    // with inset 12 gives width -4, clamped to 0.
    return { local.getX() + insetX, local.getY() + insetY, width < 1 ? 0 : width, height < 1 ? 0 : height };
}

} // namespace brindlewood::ui_pro::layout::bar_items
