#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brindlewood::ui_pro::overlays
{

/** Shows one content component at a time as a sheet that slides in from the right over a
    dimmed backdrop (200 ms cubic ease-out) and slides out again (160 ms cubic ease-in) on
    Escape, a backdrop click or close(). Showing another component while one is shown closes
    the current one first and opens the newcomer afterwards. The overlay never owns or deletes
    its content; the owner learns through onOpened and onClosed when an animation has ended.
    The animation follows elapsed time on a clock (by default juce::Time's high-resolution
    millisecond counter). Message thread only. */
class SlideInOverlay : public juce::Component,
                       public juce::Timer,
                       public juce::KeyListener
{
public:
    /** A time source in milliseconds; only differences between readings matter. */
    using Clock = std::function<double()>;

    /** A hidden overlay with no content that intercepts clicks and wants keyboard focus. */
    SlideInOverlay();
    ~SlideInOverlay() override;

    /** Shows target (null is ignored): opens it, or queues it behind the closing of the current content. */
    void show (juce::Component* target);
    /** Starts closing the current content; nothing when nothing is shown or animating. */
    void close();
    /** Closes target when it is fully open, otherwise shows it (null is ignored). */
    void toggle (juce::Component* target);

    /** Replaces the clock the animation reads (tests and hosts that drive time); null restores the default. */
    void setClock (Clock newClock);

    /** 0 = content fully outside to the right, 1 = content fully in place. */
    float getProgress() const noexcept { return progress; }
    /** True while an animation runs. */
    bool isAnimating() const noexcept { return animating; }
    /** True when the running or last animation went towards open. */
    bool isOpening() const noexcept { return opening; }
    /** The component shown or being animated, or null. */
    juce::Component* getActiveContent() const noexcept { return activeContent.getComponent(); }
    /** The component waiting for the current one to close, or null. */
    juce::Component* getQueuedContent() const noexcept { return queuedContent.getComponent(); }

    /** An opening animation completed; the argument is the shown content. */
    std::function<void (juce::Component*)> onOpened;
    /** A closing animation completed; the argument is the closed content, null if it was deleted meanwhile. */
    std::function<void (juce::Component*)> onClosed;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    /** Escape closes (and is consumed); other keys pass on. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;
    using juce::Component::keyPressed;
    /** Advances the running animation to the clock's current time (60 Hz while animating). */
    void timerCallback() override;

private:
    void startAnimation (bool open);
    void runAnimation();
    void finishAnimation();
    void layoutContent();
    double now() const;

    juce::Component::SafePointer<juce::Component> activeContent;
    juce::Component::SafePointer<juce::Component> queuedContent;
    float progress = 0.0f;
    bool animating = false;
    bool opening = false;
    double startTimeMs = 0.0;
    float startProgress = 0.0f;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SlideInOverlay)
};

/** Cubic ease-out, 1 - (1 - t)^3, for t in 0..1. */
float easeOutCubic (float t);
/** Cubic ease-in, t^3, for t in 0..1. */
float easeInCubic (float t);

} // namespace brindlewood::ui_pro::overlays
