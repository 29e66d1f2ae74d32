/*
 * Opens its own connection to the X display named by DISPLAY and, when the XTest extension is
 * present, fakes the key sequence. Modifiers go down in order, the key is pressed and released,
 * and then the modifiers come up in reverse. XSync runs before the connection closes. Without a
 * display, or without XTest, no events are sent and the function returns false.
 */
#include "XKeyTyping.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <vector>

// Kept apart from the JUCE-based tests: the X headers define macros that clash with JUCE.
namespace brindlewood::ui_pro::test
{

bool typeKeyWithModifiers (std::initializer_list<unsigned long> modifierKeysyms, unsigned long keysym)
{
    const char* name = std::getenv ("DISPLAY");
    // An empty DISPLAY is treated like an unset one, so XOpenDisplay is never called with it.
    if (name == nullptr || *name == '\0')
        return false;
    Display* display = XOpenDisplay (name);
    if (display == nullptr)
        return false;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // The query's result becomes the return value, so a caller can tell whether any keys were
    // typed.
    const bool hasXTest = XTestQueryExtension (display, &eventBase, &errorBase, &major, &minor) != 0;
    if (hasXTest)
    {
        std::vector<KeyCode> modifiers;
        for (auto modifier : modifierKeysyms)
            modifiers.push_back (XKeysymToKeycode (display, (KeySym) modifier));
        const KeyCode key = XKeysymToKeycode (display, (KeySym) keysym);

        for (auto code : modifiers)
            XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, key, True, CurrentTime);
        XTestFakeKeyEvent (display, key, False, CurrentTime);
        // Modifiers are released in the reverse of the order they were pressed.
        for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
            XTestFakeKeyEvent (display, *it, False, CurrentTime);
        // XSync flushes the faked events and waits until the server has processed them, before the
        // connection closes.
        XSync (display, False);
    }
    // The display is closed on both the XTest and the no-XTest paths.
    XCloseDisplay (display);
    return hasXTest;
}

} // namespace brindlewood::ui_pro::test
