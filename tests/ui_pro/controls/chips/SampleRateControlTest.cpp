/*
 * Checks the sample rate chip. Rates in hertz are stored after sanitising and shown in kilohertz
 * with one decimal under an "SR" caption, in a fixed 82 by 44 size, starting at 48 kHz. Unlike the
 * load and latency cases, each case here also checks the stored value returned by
 * sanitiseSampleRate.
 */
#include "ui_pro/controls/chips/SampleRateControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace brindlewood::ui_pro::controls
{
namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST (SampleRateControl, SanitisesAndFormatsKilohertz)
{
    struct Case { double hz; double stored; const char* shown; };
    // Non-finite, zero and negative rates fall back to 48000 rather than to zero. Finite rates are
    // clamped to 1000 to 384000, so 500 is stored as 1000 and 384001 as 384000.
    const Case cases[] = {
        { nan, 48000.0, "48.0 kHz" },   { inf, 48000.0, "48.0 kHz" },  { -inf, 48000.0, "48.0 kHz" },
        { 0.0, 48000.0, "48.0 kHz" },   { -1.0, 48000.0, "48.0 kHz" }, { 500.0, 1000.0, "1.0 kHz" },
        { 1000.0, 1000.0, "1.0 kHz" },  { 44100.0, 44100.0, "44.1 kHz" }, { 88200.0, 88200.0, "88.2 kHz" },
        { 96000.0, 96000.0, "96.0 kHz" }, { 384000.0, 384000.0, "384.0 kHz" },
        { 384001.0, 384000.0, "384.0 kHz" }, { 1.0e12, 384000.0, "384.0 kHz" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.hz);
        EXPECT_EQ (SampleRateControl::sanitiseSampleRate (c.hz), c.stored);
        EXPECT_EQ (SampleRateControl::formatSampleRate (c.hz), c.shown);

        SampleRateControl chip;
        chip.setSampleRate (c.hz);
        EXPECT_EQ (chip.getValueText(), c.shown);
        EXPECT_EQ (chip.getDisplayText(), juce::String ("SR\n") + c.shown);
    }
}

TEST (SampleRateControl, StartsAt48kHzInItsTokenSize)
{
    SampleRateControl chip;
    EXPECT_EQ (chip.getValueText(), "48.0 kHz");
    EXPECT_EQ (chip.getBounds(), juce::Rectangle<int> (0, 0, 82, 44));
    EXPECT_EQ (chip.getPreferredBounds(), chip.getBounds());
}

TEST (SampleRateControl, RepaintsOnlyWhenTheShownValueChanges)
{
    SampleRateControl chip;
    chip.setVisible (true);
    test::RepaintCounter repaints (chip);
    chip.setSampleRate (48000.0);
    chip.setSampleRate (nan); // falls back to the rate already shown
    EXPECT_EQ (repaints.count(), 0);
    // Only the change to 44.1 kHz repaints; repeating the same rate does not.
    chip.setSampleRate (44100.0);
    chip.setSampleRate (44100.0);
    EXPECT_EQ (repaints.count(), 1);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
