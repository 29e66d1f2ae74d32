#include "editor/QuenchletEditor.h"

namespace brindlewood::quenchlet
{

// One popup or panel at a time. The preset browser stays above everything in the window (the
// selector keeps it always on top, beside the editor in a host's window), and the menu's and
// the oversampling chip's lists are added on top of the window: each opening closes the others
// and the support panel, so the one opened last is on top and has the pointer and the keys.
void QuenchletEditor::configurePopups()
{
    presetSelector.onBrowserOpening = [this] { closePopupsOtherThan (Popup::presetBrowser); };
    menu.onOpen = [this] { closePopupsOtherThan (Popup::menu); };
    oversampling.onPopupOpened = [this] { closePopupsOtherThan (Popup::oversampling); };
}

void QuenchletEditor::closePopupsOtherThan (Popup opening)
{
    if (opening != Popup::presetBrowser)
        presetSelector.closeBrowser();
    if (opening != Popup::menu)
        menu.close();
    if (opening != Popup::oversampling)
        oversampling.closePopup();
    if (opening != Popup::supportPanel)
        closeSupportPanel();
}

void QuenchletEditor::closeSupportPanel()
{
    // The panel is deleted once the overlay reports it closed.
    if (supportPanel != nullptr && overlay.getActiveContent() == supportPanel.get())
        overlay.close();
}

} // namespace brindlewood::quenchlet
