/*
 * Splits a knob control's bounds into caption, knob and value-text rectangles, either stacked or
 * compact. All the sums are done in 64-bit Extent values, so large caption or gap settings cannot
 * overflow. Each rectangle is then converted back to int through toInt, which clamps every
 * coordinate and size to ±2^20.
 */
#include "ui_pro/controls/knob/KnobLayout.h"

#include "ui_pro/DesignTokens.h"

#include <algorithm>
#include <cstdint>

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Whenever there is any space to lay out, a laid-out knob is at least this many pixels wide.
    constexpr int minKnobDiameter = 1;

    // Worked out in 64 bits: caption and gap sizes may be any non-negative int, and their sums
    // must not overflow. Results are kept within a million pixels of the origin, far beyond any
    // screen yet small enough for the renderer's fixed-point arithmetic.
    using Extent = std::int64_t;
    // 2^20 is 1,048,576.
    constexpr Extent maxCoordinate = Extent { 1 } << 20;

    // Values past ±maxCoordinate are clamped instead of wrapping around when cast to int.
    int toInt (Extent v)
    {
        return (int) std::clamp (v, -maxCoordinate, maxCoordinate);
    }

    juce::Rectangle<int> rect (Extent x, Extent y, Extent w, Extent h)
    {
        return { toInt (x), toInt (y), toInt (w), toInt (h) };
    }
} // namespace

KnobLayout computeKnobLayout (juce::Rectangle<int> bounds, const KnobLayoutSettings& settings)
{
    const auto& metrics = knobMetrics();
    // The side margin is taken off both sides. For example, width 86 with margin 4 leaves 78. When
    // the margins eat all the width, nothing is laid out.
    const Extent innerWidth = std::max<Extent> ((Extent) bounds.getWidth() - 2 * (Extent) metrics.sideMargin, 0);
    const Extent height = std::max (bounds.getHeight(), 0);
    if (innerWidth == 0 || height == 0)
        return {};

    // A hidden row adds nothing: its height and its gap both count as 0. Negative settings count
    // as 0 as well.
    const Extent captionHeight = settings.showCaption ? std::max (settings.captionHeight, 0) : 0;
    const Extent captionGap = settings.showCaption ? std::max (settings.captionGap, 0) : 0;
    const Extent valueGap = settings.showValue ? std::max (settings.valueGap, 0) : 0;
    const Extent valueHeight = settings.showValue ? metrics.valueRowHeight : 0;
    const Extent x0 = (Extent) bounds.getX() + metrics.sideMargin;
    const Extent y0 = bounds.getY();

    KnobLayout parts;
    if (settings.isStacked)
    {
        const Extent others = captionHeight + captionGap + valueGap + valueHeight;
        // freeHeight is at least 1, so the knob keeps a pixel even when the rows fill the height.
        // The stack then runs past the bottom of the bounds.
        const Extent freeHeight = std::max<Extent> (height - others, 1);
        const Extent target = settings.knobDiameterOverride > 0 ? settings.knobDiameterOverride : metrics.knobDiameter;
        const Extent room = std::min (freeHeight, innerWidth);
        // d is the target diameter, shrunk to fit the free height and the inner width. For
        // example, if others is 36 in a 96-high box, freeHeight is 60, so a target of 54 fits and
        // d is 54.
        const Extent d = room < minKnobDiameter ? minKnobDiameter : std::min (target, room);

        // This centres the whole stack vertically. Continuing the example, top = y0 + (96 − 54 −
        // 36) / 2 = y0 + 3. A stack taller than the box starts at y0.
        Extent top = y0 + std::max<Extent> ((height - d - others) / 2, 0);
        if (settings.showCaption)
        {
            parts.caption = rect (x0, top, innerWidth, captionHeight);
            top += captionHeight + captionGap;
        }
        parts.knob = rect (x0 + (innerWidth - d) / 2, top, d, d);
        if (settings.showValue)
            parts.valueText = rect (x0, top + d + valueGap, innerWidth, valueHeight);
        return parts;
    }

    Extent top = y0;
    Extent h = height;
    Extent w = innerWidth;
    if (settings.showCaption)
    {
        // The caption and its gap each take only what height is left, so h never goes below 0.
        const Extent rowHeight = std::min (h, captionHeight);
        parts.caption = rect (x0, y0, w, rowHeight);
        h -= rowHeight;
        const Extent gap = std::min (h, captionGap);
        h -= gap;
        top = y0 + rowHeight + gap;
    }
    if (settings.showValue)
    {
        // The value column takes its token width from the right edge. The value gap is then cut
        // from the width that remains for the knob.
        const Extent columnWidth = std::min<Extent> (w, metrics.valueColumnWidth);
        w -= columnWidth;
        parts.valueText = rect (x0 + w, top, columnWidth, h);
        w -= std::min (w, valueGap);
    }
    // The compact knob keeps to the token diameter; the diameter override is for stacked knobs.
    Extent d = std::min (h, w);
    // For example, h 60 and w 49 give d 49, which is then capped at the token diameter. If w or h
    // is 0, d is still forced to 1.
    d = d < minKnobDiameter ? minKnobDiameter : std::min<Extent> (d, metrics.knobDiameter);
    parts.knob = rect (x0 + (w - d) / 2, top + (h - d) / 2, d, d);
    return parts;
}

} // namespace brindlewood::ui_pro::controls
