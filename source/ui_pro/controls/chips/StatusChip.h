#pragma once

#include <juce_graphics/juce_graphics.h>

namespace brindlewood::ui_pro
{
struct StatusChipMetrics;
struct OutputModeMetrics;
} // namespace brindlewood::ui_pro

// The look the footer's status chips share: a recessed rounded body with a 1-pixel outline,
// a small caption line over a larger value line. The chips differ only in their metrics block
// and texts: the reading chips share ReadingChip, the output-mode chip paints through these
// helpers itself.
namespace brindlewood::ui_pro::controls
{

/** Geometry and colours of one chip, read from its metrics block. */
struct StatusChipLook
{
    int radius = 0;                   ///< Corner radius in pixels.
    int textInsetX = 0;               ///< Left and right text inset in pixels.
    int captionTop = 0;               ///< Caption row top, from the chip's top.
    int valueTop = 0;                 ///< Value row top, from the chip's top.
    float captionFontHeight = 0.0f;   ///< Caption font height in pixels.
    float valueFontHeight = 0.0f;     ///< Value font height in pixels.
    juce::Colour body;                ///< Body colour while enabled.
    juce::Colour bodyDisabled;        ///< Body colour while disabled.
    juce::Colour outline;             ///< Outline colour.
    juce::Colour captionColour;       ///< Caption colour while enabled.
    juce::Colour valueColour;         ///< Value colour while enabled.
    juce::Colour disabledText;        ///< Both text lines while disabled.
};

/** The look of a CPU, latency or sample-rate chip. */
StatusChipLook statusChipLook (const StatusChipMetrics& metrics);

/** The look of the output-mode chip. */
StatusChipLook statusChipLook (const OutputModeMetrics& metrics);

/** Height of the caption row in pixels. */
inline constexpr int statusChipCaptionRowHeight = 14;

/** Height of the value row in pixels. */
inline constexpr int statusChipValueRowHeight = 18;

/** Largest reading a load or latency chip shows (percent or milliseconds). */
inline constexpr float maxChipReading = 999.9f;

/** A load or latency reading made safe to show: non-finite or not above 0 gives 0, and
    anything above 999.9 gives 999.9. */
float sanitiseChipReading (float value) noexcept;

/** Text of a number with one decimal place, fixed point (never scientific). */
juce::String formatOneDecimal (double value);

/** Paints the chip's body and outline into `bounds` (the chip's local bounds). */
void paintStatusChipBody (juce::Graphics& g, juce::Rectangle<int> bounds, const StatusChipLook& look, bool isEnabled);

/** Draws the caption and value lines from the chip's left inset, `textWidth` pixels wide
    (0 draws nothing visible), centred-left with an ellipsis on overflow. */
void drawStatusChipTexts (juce::Graphics& g, juce::Rectangle<int> bounds, const StatusChipLook& look,
                          const juce::String& caption, const juce::String& value, int textWidth, bool isEnabled);

} // namespace brindlewood::ui_pro::controls
