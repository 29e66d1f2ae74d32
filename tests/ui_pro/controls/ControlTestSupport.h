#pragma once

#include "helpers/UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Helpers for the command, menu and chip control tests: a window-sized component tree for
// controls that open popups, and a real window for keyboard tests.
namespace brindlewood::ui_pro::test
{

/** A plug-in-window-sized root holding a bar that holds one control: the tree a header or
    footer control lives in (popups cover the root or the bar's parent). */
struct WindowTree
{
    juce::Component root;
    juce::Component bar;

    /** Root of `width` x `height`, a bar at `barBounds`, `control` at `controlBounds` in the bar. */
    WindowTree (juce::Component& control, juce::Rectangle<int> barBounds, juce::Rectangle<int> controlBounds,
                int width = 1672, int height = 951)
    {
        root.setSize (width, height);
        root.addAndMakeVisible (bar);
        bar.setBounds (barBounds);
        bar.addAndMakeVisible (control);
        control.setBounds (controlBounds);
    }

    ~WindowTree()
    {
        bar.removeAllChildren();
        root.removeAllChildren();
    }
};

/** Runs the message loop in short slices until `condition` holds or `timeoutMs` passes
    (a deadline, not a wait: it returns as soon as the condition is met). */
template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 5000)
{
    constexpr int sliceMs = 5;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > deadline)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (sliceMs);
    }
    return true;
}

/** Puts a component on the desktop as a real window (needs an X display) and removes it again. */
class DesktopWindow
{
public:
    explicit DesktopWindow (juce::Component& componentToShow) : component (componentToShow)
    {
        component.addToDesktop (juce::ComponentPeer::windowIsTemporary);
        component.setVisible (true);
        pumpUntil ([this] { return component.isShowing(); });
    }

    ~DesktopWindow() { component.removeFromDesktop(); }

    /** Gives `target` (inside the window) the keyboard focus; false if it did not arrive. */
    bool focus (juce::Component& target)
    {
        return pumpUntil ([&target]
                          {
                              target.grabKeyboardFocus();
                              return target.hasKeyboardFocus (false);
                          });
    }

    /** Delivers a key press the way the window system does: to the focused component, its key
        listeners first, then up the parent chain. Returns whether something consumed it. */
    bool press (const juce::KeyPress& key)
    {
        auto* peer = component.getPeer();
        return peer != nullptr && peer->handleKeyPress (key);
    }

private:
    juce::Component& component;
};

} // namespace brindlewood::ui_pro::test
