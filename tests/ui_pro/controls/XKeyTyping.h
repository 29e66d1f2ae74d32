#pragma once

#include <initializer_list>

namespace brindlewood::ui_pro::test
{

/** Types one key on the X display as a user would, through the XTest extension: presses the
    modifier keys, presses and releases the key, releases the modifiers, then flushes. Keys are
    X keysyms (e.g. 0xffe3 Control_L, 0xffe1 Shift_L, 'z'). The events go to the window with
    the X input focus. False when there is no display or no XTest. */
bool typeKeyWithModifiers (std::initializer_list<unsigned long> modifierKeysyms, unsigned long keysym);

/** Keysyms of the modifier keys, for typeKeyWithModifiers. */
inline constexpr unsigned long controlKeysym = 0xffe3; // XK_Control_L
inline constexpr unsigned long shiftKeysym = 0xffe1;   // XK_Shift_L
inline constexpr unsigned long altKeysym = 0xffe9;     // XK_Alt_L

} // namespace brindlewood::ui_pro::test
