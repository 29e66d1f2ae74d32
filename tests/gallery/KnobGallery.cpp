/*
 * Registers the "knobs" page: rows of KnobControls showing values, disabled states, accents, text
 * options, the compact layout, diameters, and a plate of three knobs. addKnob adds a knob at a
 * default 86 x 96, sets its label and value, and returns it so each row can apply one more
 * setting. KnobPlate paints a dark inset plate and splits its inner width equally between three
 * knobs set up from parallel arrays.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/InsetPlatePainter.h"
#include "ui_pro/controls/knob/KnobControl.h"

#include <array>

// The knob: values, disabled, accents, both layouts, text and size variants, and knobs on the
// dark plate the editor puts behind them.
namespace
{
    using brindlewood::gallery::GallerySheet;
    using brindlewood::ui_pro::controls::KnobControl;
    namespace ui = brindlewood::ui_pro;

    constexpr int knobWidth = 86;
    constexpr int knobHeight = 96;

    // label is drawn by the knob itself; itemCaption is the sheet's caption under it. Both size
    // arguments default to 86 x 96.
    KnobControl& addKnob (GallerySheet& sheet, const juce::String& caption, float value,
                          const juce::String& itemCaption, int width = knobWidth, int height = knobHeight)
    {
        auto& knob = sheet.add (std::make_unique<KnobControl>(), width, height, itemCaption);
        knob.setLabel (caption);
        knob.setValue (value);
        return knob;
    }

    /** Knobs on a style-2 inset plate, as the editor's knob areas show them. */
    class KnobPlate : public juce::Component
    {
    public:
        static constexpr int padding = 12;

        // captions, values and texts are parallel arrays indexed by i, one entry per knob.
        KnobPlate()
        {
            const char* captions[] = { "ATTACK", "RELEASE", "DEPTH" };
            const float values[] = { 0.2f, 0.55f, 0.85f };
            const char* texts[] = { "4.0 ms", "120 ms", "-9.5 dB" };
            for (int i = 0; i < 3; ++i)
            {
                auto& knob = knobs[(size_t) i];
                knob.setLabel (captions[i]);
                knob.setValue (values[i]);
                knob.setValueText (texts[i]);
                knob.setAccentIndex (accentIndex);
                knob.setKnobDiameter (46);
                knob.setLabelGap (2);
                knob.setValueGap (0);
                // Both font sizes are multiplied by the shared text scale, so their pixel sizes
                // follow it.
                knob.setLabelStyle ({ 9.5f * ui::textScale(), ui::knobMetrics().captionColour });
                knob.setValueStyle ({ 10.5f * ui::textScale(), ui::knobMetrics().valueTextColour });
                addAndMakeVisible (knob);
            }
        }

        void paint (juce::Graphics& g) override
        {
            ui::paintInsetPlate (g, getLocalBounds().toFloat(), ui::InsetPlateStyles::darkFlat, ui::accentColour (accentIndex));
        }

        void resized() override
        {
            auto area = getLocalBounds().reduced (padding);
            // The inner width is split equally and any remainder is dropped; the 252-wide item
            // added below gives 252 - 24 = 228, which is 76 px per knob.
            const int w = area.getWidth() / (int) knobs.size();
            for (auto& knob : knobs)
                knob.setBounds (area.removeFromLeft (w));
        }

    private:
        static constexpr int accentIndex = 6;
        std::array<KnobControl, 3> knobs;
    };

    void buildKnobs (GallerySheet& sheet)
    {
        sheet.row ("Values");
        const float values[] = { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f };
        for (float v : values)
            addKnob (sheet, "GAIN", v, juce::String (v, 2));

        sheet.row ("Disabled");
        for (float v : { 0.0f, 0.5f, 1.0f })
            addKnob (sheet, "GAIN", v, juce::String (v, 2)).setEnabled (false);
        auto& mix = addKnob (sheet, "MIX", 0.7f, "text, disabled");
        mix.setValueText ("-6.0 dB");
        mix.setEnabled (false);

        sheet.row ("Accents");
        for (int index : { 1, 3, 5, 6, 8, 10, 12, 30 })
            addKnob (sheet, "BAND " + juce::String (index), 0.7f, "accent " + juce::String (index)).setAccentIndex (index);

        sheet.row ("Text");
        addKnob (sheet, "INPUT\nGAIN", 0.6f, "two-line caption").setValueText ("+2.5 dB");
        auto& engine = addKnob (sheet, "ENGINE", 0.5f, "3 steps");
        engine.setNumSteps (3);
        engine.setValueText ("Balanced");
        addKnob (sheet, "WIDTH", 0.8f, "no caption").setShowLabel (false);
        addKnob (sheet, "WIDTH", 0.8f, "no value").setShowValue (false);

        sheet.row ("Compact layout");
        auto& compact = addKnob (sheet, "OUTPUT", 0.35f, "86 x 96, compact");
        compact.setLayout (0);
        // No label text, since the label is hidden; the 96 x 44 item is passed through addKnob's
        // size arguments.
        auto& chip = addKnob (sheet, {}, 0.5f, "96 x 44, value only", 96, 44);
        chip.setShowLabel (false);
        chip.setLayout (0);
        auto& chipOff = addKnob (sheet, {}, 0.5f, "96 x 44, disabled", 96, 44);
        chipOff.setShowLabel (false);
        chipOff.setLayout (0);
        chipOff.setEnabled (false);

        sheet.row ("Diameters");
        // The 60 px knob gets a taller item, 104 px instead of 96.
        addKnob (sheet, "GAIN", 0.65f, "60 px", knobWidth, 104).setKnobDiameter (60);
        addKnob (sheet, "GAIN", 0.65f, "54 px (default)");
        addKnob (sheet, "GAIN", 0.65f, "40 px").setKnobDiameter (40);

        sheet.row ("On a knob plate");
        // 3 * 76 + 24 = 252 wide and 90 + 24 = 114 high, so after KnobPlate's padding each knob
        // gets 76 x 90.
        sheet.add (std::make_unique<KnobPlate>(), 3 * 76 + 2 * KnobPlate::padding, 90 + 2 * KnobPlate::padding,
                   "diameter 46, caption 9.5, value 10.5");
    }

    // Registers the page as "knobs" during static initialisation.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("knobs", buildKnobs);
} // namespace
