#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brindlewood::ui_pro::controls
{

/** A vertical marker line with a square knob at its top that shows one crossover frequency on
    a logarithmic axis spanning the component's whole width (left column = axis minimum, right
    column = axis maximum) and lets the user drag it sideways inside its limits. Message thread
    only. Setters ignore non-finite frequencies and limits; setRange repairs them like
    out-of-range values. */
class DraggableCrossoverHandle : public juce::Component
{
public:
    /** Axis ends and limits in Hz, handed by value to setRange. */
    struct Range
    {
        float min;   ///< Frequency at the left column.
        float max;   ///< Frequency at the right column.
        float lower; ///< Lowest frequency the handle accepts.
        float upper; ///< Highest frequency the handle accepts.
    };

    /** A low-crossover handle at 250 Hz on 20 Hz..20 kHz, sized 12 x 200. */
    DraggableCrossoverHandle();
    ~DraggableCrossoverHandle() override;

    /** 0 = low crossover, anything else = high crossover; a new kind moves the frequency to the
        kind's preferred value (250 Hz or 2500 Hz) inside the limits. No callback. */
    void setKind (int newKind);
    /** The kind set last. */
    int getKind() const noexcept { return kind; }

    /** Repairs and stores axis and limits, clamps the frequency to them and repaints. No callback. */
    void setRange (Range newRange);
    /** The stored axis ends and limits. */
    Range getRange() const noexcept { return { rangeMin, rangeMax, lowerLimit, upperLimit }; }

    /** Moves to hz clamped to the limits; repaints on a change. No callback. */
    void setFrequency (float hz);
    /** Narrows or widens the limits (clamped to the axis, sorted) and keeps the frequency inside. No callback. */
    void setAllowedRange (float lower, float upper);
    /** A programmatic move told as a whole gesture: start, change (only if the clamped value
        differs), end. Returns the clamped value. */
    float setFrequencyNotifying (float hz);
    /** Current frequency in Hz. */
    float getFrequency() const noexcept { return frequency; }
    /** True while a mouse drag is in progress. */
    bool isDragging() const noexcept { return dragging; }

    /** Pixel column of any frequency on the axis (rounded, ties to even). */
    int frequencyToX (float hz) const;
    /** Pixel column of the current frequency. */
    int getLineX() const;
    /** Frequency in Hz of a pixel column; columns outside the component give the axis ends. */
    float xToFrequency (int x) const;
    /** The 12-px zone around the line that starts a drag. */
    juce::Rectangle<int> getGrabBounds() const;
    /** The 2-px line itself. */
    juce::Rectangle<int> getLineBounds() const;
    /** hz clamped to the effective limits (the limits intersected with the axis). */
    float clampToLimits (float hz) const;

    /** min * (max / min)^t with t clamped to 0..1; min when the axis is invalid (min <= 0 or min >= max). */
    static float normalisedToFrequency (float t, float min, float max);
    /** Position 0..1 of f (clamped to the axis) on the log axis min..max; 0 when the axis is invalid. */
    static float frequencyToNormalised (float f, float min, float max);

    std::function<void()> onDragStart;                 ///< A drag gesture began.
    std::function<void (float hz)> onFrequencyChanged; ///< The frequency changed during a gesture.
    std::function<void()> onDragEnd;                   ///< A drag gesture ended.

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

private:
    int kind = 0;
    float rangeMin = 20.0f;
    float rangeMax = 20000.0f;
    float lowerLimit = 20.0f;
    float upperLimit = 20000.0f;
    float frequency = 250.0f;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DraggableCrossoverHandle)
};

} // namespace brindlewood::ui_pro::controls
