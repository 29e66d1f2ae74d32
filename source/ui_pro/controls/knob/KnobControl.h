#pragma once

#include "ui_pro/controls/knob/KnobLayout.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <optional>

namespace brindlewood::ui_pro::controls
{

/** The kit's rotary control: one normalised value (0 to 1) shown as a 270-degree arc with a
    pointer on a round face, with an optional caption and value text. Vertical drags change the
    value (upwards increases it; 140 pixels cover the range); drags, value changes and
    double-clicks leave through the std::function callbacks. It knows nothing of parameters:
    owners bind it. A disabled knob ignores mouse, wheel and keys and fires no callback.
    Message thread only. */
class KnobControl : public juce::Component
{
public:
    /** Font height (points) and colour of the caption or the value text. */
    struct TextStyle
    {
        float fontHeight = 0.0f; ///< Font height in points, above 0.
        juce::Colour colour;     ///< Text colour while enabled.
    };

    /** Value 0.5, caption "KNOB", stacked layout, accent 16, text styles and size (86 x 96) from the knob tokens. */
    KnobControl();
    ~KnobControl() override;

    /** Sets the value (non-finite becomes 0, then clamped to 0..1) without snapping or callback. */
    void setValue (float newValue);
    /** Sets the value like a user change (sanitised and snapped to the steps); calls onValueChange
        and returns true only when the value changed. */
    bool setValueNotifying (float newValue);
    /** The current value, 0 to 1. */
    float getValue() const noexcept { return value; }
    /** Snaps the value to `steps` evenly spaced positions (2 or more; fewer means continuous). */
    void setNumSteps (int steps);
    /** Knob diameter in the stacked layout, pixels; 0 or less uses the token diameter (54). */
    void setKnobDiameter (int diameterPx);
    /** Caption text; one line break makes it two lines. */
    void setLabel (const juce::String& newLabel);
    /** Shows or hides the caption row. */
    void setShowLabel (bool shouldShow);
    /** Shows or hides the value text. */
    void setShowValue (bool shouldShow);
    /** 1 = stacked (caption, knob, value below each other); anything else = compact (value column at the right). */
    void setLayout (int newLayout);
    /** Accent table index of the value arc and pointer (see accentColour). */
    void setAccentIndex (int index);
    /** Shows `text` instead of the percentage. */
    void setValueText (const juce::String& text);
    /** Goes back to showing the percentage. */
    void clearValueText();
    /** The value text shown: the override if set, else the value as a whole percentage ("50%"). */
    juce::String getValueText() const;
    /** Caption style; ignored unless the font height is finite and above 0. */
    void setLabelStyle (TextStyle style);
    /** Value-text style; ignored unless the font height is finite and above 0. */
    void setValueStyle (TextStyle style);
    /** Caption row height in pixels; negative values are ignored. */
    void setLabelHeight (int heightPx);
    /** Gap under the caption in pixels; negative values are ignored. */
    void setLabelGap (int gapPx);
    /** Gap before the value text in pixels; negative values are ignored. */
    void setValueGap (int gapPx);
    /** Back to the token caption row height (16). */
    void clearLabelHeight();
    /** Back to the token caption gap (5). */
    void clearLabelGap();
    /** Back to the token value gap (1). */
    void clearValueGap();
    /** Caption row height in pixels (override or 16). */
    int getLabelHeight() const;
    /** Gap under the caption in pixels (override or 5). */
    int getLabelGap() const;
    /** Gap before the value text in pixels (override or 1). */
    int getValueGap() const;
    /** The preferred bounds, (0, 0, 86, 96). */
    juce::Rectangle<int> getPreferredBounds() const;
    /** Where the caption is drawn at the current size; empty when hidden or no room. */
    juce::Rectangle<int> getCaptionBounds() const;
    /** Where the knob is drawn at the current size; empty when there is no room. */
    juce::Rectangle<int> getKnobBounds() const;
    /** Where the value text is drawn at the current size; empty when hidden or no room. */
    juce::Rectangle<int> getValueBounds() const;
    /** Ends an open drag as a mouse release would (onDragEnd); nothing when no drag is open. */
    void finishDrag();
    /** Acts as a double-click on the knob; false (and nothing done) when onDoubleClick is not
        set or the knob is disabled. */
    bool performDoubleClick();

    /** Called when a drag begins. */
    std::function<void()> onDragStart;
    /** Called with the new value (0 to 1) after a user change. */
    std::function<void (float)> onValueChange;
    /** Called when a drag ends. */
    std::function<void()> onDragEnd;
    /** Called on a double-click (owners reset to the default); an open drag is ended first. */
    std::function<void()> onDoubleClick;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    /** Closes a drag left open when the knob is disabled, and redraws in the new state. */
    void enablementChanged() override;

private:
    KnobLayout computeLayout() const;
    float quantise (float v) const;
    void endDrag();
    /** Stores a non-negative size override and repaints; negative sizes are ignored. */
    void storeOverride (std::optional<int>& slot, int sizePx);
    /** Stores a style with a finite, positive font height and repaints; others are ignored. */
    void storeStyle (TextStyle& style, TextStyle newStyle);

    template <typename T>
    void assignAndRepaint (T& member, const T& newValue)
    {
        if (member == newValue)
            return;
        member = newValue;
        repaint();
    }

    template <typename T>
    void resetAndRepaint (std::optional<T>& slot)
    {
        if (! slot.has_value())
            return;
        slot.reset();
        repaint();
    }

    float value = 0.5f;
    juce::String label { "KNOB" };
    bool showLabel = true;
    bool showValue = true;
    int layout = 1;
    std::optional<juce::String> valueTextOverride;
    int accentIndex = 16;
    TextStyle labelStyle;
    TextStyle valueStyle;
    std::optional<int> labelHeightOverride;
    std::optional<int> labelGapOverride;
    std::optional<int> valueGapOverride;
    bool dragging = false;
    float dragStartY = 0.0f;
    float dragStartValue = 0.5f;
    int numSteps = 0;
    int knobDiameterOverride = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KnobControl)
};

} // namespace brindlewood::ui_pro::controls
