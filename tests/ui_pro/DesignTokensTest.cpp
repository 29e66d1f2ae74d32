/*
 * Checks the ui_pro design-token functions against fixed values. accentColour must read a table by
 * index, with defined repeats and a fallback to the default accent. uiScale and fitDesignBounds
 * must scale the 1672 x 951 design into given bounds, with a floor and a rule for empty bounds.
 * The DesignTokens record's blocks must sit at fixed offsets, counted in 4-byte fields, and sample
 * values from each accessor are pinned, so a shifted or resized block fails here first.
 */
#include "ui_pro/DesignTokens.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace brindlewood::ui_pro
{
namespace
{

TEST (DesignTokens, AccentColourLooksUpTheTableAndFallsBackToTheDefault)
{
    struct Case { int index; juce::uint32 expectedArgb; };
    // The record's accent table spans 31 fields (33 to 64 in the offset test below), so index 30
    // is the last entry and 31 falls back to the default.
    const Case cases[] = {
        { 0, 0xfff67f2d },   // the default accent
        { -1, 0xfff67f2d },  // below the table
        { 31, 0xfff67f2d },  // above the table
        { 1, 0xffe8b51b },
        { 14, 0xfffb783e },
        { 15, 0xfff67f2d },  // 15 and 16 repeat the default
        { 16, 0xfff67f2d },
        { 17, 0xffe8b51b },  // 17-28 repeat 1-12
        { 28, 0xffff7668 },
        { 29, 0xffe8b51b },  // 29 repeats 1
        { 30, 0xffaab2ba },  // neutral grey
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (accentColour (c.index).getARGB(), c.expectedArgb);
    }
    // Compares whole Colour values, so each of 17 to 28 must equal its counterpart from 1 to 12
    // exactly, alpha included.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ (accentColour (16 + i), accentColour (i)) << "index " << 16 + i;
    EXPECT_EQ (defaultAccentColour(), accentColour (0));
}

TEST (DesignTokens, UiScaleIsTheSmallerRatioWithAFloor)
{
    struct Case { juce::Rectangle<int> bounds; float expected; };
    // Scale is the smaller of width/1672 and height/951: 836 x 951 gives min(0.5, 1.0) = 0.5. For
    // 10 x 10, 10/1672 ≈ 0.006 lies below the floor, so 0.01 is returned. Zero or negative sizes
    // give 1.
    const Case cases[] = {
        { { 0, 0, 1672, 951 }, 1.0f },
        { { 0, 0, 836, 951 }, 0.5f },
        { { 0, 0, 1672, 1902 }, 1.0f },     // width limits
        { { 40, 30, 3344, 1902 }, 2.0f },   // the position does not matter
        { { 0, 0, 0, 500 }, 1.0f },         // empty: unscaled
        { { 0, 0, 500, 0 }, 1.0f },
        { { 0, 0, -20, 500 }, 1.0f },
        { { 0, 0, 10, 10 }, 0.01f },        // the floor
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());
        EXPECT_FLOAT_EQ (uiScale (c.bounds), c.expected);
    }
}

TEST (DesignTokens, FitDesignBoundsCentresTheScaledDesign)
{
    struct Case { juce::Rectangle<int> bounds; juce::Rectangle<int> expected; };
    // 2000 x 951 scales by min(1.196, 1) = 1, so the design keeps 1672 wide and sits (2000 - 1672)
    // / 2 = 164 in.
    const Case cases[] = {
        { { 0, 0, 2000, 951 }, { 164, 0, 1672, 951 } },
        { { 0, 0, 1672, 951 }, { 0, 0, 1672, 951 } },
        // Scale 0.5: 475.5 rounds to the even 476; (951 - 476) / 2 truncates to 237.
        { { 100, 50, 836, 951 }, { 100, 50 + 237, 836, 476 } },
        // The 0.01 floor: 16.72 -> 17, 9.51 -> 10; (5 - 17) / 2 = -6 and (5 - 10) / 2 = -2.
        { { 0, 0, 5, 5 }, { -6, -2, 17, 10 } },
        // Empty bounds keep the design size, centred on them.
        { { 10, 10, 0, 500 }, { 10 - 836, 10 - 225, 1672, 951 } },
    };
    // In the empty case, (500 - 951) / 2 = -225.5 truncates toward zero to -225, which gives the y
    // of 10 - 225.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bounds.toString());
        EXPECT_EQ (fitDesignBounds (c.bounds), c.expected);
    }
}

TEST (DesignTokens, BlocksSitAtTheirFieldOffsetsInRecordOrder)
{
    // Offsets are counted in 32-bit fields, so a block's size is the difference to the next start;
    // for example, the palette spans 33 - 4 = 29 fields.
    constexpr size_t field = 4;
    struct Case { const char* block; size_t offsetBytes; size_t expectedField; };
    // offsetof on a record of JUCE value types: all are standard-layout 32-bit fields.
    const Case cases[] = {
        { "designSize", offsetof (DesignTokens, designSize), 0 },
        { "palette", offsetof (DesignTokens, palette), 4 },
        { "accentTable", offsetof (DesignTokens, accentTable), 33 },
        { "spacingScale", offsetof (DesignTokens, spacingScale), 64 },
        { "componentMetrics", offsetof (DesignTokens, componentMetrics), 78 },
        { "cornerRadii", offsetof (DesignTokens, cornerRadii), 107 },
        { "strokeWidths", offsetof (DesignTokens, strokeWidths), 112 },
        { "typography", offsetof (DesignTokens, typography), 119 },
        { "knobMetrics", offsetof (DesignTokens, knobMetrics), 195 },
        { "insetPlateMetrics", offsetof (DesignTokens, insetPlateMetrics), 269 },
        { "headerSlotRects", offsetof (DesignTokens, headerSlotRects), 310 },
        { "editorLayoutMetrics", offsetof (DesignTokens, editorLayoutMetrics), 338 },
        { "cpuUsageMetrics", offsetof (DesignTokens, cpuUsageMetrics), 380 },
        { "latencyMetrics", offsetof (DesignTokens, latencyMetrics), 394 },
        { "sampleRateMetrics", offsetof (DesignTokens, sampleRateMetrics), 408 },
        { "outputModeMetrics", offsetof (DesignTokens, outputModeMetrics), 422 },
        { "oversamplingMetrics", offsetof (DesignTokens, oversamplingMetrics), 441 },
        { "undoRedoMetrics", offsetof (DesignTokens, undoRedoMetrics), 475 },
        { "abControlMetrics", offsetof (DesignTokens, abControlMetrics), 492 },
        { "menuMetrics", offsetof (DesignTokens, menuMetrics), 509 },
        { "resizeGripMetrics", offsetof (DesignTokens, resizeGripMetrics), 547 },
        { "presetBrowserMetrics", offsetof (DesignTokens, presetBrowserMetrics), 554 },
        { "end of record", sizeof (DesignTokens), 744 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.block);
        // The end-of-record case makes sizeof exactly 744 fields (2976 bytes), so the record has
        // no trailing padding.
        EXPECT_EQ (c.offsetBytes, c.expectedField * field);
    }
}

TEST (DesignTokens, ValuesTheKitPaintsWith)
{
    // A sample across blocks, each at the far end of its block so a shifted field shows.
    EXPECT_EQ (designSize().width, 1672);
    EXPECT_EQ (designSize().height, 951);
    EXPECT_EQ (palette()[PaletteColour::rootRadialTint].getARGB(), 0x0f50788cu);
    EXPECT_EQ (palette()[PaletteColour::dangerRed].getARGB(), 0xffff4d4fu);
    EXPECT_EQ (palette()[PaletteColour::reserved28].getARGB(), 0xff5bd78fu);
    EXPECT_EQ (spacingScale().headerStripHeight(), 68);
    EXPECT_EQ (componentMetrics().unused.back(), 8);
    EXPECT_EQ (cornerRadii().rootBackground, 12);
    EXPECT_FLOAT_EQ (typography().versionLabelHeight, 14.0f);
    EXPECT_FLOAT_EQ (typography().unused35, 0.3f);
    EXPECT_FLOAT_EQ (knobMetrics().highlightGradientOffset, 0.58f);
    EXPECT_EQ (knobMetrics().dragDistanceFullRange, 140);
    EXPECT_EQ (insetPlateMetrics().style4DashedOutline.getARGB(), 0xff38414au);
    EXPECT_EQ (insetPlateMetrics().speckleRowStep, 11);
    EXPECT_EQ (headerSlotRects().slot (4), juce::Rectangle<int> (1620, 18, 38, 32));
    EXPECT_EQ (latencyMetrics().width, 86);
    EXPECT_EQ (sampleRateMetrics().disabledText.getARGB(), 0xff4a535bu);
    EXPECT_EQ (outputModeMetrics().knob, juce::Rectangle<int> (76, 0, 96, 44));
    EXPECT_EQ (oversamplingMetrics().rowSelected.getARGB(), 0x33181512u);
    EXPECT_EQ (menuMetrics().iconDisabled.getARGB(), 0xff4a535bu);
    EXPECT_EQ (resizeGripMetrics().dragging.getARGB(), 0x99f67f2du);
    // These two checks read the record's final block, where a shift in any earlier block would
    // land.
    EXPECT_EQ (presetBrowserMetrics().layout.back(), 74);
    EXPECT_EQ (presetBrowserMetrics().colours.back().getARGB(), 0xfff67f2du);
}

} // namespace
} // namespace brindlewood::ui_pro
