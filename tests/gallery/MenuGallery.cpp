/*
 * Registers the "menu" page: the MenuControl button in normal, hovered and disabled states, then
 * the opened list at three scales. editorMenu builds one shared item list with group headers,
 * separators, toggles, a danger action, a link and a disabled entry. addOpenMenu puts a menu into
 * a WindowPreview's header bar, opens it, and sends a synthetic mouse move to one row so that row
 * is drawn hovered.
 */
#include "Gallery.h"
#include "WindowPreview.h"

#include "ui_pro/controls/menu/MenuControl.h"
#include "ui_pro/controls/menu/MenuPopup.h"

// The header menu: its button in every state and its open list at three scales.
namespace
{
    using brindlewood::gallery::GallerySheet;
    using brindlewood::gallery::WindowPreview;
    using brindlewood::gallery::mouseEventAt;
    using namespace brindlewood::ui_pro::controls;

    // Fills only the fields every entry needs; every other MenuItem field keeps its default.
    MenuItem item (const char* id, int kind, const char* label, const char* detail = "")
    {
        MenuItem row;
        row.id = id;
        row.kind = kind;
        row.label = label;
        row.detail = detail;
        return row;
    }

    std::vector<MenuItem> editorMenu()
    {
        // Entries that need an extra flag are built first and then placed into the list.
        auto tooltips = item ("tooltips", MenuItem::toggle, "Show tooltips");
        tooltips.checked = true;
        auto reset = item ("reset", MenuItem::action, "Reset to Init", "Back to the default settings");
        reset.danger = true;
        auto manual = item ("manual", MenuItem::link, "User manual", "Opens in your browser");
        manual.target = "https://brindlewood.example/quenchlet/manual";
        auto updates = item ("updates", MenuItem::action, "Check for updates", "Not available offline");
        updates.enabled = false;
        return {
            item ("", MenuItem::groupHeader, "Presets"),
            item ("save", MenuItem::action, "Save preset..."),
            item ("browse", MenuItem::action, "Browse presets", "Factory and user presets"),
            item ("", MenuItem::separator, ""),
            item ("", MenuItem::groupHeader, "Settings"),
            tooltips,
            item ("meters", MenuItem::toggle, "Peak meters"),
            reset,
            item ("", MenuItem::separator, ""),
            item ("", MenuItem::groupHeader, "Help"),
            manual,
            updates,
            makeEulaMenuItem ("https://brindlewood.example/eula"),
        };
    }

    /** A window with the menu at its header's right end, opened at `scale` with row `hoveredRow` lit. */
    void addOpenMenu (GallerySheet& sheet, float scale, int width, int height, int hoveredRow, const char* caption)
    {
        // The header bar is inset 8 px from the window's left, top and right edges and is 52 px
        // tall.
        auto& window = sheet.add (std::make_unique<WindowPreview> (width, height, juce::Rectangle<int> (8, 8, width - 16, 52)),
                                  width, height, caption);
        // The 38 x 32 button starts at x = width - 64, near the bar's right end.
        auto& menu = window.addToBar (std::make_unique<MenuControl>(), { width - 16 - 48, 10, 38, 32 });
        menu.setItems (editorMenu());
        menu.setScale (scale);
        menu.open();
        // Hovering is only set up when open has produced a popup.
        if (auto* popup = menu.getPopup())
        {
            const auto panel = menu.getPopupBounds();
            const auto row = menu.getRowBounds (hoveredRow, panel);
            // A synthetic move to the centre of the chosen row makes the popup draw that row as
            // hovered.
            popup->mouseMove (mouseEventAt (*popup, row.getCentre().toFloat()));
        }
    }

    void buildMenu (GallerySheet& sheet)
    {
        sheet.row ("Button");
        sheet.add (std::make_unique<MenuControl>(), 38, 32, "normal");
        auto& hovered = sheet.add (std::make_unique<MenuControl>(), 38, 32, "hovered");
        // (19, 16) is the centre of the 38 x 32 button.
        hovered.mouseMove (mouseEventAt (hovered, { 19.0f, 16.0f }));
        auto& disabled = sheet.add (std::make_unique<MenuControl>(), 38, 32, "disabled");
        disabled.setEnabled (false);

        sheet.row ("Open, scale 1");
        addOpenMenu (sheet, 1.0f, 440, 620, 2, "open list, pointer over the third row");

        sheet.row ("Open, other scales");
        addOpenMenu (sheet, 0.75f, 360, 480, 6, "scale 0.75, toggle hovered");
        addOpenMenu (sheet, 0.25f, 200, 200, 1, "scale 0.1 (clamped to 0.25)");
    }

    // Registers the page as "menu" during static initialisation.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("menu", buildMenu);
} // namespace
