#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/InsetPlatePainter.h"
#include "ui_pro/controls/chart/DraggableCrossoverHandle.h"
#include "ui_pro/controls/chart/MultibandChartOverlay.h"

#include <cmath>

// The crossover handle and the multiband chart overlay, over a stand-in spectrum chart.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using ui::controls::DraggableCrossoverHandle;
    using ui::controls::MultibandChartOverlay;
    using Band = MultibandChartOverlay::Band;

    // The axis ends passed to the handle's mapping, so grid lines use the same range as the
    // overlay.
    constexpr float axisMinHz = 20.0f;
    constexpr float axisMaxHz = 20000.0f;
    constexpr int framePadding = 10;
    constexpr int labelStripHeight = 16;
    constexpr float labelFontHeight = 10.0f;
    constexpr float gridAlpha = 0.06f;
    // Lines at 100 Hz, 1 kHz and 10 kHz are drawn brighter than the others.
    constexpr float decadeGridAlpha = 0.11f;
    constexpr int dbLines = 6;
    const juce::Colour plotFill { 0xff080b0e };
    const juce::Colour curveColour { 0xff8fa3b3 };

    /** x of a frequency across a plot of the given width (the overlay's own log axis). */
    float columnOf (float hz, float width)
    {
        // Scaling by width - 1 puts the 20 kHz end on the last pixel column rather than one past
        // it.
        return (width - 1.0f) * DraggableCrossoverHandle::frequencyToNormalised (hz, axisMinHz, axisMaxHz);
    }

    /** A smooth stand-in spectrum in 0..1 of the plot height (higher = louder), with two resonances. */
    float spectrumLevel (float t)
    {
        // A Gaussian bump: its full height sits at centre and falls to about 61 % one widthT away.
        // A widthT of 0.06 gives a broad hump; widthT values of 0.012 and 0.01 give narrow
        // resonance peaks.
        const auto bump = [] (float x, float centre, float widthT, float height)
        { return height * std::exp (-(x - centre) * (x - centre) / (2.0f * widthT * widthT)); };
        // A falling slope with a small ripple plus the bumps. At t = 0 the value is about 0.62; at
        // t = 1 it is 0.62 - 0.38 + 0.05 sin 23, about 0.20.
        return 0.62f - 0.38f * t + 0.05f * std::sin (t * 23.0f) + bump (t, 0.18f, 0.06f, 0.14f)
               + bump (t, 0.57f, 0.012f, 0.17f) + bump (t, 0.74f, 0.01f, 0.12f);
    }

    /** A correction-chart stand-in: framed plot with log grid, a spectrum and frequency labels. */
    class ChartStandIn : public juce::Component
    {
    public:
        ChartStandIn() { addAndMakeVisible (overlay); }

        // The overlay is public so that buildCrossover can set it directly through the reference
        // returned by addChart.
        MultibandChartOverlay overlay;

        // The overlay covers only the plot area, not the frame or the label strip, so its
        // coordinates match those of the grid.
        void resized() override { overlay.setBounds (plotArea()); }

        void paint (juce::Graphics& g) override
        {
            ui::paintInsetPlate (g, getLocalBounds().toFloat(), ui::InsetPlateStyles::recessed, ui::accentColour (0));
            const auto plot = plotArea().toFloat();
            g.setColour (plotFill);
            g.fillRect (plot);
            paintGrid (g, plot);
            paintSpectrum (g, plot);
        }

    private:
        juce::Rectangle<int> plotArea() const
        {
            // A 10 px frame on every side, with a further 16 px strip removed below for the
            // frequency labels.
            return getLocalBounds().reduced (framePadding).withTrimmedBottom (labelStripHeight);
        }

        void paintGrid (juce::Graphics& g, juce::Rectangle<float> plot) const
        {
            const float grid[] = { 50, 100, 200, 500, 1000, 2000, 5000, 10000 };
            const auto& palette = ui::palette();
            g.setFont (ui::makeFont (labelFontHeight));
            for (auto hz : grid)
            {
                const bool decade = hz == 100 || hz == 1000 || hz == 10000;
                const auto x = plot.getX() + columnOf (hz, plot.getWidth());
                g.setColour (juce::Colours::white.withAlpha (decade ? decadeGridAlpha : gridAlpha));
                g.drawVerticalLine ((int) x, plot.getY(), plot.getBottom());
                g.setColour (palette[ui::PaletteColour::textMuted]);
                // Integer division gives labels such as "5k" for 5000 Hz; values below 1000 are
                // printed as they are.
                const auto label = hz >= 1000 ? juce::String ((int) hz / 1000) + "k" : juce::String ((int) hz);
                // Each label is 40 px wide, centred on its line, and sits in the strip just below
                // the plot.
                g.drawText (label, (int) x - 20, (int) plot.getBottom() + 2, 40, labelStripHeight - 2,
                            juce::Justification::centred, false);
            }
            // Starting at 1 and stopping before dbLines draws the 5 inner lines at sixths of the
            // height and skips both edges.
            for (int i = 1; i < dbLines; ++i)
            {
                g.setColour (juce::Colours::white.withAlpha (gridAlpha));
                g.drawHorizontalLine ((int) (plot.getY() + plot.getHeight() * (float) i / (float) dbLines), plot.getX(),
                                      plot.getRight());
            }
        }

        void paintSpectrum (juce::Graphics& g, juce::Rectangle<float> plot) const
        {
            juce::Path curve;
            // One curve point per pixel column, with t running from 0 to 1 across the plot.
            const auto steps = (int) plot.getWidth();
            for (int i = 0; i <= steps; ++i)
            {
                const auto t = (float) i / (float) steps;
                // Scaling by 0.8 keeps the highest peaks, around 0.65, well below the top of the
                // plot.
                const auto y = plot.getBottom() - spectrumLevel (t) * plot.getHeight() * 0.8f;
                if (i == 0)
                    curve.startNewSubPath (plot.getX(), y);
                else
                    curve.lineTo (plot.getX() + t * plot.getWidth(), y);
            }
            // The fill is a closed copy of the curve, run down the right edge and back along the
            // bottom; the open curve is kept for the stroke.
            auto filled = curve;
            filled.lineTo (plot.getRight(), plot.getBottom());
            filled.lineTo (plot.getX(), plot.getBottom());
            filled.closeSubPath();
            g.setGradientFill (juce::ColourGradient (curveColour.withAlpha (0.22f), 0.0f, plot.getY(),
                                                     curveColour.withAlpha (0.02f), 0.0f, plot.getBottom(), false));
            g.fillPath (filled);
            g.setColour (curveColour.withAlpha (0.8f));
            // The stroke is drawn after the fill, so the line sits on top of the gradient.
            g.strokePath (curve, juce::PathStrokeType (1.2f));
        }
    };

    ChartStandIn& addChart (GallerySheet& sheet, int width, int height, const juce::String& caption)
    {
        return sheet.add (std::make_unique<ChartStandIn>(), width, height, caption);
    }

    /** A lone handle over a small plot, optionally held by a press on its line. */
    class HandleStandIn : public juce::Component
    {
    public:
        HandleStandIn (float hz, bool held)
        {
            addAndMakeVisible (handle);
            handle.setFrequency (hz);
            // The press is only recorded here; it is sent in resized, once the handle has bounds.
            pressed = held;
        }

        void resized() override
        {
            // The handle fills the plot area inside the frame.
            handle.setBounds (getLocalBounds().reduced (framePadding));
            if (pressed)
            {
                // The press point is read after setBounds, so getLineX reflects the handle's
                // laid-out size; y = 20 is an arbitrary height on the line.
                const juce::Point<float> onLine { (float) handle.getLineX(), 20.0f };
                const auto now = juce::Time::getCurrentTime();
                handle.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), onLine,
                                                    juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                                                    0.0f, &handle, &handle, now, onLine, now, 1, false));
                // Clearing the flag means later resizes do not press again. No release is ever
                // sent, so the handle stays held.
                pressed = false;
            }
        }

        void paint (juce::Graphics& g) override
        {
            ui::paintInsetPlate (g, getLocalBounds().toFloat(), ui::InsetPlateStyles::recessed, ui::accentColour (0));
            g.setColour (plotFill);
            g.fillRect (getLocalBounds().reduced (framePadding));
        }

    private:
        DraggableCrossoverHandle handle;
        bool pressed = false;
    };

    void buildCrossover (GallerySheet& sheet)
    {
        constexpr int chartWidth = 760, chartHeight = 300;

        sheet.row ("Chart overlay");
        {
            auto& chart = addChart (sheet, chartWidth, chartHeight, "180 Hz / 3.2 kHz, mid band selected, mixes 100 / 70 / 45 %");
            chart.overlay.setCrossoverFrequencies (180.0f, 3200.0f);
            chart.overlay.setBandMix (Band::mid, 70.0f);
            chart.overlay.setBandMix (Band::high, 45.0f);
        }
        {
            auto& chart = addChart (sheet, chartWidth, chartHeight, "lane accents, low band selected, mixes 35 / 100 / 80 %");
            chart.overlay.setBandColours (ui::accentColour (6), ui::accentColour (4), ui::accentColour (9));
            chart.overlay.setCrossoverFrequencies (420.0f, 6800.0f);
            chart.overlay.setSelectedBand (Band::low);
            chart.overlay.setBandMix (Band::low, 35.0f);
            chart.overlay.setBandMix (Band::high, 80.0f);
        }

        sheet.row ("Overlay states");
        // No setters are called, so this sample shows the overlay's initial state.
        addChart (sheet, chartWidth, chartHeight, "new: crossovers parked at the axis ends, one band");
        {
            auto& chart = addChart (sheet, chartWidth, chartHeight, "narrow mid band (half an octave), high band selected");
            // 1414.3 / 1000 is about the square root of 2.
            chart.overlay.setCrossoverFrequencies (1000.0f, 1414.3f);
            chart.overlay.setSelectedBand (Band::high);
            chart.overlay.setBandMix (Band::low, 60.0f);
            // Setting the high band's mix to 0 shows the empty extreme of the band mix.
            chart.overlay.setBandMix (Band::high, 0.0f);
        }

        sheet.row ("Crossover handle");
        sheet.add (std::make_unique<HandleStandIn> (250.0f, false), 260, 180, "idle, 250 Hz");
        // The second handle is the only one pressed; it is held at its line from the first layout.
        sheet.add (std::make_unique<HandleStandIn> (2500.0f, true), 260, 180, "dragging, 2.5 kHz");
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("crossover", buildCrossover);
} // namespace
