/*
 * Builds the preset EULA link row; it is selectable only when the given web address is non-blank.
 */
#include "ui_pro/controls/menu/MenuItem.h"

namespace brindlewood::ui_pro::controls
{

MenuItem makeEulaMenuItem (const juce::String& webAddress)
{
    MenuItem item;
    item.id = "eula";
    item.kind = MenuItem::link;
    item.label = "EULA";
    item.detail = "View the End User License Agreement";
    item.target = webAddress;
    item.group = "Legal";
    return item;
}

} // namespace brindlewood::ui_pro::controls
