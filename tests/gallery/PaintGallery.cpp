/*
 * Registers a "paint" gallery page that calls the paint library's free functions directly from
 * addPainting lambdas, each given the Graphics and the cell rectangle. The rows cover surface
 * bodies, shading layers drawn over a grey card, noise textures, and the inset plate styles. The
 * plate rows include an out-of-range style and the accent-tinted style with several accents. No
 * components are involved, so a cell shows only the function's output at that size.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/InsetPlatePainter.h"
#include "ui_pro/NoiseTextures.h"
#include "ui_pro/PaintLibrary.h"

// The paint library's functions on their own, at the sizes the kit uses them.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;

    const juce::Colour panelBase { 0xff181c21 };
    const juce::Colour chipBase { 0xff0b1013 };
    const juce::Colour greyCard { 0xff2a3138 };

    void buildPaint (GallerySheet& sheet)
    {
        // Read once and captured by value in the lambdas that need it.
        const auto accent = ui::palette()[ui::PaletteColour::accent];

        sheet.row ("Surfaces");
        sheet.addPainting (180, 100, "raised panel", [] (auto& g, auto r) { ui::paintRaisedPanel (g, r, panelBase, 5.0f); });
        sheet.addPainting (120, 44, "control body", [] (auto& g, auto r) { ui::paintControlBody (g, r, chipBase, 4.0f); });
        sheet.addPainting (72, 32, "toggle off", [=] (auto& g, auto r) { ui::paintToggleBody (g, r, false, accent, 4.0f); });
        sheet.addPainting (72, 32, "toggle on", [=] (auto& g, auto r) { ui::paintToggleBody (g, r, true, accent, 4.0f); });
        sheet.addPainting (160, 10, "meter track", [] (auto& g, auto r) { ui::paintMeterTrack (g, r, 2.0f); });
        sheet.addPainting (54, 54, "knob cap", [] (auto& g, auto r) {
            const auto& knob = ui::knobMetrics();
            ui::paintKnobCap (g, r, knob.capTop, knob.capBottom);
        });

        sheet.row ("Shading on grey");
        // Wraps a paint function so that it first fills a grey rounded card of radius 5, which
        // puts the shading layers over a known grey instead of over the sheet's background.
        const auto onGrey = [] (auto paint) {
            // The paint function is copied into the returned lambda, so the wrapper stays valid
            // after the temporary passed to onGrey is gone.
            return [paint] (juce::Graphics& g, juce::Rectangle<float> r) {
                g.setColour (greyCard);
                g.fillRoundedRectangle (r, 5.0f);
                paint (g, r);
            };
        };
        sheet.addPainting (110, 70, "inner shade", onGrey ([] (auto& g, auto r) { ui::paintInnerShade (g, r, 5.0f); }));
        sheet.addPainting (110, 70, "edge highlight 0.3", onGrey ([] (auto& g, auto r) { ui::paintEdgeHighlight (g, r, 5.0f, 0.3f); }));
        sheet.addPainting (110, 70, "sheen 0.5", onGrey ([] (auto& g, auto r) { ui::paintSheen (g, r, 5.0f, 0.5f); }));
        sheet.addPainting (110, 70, "glow outline 1.0", onGrey ([=] (auto& g, auto r) {
            // The outline is reduced by 8 on each side, leaving a margin inside the card around
            // it.
            ui::paintGlowOutline (g, r.reduced (8.0f), accent, 4.0f, 1.0f); }));
        sheet.addPainting (110, 70, "glow dot r 20", onGrey ([=] (auto& g, auto r) {
            // Centred in the card, so a radius of 20 keeps the dot within the 70-high cell.
            ui::paintGlowDot (g, r.getCentreX(), r.getCentreY(), 20.0f, accent, 1.0f); }));

        sheet.row ("Noise");
        sheet.addPainting (256, 64, "grain, opacity 1", [] (auto& g, auto r) { ui::paintGrain (g, r, 0.0f, 1.0f); });
        sheet.addPainting (64, 64, "fine noise, 1", [] (auto& g, auto r) { ui::paintFineNoise (g, r, 0.0f, 1.0f); });
        // Grain at low opacity over a raised panel, as it sits on a surface, next to the
        // full-opacity grain cells above.
        sheet.addPainting (256, 64, "grain 0.15 on panel", [] (auto& g, auto r) {
            ui::paintRaisedPanel (g, r, panelBase, 5.0f);
            ui::paintGrain (g, r, 5.0f, 0.15f);
        });

        sheet.row ("Inset plates");
        // Styles paired with captions; the entry 7 is built straight from an int to show how a
        // style outside the named ones is drawn.
        const std::pair<ui::InsetPlateStyle, const char*> styles[] = {
            { ui::InsetPlateStyles::plain, "0 plain" },        { ui::InsetPlateStyles::recessed, "1 recessed" },
            { ui::InsetPlateStyles::darkFlat, "2 dark flat" }, { ui::InsetPlateStyles::accentTinted, "3 accent" },
            { ui::InsetPlateStyles::translucent, "4 dashed" }, { 7, "7 unknown" },
        };
        // The init-capture style = style copies the binding, because a structured binding cannot
        // be captured by name before C++20.
        for (const auto& [style, caption] : styles)
            sheet.addPainting (200, 110, caption, [style = style] (auto& g, auto r) {
                ui::paintInsetPlateDefault (g, r.withTrimmedBottom (1.0f), style);
            });

        sheet.row ("Plate accents");
        // The accent-tinted style with explicit accent colours, through paintInsetPlate instead of
        // the default variant used above.
        for (const int accentIndex : { 3, 6, 9, 12 })
            sheet.addPainting (200, 110, "style 3, accent " + juce::String (accentIndex), [accentIndex] (auto& g, auto r) {
                ui::paintInsetPlate (g, r.withTrimmedBottom (1.0f), ui::InsetPlateStyles::accentTinted,
                                     ui::accentColour (accentIndex));
            });
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("paint", buildPaint);
} // namespace
