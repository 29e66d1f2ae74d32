/*
 * Registers the "io_panels" page: one row of GLOBAL columns at four meter levels and switch
 * states, then a row of INPUT/OUTPUT panels in four set-ups. GlobalColumn owns a MeterCluster and
 * lends it to its panel's meter slot. MeterCluster stacks an input and an output MeterGroup,
 * centred on an inset plate. Each MeterGroup turns its dB levels into gains for two SmallMeters
 * and prints the louder level read back from them. All knob values and their texts are set by
 * setKnobs, and switches are set without notification.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/panels/GlobalIoPanel.h"
#include "ui_pro/controls/panels/InputOutputPanel.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/meters/SmallMeter.h"
#include "ui_pro/primitives/InsetPlate.h"

#include <cmath>

// The GLOBAL + INPUT/OUTPUT column with level meters in its slot at several levels, and the
// INPUT/OUTPUT panel in its layouts. Switches are set by hand here; the scaffold binds them.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using ui::controls::GlobalIoPanel;
    using ui::controls::InputOutputPanel;

    // Item sizes passed to sheet.add for the GLOBAL columns and the INPUT/OUTPUT panels.
    constexpr int columnWidth = 260, columnHeight = 704, panelHeight = 348;
    const juce::Colour inputMeterColour { 0xff5d666b };

    // The meter cluster keeps to the GLOBAL section's left column: the slot starts at the
    // panel's edge and reaches past the column divider.
    constexpr int plateLeft = 14, plateRight = 150, plateTop = 4, plateBottomInset = 4;
    constexpr int platePadding = 12;
    constexpr int captionHeight = 16, captionGap = 4, meterHeight = 10, meterGap = 4, groupGap = 22;
    constexpr float captionFontHeight = 10.0f, readoutFontHeight = 9.5f;
    constexpr float silenceDb = -47.9f;  // at or below this the readout shows "-"

    // Converts dB to linear amplitude: 0 dB gives 1.0, -20 dB gives 0.1, and +6 dB gives about
    // 2.0.
    float gainForDb (float db) { return std::pow (10.0f, db / 20.0f); }

    /** A caption, a dB readout and two meters (left and right channel). */
    class MeterGroup : public juce::Component
    {
    public:
        MeterGroup (const juce::String& captionText, juce::Colour barColour, float leftDb, float rightDb)
            : caption (captionText)
        {
            // Both channel meters share one bar colour and become children of the group.
            for (auto* meter : { &left, &right })
            {
                meter->setColour (barColour);
                addAndMakeVisible (meter);
            }
            left.setLevel (gainForDb (leftDb));
            right.setLevel (gainForDb (rightDb));
            // The readout comes from the levels the meters report back, not straight from leftDb
            // and rightDb.
            peakDb = juce::jmax (left.getLevelDb(), right.getLevelDb());
        }

        void paint (juce::Graphics& g) override
        {
            const auto& colours = ui::palette();
            // Caption and readout share the top strip, one aligned left and the other right.
            auto row = getLocalBounds().removeFromTop (captionHeight);
            g.setColour (colours[ui::PaletteColour::textPrimary]);
            g.setFont (ui::makeBoldFont (captionFontHeight));
            g.drawText (caption, row, juce::Justification::centredLeft, true);
            g.setColour (colours[ui::PaletteColour::textSecondary]);
            g.setFont (ui::makeFont (readoutFontHeight));
            // Example: a peak of -3.04 prints "-3.0 dB", +4 prints "+4.0 dB", 0 gets no sign, and
            // anything at or below -47.9 prints "-".
            const auto readout = peakDb <= silenceDb ? juce::String ("-")
                                                     : (peakDb > 0.0f ? "+" : "") + juce::String (peakDb, 1) + " dB";
            g.drawText (readout, row, juce::Justification::centredRight, true);
        }

        void resized() override
        {
            auto area = getLocalBounds();
            area.removeFromTop (captionHeight + captionGap);
            left.setBounds (area.removeFromTop (meterHeight));
            area.removeFromTop (meterGap);
            right.setBounds (area.removeFromTop (meterHeight));
        }

        // 16 + 4 + 2 * 10 + 4 = 44 px: caption, gap, two meters and the gap between them.
        static constexpr int preferredHeight = captionHeight + captionGap + 2 * meterHeight + meterGap;

    private:
        juce::String caption;
        ui::controls::SmallMeter left, right;
        // Placeholder until the constructor sets it from the meters.
        float peakDb = -48.0f;
    };

    /** Input and output meters on a plate: a component for the meter slot. */
    class MeterCluster : public juce::Component
    {
    public:
        // The right channel reads a little lower than the left: by 2 dB for input and by 1.5 dB
        // for output.
        MeterCluster (float inputDb, float outputDb)
            : input ("IN", inputMeterColour, inputDb, inputDb - 2.0f),
              output ("OUT", ui::accentColour (16), outputDb, outputDb - 1.5f)
        {
            addAndMakeVisible (plate);
            addAndMakeVisible (input);
            addAndMakeVisible (output);
        }

        void resized() override
        {
            // The plate spans x 14 to 150, so it is 136 px wide, and it leaves 4 px at top and
            // bottom.
            plate.setBounds (plateLeft, plateTop, plateRight - plateLeft, getHeight() - plateTop - plateBottomInset);
            auto area = plate.getBounds().reduced (platePadding);
            // Both groups need 2 * 44 + 22 = 110 px; half the spare height is removed above them
            // to centre the pair. jmax stops a plate shorter than that from getting a negative
            // offset, in which case the groups run past its bottom.
            const int used = 2 * MeterGroup::preferredHeight + groupGap;
            area.removeFromTop (juce::jmax ((area.getHeight() - used) / 2, 0));
            input.setBounds (area.removeFromTop (MeterGroup::preferredHeight));
            area.removeFromTop (groupGap);
            output.setBounds (area.removeFromTop (MeterGroup::preferredHeight));
        }

    private:
        ui::primitives::InsetPlate plate { ui::InsetPlateStyles::darkFlat };
        MeterGroup input, output;
    };

    /** A global panel that owns the component in its meter slot. */
    class GlobalColumn : public juce::Component
    {
    public:
        GlobalColumn (float inputDb, float outputDb) : meters (inputDb, outputDb)
        {
            addAndMakeVisible (panel);
            panel.setMeterComponent (&meters);
        }
        // Members are destroyed in reverse order, so meters goes before panel; clearing the slot
        // first stops the panel from holding a pointer to a destroyed cluster.
        ~GlobalColumn() override { panel.setMeterComponent (nullptr); }

        void resized() override { panel.setBounds (getLocalBounds()); }

        // Public so page code can reach the panel's knobs and buttons through the column.
        GlobalIoPanel panel { ui::accentColour (16) };

    private:
        MeterCluster meters;
    };

    // Value and displayed text are set separately; the text is not worked out from the value here.
    void setKnobs (std::initializer_list<ui::controls::KnobControl*> knobs, float value, const juce::String& text)
    {
        for (auto* knob : knobs)
        {
            knob->setValue (value);
            knob->setValueText (text);
        }
    }

    GlobalIoPanel& addColumn (GallerySheet& sheet, float inputDb, float outputDb, const juce::String& caption)
    {
        // add returns the GlobalColumn, and .panel picks its panel; the reference stays valid
        // because the sheet owns the column.
        auto& panel = sheet.add (std::make_unique<GlobalColumn> (inputDb, outputDb), columnWidth, columnHeight, caption)
                          .panel;
        setKnobs ({ &panel.inputGainKnobA, &panel.inputGainKnobB, &panel.outputGainKnobA, &panel.outputGainKnobB },
                  0.5f, "0.0 dB");
        return panel;
    }

    void buildIoPanels (GallerySheet& sheet)
    {
        sheet.row ("Global and I/O");
        addColumn (sheet, -60.0f, -60.0f, "silence");
        auto& quiet = addColumn (sheet, -18.0f, -21.0f, "-18 / -21 dB, BYPASS");
        // dontSendNotification only changes the button's drawn state, so no listeners run.
        quiet.bypassButton.setToggleState (true, juce::dontSendNotification);
        auto& nominal = addColumn (sheet, -3.0f, -1.0f, "-3 / -1 dB, linked");
        nominal.linkButton.setToggleState (true, juce::dontSendNotification);
        // The button state and the panel's own mode are set as two separate calls.
        nominal.setLinked (true);
        auto& hot = addColumn (sheet, 4.0f, 9.0f, "+4 / +9 dB, M/S, auto gain");
        hot.msButton.setToggleState (true, juce::dontSendNotification);
        hot.inputAutoGainButton.setToggleState (true, juce::dontSendNotification);
        hot.setInputAutoGain (true);
        hot.outputLinkButton.setToggleState (true, juce::dontSendNotification);

        sheet.row ("Input / output");
        auto& twoLanes = sheet.add (std::make_unique<InputOutputPanel> (ui::accentColour (16)), columnWidth, panelHeight,
                                    "two lanes, input linked");
        setKnobs ({ &twoLanes.inputGainKnobA, &twoLanes.inputGainKnobB }, 0.625f, "+6.0 dB");
        setKnobs ({ &twoLanes.outputGainKnobA }, 0.4375f, "-3.0 dB");
        setKnobs ({ &twoLanes.outputGainKnobB }, 0.5f, "0.0 dB");
        twoLanes.inputLinkButton.setToggleState (true, juce::dontSendNotification);
        // The A knobs of both sections share one accent and the B knobs share another.
        for (auto* knob : { &twoLanes.inputGainKnobA, &twoLanes.outputGainKnobA })
            knob->setAccentIndex (19);
        for (auto* knob : { &twoLanes.inputGainKnobB, &twoLanes.outputGainKnobB })
            knob->setAccentIndex (22);

        auto& single = sheet.add (std::make_unique<InputOutputPanel> (ui::accentColour (16)), columnWidth, panelHeight,
                                  "one lane");
        // Only the A knobs are set up for the single-lane panel.
        single.setSingleLane (true);
        setKnobs ({ &single.inputGainKnobA }, 0.5f, "0.0 dB");
        setKnobs ({ &single.outputGainKnobA }, 0.3f, "-9.6 dB");

        auto& autoGain = sheet.add (std::make_unique<InputOutputPanel> (ui::accentColour (16)), columnWidth, panelHeight,
                                    "input auto gain");
        autoGain.setInputAutoGain (true);
        autoGain.inputAutoGainButton.setToggleState (true, juce::dontSendNotification);
        setKnobs ({ &autoGain.outputGainKnobA, &autoGain.outputGainKnobB }, 0.5f, "0.0 dB");

        auto& unbound = sheet.add (std::make_unique<InputOutputPanel> (ui::accentColour (16)), columnWidth, panelHeight,
                                   "unbound: disabled");
        // The list is typed as Component* because it mixes knobs and buttons, and a braced list
        // needs a single element type.
        for (auto* control : std::initializer_list<juce::Component*> {
                 &unbound.inputGainKnobA, &unbound.inputGainKnobB, &unbound.outputGainKnobA, &unbound.outputGainKnobB,
                 &unbound.inputLinkButton, &unbound.outputLinkButton, &unbound.inputAutoGainButton,
                 &unbound.outputAutoGainButton })
            control->setEnabled (false);
    }

    // Built during static initialisation; "io_panels" is the page name used on the command line
    // and as the output file name.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("io_panels", buildIoPanels);
} // namespace
