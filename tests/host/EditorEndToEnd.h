#pragma once

#include "helpers/HostWindow.h"
#include "ui_pro/controls/XKeyTyping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

// For the end-to-end tests of the hosted editor: where a user clicks in a window of 836 x 434,
// the editor's smallest size, and how the copied diagnostics report is read. The 1672 x 868
// design canvas is shown at half scale there, so a control's canvas rectangle halves. Points are
// the centres of the parts a user aims at.
namespace brindlewood::quenchlet::test
{

struct WindowPoint
{
    int x;
    int y;
};

inline constexpr int smallEditorWidth = 836;
inline constexpr int smallEditorHeight = 434;

// Header controls sit at canvas y 18..50, centre 34.
inline constexpr int headerRowY = 34 / 2;

// Preset strip at canvas (1108, 18, 286, 32); its "INIT" badge takes the first 56 pixels.
inline constexpr WindowPoint initBadge { (1108 + 56 / 2) / 2, headerRowY };

// Undo/redo at canvas (1406, 18, 78, 32): two 36-pixel buttons 6 apart.
inline constexpr WindowPoint undoButton { (1406 + 36 / 2) / 2, headerRowY };
inline constexpr WindowPoint redoButton { (1406 + 42 + 36 / 2) / 2, headerRowY };

// A/B at canvas (1498, 18, 70, 32): slot A 28 pixels, the "/" 14, slot B 28.
inline constexpr WindowPoint slotA { (1498 + 28 / 2) / 2, headerRowY };
inline constexpr WindowPoint slotB { (1498 + 42 + 28 / 2) / 2, headerRowY };

// The undo button's face: canvas (1406, 18, 36, 32).
inline constexpr WindowPoint undoButtonCorner { 1406 / 2, 18 / 2 };
inline constexpr WindowPoint undoButtonSize { 36 / 2, 32 / 2 };

// The footer's version text at canvas (1604, 826, 56, 18) lets clicks through to the editor,
// which takes the keyboard focus: a click there focuses the window and changes nothing.
inline constexpr WindowPoint versionText { (1604 + 56 / 2) / 2, (826 + 18 / 2) / 2 };

// The menu button at canvas (1620, 18, 38, 32).
inline constexpr WindowPoint menuButton { (1620 + 38 / 2) / 2, headerRowY };

// The menu's list is drawn in window pixels: 320 wide, kept 12 inside the window's right edge,
// 8 below the button (y 33), 8 padding, then a 34-pixel caption row, "Reset to Init" (42), a
// 12-pixel separator and "Support" (42) when the manual and quick-start addresses are empty, as
// in the shipped manifest.
inline constexpr WindowPoint supportMenuRow { smallEditorWidth - 12 - 320 / 2, 33 + 8 + 34 + 42 + 12 + 42 / 2 };

// The low/mid crossover's frequency tag reads "Create band" at the chart's left edge: the one-lane
// chart's plot starts at canvas x 196, and the 22 x 74 tag is centred there, 15 below the
// overlay's top at canvas y 117.
inline constexpr WindowPoint createBandTag { 196 / 2, (117 + 15 + 74 / 2) / 2 };

// The support sheet covers the window; its first action button, "COPY DIAGNOSTICS", leads the
// upper of its two rows of four.
inline constexpr WindowPoint copyDiagnosticsButton { 115, 356 };

/** The window's pixels over the undo button, row by row. */
inline std::vector<uint32_t> undoButtonPixels (const brindlewood::test::HostWindow& window)
{
    const auto picture = window.grab();
    std::vector<uint32_t> pixels;
    for (int y = undoButtonCorner.y; y < undoButtonCorner.y + undoButtonSize.y && y < picture.height; ++y)
        for (int x = undoButtonCorner.x; x < undoButtonCorner.x + undoButtonSize.x && x < picture.width; ++x)
            pixels.push_back (picture.at (x, y));
    return pixels;
}

/** How many pixels of two pictures of the same area (same size) differ by more than `tolerance`
    steps in a channel. */
inline std::size_t pixelsUnalike (const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int tolerance)
{
    std::size_t unalike = 0;
    for (std::size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        for (int shift = 0; shift < 24; shift += 8)
            if (std::abs ((int) ((a[i] >> shift) & 0xffu) - (int) ((b[i] >> shift) & 0xffu)) > tolerance)
            {
                ++unalike;
                break;
            }
    return unalike;
}

/** Whether two pictures of the same area show the same: every channel of every pixel within a
    few steps (compositing may round a pixel at an edge differently from one frame to the next;
    the undo icon's enabled and disabled colours lie about 100 steps apart). */
inline bool looksAlike (const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    constexpr int tolerance = 8;
    return a.size() == b.size() && pixelsUnalike (a, b, tolerance) == 0;
}

/** The value of the report's "<key> : ..." line (e.g. "Format", "Host"), or "" without one. */
inline std::string reportValueOf (const std::string& report, const std::string& key)
{
    std::istringstream lines (report);

    for (std::string line; std::getline (lines, line);)
    {
        const auto start = line.find_first_not_of (' ');
        const auto colon = line.find (':');

        if (start == std::string::npos || colon == std::string::npos || line.compare (start, key.size(), key) != 0
            || line.find_first_not_of (' ', start + key.size()) != colon)
            continue;

        const auto valueStart = line.find_first_not_of (' ', colon + 1);
        const auto valueEnd = line.find_last_not_of (" \r");
        return valueStart == std::string::npos || valueEnd < valueStart ? std::string()
                                                                         : line.substr (valueStart, valueEnd + 1 - valueStart);
    }

    return {};
}

/** The value of the report's "Format : ..." line, or "" without one. */
inline std::string formatLineOf (const std::string& report)
{
    return reportValueOf (report, "Format");
}

/** How a test host lets the user's header session run: the host's own ways to wait and to look. */
struct HostedEditorSession
{
    /** Runs the host until `condition` holds or `limit` passed; true when it held. */
    std::function<bool (const std::function<bool()>& condition, std::chrono::milliseconds limit)> pumpUntil;
    /** Runs the host for one short slice (while the clipboard is read). */
    std::function<void()> pumpOnce;
    /** Whether the host sees the sensitivity at its value when the editor opened. */
    std::function<bool()> hostSeesOpened;
    /** Whether the host sees the sensitivity at the value the host moved it to. */
    std::function<bool()> hostSeesMoved;
};

/** The user's session at the header, with real clicks, after the host moved the sensitivity
    while the editor was open (so slot A holds the moved value): B, B again, A, INIT, undo, redo,
    each checked where the host sees the parameter; then the support sheet's report is copied
    through the menu and its format line returned. */
inline std::string clickThroughTheHeader (brindlewood::test::HostWindow& window, const HostedEditorSession& host)
{
    constexpr std::chrono::milliseconds settle { 300 };
    constexpr std::chrono::milliseconds patience { 10000 };
    const auto waitFor = [&] (const std::function<bool()>& condition) { return host.pumpUntil (condition, patience); };
    const auto idle = [&] { host.pumpUntil ([] { return false; }, settle); };

    window.click (slotB.x, slotB.y);
    EXPECT_TRUE (waitFor (host.hostSeesOpened)) << "B brings back the state at opening";

    window.click (slotB.x, slotB.y);
    idle();
    EXPECT_TRUE (host.hostSeesOpened()) << "clicking the active slot changes nothing";

    window.click (slotA.x, slotA.y);
    EXPECT_TRUE (waitFor (host.hostSeesMoved)) << "A brings back the host's change";

    // INIT resets to the defaults as one undo step; undo and redo go back and forth over it.
    window.click (initBadge.x, initBadge.y);
    EXPECT_TRUE (waitFor (host.hostSeesOpened)) << "INIT resets";
    window.click (undoButton.x, undoButton.y);
    EXPECT_TRUE (waitFor (host.hostSeesMoved)) << "undo restores the value before the reset";
    window.click (redoButton.x, redoButton.y);
    EXPECT_TRUE (waitFor (host.hostSeesOpened)) << "redo resets again";

    // The support sheet's report names the format: copied with its button, read off the clipboard.
    // Each click waits until the window shows what the one before it opened: on a loaded
    // machine a list or a sliding sheet can take longer than any fixed pause.
    const auto shownAround = [&window] (WindowPoint point)
    {
        constexpr int reach = 16;
        const auto picture = window.grab();
        std::vector<uint32_t> pixels;
        for (int y = std::max (0, point.y - 2); y <= std::min (picture.height - 1, point.y + 2); ++y)
            for (int x = std::max (0, point.x - reach); x <= std::min (picture.width - 1, point.x + reach); ++x)
                pixels.push_back (picture.at (x, y));
        return pixels;
    };
    const auto waitUntilShownAndStill = [&] (WindowPoint point, const std::vector<uint32_t>& before)
    {
        EXPECT_TRUE (waitFor ([&] { return shownAround (point) != before; })) << "nothing opened at " << point.x << "," << point.y;
        // Then until it holds still (a sheet slides in), for a while at most.
        auto last = shownAround (point);
        for (int pause = 0; pause < 30; ++pause)
        {
            idle();
            auto now = shownAround (point);
            if (now == last)
                break;
            last = std::move (now);
        }
    };
    const auto rowBefore = shownAround (supportMenuRow);
    window.click (menuButton.x, menuButton.y);
    waitUntilShownAndStill (supportMenuRow, rowBefore);
    const auto buttonBefore = shownAround (copyDiagnosticsButton);
    window.click (supportMenuRow.x, supportMenuRow.y);
    waitUntilShownAndStill (copyDiagnosticsButton, buttonBefore);
    window.click (copyDiagnosticsButton.x, copyDiagnosticsButton.y);
    std::string report;
    waitFor ([&]
    {
        report = window.readClipboard (host.pumpOnce, std::chrono::milliseconds (500));
        return report.find ("Format") != std::string::npos;
    });
    const auto format = formatLineOf (report);
    EXPECT_FALSE (format.empty()) << report;
    return format;
}

/** How a test host opens a session while the editor is open. */
struct HostedSessionLoad
{
    /** Runs the host until `condition` holds or `limit` passed; true when it held. */
    std::function<bool (const std::function<bool()>& condition, std::chrono::milliseconds limit)> pumpUntil;
    /** Moves the sensitivity to the session's value, as host automation does. */
    std::function<void()> moveSensitivity;
    /** Saves the plug-in's state, as the host does when the user saves the session. */
    std::function<void()> saveSession;
    /** Gives the saved state back to the plug-in, as the host does when the session is opened. */
    std::function<void()> openSession;
    /** Whether the host sees the sensitivity at its default. */
    std::function<bool()> hostSeesDefault;
    /** Whether the host sees the sensitivity at the saved session's value. */
    std::function<bool()> hostSeesSession;
};

/** The host moves the sensitivity and saves the session; the user resets
    with INIT and takes it back with Ctrl+Z, then resets again (Undo lights up); the host opens
    the saved session: Undo then looks as it did when the editor opened with nothing to undo,
    and neither Ctrl+Z nor a click on it takes the plug-in away from the session. The editor
    must open with an empty undo history and the pointer away from the undo button. */
inline void openSessionThenTryUndo (brindlewood::test::HostWindow& window, const HostedSessionLoad& host)
{
    constexpr std::chrono::milliseconds settle { 300 };
    constexpr std::chrono::milliseconds patience { 10000 };
    const auto waitFor = [&] (const std::function<bool()>& condition) { return host.pumpUntil (condition, patience); };
    const auto idle = [&] { host.pumpUntil ([] { return false; }, settle); };

    const auto nothingToUndo = undoButtonPixels (window);
    const auto undoLooksOff = [&] { return looksAlike (undoButtonPixels (window), nothingToUndo); };
    const auto reset = [&]
    {
        window.click (initBadge.x, initBadge.y);
        ASSERT_TRUE (waitFor (host.hostSeesDefault)) << "INIT resets";
        ASSERT_TRUE (waitFor ([&] { return ! undoLooksOff(); })) << "the reset can be undone";
    };
    const auto typeUndo = [&]
    {
        window.click (versionText.x, versionText.y);
        idle();
        EXPECT_TRUE (brindlewood::ui_pro::test::typeKeyWithModifiers ({ brindlewood::ui_pro::test::controlKeysym }, 'z'));
    };
    host.moveSensitivity();
    ASSERT_TRUE (waitFor (host.hostSeesSession));
    host.saveSession();

    // Ctrl+Z reaches the editor: it undoes a reset.
    reset();
    typeUndo();
    ASSERT_TRUE (waitFor (host.hostSeesSession)) << "Ctrl+Z undoes the reset";

    reset();
    host.openSession();
    ASSERT_TRUE (waitFor (host.hostSeesSession));
    EXPECT_TRUE (waitFor (undoLooksOff)) << "nothing to undo after the session opened";
    idle();
    EXPECT_TRUE (undoLooksOff());

    typeUndo();
    idle();
    EXPECT_TRUE (host.hostSeesSession()) << "Ctrl+Z changes nothing";

    window.click (undoButton.x, undoButton.y);
    idle();
    EXPECT_TRUE (host.hostSeesSession()) << "the undo button changes nothing";
}

} // namespace brindlewood::quenchlet::test
