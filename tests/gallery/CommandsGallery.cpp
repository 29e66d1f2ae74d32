/*
 * Builds the "commands" gallery page: the header's copy/paste, undo/redo, A/B and menu controls,
 * first lined up in a header preview and then one control per sample in each of its states. Small
 * helpers build callback and action sets whose lambdas return fixed answers, so each sample
 * reports a constant slot, availability or can-undo, can-redo and can-paste state, and every
 * command does nothing. Hover looks come from a synthetic mouse move at a chosen point. Disabled
 * looks come from setEnabled (false), called after the callbacks are set.
 */
#include "Gallery.h"
#include "WindowPreview.h"

#include "ui_pro/controls/commands/ABControl.h"
#include "ui_pro/controls/commands/CopyPasteControl.h"
#include "ui_pro/controls/commands/UndoRedoControl.h"
#include "ui_pro/controls/menu/MenuControl.h"

// The header's command controls: A/B compare, undo/redo and copy/paste, in their states.
namespace
{
    using brindlewood::gallery::GallerySheet;
    using brindlewood::gallery::WindowPreview;
    using brindlewood::gallery::mouseEventAt;
    using namespace brindlewood::ui_pro::controls;

    // Sends a mouse move at a point on the control without a real pointer, so the control paints
    // its hover state from that position.
    void hover (juce::Component& control, juce::Point<float> position)
    {
        control.mouseMove (mouseEventAt (control, position));
    }

    ABControlCallbacks abCallbacks (ABSlot active, bool available)
    {
        ABControlCallbacks callbacks;
        // Each lambda captures its argument by value, so the callbacks stay valid after this
        // helper returns.
        callbacks.getActiveSlot = [active] { return active; };
        callbacks.onSelectSlot = [] (ABSlot) {};
        callbacks.isAvailable = [available] { return available; };
        return callbacks;
    }

    UndoRedoActions undoRedo (bool canUndo, bool canRedo)
    {
        UndoRedoActions actions;
        actions.canUndo = [canUndo] { return canUndo; };
        actions.canRedo = [canRedo] { return canRedo; };
        actions.undo = [] {};
        actions.redo = [] {};
        return actions;
    }

    CopyPasteActions copyPaste (bool canPaste)
    {
        CopyPasteActions actions;
        actions.copy = [] {};
        actions.paste = [] {};
        actions.canPaste = [canPaste] { return canPaste; };
        return actions;
    }

    void buildCommands (GallerySheet& sheet)
    {
        sheet.row ("In the header");
        auto& header = sheet.add (std::make_unique<WindowPreview> (360, 68, juce::Rectangle<int> (8, 8, 344, 52)),
                                  360, 68, "copy/paste, undo/redo, A/B and menu, as the header lines them up");
        // The controls have the same widths as in the rows below (44, 78, 70), so the lined-up and
        // standalone samples match.
        header.addToBar (std::make_unique<CopyPasteControl>(), { 10, 10, 44, 32 }).setActions (copyPaste (true));
        header.addToBar (std::make_unique<UndoRedoControl>(), { 66, 10, 78, 32 }).setActions (undoRedo (true, false));
        header.addToBar (std::make_unique<ABControl>(), { 158, 10, 70, 32 }).setCallbacks (abCallbacks (ABSlot::A, true));
        // The menu is added without callbacks, so only its look is shown.
        header.addToBar (std::make_unique<MenuControl>(), { 294, 10, 38, 32 });

        sheet.row ("A/B");
        sheet.add (std::make_unique<ABControl>(), 70, 32, "A").setCallbacks (abCallbacks (ABSlot::A, true));
        sheet.add (std::make_unique<ABControl>(), 70, 32, "B").setCallbacks (abCallbacks (ABSlot::B, true));
        auto& hoverB = sheet.add (std::make_unique<ABControl>(), 70, 32, "B hovered");
        hoverB.setCallbacks (abCallbacks (ABSlot::A, true));
        // On a 70 px wide control, x = 56 lies in the right half and x = 14 in the left; the
        // samples point at the slot that is not active.
        hover (hoverB, { 56.0f, 16.0f });
        auto& hoverA = sheet.add (std::make_unique<ABControl>(), 70, 32, "A hovered");
        hoverA.setCallbacks (abCallbacks (ABSlot::B, true));
        hover (hoverA, { 14.0f, 16.0f });
        auto& unavailable = sheet.add (std::make_unique<ABControl>(), 70, 32, "unavailable");
        unavailable.setCallbacks (abCallbacks (ABSlot::B, false));
        // This sample is hovered while isAvailable returns false, to show hover combined with the
        // unavailable look.
        hover (unavailable, { 14.0f, 16.0f });
        auto& abOff = sheet.add (std::make_unique<ABControl>(), 70, 32, "disabled");
        abOff.setCallbacks (abCallbacks (ABSlot::A, true));
        // The callbacks are set before disabling, so the disabled look is shown over a control
        // that would otherwise work.
        abOff.setEnabled (false);

        sheet.row ("Undo / redo");
        sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "both").setActions (undoRedo (true, true));
        sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "undo only").setActions (undoRedo (true, false));
        auto& undoHover = sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "undo hover");
        undoHover.setActions (undoRedo (true, true));
        // On the 78 px control, x = 18 lies in the left half and x = 60 in the right half.
        hover (undoHover, { 18.0f, 16.0f });
        auto& redoHover = sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "redo hover");
        redoHover.setActions (undoRedo (true, true));
        hover (redoHover, { 60.0f, 16.0f });
        auto& disabledHover = sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "redo off, hover");
        disabledHover.setActions (undoRedo (true, false));
        // Redo cannot run here but is still hovered, to show hover over an action that is off.
        hover (disabledHover, { 60.0f, 16.0f });
        // Without setActions the control keeps its default-constructed actions.
        sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "no actions");
        auto& undoOff = sheet.add (std::make_unique<UndoRedoControl>(), 78, 32, "disabled");
        undoOff.setActions (undoRedo (true, true));
        undoOff.setEnabled (false);

        sheet.row ("Copy / paste");
        sheet.add (std::make_unique<CopyPasteControl>(), 44, 32, "both").setActions (copyPaste (true));
        sheet.add (std::make_unique<CopyPasteControl>(), 44, 32, "no paste").setActions (copyPaste (false));
        auto& copyHover = sheet.add (std::make_unique<CopyPasteControl>(), 44, 32, "copy hover");
        copyHover.setActions (copyPaste (true));
        // On the 44 px control, x = 10 lies left of centre and x = 34 right of it.
        hover (copyHover, { 10.0f, 16.0f });
        auto& pasteHover = sheet.add (std::make_unique<CopyPasteControl>(), 44, 32, "paste hover");
        pasteHover.setActions (copyPaste (true));
        hover (pasteHover, { 34.0f, 16.0f });
        sheet.add (std::make_unique<CopyPasteControl>(), 44, 32, "no actions");
        auto& copyOff = sheet.add (std::make_unique<CopyPasteControl>(), 44, 32, "disabled");
        copyOff.setActions (copyPaste (true));
        // As with the other controls, the actions are set before the control is disabled.
        copyOff.setEnabled (false);
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("commands", buildCommands);
} // namespace
