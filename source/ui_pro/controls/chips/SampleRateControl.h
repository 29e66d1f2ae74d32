#pragma once

#include "ui_pro/controls/chips/ReadingChip.h"

namespace brindlewood::ui_pro::controls
{

/** Footer chip showing the host sample rate: "SR" over kilohertz with one decimal.
    Read-only; the owner pushes values from its status timer. Message thread only. */
class SampleRateControl : public ReadingChip
{
public:
    /** Rate shown before any value arrives, and for unusable values, in Hz. */
    static constexpr double defaultSampleRateHz = 48000.0;
    /** Lowest rate shown, in Hz. */
    static constexpr double minSampleRateHz = 1000.0;
    /** Highest rate shown, in Hz. */
    static constexpr double maxSampleRateHz = 384000.0;

    /** 48000 Hz, sized from the tokens. */
    SampleRateControl();

    /** Shows the rate in Hz (sanitised as sanitiseSampleRate); repaints only on change. */
    void setSampleRate (double sampleRateHz);

    /** The rate sanitised, in kHz with one decimal and " kHz", e.g. "44.1 kHz". */
    static juce::String formatSampleRate (double sampleRateHz);
    /** Non-finite or not above 0 gives 48000; otherwise clamped to 1000..384000 Hz. */
    static double sanitiseSampleRate (double sampleRateHz);

    juce::String getValueText() const override;

private:
    double rateHz = defaultSampleRateHz;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleRateControl)
};

} // namespace brindlewood::ui_pro::controls
