#pragma once

#include "helpers/HostWindow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <string>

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

// The menu button at canvas (1620, 18, 38, 32).
inline constexpr WindowPoint menuButton { (1620 + 38 / 2) / 2, headerRowY };

// The menu's list is drawn in window pixels: 320 wide, kept 12 inside the window's right edge,
// 8 below the button (y 33), 8 padding, then a 34-pixel caption row, "Reset to Init" (42), a
// 12-pixel separator and "Support" (42) when the manual and quick-start addresses are empty, as
// in the shipped manifest.
inline constexpr WindowPoint supportMenuRow { smallEditorWidth - 12 - 320 / 2, 33 + 8 + 34 + 42 + 12 + 42 / 2 };

// The support sheet covers the window; its first action button, "COPY DIAGNOSTICS", leads the
// upper of its two rows of four.
inline constexpr WindowPoint copyDiagnosticsButton { 115, 356 };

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
    window.click (menuButton.x, menuButton.y);
    idle();
    window.click (supportMenuRow.x, supportMenuRow.y);
    idle();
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

} // namespace brindlewood::quenchlet::test
