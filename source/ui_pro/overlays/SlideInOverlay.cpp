/*
 * A full-size overlay that slides one content component in from the right over a darkening
 * backdrop and slides it back out. show, close and toggle set the direction and starting point.
 * runAnimation starts a 60 Hz timer, and timerCallback turns elapsed clock time into progress,
 * which layoutContent maps to the content's x offset and paint to the backdrop alpha.
 * finishAnimation stops the timer and fires onOpened or onClosed. After a close it also hides the
 * content and shows any component queued by a show that arrived while another was open. Content is
 * held through weak pointers and is never owned.
 */
#include "ui_pro/overlays/SlideInOverlay.h"

#include <algorithm>

namespace brindlewood::ui_pro::overlays
{
namespace
{
    constexpr double openDurationMs = 200.0;
    constexpr double closeDurationMs = 160.0;
    constexpr int animationRateHz = 60;
    constexpr float backdropMaxAlpha = 0.55f;

    // Milliseconds from the high-resolution counter; setClock falls back to this when given an
    // empty function, so now() always has something to call.
    SlideInOverlay::Clock defaultClock()
    {
        return [] { return juce::Time::getMillisecondCounterHiRes(); };
    }
} // namespace

float easeOutCubic (float t)
{
    const auto rest = 1.0f - t;
    return 1.0f - rest * rest * rest;
}

float easeInCubic (float t)
{
    return t * t * t;
}

SlideInOverlay::SlideInOverlay() : clock (defaultClock())
{
    setInterceptsMouseClicks (true, true);
    setWantsKeyboardFocus (true);
    addKeyListener (this);
    // Hidden until the first show; finishAnimation hides it again once a close completes.
    setVisible (false);
}

SlideInOverlay::~SlideInOverlay()
{
    stopTimer();
    removeKeyListener (this);
    // The content is detached from the children but not deleted, since the overlay does not own
    // it.
    if (auto* content = activeContent.getComponent())
        removeChildComponent (content);
    activeContent = nullptr;
    queuedContent = nullptr;
}

void SlideInOverlay::setClock (Clock newClock)
{
    clock = newClock != nullptr ? std::move (newClock) : defaultClock();
}

double SlideInOverlay::now() const
{
    return clock();
}

void SlideInOverlay::show (juce::Component* target)
{
    if (target == nullptr)
        return;

    auto* current = activeContent.getComponent();
    // If this target is already fully open, there is nothing to do. A target that is part open or
    // closing falls through and animates open from its current progress.
    if (current == target && progress >= 1.0f && ! animating)
        return;

    // A different component is open, so it closes first and finishAnimation opens the queued one
    // when that close ends. A later show during the close replaces the queued target.
    if (current != nullptr && current != target)
    {
        queuedContent = target;
        close();
        return;
    }

    if (target->getParentComponent() != this)
        addChildComponent (target, -1);
    activeContent = target;
    queuedContent = nullptr;
    target->setVisible (true);
    setVisible (true);
    toFront (true);
    startAnimation (true);
    if (isShowing() || isOnDesktop())
        grabKeyboardFocus();
}

void SlideInOverlay::close()
{
    // If nothing is open and nothing is animating, this returns early. Otherwise the slide
    // reverses from the current progress, so closing mid-opening starts from where the sheet is.
    if (activeContent == nullptr && ! animating)
        return;
    opening = false;
    startProgress = progress;
    startTimeMs = now();
    runAnimation();
}

void SlideInOverlay::toggle (juce::Component* target)
{
    if (target == nullptr)
        return;
    if (activeContent.getComponent() == target && progress >= 1.0f && ! animating)
        close();
    else
        show (target);
}

void SlideInOverlay::startAnimation (bool open)
{
    opening = open;
    startTimeMs = now();
    startProgress = progress;
    runAnimation();
}

void SlideInOverlay::runAnimation()
{
    animating = true;
    startTimerHz (animationRateHz);
    layoutContent();
}

void SlideInOverlay::timerCallback()
{
    if (! animating)
        return;

    const auto durationMs = opening ? openDurationMs : closeDurationMs;
    const auto target = opening ? 1.0f : 0.0f;
    auto t = (float) ((now() - startTimeMs) / durationMs);
    // A clock reading before the start time holds the start position instead of running the easing
    // backwards.
    if (t < 0.0f)
    {
        t = 0.0f;
    }
    else
    {
        t = std::min (t, 1.0f);
        if (t >= 1.0f)
        {
            // The end value is set to exactly 0 or 1 rather than computed through the easing, so
            // the progress >= 1 tests in show and toggle hold.
            progress = target;
            finishAnimation();
            return;
        }
    }

    // Time-based, not tick-counting: late ticks shorten the visible animation instead of stretching it.
    const auto eased = opening ? easeOutCubic (t) : easeInCubic (t);
    // Example: opening from 0.4, 100 ms into the 200 ms gives t = 0.5, eased 0.875, and progress
    // 0.4 + 0.6 × 0.875 = 0.925.
    progress = std::clamp (startProgress + (target - startProgress) * eased, 0.0f, 1.0f);
    layoutContent();
}

void SlideInOverlay::finishAnimation()
{
    stopTimer();
    animating = false;
    layoutContent();
    repaint();

    // The callbacks below may delete the overlay; the SafePointer shows whether members can still
    // be touched after they return.
    juce::Component::SafePointer<SlideInOverlay> self (this);
    if (opening)
    {
        auto* content = activeContent.getComponent();
        if (onOpened)
            onOpened (content);
        if (self == nullptr)
            return;
        if (auto* shown = activeContent.getComponent(); shown != nullptr && (shown->isShowing() || shown->isOnDesktop()))
            shown->grabKeyboardFocus();
        return;
    }

    auto* closed = activeContent.getComponent();
    if (closed != nullptr)
        closed->setVisible (false);
    // activeContent is cleared before onClosed runs, so a show called from inside onClosed opens
    // directly instead of being queued.
    activeContent = nullptr;
    setVisible (false);
    if (onClosed)
        onClosed (closed);
    if (self == nullptr)
        return;

    if (auto* next = queuedContent.getComponent())
    {
        queuedContent = nullptr;
        show (next);
    }
}

void SlideInOverlay::layoutContent()
{
    if (auto* content = activeContent.getComponent())
    {
        const auto w = getWidth();
        // Progress 0 puts the content one full width to the right, outside the overlay, and 1 puts
        // it at x = 0. At width 400 and progress 0.25, x = 300.
        const auto x = (int) ((1.0f - progress) * (float) w);
        content->setBounds (x, 0, w, getHeight());
    }
    repaint();
}

void SlideInOverlay::paint (juce::Graphics& g)
{
    // The backdrop alpha follows progress linearly, up to 0.55 when fully open; nothing is drawn
    // at 0.
    const auto alpha = backdropMaxAlpha * progress;
    if (alpha > 0.0f)
        g.fillAll (juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, alpha));
}

void SlideInOverlay::resized()
{
    layoutContent();
}

void SlideInOverlay::mouseDown (const juce::MouseEvent&)
{
    // Only presses on the backdrop reach the overlay itself; presses on the sheet go to the sheet.
    if (isEnabled())
        close();
}

bool SlideInOverlay::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Returning false leaves keys other than Escape, and all keys while disabled, to other
    // listeners.
    if (! isEnabled() || key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    close();
    return true;
}

} // namespace brindlewood::ui_pro::overlays
