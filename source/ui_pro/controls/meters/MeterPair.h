#pragma once

#include "ui_pro/controls/meters/SmallMeter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace brindlewood::ui_pro::controls
{

/** Readout text of a meter level in dB: "-" at or below -47.9 dB, else one decimal place. */
juce::String meterReadoutText (float readoutDb);

/** Two SmallMeters stacked, each with a caption on its left and a dB readout on its right
    (the editor's "IN L"/"IN R" and "OUT L"/"OUT R"). Ignores the mouse. Message thread. */
class MeterPair : public juce::Component
{
public:
    /** A pair with the two row captions. */
    MeterPair (const juce::String& caption0, const juce::String& caption1);
    ~MeterPair() override;

    /** Feeds both meters linear gains, takes their shown levels as the readouts, repaints. */
    void setLevels (float gain0, float gain1);
    /** Sets the two meters' bar colours. */
    void setColours (juce::Colour colour0, juce::Colour colour1);
    /** Gives both meters a clock in milliseconds (see SmallMeter::setClock), for tests. */
    void setClock (const SmallMeter::Clock& clock);

    /** The readout of a row (0 or 1) in dB; -60 before the first update. */
    float getReadoutDb (int row) const;
    /** The meter of a row (0 or 1). */
    const SmallMeter& getMeter (int row) const;
    /** The caption of a row (0 or 1). */
    const juce::Label& getCaption (int row) const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::array<SmallMeter, 2> meters;
    std::array<juce::Label, 2> captions;
    std::array<float, 2> readoutDb;

    juce::Rectangle<int> readoutArea (size_t row) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterPair)
};

} // namespace brindlewood::ui_pro::controls
