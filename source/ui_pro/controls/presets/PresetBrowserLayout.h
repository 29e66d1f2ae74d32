#pragma once

#include "ui_pro/DesignTokens.h"

#include <juce_graphics/juce_graphics.h>

// The preset browser's fixed layout in browser pixels (the browser is 1052 x 660 and is scaled
// as a whole by its placement). Rectangles are x, y, width, height.
namespace brindlewood::ui_pro::controls::presetbrowser
{

/** Preset-browser metrics of the design tokens, by name. */
inline int rowHeight() { return presetBrowserMetrics().layout[2]; }
/** Header row area of the metrics (16, 18, 984, 38); the header row uses the fixed rectangles below. */
inline juce::Rectangle<int> headerArea() { const auto& l = presetBrowserMetrics().layout; return { l[3], l[4], l[5], l[6] }; }
/** Collections column (0, 70, 230, 548). */
inline juce::Rectangle<int> collectionsArea() { const auto& l = presetBrowserMetrics().layout; return { l[7], l[8], l[9], l[10] }; }
/** Preset list (238, 70, 570, 548). */
inline juce::Rectangle<int> listArea() { const auto& l = presetBrowserMetrics().layout; return { l[11], l[12], l[13], l[14] }; }
/** Details column area of the metrics (816, 70, 220, 548); the details use the fixed rectangles below. */
inline juce::Rectangle<int> detailsArea() { const auto& l = presetBrowserMetrics().layout; return { l[15], l[16], l[17], l[18] }; }
/** Footer line (238, 618, 570, 28). */
inline juce::Rectangle<int> footerArea() { const auto& l = presetBrowserMetrics().layout; return { l[19], l[20], l[21], l[22] }; }
/** Preview sketch (834, 154, 186, 74). */
inline juce::Rectangle<int> previewArea() { const auto& l = presetBrowserMetrics().layout; return { l[23], l[24], l[25], l[26] }; }

// Header row.
inline const juce::Rectangle<int> searchBox { 16, 20, 254, 34 };
inline const juce::Rectangle<int> filterChip { 280, 20, 38, 34 };
inline const juce::Rectangle<int> categoryChip { 338, 20, 150, 34 };
inline const juce::Rectangle<int> authorChip { 504, 20, 146, 34 };
inline const juce::Rectangle<int> sortChip { 662, 20, 150, 34 };
inline const juce::Rectangle<int> closeBox { 1008, 20, 28, 34 };

// Collections column.
inline const juce::Rectangle<int> collectionsTitle { 16, 72, 208, 20 };
constexpr int collectionRowCount = 5;
constexpr int collectionRowTop = 92;
constexpr int collectionRowStep = 40;
constexpr int collectionRowX = 16;
constexpr int collectionRowWidth = 208;  ///< Hit width; the plate is 207 wide at a half-pixel offset.
constexpr int collectionRowHeight = 34;  ///< Hit height; the plate is 33 high.
constexpr int collectionTextX = 30;
constexpr int collectionTextWidth = 180;
/** Collection shown on each row: All Presets, Factory, User, Favorites, Recent. */
constexpr int collectionOfRow[collectionRowCount] = { 0, 1, 2, 4, 3 };

// Preset list.
constexpr int listHeadingLineY = 104;     ///< Heading line and top of the first row.
constexpr int listBottom = 618;           ///< Bottom of the list's hit area.
constexpr int listDrawableHeight = 514;   ///< Height that holds whole rows: 514 / 34 = 15 rows.
constexpr int rowPlateX = 239;
constexpr int rowPlateWidth = 568;
inline const juce::Rectangle<int> favouriteColumn { 256, 0, 28, 0 };   ///< x and width; rows give y and height.
inline const juce::Rectangle<int> nameColumn { 302, 0, 188, 0 };
inline const juce::Rectangle<int> categoryColumn { 500, 0, 96, 0 };
inline const juce::Rectangle<int> authorColumn { 602, 0, 98, 0 };
inline const juce::Rectangle<int> modeColumn { 714, 0, 80, 0 };

// Details column.
inline const juce::Rectangle<int> detailsTitle { 834, 96, 186, 30 };
inline const juce::Rectangle<int> detailsSubtitle { 834, 126, 186, 24 };
inline const juce::Rectangle<int> authorLabel { 834, 240, 72, 24 };
inline const juce::Rectangle<int> authorValue { 906, 240, 114, 24 };
inline const juce::Rectangle<int> descriptionLabel { 834, 272, 186, 20 };
inline const juce::Rectangle<int> descriptionText { 834, 294, 186, 44 };
constexpr int descriptionMaxLines = 2;
constexpr int tagRowX = 834;
constexpr int tagRowY = 346;
constexpr int tagRowRight = 1020;
constexpr int tagChipHeight = 22;     ///< Before the half-pixel plate inset (21 after it).
constexpr int tagTextHeight = 22;
constexpr int tagChipGap = 6;
constexpr int tagMinWidth = 42;
constexpr int tagMaxWidth = 92;
constexpr int tagWidthPerChar = 7;
constexpr int tagWidthPadding = 18;
inline const juce::Rectangle<int> createdLabel { 834, 374, 72, 24 };
inline const juce::Rectangle<int> createdValue { 906, 374, 114, 24 };
inline const juce::Rectangle<int> modifiedLabel { 834, 398, 72, 24 };
inline const juce::Rectangle<int> modifiedValue { 906, 398, 114, 24 };

// Action buttons, in hit-test order.
inline const juce::Rectangle<int> loadButton { 834, 427, 186, 34 };
inline const juce::Rectangle<int> saveAsButton { 834, 468, 186, 30 };
inline const juce::Rectangle<int> renameButton { 834, 503, 186, 30 };
inline const juce::Rectangle<int> duplicateButton { 834, 538, 90, 30 };
inline const juce::Rectangle<int> deleteButton { 930, 538, 90, 30 };
inline const juce::Rectangle<int> importButton { 834, 573, 90, 30 };
inline const juce::Rectangle<int> exportButton { 930, 573, 90, 30 };

// Shared drawing sizes.
constexpr float chipCorner = 4.0f;        ///< Chips, rows, tags and buttons.
constexpr float previewCorner = 5.0f;
constexpr int chipTextInset = 10;         ///< Chip and button labels keep this much free on each side.
constexpr int footerTextInset = 16;       ///< Footer text inset inside the footer area.

/** Width of a tag chip for a tag of this many characters: 7 per character plus 18, within [42, 92]. */
inline int tagChipWidth (int characters)
{
    return juce::jmin (tagMaxWidth, juce::jmax (tagMinWidth, tagWidthPerChar * characters + tagWidthPadding));
}

/** Index of the list row under y (rows of rowHeight() from the heading line), or -1 above the list. */
inline int listRowAt (int y)
{
    return y < listHeadingLineY ? -1 : (y - listHeadingLineY) / rowHeight();
}

/** True when (x, y) lies in the list's hit area: 238 <= x < 808, 104 <= y < 618. */
inline bool isInListHitArea (juce::Point<int> p)
{
    const auto list = listArea();
    return p.x >= list.getX() && p.x < list.getRight() && p.y >= listHeadingLineY && p.y < listBottom;
}

} // namespace brindlewood::ui_pro::controls::presetbrowser
