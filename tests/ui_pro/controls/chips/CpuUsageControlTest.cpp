/*
 * Checks the CPU load chip. Readings are sanitised into a fixed range and shown to one decimal
 * with a percent sign. The chip starts at zero in a fixed 72 by 44 size and takes no keyboard
 * focus. It repaints only when the shown text changes, and then only over the value's line. Each
 * case drives both the static formatter and a fresh chip, so the two paths are held to the same
 * text.
 */
#include "ui_pro/controls/chips/CpuUsageControl.h"

#include "ui_pro/controls/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace brindlewood::ui_pro::controls
{
namespace
{
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST (CpuUsageControl, SanitisesAndFormatsTheLoad)
{
    struct Case { float percent; const char* shown; };
    // Non-finite and negative inputs show 0.0%. 99.96 rounds up to 100.0%. Anything above 999.9,
    // such as 1500 or 1e30, is clamped and shows 999.9%.
    const Case cases[] = {
        { nan, "0.0%" },   { inf, "0.0%" },       { -inf, "0.0%" },
        { -3.0f, "0.0%" }, { -0.0f, "0.0%" },     { -0.04f, "0.0%" },
        { 0.0f, "0.0%" },  { 0.04f, "0.0%" },     { 12.34f, "12.3%" },
        { 99.96f, "100.0%" }, { 999.9f, "999.9%" }, { 1500.0f, "999.9%" },
        { 1.0e30f, "999.9%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.percent);
        EXPECT_EQ (CpuUsageControl::formatUsagePercent (c.percent), c.shown);

        CpuUsageControl chip;
        chip.setUsagePercent (c.percent);
        EXPECT_EQ (chip.getValueText(), c.shown);
        // The display text is the caption line followed by the same value text that getValueText
        // returns.
        EXPECT_EQ (chip.getDisplayText(), juce::String ("CPU:\n") + c.shown);
    }
    EXPECT_EQ (CpuUsageControl::sanitiseUsagePercent (nan), 0.0f);
    EXPECT_EQ (CpuUsageControl::sanitiseUsagePercent (1500.0f), 999.9f);
}

TEST (CpuUsageControl, StartsAtZeroInItsTokenSize)
{
    CpuUsageControl chip;
    EXPECT_EQ (chip.getValueText(), "0.0%");
    EXPECT_EQ (chip.getBounds(), juce::Rectangle<int> (0, 0, 72, 44));
    EXPECT_EQ (chip.getPreferredBounds(), chip.getBounds());
    EXPECT_FALSE (chip.getWantsKeyboardFocus());
}

TEST (CpuUsageControl, RepaintsOnlyWhenTheShownValueChanges)
{
    CpuUsageControl chip;
    chip.setVisible (true);

    test::RepaintCounter repaints (chip);

    // Worked trace: 12.5 repaints once (count 1). nan, -3 and inf all sanitise to 0 (count 2).
    // 1500 and 2000 both clamp to 999.9 (count 3). 0.93 shows 0.9% (count 4), and 0.94 and 0.87
    // also round to 0.9%.
    chip.setUsagePercent (12.5f);
    chip.setUsagePercent (12.5f);
    EXPECT_EQ (repaints.count(), 1);

    // Every unusable reading is the same 0 once sanitised: one change, then none.
    chip.setUsagePercent (nan);
    chip.setUsagePercent (-3.0f);
    chip.setUsagePercent (inf);
    EXPECT_EQ (repaints.count(), 2);

    chip.setUsagePercent (1500.0f);
    chip.setUsagePercent (2000.0f);
    EXPECT_EQ (repaints.count(), 3);

    // A new load that reads the same at one decimal changes nothing shown.
    chip.setUsagePercent (0.93f);
    chip.setUsagePercent (0.94f);
    chip.setUsagePercent (0.87f);
    EXPECT_EQ (repaints.count(), 4);
}

// A new reading repaints the value's line only: every pixel that differs between the pictures
// before and after lies in the area asked for.
TEST (CpuUsageControl, RepaintsTheValueLineOnly)
{
    CpuUsageControl chip;
    chip.setVisible (true);
    chip.setUsagePercent (0.9f);
    const auto before = chip.createComponentSnapshot (chip.getLocalBounds());
    test::RepaintCounter repaints (chip);
    chip.setUsagePercent (188.8f);
    ASSERT_EQ (repaints.count(), 1);
    // A repaint area shorter than the chip shows that the caption line is not asked to repaint.
    // The pixel comparison then checks that every visible change lies inside that area.
    EXPECT_LT (repaints.area().getBounds().getHeight(), chip.getHeight());
    const auto change = test::changeBetween (before, chip.createComponentSnapshot (chip.getLocalBounds()), repaints.area());
    EXPECT_GT (change.changed, 0);
    EXPECT_EQ (change.outside, 0);
}

} // namespace
} // namespace brindlewood::ui_pro::controls
