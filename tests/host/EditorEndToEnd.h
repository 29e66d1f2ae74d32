#pragma once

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

/** The value of the report's "Format : ..." line, or "" without one. */
inline std::string formatLineOf (const std::string& report)
{
    std::istringstream lines (report);

    for (std::string line; std::getline (lines, line);)
    {
        const auto start = line.find_first_not_of (' ');

        if (start == std::string::npos || line.compare (start, 6, "Format") != 0)
            continue;

        const auto colon = line.find (':', start);
        const auto valueStart = colon == std::string::npos ? colon : line.find_first_not_of (' ', colon + 1);
        const auto valueEnd = line.find_last_not_of (" \r");
        return valueStart == std::string::npos ? std::string() : line.substr (valueStart, valueEnd + 1 - valueStart);
    }

    return {};
}

} // namespace brindlewood::quenchlet::test
