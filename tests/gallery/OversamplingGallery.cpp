/*
 * Registers an "oversampling" gallery page of OversamplingControl chips in three rows. One row
 * uses a fixed factor set through setFixedFactor, one is bound to chooser callbacks, and one has
 * the choice list opened inside a WindowPreview. Hover states come from synthetic mouseMove events
 * built by mouseEventAt, not from a real pointer.
 */
#include "Gallery.h"
#include "WindowPreview.h"

#include "ui_pro/controls/oversampling/OversamplingControl.h"
#include "ui_pro/controls/oversampling/OversamplingPopup.h"

// The oversampling chip: a fixed factor, a chooser in its states, and the open choice list.
namespace
{
    using brindlewood::gallery::GallerySheet;
    using brindlewood::gallery::WindowPreview;
    using brindlewood::gallery::mouseEventAt;
    using namespace brindlewood::ui_pro::controls;

    // Centre of the 72 x 44 chip, used as the synthetic hover point.
    const juce::Point<float> chipCentre { 36.0f, 22.0f };

    // Callbacks that always report the same choice and availability; onSelectChoice ignores the
    // pick, so clicking never changes what the chip shows.
    OversamplingControlCallbacks chooser (int choice, bool available = true)
    {
        OversamplingControlCallbacks callbacks;
        callbacks.getChoice = [choice] { return choice; };
        callbacks.onSelectChoice = [] (int) {};
        callbacks.isAvailable = [available] { return available; };
        return callbacks;
    }

    void addOpenChooser (GallerySheet& sheet, int choice, int hoveredRow, const char* caption)
    {
        constexpr int width = 300, height = 300;
        auto& window = sheet.add (std::make_unique<WindowPreview> (width, height, juce::Rectangle<int> (8, 236, 284, 56)),
                                  width, height, caption);
        // The chip sits at 200, 6 inside the window's bar, with the same 72 x 44 size as the chips
        // in the rows above.
        auto& chip = window.addToBar (std::make_unique<OversamplingControl>(), { 200, 6, 72, 44 });
        chip.setCallbacks (chooser (choice));
        // The popup has to be opened before the hover; if getPopup still returns null, the check
        // below skips the hover.
        chip.openPopup();
        // A hoveredRow of -1 leaves every row unhovered.
        if (auto* popup = chip.getPopup(); popup != nullptr && hoveredRow >= 0)
        {
            // The row's centre comes from the same bounds the chip gave its popup, so the
            // synthetic move lands inside that row.
            const auto row = OversamplingControl::getRowBounds (hoveredRow, chip.getPopupBounds());
            popup->mouseMove (mouseEventAt (*popup, row.getCentre().toFloat()));
        }
    }

    void buildOversampling (GallerySheet& sheet)
    {
        sheet.row ("Fixed factor");
        sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "editor: fixed 1x").setFixedFactor (1);
        // Neither a fixed factor nor callbacks are set, so it shows the state a newly built chip
        // starts in.
        sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "fresh: 2x");
        auto& fixedHover = sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "hovered");
        fixedHover.setFixedFactor (1);
        fixedHover.mouseMove (mouseEventAt (fixedHover, chipCentre));
        auto& fixedOff = sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "disabled");
        fixedOff.setFixedFactor (16);
        fixedOff.setEnabled (false);

        sheet.row ("Chooser");
        sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "Design (2x)").setCallbacks (chooser (1));
        sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "Master (8x)").setCallbacks (chooser (3));
        auto& chooserHover = sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "hovered");
        chooserHover.setCallbacks (chooser (2));
        chooserHover.mouseMove (mouseEventAt (chooserHover, chipCentre));
        // Choice 0 with isAvailable returning false.
        sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "unavailable").setCallbacks (chooser (0, false));
        auto& chooserOff = sheet.add (std::make_unique<OversamplingControl>(), 72, 44, "disabled");
        chooserOff.setCallbacks (chooser (1));
        chooserOff.setEnabled (false);

        sheet.row ("Open");
        addOpenChooser (sheet, 1, -1, "Design chosen");
        addOpenChooser (sheet, 3, 2, "Master chosen, Design hovered");
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("oversampling", buildOversampling);
} // namespace
