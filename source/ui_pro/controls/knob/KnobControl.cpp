/*
 * Shows a knob holding a value in 0..1, dragged vertically, with an optional caption and value
 * text. setValue changes the value silently; setValueNotifying and mouse drags snap it to steps
 * and report it through onValueChange. Drags report their start and end through onDragStart and
 * onDragEnd, and the dragging flag makes each reported start get exactly one end even when the
 * release is lost, the control is disabled or a double-click interrupts. The caption, knob and
 * value rectangles are recomputed from the current settings on each query and paint, and unset
 * overrides fall back to the metric tokens.
 */
#include "ui_pro/controls/knob/KnobControl.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/knob/KnobDrawing.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Any layout other than 1 is laid out unstacked; 0 also left-aligns the value text.
    constexpr int stackedLayout = 1;
    constexpr int compactLayout = 0;
    constexpr int singleLine = 1;
    constexpr int twoLines = 2;
    constexpr float percentScale = 100.0f;

    /** Non-finite values become 0; the rest are clamped to 0..1. */
    float sanitiseUnitValue (float v)
    {
        // NaN and infinities would survive jlimit, so they are turned into 0 first.
        if (! std::isfinite (v))
            return 0.0f;
        return juce::jlimit (0.0f, 1.0f, v);
    }

    /** Whole percentage of a value with ties to even: 0.125 reads "12%", 0.375 "38%". */
    juce::String formatPercent (float v)
    {
        const float scaled = sanitiseUnitValue (v) * percentScale;
        const float lower = std::floor (scaled);
        const float fraction = scaled - lower;
        auto percent = (int) lower;
        // 0.625 scales to 62.5, floor 62 is even, so it stays 62%; 0.994 gives 99.4, fraction
        // below 0.5, so 99%.
        if (fraction > 0.5f || (fraction == 0.5f && percent % 2 != 0))
            ++percent;
        return juce::String (percent) + "%";
    }
} // namespace

KnobControl::KnobControl()
{
    const auto& metrics = knobMetrics();
    labelStyle = { metrics.captionFontHeight, metrics.captionColour };
    valueStyle = { metrics.valueFontHeight, metrics.valueTextColour };
    setSize (metrics.width, metrics.height);
}

KnobControl::~KnobControl() = default;

void KnobControl::setValue (float newValue)
{
    // Unlike setValueNotifying, the value is not snapped to steps and onValueChange does not fire.
    const float v = sanitiseUnitValue (newValue);
    if (v == value)
        return;
    value = v;
    repaint();
}

bool KnobControl::setValueNotifying (float newValue)
{
    // Returns false when the snapped value equals the current one, with no repaint or callback.
    const float v = quantise (sanitiseUnitValue (newValue));
    if (v == value)
        return false;
    value = v;
    repaint();
    if (onValueChange)
        onValueChange (v);
    return true;
}

void KnobControl::setNumSteps (int steps)
{
    // A count below 2 makes the knob continuous.
    if (steps == numSteps)
        return;
    numSteps = steps;
    // The current value is snapped to the new grid without calling onValueChange.
    const float snapped = quantise (value);
    if (snapped != value)
    {
        value = snapped;
        repaint();
    }
}

void KnobControl::setKnobDiameter (int diameterPx)
{
    assignAndRepaint (knobDiameterOverride, diameterPx);
}

void KnobControl::setLabel (const juce::String& newLabel)
{
    assignAndRepaint (label, newLabel);
}

void KnobControl::setShowLabel (bool shouldShow)
{
    assignAndRepaint (showLabel, shouldShow);
}

void KnobControl::setShowValue (bool shouldShow)
{
    assignAndRepaint (showValue, shouldShow);
}

void KnobControl::setLayout (int newLayout)
{
    assignAndRepaint (layout, newLayout);
}

void KnobControl::setAccentIndex (int index)
{
    assignAndRepaint (accentIndex, index);
}

void KnobControl::setValueText (const juce::String& text)
{
    // No equality check: the text replaces the percentage until clearValueText, and every call
    // repaints.
    valueTextOverride = text;
    repaint();
}

void KnobControl::clearValueText()
{
    resetAndRepaint (valueTextOverride);
}

juce::String KnobControl::getValueText() const
{
    return valueTextOverride.value_or (formatPercent (value));
}

void KnobControl::setLabelStyle (TextStyle style)
{
    storeStyle (labelStyle, style);
}

void KnobControl::setValueStyle (TextStyle style)
{
    storeStyle (valueStyle, style);
}

void KnobControl::setLabelHeight (int heightPx)
{
    // storeOverride ignores negative sizes; zero is accepted.
    storeOverride (labelHeightOverride, heightPx);
}

void KnobControl::setLabelGap (int gapPx)
{
    storeOverride (labelGapOverride, gapPx);
}

void KnobControl::setValueGap (int gapPx)
{
    storeOverride (valueGapOverride, gapPx);
}

void KnobControl::clearLabelHeight()
{
    resetAndRepaint (labelHeightOverride);
}

void KnobControl::clearLabelGap()
{
    resetAndRepaint (labelGapOverride);
}

void KnobControl::clearValueGap()
{
    resetAndRepaint (valueGapOverride);
}

int KnobControl::getLabelHeight() const
{
    return labelHeightOverride.value_or (knobMetrics().captionRowHeight);
}

int KnobControl::getLabelGap() const
{
    return labelGapOverride.value_or (knobMetrics().captionGap);
}

int KnobControl::getValueGap() const
{
    return valueGapOverride.value_or (knobMetrics().valueGap);
}

juce::Rectangle<int> KnobControl::getPreferredBounds() const
{
    const auto& metrics = knobMetrics();
    return { 0, 0, metrics.width, metrics.height };
}

juce::Rectangle<int> KnobControl::getCaptionBounds() const
{
    return computeLayout().caption;
}

juce::Rectangle<int> KnobControl::getKnobBounds() const
{
    return computeLayout().knob;
}

juce::Rectangle<int> KnobControl::getValueBounds() const
{
    return computeLayout().valueText;
}

void KnobControl::finishDrag()
{
    if (dragging)
        endDrag();
}

bool KnobControl::performDoubleClick()
{
    if (! onDoubleClick || ! isEnabled())
        return false;

    // onDragEnd may delete the knob or clear onDoubleClick, so both are checked again before the
    // call; true is returned either way.
    const SafePointer<KnobControl> self (this);
    if (dragging)
        endDrag();
    if (self != nullptr && onDoubleClick)
        onDoubleClick();
    return true;
}

void KnobControl::mouseDown (const juce::MouseEvent& event)
{
    if (! isEnabled())
        return;

    // A press while a drag is still open (its release was lost) closes that drag first, so
    // owners always see drag starts and ends in pairs.
    const SafePointer<KnobControl> self (this);
    if (dragging)
        endDrag();
    if (self == nullptr)
        return;

    // The start point and value are kept, so the drag moves the value relative to the press, not
    // to an absolute position.
    dragging = true;
    dragStartY = event.position.y;
    dragStartValue = value;
    if (onDragStart)
        onDragStart();
}

void KnobControl::mouseDrag (const juce::MouseEvent& event)
{
    if (! isEnabled() || ! dragging)
        return;

    const auto dragDistancePx = (float) knobMetrics().dragDistanceFullRange;
    // If the metric were 200, dragging 50 px up from 0.3 gives 0.3 + 50 / 200 = 0.55; with 5 steps
    // that snaps to round(2.2) / 4 = 0.5.
    const float v = quantise (sanitiseUnitValue (dragStartValue + (dragStartY - event.position.y) / dragDistancePx));
    // Movement within one step changes nothing and fires no callback.
    if (v == value)
        return;
    value = v;
    repaint();
    if (onValueChange)
        onValueChange (v);
}

void KnobControl::mouseUp (const juce::MouseEvent&)
{
    // A release while disabled finds dragging already cleared by enablementChanged.
    if (isEnabled() && dragging)
        endDrag();
}

void KnobControl::mouseDoubleClick (const juce::MouseEvent&)
{
    performDoubleClick();
}

void KnobControl::paint (juce::Graphics& g)
{
    const auto& metrics = knobMetrics();
    const bool enabled = isEnabled();
    const auto parts = computeLayout();

    if (showLabel)
    {
        g.setFont (makeFont (labelStyle.fontHeight));
        g.setColour (enabled ? labelStyle.colour : metrics.disabledColour);
        // A label containing a newline may take two lines; otherwise it is fitted to one.
        g.drawFittedText (label, parts.caption, juce::Justification::centred,
                          label.containsChar ('\n') ? twoLines : singleLine, 0.0f);
    }

    drawKnob (g, parts.knob.toFloat(), value, accentColour (accentIndex), enabled);

    if (showValue)
    {
        g.setFont (makeFont (valueStyle.fontHeight));
        g.setColour (enabled ? valueStyle.colour : metrics.disabledColour);
        // The compact layout aligns the value text left, the others centre it.
        g.drawFittedText (getValueText(), parts.valueText,
                          layout == compactLayout ? juce::Justification::centredLeft : juce::Justification::centred,
                          singleLine, 0.0f);
    }
}

void KnobControl::enablementChanged()
{
    repaint();
    // A drag cut short by disabling is closed here: its start was reported, so its end is too.
    if (! isEnabled() && dragging)
        endDrag();
}

KnobLayout KnobControl::computeLayout() const
{
    KnobLayoutSettings settings;
    settings.showCaption = showLabel;
    settings.showValue = showValue;
    settings.isStacked = layout == stackedLayout;
    settings.captionHeight = getLabelHeight();
    settings.captionGap = getLabelGap();
    settings.valueGap = getValueGap();
    settings.knobDiameterOverride = knobDiameterOverride;
    // Built afresh from the current bounds and settings on every call, so there is no cached
    // layout to invalidate after a resize.
    return computeKnobLayout (getLocalBounds(), settings);
}

float KnobControl::quantise (float v) const
{
    // With numSteps N the value snaps to N evenly spaced points: N = 3 gives 0, 0.5, 1, and 0.3
    // rounds to 1 / 2 = 0.5.
    if (numSteps < 2)
        return v;
    const auto lastStep = (float) (numSteps - 1);
    // The clamp keeps the step index within 0..N-1 whatever v is.
    const float k = juce::jlimit (0.0f, lastStep, std::round (v * lastStep));
    return k / lastStep;
}

void KnobControl::storeOverride (std::optional<int>& slot, int sizePx)
{
    if (sizePx < 0)
        return;
    slot = sizePx;
    repaint();
}

void KnobControl::storeStyle (TextStyle& style, TextStyle newStyle)
{
    // A non-finite or non-positive height is rejected: the style stays as it was and nothing
    // repaints.
    if (! std::isfinite (newStyle.fontHeight) || newStyle.fontHeight <= 0.0f)
        return;
    style = newStyle;
    repaint();
}

void KnobControl::endDrag()
{
    // The flag is cleared before the callback, so a callback that calls finishDrag or otherwise
    // re-enters does not report a second end.
    dragging = false;
    if (onDragEnd)
        onDragEnd();
}

} // namespace brindlewood::ui_pro::controls
