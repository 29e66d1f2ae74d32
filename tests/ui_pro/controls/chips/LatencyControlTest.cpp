/*
 * Checks the latency chip the same way as the load chip. Milliseconds are sanitised to 0 when
 * non-finite or negative and clamped at 999.9. They are shown with one decimal and an " ms" suffix
 * under a caption line, in a fixed 86 by 44 size.
 */
#include "ui_pro/controls/chips/LatencyControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace brindlewood::ui_pro::controls
{
namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST (LatencyControl, SanitisesAndFormatsMilliseconds)
{
    struct Case { float milliseconds; const char* shown; };
    // 69.66 rounds to 69.7 ms, while 1000 and 1e9 both clamp to 999.9 ms.
    const Case cases[] = {
        { nan, "0.0 ms" },     { inf, "0.0 ms" },     { -inf, "0.0 ms" },   { -1.0f, "0.0 ms" },
        { 0.04f, "0.0 ms" },   { 12.34f, "12.3 ms" }, { 8.0f, "8.0 ms" },   { 69.66f, "69.7 ms" },
        { 999.9f, "999.9 ms" }, { 1000.0f, "999.9 ms" }, { 1.0e9f, "999.9 ms" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.milliseconds);
        EXPECT_EQ (LatencyControl::formatLatencyMs (c.milliseconds), c.shown);

        LatencyControl chip;
        chip.setLatencyMs (c.milliseconds);
        EXPECT_EQ (chip.getValueText(), c.shown);
        EXPECT_EQ (chip.getDisplayText(), juce::String ("LATENCY\n") + c.shown);
    }
    EXPECT_EQ (LatencyControl::sanitiseLatencyMs (-inf), 0.0f);
}

TEST (LatencyControl, StartsAtZeroInItsTokenSize)
{
    LatencyControl chip;
    EXPECT_EQ (chip.getValueText(), "0.0 ms");
    EXPECT_EQ (chip.getBounds(), juce::Rectangle<int> (0, 0, 86, 44));
    EXPECT_EQ (chip.getPreferredBounds(), chip.getBounds());
}

TEST (LatencyControl, RepaintsOnlyWhenTheShownValueChanges)
{
    LatencyControl chip;
    chip.setVisible (true);
    test::RepaintCounter repaints (chip);
    // The chip starts at 0.0 ms and nan sanitises to 0, so neither call changes the text or asks
    // for a repaint. The second 32 ms call is likewise a no-op.
    chip.setLatencyMs (0.0f);
    chip.setLatencyMs (nan);
    EXPECT_EQ (repaints.count(), 0);
    chip.setLatencyMs (32.0f);
    chip.setLatencyMs (32.0f);
    EXPECT_EQ (repaints.count(), 1);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
