/*
 * Runs one set of item rules against both HeaderBar and FooterBar through a typed test suite, so
 * every test here runs once per bar type. Each fixture holds an 800 x 60 bar and three loose
 * components, then drives addItem, removeItem, clearItems, getItemBounds and resizes. It checks
 * the outcome only through JUCE component queries: parent, visibility, z-order and bounds.
 * Together the tests show that a bar keeps its own list of item entries, separate from its child
 * list. That list decides what gets placed, moved, removed or reapplied on resize, and it leaves
 * other children and deleted components alone.
 */
#include "ui_pro/layout/FooterBar.h"
#include "ui_pro/layout/HeaderBar.h"

#include <gtest/gtest.h>

#include <memory>

// The item rules both bars share, run against each bar.
namespace brindlewood::ui_pro::layout
{
namespace
{

// The fixture is templated on the bar type so each TYPED_TEST body reaches it through this->, as
// the dependent base requires.
template <typename Bar>
class BarItems : public ::testing::Test
{
protected:
    // Sized up front because several tests place rectangles at up to x 270 and compare bounds in
    // bar coordinates.
    BarItems() { bar.setSize (800, 60); }

    Bar bar;
    // Declared after bar, so they are destroyed before it, and each one leaves the bar's children
    // as it goes.
    juce::Component first, second, third;
};

using Bars = ::testing::Types<HeaderBar, FooterBar>;
// Registers both bar types, so each TYPED_TEST below is instantiated twice.
TYPED_TEST_SUITE (BarItems, Bars);

TYPED_TEST (BarItems, AddingAChildOfAnotherComponentMovesItIntoTheBar)
{
    juce::Component formerParent;
    formerParent.setSize (500, 500);
    formerParent.addChildComponent (this->first); // hidden there
    this->first.setBounds (300, 300, 10, 10);

    // The rectangle is in bar coordinates. It replaces the (300, 300) bounds set under the former
    // parent, and the item is made visible even though it was added hidden there.
    this->bar.addItem (this->first, { 40, 8, 120, 44 });
    EXPECT_EQ (this->first.getParentComponent(), &this->bar);
    EXPECT_EQ (formerParent.getNumChildComponents(), 0);
    EXPECT_TRUE (this->first.isVisible());
    EXPECT_EQ (this->first.getBounds(), juce::Rectangle<int> (40, 8, 120, 44)); // relative to the bar
    EXPECT_EQ (this->bar.getNumItems(), 1);
}

TYPED_TEST (BarItems, AddingAListedComponentAgainOnlyMovesIt)
{
    this->bar.addItem (this->first, { 0, 0, 50, 20 });
    this->bar.addItem (this->second, { 60, 0, 50, 20 });
    // Adding first again updates its existing entry instead of adding a second one, so the count
    // stays at 2 and its latest rectangle wins.
    this->bar.addItem (this->first, { 200, 10, 70, 30 });

    EXPECT_EQ (this->bar.getNumItems(), 2);
    EXPECT_EQ (this->bar.getItemBounds (&this->first), juce::Rectangle<int> (200, 10, 70, 30));
    EXPECT_EQ (this->first.getBounds(), juce::Rectangle<int> (200, 10, 70, 30));
    // Its z-order stays: still below the item added after it.
    EXPECT_LT (this->bar.getIndexOfChildComponent (&this->first), this->bar.getIndexOfChildComponent (&this->second));
}

TYPED_TEST (BarItems, AChildAddedByOtherMeansKeepsItsOrderAndVisibility)
{
    this->bar.addChildComponent (this->first); // hidden, below everything added later
    this->bar.addItem (this->second, { 0, 0, 10, 10 });
    // Unlike the reparenting case, a component that is already the bar's child keeps index 0 and
    // stays hidden; only its bounds come from the item rectangle.
    this->bar.addItem (this->first, { 20, 0, 10, 10 });

    EXPECT_EQ (this->bar.getIndexOfChildComponent (&this->first), 0);
    EXPECT_FALSE (this->first.isVisible());
    EXPECT_EQ (this->first.getBounds(), juce::Rectangle<int> (20, 0, 10, 10));
}

TYPED_TEST (BarItems, RemovingTouchesOnlyListedComponents)
{
    this->bar.addAndMakeVisible (this->third); // a child, but not an item
    this->bar.addItem (this->first, { 0, 0, 10, 10 });
    this->bar.addItem (this->second, { 20, 0, 10, 10 });

    // Neither a child that was never added as an item nor a null pointer changes the list or the
    // children.
    this->bar.removeItem (&this->third);
    this->bar.removeItem (nullptr);
    EXPECT_EQ (this->third.getParentComponent(), &this->bar);
    EXPECT_EQ (this->bar.getNumItems(), 2);

    this->bar.removeItem (&this->first);
    EXPECT_EQ (this->first.getParentComponent(), nullptr);
    EXPECT_EQ (this->bar.getNumItems(), 1);
    // getItemBounds answers an empty rectangle for a component that is not listed.
    EXPECT_EQ (this->bar.getItemBounds (&this->first), juce::Rectangle<int>());
    EXPECT_EQ (this->bar.getItemBounds (&this->second), juce::Rectangle<int> (20, 0, 10, 10));
}

TYPED_TEST (BarItems, ClearingRemovesTheItemsButNoOtherChildren)
{
    this->bar.addAndMakeVisible (this->third);
    this->bar.addItem (this->first, { 0, 0, 10, 10 });
    this->bar.addItem (this->second, { 20, 0, 10, 10 });
    // Only listed components are detached, so third, added with addAndMakeVisible, stays.
    this->bar.clearItems();

    EXPECT_EQ (this->bar.getNumItems(), 0);
    EXPECT_EQ (this->first.getParentComponent(), nullptr);
    EXPECT_EQ (this->second.getParentComponent(), nullptr);
    EXPECT_EQ (this->third.getParentComponent(), &this->bar);
}

TYPED_TEST (BarItems, ResizeReappliesTheStoredRectanglesUnscaled)
{
    // The stored rectangle is not clipped to the bar, even though it ends at x 900 on an 800-wide
    // bar.
    this->bar.addItem (this->first, { 700, 10, 200, 40 }); // reaching past the bar's right edge
    this->first.setBounds (0, 0, 5, 5);                     // moved by someone else
    // The resize reapplies the stored rectangle, overriding the outside move to (0, 0, 5, 5), and
    // does not scale it to the new 300 x 40 size.
    this->bar.setSize (300, 40);
    EXPECT_EQ (this->first.getBounds(), juce::Rectangle<int> (700, 10, 200, 40));
    // second was never added, so its query gives the empty rectangle.
    EXPECT_EQ (this->bar.getItemBounds (&this->second), juce::Rectangle<int> (0, 0, 0, 0));
}

TYPED_TEST (BarItems, AnItemDeletedBeforeTheBarIsNoLongerPlaced)
{
    auto doomed = std::make_unique<juce::Component>();
    this->bar.addItem (*doomed, { 0, 0, 10, 10 });
    this->bar.addItem (this->first, { 20, 0, 10, 10 });
    doomed.reset(); // leaves the bar's children; its entry stays listed

    this->first.setBounds (0, 0, 1, 1);
    this->bar.setSize (640, 60); // places the live item only (ASan: no use of the deleted one)
    EXPECT_EQ (this->first.getBounds(), juce::Rectangle<int> (20, 0, 10, 10));
    this->bar.addItem (this->second, { 40, 0, 10, 10 });
    this->bar.clearItems();
    // clearItems copes with the stale entry from the deleted component and still detaches both
    // live items.
    EXPECT_EQ (this->bar.getNumChildComponents(), 0);
}

TYPED_TEST (BarItems, TheBarLeavesItsItemsAliveWhenDestroyed)
{
    juce::Component survivor;
    {
        // TypeParam is the bar type of the current instantiation, built in an inner scope so it is
        // destroyed first.
        TypeParam transient;
        transient.addItem (survivor, { 0, 0, 10, 10 });
        EXPECT_EQ (survivor.getParentComponent(), &transient);
    }
    // The bar's destruction only detaches the item; the component lives on with the bounds the bar
    // gave it.
    EXPECT_EQ (survivor.getParentComponent(), nullptr);
    EXPECT_EQ (survivor.getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
}

} // namespace
} // namespace brindlewood::ui_pro::layout
