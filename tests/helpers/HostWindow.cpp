/*
 * Drives an X window for tests over a connection of its own. A constructor opens the display named
 * by DISPLAY, then either creates and maps a window or adopts an existing one; the destructor
 * closes that connection and destroys the window only if it created it. Input is sent through
 * XTest as pointer and button events in root coordinates, each followed by a sync. grab reads the
 * window's pixels back, and readClipboard asks the selection owner through a throwaway window.
 * pumpUntil is the loop they share: it alternates a caller's step with a check until a deadline.
 */
#include "helpers/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <unordered_set>

namespace brindlewood::test
{
namespace
{
    constexpr unsigned int leftButton = 1;
    // Used for both border and background; with a border width of 0, only the background shows.
    constexpr unsigned long backgroundPixel = 0x000000;

    // How long the server may take to map the window.
    constexpr auto mapLimit = std::chrono::seconds (5);
} // namespace

HostWindow::HostWindow (int width, int height)
{
    const char* name = std::getenv ("DISPLAY");

    // The display opens inside the condition, so display stays null when DISPLAY is unset or
    // empty; window then stays 0, which isOpen reports, and the destructor does nothing.
    if (name == nullptr || *name == '\0' || (display = XOpenDisplay (name)) == nullptr)
        return;

    const int screen = DefaultScreen (display);
    window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, static_cast<unsigned int> (width),
                                  static_cast<unsigned int> (height), 0, backgroundPixel, backgroundPixel);
    XSelectInput (display, window, StructureNotifyMask);
    XMapWindow (display, window);
    XFlush (display);

    // Polls map_state every 2 ms instead of waiting for a MapNotify event, so at most about 2500
    // polls fit in the 5 s limit.
    const bool mapped = pumpUntil ([] { std::this_thread::sleep_for (std::chrono::milliseconds (2)); },
                                   [this]
                                   {
                                       XWindowAttributes attributes {};
                                       XGetWindowAttributes (display, window, &attributes);
                                       return attributes.map_state == IsViewable;
                                   },
                                   std::chrono::duration_cast<std::chrono::milliseconds> (mapLimit));

    // A window that is not viewable in time is destroyed and reset to 0, so isOpen fails; the
    // connection stays open for the destructor to close.
    if (! mapped)
    {
        XDestroyWindow (display, window);
        window = 0;
    }
}

// Clearing ownsWindow keeps the destructor from destroying an adopted window; if the display
// cannot open, window stays 0.
HostWindow::HostWindow (unsigned long existingWindow) : ownsWindow (false)
{
    const char* name = std::getenv ("DISPLAY");

    if (name != nullptr && *name != '\0' && (display = XOpenDisplay (name)) != nullptr)
        window = existingWindow;
}

HostWindow::~HostWindow()
{
    if (display == nullptr)
        return;

    if (window != 0 && ownsWindow)
        XDestroyWindow (display, window);

    XCloseDisplay (display);
}

void HostWindow::resize (int width, int height)
{
    XResizeWindow (display, window, static_cast<unsigned int> (width), static_cast<unsigned int> (height));
    sync();
}

void HostWindow::movePointer (int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    // XTest motion takes root coordinates, so the window-relative point is translated first; a
    // window at (100, 50) turns (10, 10) into (110, 60).
    XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent (display, DefaultScreen (display), rootX, rootY, CurrentTime);
    sync();
}

void HostWindow::click (int x, int y)
{
    movePointer (x, y);
    XTestFakeButtonEvent (display, leftButton, True, CurrentTime);
    XTestFakeButtonEvent (display, leftButton, False, CurrentTime);
    sync();
}

void HostWindow::drag (int x0, int y0, int x1, int y1, const std::function<void()>& pump)
{
    // The loop interpolates with integer division: from x 0 to 100, step 3 gives 300 / 8 = 37, and
    // step 8 lands exactly on the end point. pump runs after every move, so the client sees motion
    // between press and release.
    constexpr int steps = 8;
    movePointer (x0, y0);
    pump();
    XTestFakeButtonEvent (display, leftButton, True, CurrentTime);
    sync();
    pump();

    for (int step = 1; step <= steps; ++step)
    {
        movePointer (x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps);
        pump();
    }

    XTestFakeButtonEvent (display, leftButton, False, CurrentTime);
    sync();
    pump();
}

HostWindow::Picture HostWindow::grab() const
{
    Picture picture;
    XWindowAttributes attributes {};

    // Without a window, or when its attributes cannot be read, the result is an empty 0 by 0
    // picture.
    if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0)
        return picture;

    XImage* image = XGetImage (display, window, 0, 0, static_cast<unsigned int> (attributes.width),
                               static_cast<unsigned int> (attributes.height), AllPlanes, ZPixmap);

    if (image == nullptr)
        return picture;

    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve (static_cast<std::size_t> (picture.width * picture.height));

    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.pixels.push_back (static_cast<uint32_t> (XGetPixel (image, x, y) & 0xffffffu));

    XDestroyImage (image);
    return picture;
}

std::size_t HostWindow::Picture::countColours() const
{
    // Builds a set of the distinct values; an empty picture gives 0.
    return std::unordered_set<uint32_t> (pixels.begin(), pixels.end()).size();
}

std::string HostWindow::readClipboard (const std::function<void()>& pump, std::chrono::milliseconds limit) const
{
    const Atom clipboard = XInternAtom (display, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom (display, "UTF8_STRING", False);
    const Atom property = XInternAtom (display, "QUENCHLET_TEST_PASTE", False);

    // The answer goes to the client that made the requesting window, so the request comes
    // from a window of this connection, never a wrapped one.
    const Window requestor = XCreateSimpleWindow (display, DefaultRootWindow (display), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection (display, clipboard, utf8, property, requestor, CurrentTime);
    XFlush (display);

    std::string text;
    bool answered = false;
    pumpUntil (pump,
               [&]
               {
                   XEvent event {};

                   // The check does not block and takes only SelectionNotify events for the
                   // requestor window; other events stay queued.
                   if (XCheckTypedWindowEvent (display, requestor, SelectionNotify, &event) == 0)
                       return false;

                   answered = true;

                   // A property of None means the request was refused; it still counts as
                   // answered, and the text stays empty.
                   if (event.xselection.property == None)
                       return true;

                   Atom type = None;
                   int format = 0;
                   unsigned long count = 0, remaining = 0;
                   unsigned char* data = nullptr;

                   // Reads up to 1 << 20 32-bit units and deletes the property afterwards. Only
                   // 8-bit data is copied, so any other format leaves the text empty.
                   if (XGetWindowProperty (display, requestor, property, 0, 1 << 20, True, AnyPropertyType, &type, &format,
                                           &count, &remaining, &data) == Success && data != nullptr)
                   {
                       if (format == 8)
                           text.assign (reinterpret_cast<const char*> (data), count);

                       XFree (data);
                   }

                   return true;
               },
               limit);

    XDestroyWindow (display, requestor);
    XFlush (display);
    return answered ? text : std::string();
}

std::vector<unsigned long> HostWindow::childWindows() const
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;

    if (XQueryTree (display, window, &root, &parent, &children, &count) == 0)
        return {};

    // The ids are copied before the list is freed; a window without children gives an empty
    // vector.
    std::vector<unsigned long> found (children, children + count);
    if (children != nullptr)
        XFree (children);
    return found;
}

int HostWindow::countChildren() const
{
    return static_cast<int> (childWindows().size());
}

void HostWindow::exposeAll() const
{
    // An area cleared with exposures set tells its window to paint all of it again, as the
    // server does for a window that was hidden and is shown again.
    for (const auto child : childWindows())
        XClearArea (display, child, 0, 0, 0, 0, True);

    // The sync makes the server handle every clear request before the call returns.
    sync();
}

void HostWindow::sync() const
{
    XSync (display, False);
}

bool pumpUntil (const std::function<void()>& step, const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;

    while (! done())
    {
        // Past the deadline, done is checked once more, so a condition met during the last step
        // still counts; with a zero limit, step never runs.
        if (std::chrono::steady_clock::now() >= deadline)
            return done();

        step();
    }

    return true;
}

} // namespace brindlewood::test
