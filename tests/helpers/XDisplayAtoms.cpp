#include "helpers/XDisplayAtoms.h"

#include <X11/Xlib.h>

#include <cstdlib>

namespace brindlewood::test
{
namespace
{
    // The atoms JUCE's X11 layer only looks up, never creates: without them a window on a
    // server with no window manager fails.
    const char* const windowManagerAtomNames[] = {
        "WM_PROTOCOLS",
        "WM_TAKE_FOCUS",
        "WM_DELETE_WINDOW",
        "WM_CHANGE_STATE",
        "WM_STATE",
        "_NET_WM_PING",
        "_NET_WM_STATE",
        "_NET_WM_STATE_HIDDEN",
        "_NET_WM_STATE_FULLSCREEN",
        "_NET_WM_WINDOW_TYPE",
        "_NET_WM_WINDOW_TYPE_NORMAL",
        "_NET_WM_WINDOW_TYPE_COMBO",
        "_NET_WM_ALLOWED_ACTIONS",
        "_NET_WM_ACTION_RESIZE",
        "_NET_WM_ACTION_FULLSCREEN",
        "_NET_WM_ACTION_MINIMIZE",
        "_NET_WM_ACTION_CLOSE",
        "_MOTIF_WM_HINTS",
    };
} // namespace

XDisplayAtoms::XDisplayAtoms()
{
    const char* name = std::getenv ("DISPLAY");
    if (name == nullptr || *name == '\0')
        return;

    display = XOpenDisplay (name);
    if (display == nullptr)
        return;

    for (const char* atomName : windowManagerAtomNames)
        XInternAtom (display, atomName, False);
    XSync (display, False);
}

XDisplayAtoms::~XDisplayAtoms()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

} // namespace brindlewood::test
