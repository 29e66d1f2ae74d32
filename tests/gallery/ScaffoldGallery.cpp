/*
 * Registers a "scaffold" gallery page of EffectEditorScaffold previews, each bound to its own
 * ScaffoldTestTree. A function supplied by the caller sets the tree's values before the scaffold
 * is built. editorIds maps each scaffold role to a parameter id, and setFromHost writes the values
 * a host session would. Every preview places the scaffold on a RootBackground, inset by 12 pixels,
 * and hands it a SlotKnob as its meter component so the GLOBAL slot is filled.
 */
#include "Gallery.h"

#include "../helpers/ScaffoldTestTree.h"
#include "ui_pro/DesignTokens.h"
#include "ui_pro/controls/knob/KnobControl.h"
#include "ui_pro/controls/scaffold/EffectEditorScaffold.h"
#include "ui_pro/primitives/RootBackground.h"

// The effect-editor scaffold bound to a parameter tree made here (not the plug-in's), in the
// lane modes and with the switch states a session shows, on the editor's background with a
// knob in the GLOBAL section's slot, as the plug-in hangs its ENGINE knob there.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using ui::controls::EffectEditorScaffold;

    // Size of the scaffold itself; each cell adds backgroundInset on every side, 1660 x 728 in
    // all.
    constexpr int scaffoldWidth = 1636, scaffoldHeight = 704;
    constexpr int backgroundInset = 12;
    constexpr int slotInset = 4;        // the editor's cluster keeps its knob this far inside the slot
    constexpr int slotKnobDiameter = 96;

    // The setUp lambdas below write parameters through these same id strings.
    EffectEditorScaffold::ParameterIds editorIds()
    {
        EffectEditorScaffold::ParameterIds ids;
        ids.bypassId = "bypass";
        ids.inputGainLinkId = "input_gain_link";
        ids.outputGainLinkId = "output_gain_link";
        ids.inputAutoGainId = "input_auto_gain";
        ids.outputAutoGainId = "output_auto_gain";
        ids.inputGainAId = "in_a";
        ids.inputGainBId = "in_b";
        ids.outputGainAId = "out_a";
        ids.outputGainBId = "out_b";
        ids.laneModeId = "lane_mode";
        return ids;
    }

    /** A knob in the meter slot, inset like the editor's cluster. */
    class SlotKnob : public juce::Component
    {
    public:
        SlotKnob()
        {
            knob.setLabel ("ENGINE");
            knob.setKnobDiameter (slotKnobDiameter);
            // A mid-range value with fixed text, since no parameter drives this knob.
            knob.setValue (0.5f);
            knob.setValueText ("Quality");
            addAndMakeVisible (knob);
        }
        void resized() override { knob.setBounds (getLocalBounds().reduced (slotInset)); }

    private:
        ui::controls::KnobControl knob;
    };

    /** A test tree and a scaffold bound to it, on the editor's background. */
    class ScaffoldPreview : public juce::Component
    {
    public:
        explicit ScaffoldPreview (const std::function<void (brindlewood::ui_pro::test::ScaffoldTestTree&)>& setUp)
        {
            // The tree is set up before the scaffold exists, so the scaffold is built against
            // values that are already in place.
            setUp (tree);
            scaffold = std::make_unique<EffectEditorScaffold> (tree.tree, editorIds(), ui::accentColour (16),
                                                               ui::accentColour (21), nullptr);
            // The scaffold gets a pointer to slotKnob, which the preview owns; slotKnob is
            // declared before scaffold, so it is destroyed after the scaffold.
            scaffold->setMeterComponent (&slotKnob);
            addAndMakeVisible (background);
            addAndMakeVisible (*scaffold);
        }

        // Clears the scaffold's pointer to the knob before any member is destroyed.
        ~ScaffoldPreview() override { scaffold->setMeterComponent (nullptr); }

        void resized() override
        {
            background.setBounds (getLocalBounds());
            // The scaffold sits 12 pixels inside the background on every side.
            scaffold->setBounds (getLocalBounds().reduced (backgroundInset));
        }

    private:
        brindlewood::ui_pro::test::ScaffoldTestTree tree;
        ui::primitives::RootBackground background;
        SlotKnob slotKnob;
        std::unique_ptr<EffectEditorScaffold> scaffold;
    };

    void addPreview (GallerySheet& sheet, const juce::String& caption,
                     const std::function<void (brindlewood::ui_pro::test::ScaffoldTestTree&)>& setUp)
    {
        sheet.add (std::make_unique<ScaffoldPreview> (setUp), scaffoldWidth + 2 * backgroundInset,
                   scaffoldHeight + 2 * backgroundInset, caption);
    }

    void buildScaffold (GallerySheet& sheet)
    {
        sheet.row ("L/R linked");
        // lane_mode is never written here, so this preview relies on the tree's initial lane mode
        // being the mode 0 the caption names.
        addPreview (sheet, "lane mode 0: one stereo lane, one gain knob per section, gains +3.5 / -1.5 dB",
                    [] (auto& t)
                    {
                        t.setFromHost ("in_a", 3.5f);
                        t.setFromHost ("out_a", -1.5f);
                    });

        sheet.row ("L/R independent");
        addPreview (sheet, "lane mode 1: LEFT / RIGHT, input gains linked, output auto gain, BYPASS on",
                    [] (auto& t)
                    {
                        // Mode and switch parameters take floats; 1.0 is written for each switch
                        // the caption lists as on.
                        t.setFromHost ("lane_mode", 1.0f);
                        t.setFromHost ("bypass", 1.0f);
                        t.setFromHost ("input_gain_link", 1.0f);
                        // With the input gains linked, both get the same -6 dB so the two knobs
                        // agree.
                        t.setFromHost ("in_a", -6.0f);
                        t.setFromHost ("in_b", -6.0f);
                        t.setFromHost ("output_auto_gain", 1.0f);
                    });

        sheet.row ("M/S independent");
        addPreview (sheet, "lane mode 3: MID / SIDE, separate gains",
                    [] (auto& t)
                    {
                        // Mode 3 with every gain different, so each of the four knobs shows its
                        // own value.
                        t.setFromHost ("lane_mode", 3.0f);
                        t.setFromHost ("in_a", 2.0f);
                        t.setFromHost ("in_b", -9.5f);
                        t.setFromHost ("out_a", 0.5f);
                        t.setFromHost ("out_b", 4.0f);
                    });
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("scaffold", buildScaffold);
} // namespace
