#pragma once

#include "ui_pro/controls/chart/DraggableCrossoverHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace brindlewood::ui_pro::controls
{

/** A transparent layer over a spectrum chart that splits its 20 Hz..20 kHz log axis into low,
    mid and high bands with two crossover handles (each with a draggable frequency tag), shows a
    draggable mix line and mix tag per band and selects a band on a click. It changes no
    parameter itself: user actions leave through the callbacks, values come in through the
    setters. The crossovers always stay half an octave apart. Message thread only. */
class MultibandChartOverlay : public juce::Component
{
public:
    /** The three bands, in the order of the axis. */
    enum class Band
    {
        low = 0,
        mid = 1,
        high = 2
    };

    /** A crossover handle that takes mouse events only within its grab zone, although it spans the chart. */
    class HitForwardingHandle : public DraggableCrossoverHandle
    {
    public:
        HitForwardingHandle() = default;
        ~HitForwardingHandle() override;

        /** True only inside getGrabBounds(). */
        bool hitTest (int x, int y) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HitForwardingHandle)
    };

    /** The vertical frequency label of a crossover (22 x 74), dragged sideways to move it. */
    class FrequencyTag : public juce::Component
    {
    public:
        /** A tag showing 0 Hz, with the left-right resize cursor. */
        FrequencyTag();
        ~FrequencyTag() override;

        /** Shows hz; repaints on a change. */
        void setFrequency (float hz);
        /** The frequency shown, in Hz. */
        float getFrequency() const noexcept { return frequency; }
        /** The label shown: "Create band" at the axis ends, "250 Hz", "2.50 kHz", "12.5 kHz". */
        juce::String getText() const { return textForFrequency (frequency); }
        /** The label for a frequency in Hz. */
        static juce::String textForFrequency (float hz);

        std::function<void()> onDragStart;   ///< The tag was pressed.
        std::function<void (int x)> onDrag;  ///< The tag is dragged; x is its centre column in the parent.
        std::function<void()> onDragEnd;     ///< The tag was released.

        void paint (juce::Graphics& g) override;
        void mouseDown (const juce::MouseEvent& event) override;
        void mouseDrag (const juce::MouseEvent& event) override;
        void mouseUp (const juce::MouseEvent& event) override;

    private:
        float frequency = 0.0f;
        int dragOffsetX = 0;
        bool pressed = false;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FrequencyTag)
    };

    /** Crossovers parked at 20 Hz and 20 kHz (a single band), mixes 100 %, the mid band selected. */
    MultibandChartOverlay();
    ~MultibandChartOverlay() override;

    /** Moves both crossovers at once (each clamped to the axis, then kept half an octave apart,
        the low one yielding). No callback. */
    void setCrossoverFrequencies (float lowHz, float highHz);
    /** The low/mid crossover in Hz. */
    float getLowCrossover() const;
    /** The mid/high crossover in Hz. */
    float getHighCrossover() const;
    /** Sets a band's mix in percent (clamped to 0..100); repaints on a change. No callback. */
    void setBandMix (Band band, float percent);
    /** A band's mix in percent; 0 for a band outside low..high. */
    float getBandMix (Band band) const;
    /** Shows a band as selected; repaints on a change. No callback. */
    void setSelectedBand (Band band);
    /** The band shown as selected. */
    Band getSelectedBand() const noexcept { return selectedBand; }
    /** Sets the tint and tag-outline colours of the three bands and repaints. */
    void setBandColours (juce::Colour low, juce::Colour mid, juce::Colour high);
    /** A band's colour; transparent for a band outside low..high. */
    juce::Colour getBandColour (Band band) const;
    /** The mix tag rectangle of band (clamped to 0..2) for the given line columns of the crossovers. */
    juce::Rectangle<float> getMixTagBounds (int band, float lowX, float highX) const;
    /** The band (0..2) whose mix tag holds the point (overlay coordinates), or -1. */
    int mixTagAt (juce::Point<int> point) const;
    /** The label of a mix tag for a mix in percent: "Mix: 100%". */
    static juce::String mixTagText (float percent);
    /** Gives each crossover the half-octave limits against the other one. */
    void updateCrossoverLimits();
    /** Places tag index (0 or 1) on its handle's line. */
    void positionFrequencyTag (int index);

    /** A crossover handle (0 low/mid, 1 mid/high). */
    HitForwardingHandle& getHandle (int index) { return handles[(size_t) index]; }
    /** A frequency tag (same index as its handle). */
    FrequencyTag& getTag (int index) { return tags[(size_t) index]; }

    std::function<void (float hz)> onLowCrossoverChanged;          ///< The user moved the low/mid crossover.
    std::function<void (float hz)> onHighCrossoverChanged;         ///< The user moved the mid/high crossover.
    std::function<void (Band band, float percent)> onBandMixChanged; ///< The user dragged a band's mix.
    std::function<void (Band band)> onBandSelected;                ///< A click selected another band.
    std::function<void()> onCrossoverDragStarted;                  ///< A crossover gesture began (handle or tag).
    std::function<void()> onCrossoverDragEnded;                    ///< A crossover gesture ended.
    std::function<void (Band band)> onBandMixDragStarted;          ///< A band-mix gesture began (its mix tag was pressed).
    std::function<void (Band band)> onBandMixDragEnded;            ///< A band-mix gesture ended (the mouse was released).

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    bool hitTest (int x, int y) override;
    juce::MouseCursor getMouseCursor() override;

private:
    static bool isValidBand (Band band) noexcept;
    void crossoverMoved (int index, float hz);
    void tagDragged (int index, int x);
    void paintBandTint (juce::Graphics& g, float lowX, float highX, float usableHeight) const;
    void paintMixLines (juce::Graphics& g, float lowX, float highX, float usableHeight) const;

    std::array<HitForwardingHandle, 2> handles;
    std::array<FrequencyTag, 2> tags;
    std::array<float, 3> bandMix { 100.0f, 100.0f, 100.0f };
    std::array<juce::Colour, 3> bandColours;
    Band selectedBand = Band::mid;
    int mixDragBand = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultibandChartOverlay)
};

} // namespace brindlewood::ui_pro::controls
