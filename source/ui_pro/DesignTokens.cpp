/*
 * Builds the UI's one design-token record once and hands out references into it. getDesignTokens
 * constructs the record lazily in a function-local static, and every accessor below returns a part
 * of that single object, so the references stay valid for the rest of the program.
 * makeDesignTokens fills each block positionally from fixed literals, and buildCount counts how
 * often it ran. accentColour, uiScale and fitDesignBounds derive values from the record: a
 * bounds-checked accent lookup, the scale that fits the design size into given bounds, and the
 * centred rectangle at that scale.
 */
#include "ui_pro/DesignTokens.h"

#include <atomic>

namespace brindlewood::ui_pro
{
// A Rectangle<int> counts as four 32-bit fields here, a Colour as one.
static_assert (sizeof (juce::Colour) == 4 && sizeof (juce::Rectangle<int>) == 16,
               "token fields are 32 bits each");
// Together with the assert above, this holds the record at 2976 bytes: adding, removing or
// resizing a field breaks the build until this count is updated.
static_assert (sizeof (DesignTokens) == 744 * 4, "the token record holds 744 fields of 32 bits");

namespace
{
    // Raised on each run of makeDesignTokens, which only getDesignTokens calls, so it reads 0
    // before the first access and 1 afterwards.
    std::atomic<int> buildCount { 0 };

    using C = juce::Colour;
    using R = juce::Rectangle<int>;

    // The three status chips share every value except the first, the width passed in: 72, 86 and
    // 82.
    StatusChipMetrics makeStatusChip (int width)
    {
        return { width, 44, 4, 8, 6, 20, 11.0f, 15.0f,
                 C (0xff0b1013), C (0xff090c0e), C (0xff252d34), C (0xffaab2ba), C (0xfff2f4f6), C (0xff4a535b) };
    }

    // Fills the record block by block, in record order. Blocks that nothing reads stay zero.
    DesignTokens makeDesignTokens()
    {
        buildCount.fetch_add (1);
        // Value-initialised, so every field no block below assigns stays zero.
        DesignTokens t {};

        t.designSize = { 1672, 951, 1338, 761 };

        // 29 colours assigned by position; inserting one shifts every later palette slot.
        t.palette.colours = { C (0xff0a0d0f), C (0xff10161a), C (0xff050708), C (0x0f50788c), C (0xff101418),
                              C (0xff151b20), C (0xff07090b), C (0xeb0c1114), C (0xf20e1418), C (0xf5121414),
                              C (0x09ffffff), C (0xff252d34), C (0xff3a4650), C (0x40b4c8d2), C (0xbff67f2d),
                              C (0x1a646e73), C (0x73000000), C (0x4d000000), C (0xfff2f4f6), C (0xffaab2ba),
                              C (0xff68727d), C (0xff4a535b), C (0xffd9e0e6), C (0xfff67f2d), C (0xfff67f2d),
                              C (0x33f67f2d), C (0xffffc857), C (0xffff4d4f), C (0xff5bd78f) };

        // Entries 15 and 16 repeat the default, 17-28 repeat 1-12, 29 repeats 1, 30 is neutral grey.
        const std::array<C, 15> accents { C (0xfff67f2d), C (0xffe8b51b), C (0xffb8e620), C (0xff4cd964),
                                          C (0xff22d68a), C (0xff20c7d8), C (0xff3e87f5), C (0xff7d82ff),
                                          C (0xffb26dff), C (0xffe674ff), C (0xffff78c9), C (0xffff858c),
                                          C (0xffff7668), C (0xffff704f), C (0xfffb783e) };
        constexpr size_t firstRepeat = 15, secondCycleStart = 17, lastRepeat = 29, neutralIndex = 30;
        // Entries 0-14 are the fifteen accents in order.
        for (size_t i = 0; i < firstRepeat; ++i)
            t.accentTable[i] = accents[i];
        t.accentTable[firstRepeat] = accents[0];
        t.accentTable[firstRepeat + 1] = accents[0];
        // Entry i takes accent i - 16: entry 17 gets accents[1], entry 20 gets accents[4], entry
        // 28 gets accents[12].
        for (size_t i = secondCycleStart; i < lastRepeat; ++i)
            t.accentTable[i] = accents[i - secondCycleStart + 1];
        t.accentTable[lastRepeat] = accents[1];
        t.accentTable[neutralIndex] = C (0xffaab2ba);

        // Fourteen values in the scale's member order.
        t.spacingScale.values = { 4, 4, 8, 12, 16, 24, 3, 5, 7, 1, 68, 56, 28, 54 };

        // Each aggregate below is filled by position, so its literals must follow the struct's
        // member order exactly; a reordered struct shifts values silently unless a type no longer
        // matches.
        t.componentMetrics = { 12, 30, 12, { 24, 8, 12, 12, 16, 13, 18, 10, 18, 18, 24, 16, 22,
                                             18, 14, 14, 12, 8, 6, 10, 6, 14, 12, 12, 14, 8 } };

        t.cornerRadii = { 12, 8, 6, 5, 4 };
        t.strokeWidths = { 1.0f, 1.25f, 1.5f };

        // 39 floats in member order.
        t.typography = { 22.0f, 12.0f, 10.0f, 12.0f, 9.0f, 19.0f, 1.8f, 38.0f, 1.2f, 15.0f,
                         5.0f, 15.0f, 0.0f, 14.0f, 0.0f, 18.0f, 0.8f, 15.0f, 0.6f, 13.0f,
                         0.5f, 20.0f, 0.0f, 12.0f, 0.4f, 14.0f, 0.0f, 14.0f, 0.0f, 14.0f,
                         0.4f, 16.0f, 0.0f, 12.0f, 0.3f, 15.0f, 0.0f, 14.0f, 0.0f };

        // Ints first, then floats, then colours, then three trailing floats, in member order.
        t.knobMetrics = { 86, 96, 2, 16, 18, 42, 5, 1, 24, 54, 140,
                          11.0f, 13.0f, 3.0f, 2.5f, 6.0f, 1.25f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, -0.45f, 2.0f, 2.0f,
                          C (0xfff2f4f6), C (0xfff2f4f6), C (0xff4a535b), C (0xff20262b), C (0xff151a1e),
                          C (0x10ffffff), C (0x00ffffff), C (0x08000000), C (0xff3b444b), C (0xff6a747b),
                          C (0x80515b62), C (0xff050708), C (0x8c606a72), C (0xbffff1a8), C (0x00fff1a8),
                          C (0xff090c0e), C (0xff8f9aa3), C (0xfff67f2d),
                          0.5f, 0.08f, 0.58f };

        t.insetPlateMetrics = { 12, 5, 4, 4,
                                0.5f, 0.035f, 0.52f, 0.88f, 0.07f, 0.62f, 0.34f, 0.055f, 0.05f, 0.035f, 0.03f,
                                13, 11,
                                C (0xff010203),
                                C (0xff14191c), C (0xff14191c), C (0xff14191c), C (0xff354149),
                                C (0xff030506), C (0xff030607), C (0xff293238), C (0xff20282d),
                                C (0xff0b1013), C (0xff070b0d), C (0xff040608), C (0xff1f272e),
                                C (0xff11171c), C (0xff0a0e11), C (0xff050708), C (0xff263038),
                                C (0xff171b1c), C (0xff111313), C (0xff080909),
                                C (0x33151c21), C (0x660a0e11), C (0x33050708), C (0xff38414a) };

        // Rectangles are (x, y, width, height): the first slot spans x 1108 to 1394 at y 18, 32
        // high.
        t.headerSlotRects.slots = { R (1108, 18, 286, 32), R (1406, 18, 78, 32), R (1498, 18, 70, 32),
                                    R (1620, 18, 38, 32), R (1024, 18, 72, 32), R (1572, 18, 40, 32),
                                    R (1086, 30, 56, 24) };

        t.editorLayoutMetrics = { R (12, 883, 1648, 56), 12, 6, 5,
                                  C (0xff07090b), C (0xff252d34), C (0xff1b2228) };

        // Eight rectangles, matching the eight-element array that footerItemRects returns.
        t.footerItemRects = { R (12, 6, 104, 44), R (124, 6, 80, 44), R (212, 6, 100, 44), R (320, 4, 505, 48),
                              R (845, 4, 505, 48), R (1370, 6, 130, 44), R (1510, 6, 72, 44), R (1592, 6, 68, 44) };

        t.cpuUsageMetrics = makeStatusChip (72);
        t.latencyMetrics = makeStatusChip (86);
        t.sampleRateMetrics = makeStatusChip (82);

        // Laid out like a status chip with an extra int and an inner rectangle between the sizes
        // and the font heights.
        t.outputModeMetrics = { 174, 44, 4, 8, 6, 20, 72, R (76, 0, 96, 44), 11.0f, 15.0f,
                                C (0xff0b1013), C (0xff090c0e), C (0xff252d34), C (0xffaab2ba), C (0xfff2f4f6),
                                C (0xff4a535b) };

        t.oversamplingMetrics = { 72, 44, 4, 8, 6, 20, 14, 180, 38, 8, 8, 8, 12, 5,
                                  11.0f, 15.0f, 14.0f, 1.35f,
                                  C (0xff0b1013), C (0xff11181d), C (0xff090c0e), C (0xff252d34), C (0xbff67f2d),
                                  C (0xffaab2ba), C (0xffffffff), C (0xff4a535b), C (0xff8f9aa3), C (0xfff67f2d),
                                  C (0x01000000), C (0xf80b1013), C (0xff2b343b), C (0x66000000), C (0x2011181d),
                                  C (0x33181512) };

        t.undoRedoMetrics = { 78, 32, 36, 32, 6, 5, 1.6f, 4.5f, 3.5f,
                              C (0xff0b1013), C (0xff11181d), C (0xff181512), C (0xff090c0e), C (0xff252d34),
                              C (0xffaab2ba), C (0xfff67f2d), C (0xff4a535b) };

        t.abControlMetrics = { 70, 32, 28, 32, 14, 5, 2, 7, 4,
                               C (0xff0b1013), C (0xff11181d), C (0xff090c0e), C (0xffaab2ba), C (0xfff2f4f6),
                               C (0xff68727d), C (0xff4a535b), C (0xfff67f2d) };

        t.menuMetrics = { 38, 32, 5, 16, 2, 4, 320, 220, 620, 42, 34, 12, 8, 12, 8, 8, 5,
                          15.0f, 12.5f, 12.0f,
                          C (0xff0b1013), C (0xff11181d), C (0xff090c0e), C (0xff252d34), C (0xbff67f2d),
                          C (0xf80b1013), C (0xff2b343b), C (0x66000000), C (0x01000000),
                          { C (0x2011181d), C (0xff252d34), C (0xfff2f4f6), C (0xff8f9aa3), C (0xfff67f2d) },
                          C (0xffaab2ba), C (0xfff67f2d), C (0xffff4d4f), C (0xff4a535b) };

        t.resizeGripMetrics = { 18, 3, 5, 1.25f, C (0x887f8a92), C (0xb09aa6ae), C (0x99f67f2d) };

        // Two sizes, then 27 ints and three colours in member order.
        t.presetBrowserMetrics = { 1052, 660,
                                   { 8, 12, 34, 16, 18, 984, 38, 0, 70, 230, 548, 238, 70, 570,
                                     548, 816, 70, 220, 548, 238, 618, 570, 28, 834, 154, 186, 74 },
                                   { C (0xff07090b), C (0x243d4850), C (0xfff67f2d) } };
        return t;
    }
} // namespace

// C++11 function-local static initialisation runs makeDesignTokens exactly once, even when several
// threads call at once; later calls return the same object.
const DesignTokens& getDesignTokens()
{
    // Thread-safe static initialisation: one builder runs, every caller sees the finished record.
    static const DesignTokens tokens = makeDesignTokens();
    return tokens;
}

// Lets callers check that the record was built no more than once.
int designTokensBuildCount() noexcept
{
    return buildCount.load();
}

// Each accessor goes through getDesignTokens, so whichever runs first builds the whole record.
const DesignSize& designSize() { return getDesignTokens().designSize; }
const Palette& palette() { return getDesignTokens().palette; }
// The same entry accentColour returns for any out-of-range index.
const juce::Colour& defaultAccentColour() { return getDesignTokens().accentTable[0]; }
const SpacingScale& spacingScale() { return getDesignTokens().spacingScale; }
const ComponentMetrics& componentMetrics() { return getDesignTokens().componentMetrics; }
const CornerRadii& cornerRadii() { return getDesignTokens().cornerRadii; }
const StrokeWidths& strokeWidths() { return getDesignTokens().strokeWidths; }
const Typography& typography() { return getDesignTokens().typography; }
const KnobMetrics& knobMetrics() { return getDesignTokens().knobMetrics; }
const InsetPlateMetrics& insetPlateMetrics() { return getDesignTokens().insetPlateMetrics; }
const HeaderSlotRects& headerSlotRects() { return getDesignTokens().headerSlotRects; }
const EditorLayoutMetrics& editorLayoutMetrics() { return getDesignTokens().editorLayoutMetrics; }
const std::array<juce::Rectangle<int>, 8>& footerItemRects() { return getDesignTokens().footerItemRects; }
const StatusChipMetrics& cpuUsageMetrics() { return getDesignTokens().cpuUsageMetrics; }
const StatusChipMetrics& latencyMetrics() { return getDesignTokens().latencyMetrics; }
const StatusChipMetrics& sampleRateMetrics() { return getDesignTokens().sampleRateMetrics; }
const OutputModeMetrics& outputModeMetrics() { return getDesignTokens().outputModeMetrics; }
const OversamplingMetrics& oversamplingMetrics() { return getDesignTokens().oversamplingMetrics; }
const UndoRedoMetrics& undoRedoMetrics() { return getDesignTokens().undoRedoMetrics; }
const AbControlMetrics& abControlMetrics() { return getDesignTokens().abControlMetrics; }
const MenuMetrics& menuMetrics() { return getDesignTokens().menuMetrics; }
const ResizeGripMetrics& resizeGripMetrics() { return getDesignTokens().resizeGripMetrics; }
const PresetBrowserMetrics& presetBrowserMetrics() { return getDesignTokens().presetBrowserMetrics; }

// Indices below 1 or at or past the table size return entry 0; accentColour(99) gives the default
// accent, while accentColour(16) returns entry 16, which also holds accents[0].
juce::Colour accentColour (int index)
{
    const auto& table = getDesignTokens().accentTable;
    if (index < 1 || index >= (int) table.size())
        return table[0];
    return table[(size_t) index];
}

float textScale()
{
    // Fixed at 1 regardless of the bounds passed elsewhere.
    return 1.0f;
}

// Returns the smaller of the height and width ratios against the design size, so the scaled design
// fits both ways. Bounds with half the design width and the full design height give min(1, 0.5) =
// 0.5. Empty or negative bounds give 1, and the result never falls below 0.01.
float uiScale (juce::Rectangle<int> bounds)
{
    constexpr float minimumScale = 0.01f;
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return 1.0f;

    const auto& size = designSize();
    return juce::jmax (minimumScale, juce::jmin ((float) bounds.getHeight() / (float) size.height,
                                                 (float) bounds.getWidth() / (float) size.width));
}

// Centres the design, scaled by uiScale, inside bounds. With bounds at x 0 and 1000 wide and a
// scaled width of 837, x becomes (1000 - 837) / 2 = 81; integer division leaves the odd pixel on
// the right or bottom. Empty bounds give scale 1, so the result is the full design size centred
// with negative offsets.
juce::Rectangle<int> fitDesignBounds (juce::Rectangle<int> bounds)
{
    const auto& size = designSize();
    const float scale = uiScale (bounds);
    const int width = juce::roundToInt ((float) size.width * scale);
    const int height = juce::roundToInt ((float) size.height * scale);
    return { bounds.getX() + (bounds.getWidth() - width) / 2, bounds.getY() + (bounds.getHeight() - height) / 2,
             width, height };
}

} // namespace brindlewood::ui_pro
