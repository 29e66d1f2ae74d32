#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace brindlewood::ui_pro::controls
{

/** Meter level in dB of a linear gain: 20 log10 (gain) clamped to -48..+12; gains at or
    below 0.000001, and non-finite gains, read as the floor (-48). */
float gainToMeterDb (float linearGain);

/** A compact horizontal meter of 24 segments from -48 to +12 dB: rises at once, falls at
    36 dB per second between updates (no timer of its own), amber from 0 dB and red from
    +6 dB. Ignores the mouse. Message thread. */
class SmallMeter : public juce::Component
{
public:
    /** A clock in milliseconds; the meter's fall is measured with it. */
    using Clock = std::function<double()>;

    SmallMeter();
    ~SmallMeter() override;

    /** Feeds a linear gain; the shown level rises to it at once or falls towards it, and the
        meter repaints when the number of lit segments changes. */
    void setLevel (float linearGain);
    /** Sets the colour of lit segments below 0 dB; repaints only when it changed. */
    void setColour (juce::Colour newBarColour);
    using juce::Component::setColour;
    /** Replaces the clock (by default juce::Time::getMillisecondCounterHiRes), for tests. */
    void setClock (Clock newClock);

    /** The shown level in dB, -48..+12. */
    float getLevelDb() const noexcept { return levelDb; }

    void paint (juce::Graphics& g) override;

private:
    /** The area of segments [first, end), with their antialiased edges. */
    juce::Rectangle<int> segmentsArea (int first, int end) const;

    float levelDb;
    double lastUpdateMs = 0.0;
    juce::Colour barColour;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SmallMeter)
};

} // namespace brindlewood::ui_pro::controls
