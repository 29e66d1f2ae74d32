#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace brindlewood::test
{

/** A host's top-level X window for embedding a plug-in editor, driven like a user would: its own
    connection to the X server, real pointer input through XTest, and pictures of what the screen
    shows inside it. Needs a display (see XDisplayAtoms); every method is for the test's thread. */
class HostWindow
{
public:
    /** Creates and maps a window of that size at the screen's top left corner, and waits until
        it is viewable. isOpen() tells whether that worked. */
    HostWindow (int width, int height);

    /** Drives and pictures a window someone else made (a JUCE host's own window), through a
        connection of its own; the window is left alone on destruction. */
    explicit HostWindow (unsigned long existingWindow);

    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    bool isOpen() const noexcept { return window != 0; }

    /** The X window id a plug-in embeds its editor into. */
    unsigned long id() const noexcept { return window; }

    /** Resizes the window (as a host does after a size change) and waits for the server. */
    void resize (int width, int height);

    /** Moves the pointer to (x, y) in window coordinates and clicks the left button there, as
        real input events. */
    void click (int x, int y);

    /** Presses the left button at (x0, y0), moves in steps to (x1, y1) and releases there, as
        real input events; between steps, pump() runs the event loop that serves the window. */
    void drag (int x0, int y0, int x1, int y1, const std::function<void()>& pump);

    /** Moves the pointer to (x, y) in window coordinates. */
    void movePointer (int x, int y);

    /** What the window shows now, children included, as 0xRRGGBB per pixel, row by row. */
    struct Picture
    {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;

        uint32_t at (int x, int y) const { return pixels[static_cast<std::size_t> (y * width + x)]; }

        /** How many different colours the picture holds: 1 for a blank window. */
        std::size_t countColours() const;
    };
    Picture grab() const;

    /** The text on the clipboard (the CLIPBOARD selection, as UTF-8), asked of its owner like a
        pasting application does; pump() runs the owner's event loop while the answer is awaited.
        Empty if there is none within the limit. */
    std::string readClipboard (const std::function<void()>& pump,
                               std::chrono::milliseconds limit = std::chrono::seconds (5)) const;

    /** The children the window has now (an embedded editor is one). */
    int countChildren() const;

    /** Asks every child window (an embedded editor) to paint all of itself again, as when the
        host's window is minimised and restored. */
    void exposeAll() const;

    /** Lets the server handle everything sent so far. */
    void sync() const;

private:
    /** The window's children, as X window ids. */
    std::vector<unsigned long> childWindows() const;

    _XDisplay* display = nullptr;
    unsigned long window = 0;
    bool ownsWindow = true;
};

/** Repeats step() until done() holds or the limit passes; returns done(). The step pumps
    whatever event loop the test runs (a host's descriptors, JUCE's message loop). */
bool pumpUntil (const std::function<void()>& step, const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds (10));

} // namespace brindlewood::test
