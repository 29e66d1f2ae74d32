/*
 * Holds one crossover frequency inside two nested ranges: the axis, rangeMin..rangeMax, which maps
 * logarithmically across the component's columns, and the allowed limits inside it. Every setter
 * and every drag passes through clampToLimits, so the frequency stays within the limits
 * intersected with the axis. setRange and setAllowedRange change the limits before re-clamping.
 * Mouse gestures and setFrequencyNotifying report start, changes and end through the three
 * callbacks, and they check a SafePointer after each one because a callback may delete the
 * component. The plain setters report nothing.
 */
#include "ui_pro/controls/chart/DraggableCrossoverHandle.h"

#include "ui_pro/DesignTokens.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float axisMinHz = 20.0f;
    constexpr float axisMaxHz = 20000.0f;
    constexpr float lowKindPreferredHz = 250.0f;
    constexpr float highKindPreferredHz = 2500.0f;
    // An axis maximum not above the minimum is repaired to three decades above it.
    constexpr float repairedAxisRatio = 1000.0f;
    constexpr int defaultWidth = 12;
    constexpr int defaultHeight = 200;
    constexpr int grabHalfWidth = 6;
    constexpr int lineWidth = 2;
    constexpr int knobSize = 12;
    constexpr float knobCorner = 2.0f;
    constexpr float idleLineThickness = 2.0f;
    constexpr float idleDashLengths[] = { 5.0f, 4.0f };
    const juce::Colour idleLineColour { 0xff9ba1a8 };

    /** v clamped between two bounds given in either order. */
    float clampBetween (float v, float boundA, float boundB)
    {
        const auto low = std::min (boundA, boundB);
        const auto high = std::max (boundA, boundB);
        // For example, 5 between 10 and 2 gives 5, and 12 between 10 and 2 gives 10.
        return std::min (high, std::max (low, v));
    }

    bool isFinite (float v) { return std::isfinite (v); }
} // namespace

DraggableCrossoverHandle::DraggableCrossoverHandle()
{
    setSize (defaultWidth, defaultHeight);
}

DraggableCrossoverHandle::~DraggableCrossoverHandle() = default;

void DraggableCrossoverHandle::setKind (int newKind)
{
    if (newKind == kind)
        return;
    kind = newKind;
    // The preferred frequency is clamped, so a high handle whose upper limit is 1000 Hz lands on
    // 1000 Hz, not on 2500 Hz.
    frequency = clampToLimits (kind == 0 ? lowKindPreferredHz : highKindPreferredHz);
    repaint();
}

void DraggableCrossoverHandle::setRange (Range r)
{
    // The repairs run in order, each using the result before it. A minimum of -5 with a NaN
    // maximum becomes 20..20000, then a lower limit of 30000 clamps to 20000, and a NaN upper
    // limit takes the maximum.
    if (! isFinite (r.min) || r.min <= 0.0f)
        r.min = axisMinHz;
    if (! isFinite (r.max) || r.max <= r.min)
        r.max = r.min * repairedAxisRatio;
    r.lower = isFinite (r.lower) ? clampBetween (r.lower, r.min, r.max) : r.min;
    r.upper = isFinite (r.upper) ? clampBetween (r.upper, r.min, r.max) : r.max;
    if (r.lower > r.upper)
        std::swap (r.lower, r.upper);

    rangeMin = r.min;
    rangeMax = r.max;
    lowerLimit = r.lower;
    upperLimit = r.upper;
    // The existing frequency is re-clamped against the new limits, so a shrinking range pulls the
    // handle inside it.
    frequency = clampToLimits (frequency);
    repaint();
}

void DraggableCrossoverHandle::setFrequency (float hz)
{
    // A NaN or infinite request leaves the handle where it was.
    if (! isFinite (hz))
        return;
    const auto clamped = clampToLimits (hz);
    if (clamped == frequency)
        return;
    frequency = clamped;
    repaint();
}

void DraggableCrossoverHandle::setAllowedRange (float lower, float upper)
{
    // A non-finite bound keeps the current limit instead of falling back to an axis end as
    // setRange does.
    lower = isFinite (lower) ? clampBetween (lower, rangeMin, rangeMax) : lowerLimit;
    upper = isFinite (upper) ? clampBetween (upper, rangeMin, rangeMax) : upperLimit;
    if (lower > upper)
        std::swap (lower, upper);
    if (lower == lowerLimit && upper == upperLimit)
        return;

    lowerLimit = lower;
    upperLimit = upper;
    // Only a frequency move repaints, since the limits themselves are not drawn.
    const auto clamped = clampToLimits (frequency);
    if (clamped == frequency)
        return;
    frequency = clamped;
    repaint();
}

float DraggableCrossoverHandle::setFrequencyNotifying (float hz)
{
    if (! isFinite (hz))
        return frequency;

    const auto clamped = clampToLimits (hz);
    // The guard is taken before onDragStart, because any of the three callbacks may delete this
    // handle.
    juce::Component::SafePointer<DraggableCrossoverHandle> self (this);
    if (onDragStart)
        onDragStart();
    // Once deleted, the clamped value is returned without touching any member.
    if (self == nullptr)
        return clamped;
    if (clamped != frequency)
    {
        frequency = clamped;
        repaint();
        if (onFrequencyChanged)
            onFrequencyChanged (clamped);
        if (self == nullptr)
            return clamped;
    }
    // The end is reported even when nothing changed, so every start reported above has its end.
    if (onDragEnd)
        onDragEnd();
    return clamped;
}

int DraggableCrossoverHandle::frequencyToX (float hz) const
{
    const auto t = frequencyToNormalised (hz, rangeMin, rangeMax);
    // The span is width - 1, so the last column is the axis maximum. On a 101 px handle spanning
    // 20..20000 Hz, 632 Hz gives t = 0.5 and column 50.
    return (int) std::nearbyint ((float) (getWidth() - 1) * t);
}

int DraggableCrossoverHandle::getLineX() const
{
    return frequencyToX (frequency);
}

float DraggableCrossoverHandle::xToFrequency (int x) const
{
    // The divisor is at least 1, so a component 0 or 1 px wide does not divide by zero; it maps
    // every column from 1 up to the axis maximum.
    const auto t = (float) x / (float) std::max (getWidth() - 1, 1);
    return normalisedToFrequency (t, rangeMin, rangeMax);
}

juce::Rectangle<int> DraggableCrossoverHandle::getGrabBounds() const
{
    // A 12 px zone centred on the line column, running the full height.
    return { getLineX() - grabHalfWidth, 0, 2 * grabHalfWidth, getHeight() };
}

juce::Rectangle<int> DraggableCrossoverHandle::getLineBounds() const
{
    return { getLineX() - lineWidth / 2, 0, lineWidth, getHeight() };
}

float DraggableCrossoverHandle::clampToLimits (float hz) const
{
    // The limits are intersected with the axis. If that leaves nothing (lo above hi), every input
    // returns lo.
    const auto lo = std::max (lowerLimit, rangeMin);
    const auto hi = std::min (upperLimit, rangeMax);
    // NaN fails every comparison: it takes the lower limit like a value below the range.
    if (lo > hi || hz < lo || std::isnan (hz))
        return lo;
    return std::min (hi, hz);
}

float DraggableCrossoverHandle::normalisedToFrequency (float t, float min, float max)
{
    if (! (min > 0.0f) || ! (min < max))
        return min;
    // NaN counts as 0, giving the axis minimum.
    const auto clampedT = std::isnan (t) ? 0.0f : std::clamp (t, 0.0f, 1.0f);
    // For example, on 20..20000 Hz a t of 0.5 gives 20 * sqrt(1000), about 632 Hz.
    return min * std::exp (std::log (max / min) * clampedT);
}

float DraggableCrossoverHandle::frequencyToNormalised (float f, float min, float max)
{
    if (! (min > 0.0f) || ! (min < max) || std::isnan (f))
        return 0.0f;
    // The result is the ratio of two logs, so 2000 Hz on 20..20000 Hz gives log 100 / log 1000 =
    // 2/3.
    return std::log (std::clamp (f, min, max) / min) / std::log (max / min);
}

void DraggableCrossoverHandle::paint (juce::Graphics& g)
{
    const auto& colours = ui_pro::palette();
    const auto lineX = getLineX();
    const auto h = getHeight();
    const auto accent = colours[PaletteColour::accent];

    // While dragging, the line is solid in the accent; at rest it is a grey dashed line.
    if (dragging)
    {
        g.setColour (accent);
        g.fillRect (getLineBounds());
    }
    else
    {
        g.setColour (idleLineColour);
        g.drawDashedLine ({ (float) lineX, 0.0f, (float) lineX, (float) h }, idleDashLengths,
                          (int) std::size (idleDashLengths), idleLineThickness);
    }

    g.setColour (dragging ? accent : colours[PaletteColour::crossoverHandle]);
    // The knob is knobSize wide, which equals twice grabHalfWidth, so it sits over the grab zone
    // at the top of the line.
    g.fillRoundedRectangle ((float) (lineX - grabHalfWidth), 0.0f, (float) knobSize, (float) knobSize, knobCorner);
}

void DraggableCrossoverHandle::mouseDown (const juce::MouseEvent& event)
{
    // Clicks outside the grab zone, or on a disabled handle, never start a drag, so mouseDrag and
    // mouseUp ignore them as well.
    if (! isEnabled() || ! getGrabBounds().contains (event.getPosition()))
        return;
    dragging = true;
    juce::Component::SafePointer<DraggableCrossoverHandle> self (this);
    if (onDragStart)
        onDragStart();
    // The repaint waits for the guard, since onDragStart may have deleted this handle.
    if (self != nullptr)
        repaint();
}

void DraggableCrossoverHandle::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging || ! isEnabled())
        return;
    // Columns left or right of the component map to the axis ends, and the limits then clamp the
    // result.
    const auto hz = clampToLimits (xToFrequency (event.x));
    // A drag that stays on the same frequency after clamping reports nothing.
    if (hz == frequency)
        return;
    frequency = hz;
    repaint();
    if (onFrequencyChanged)
        onFrequencyChanged (hz);
}

void DraggableCrossoverHandle::mouseUp (const juce::MouseEvent&)
{
    // A drag that started ends even if the handle was disabled meanwhile, so every start has its end.
    if (! dragging)
        return;
    dragging = false;
    // The guard is taken before onDragEnd for the same reason as in mouseDown.
    juce::Component::SafePointer<DraggableCrossoverHandle> self (this);
    if (onDragEnd)
        onDragEnd();
    if (self != nullptr)
        repaint();
}

} // namespace brindlewood::ui_pro::controls
