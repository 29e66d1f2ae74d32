#pragma once

// Where a user clicks the editor's header commands in a window of 836 x 434, the editor's
// smallest size: the 1672 x 868 design canvas is shown at half scale, so a control's canvas
// rectangle halves. Points are the centres of the parts a user aims at.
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

} // namespace brindlewood::quenchlet::test
