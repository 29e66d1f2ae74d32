/*
 * Paints the collections column, the preset list, the details column and the preview sketch of the
 * preset browser popup. These are BrowserPopup members that read the owning selector's state: its
 * collection, presets, highlighted id and visible preset ids. Positions come from the
 * presetbrowser layout, and every plate goes through paintPlate's half-pixel inset. paintDetails
 * calls paintPreview itself, so the sketch is redrawn whenever the details are, with or without a
 * highlighted preset.
 */
#include "ui_pro/controls/presets/PresetBrowserPopup.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/presets/PresetBrowserLayout.h"
#include "ui_pro/controls/presets/PresetBrowserPlates.h"

// The collections column, the preset list, the details column and the preview sketch.
namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr float selectedCollectionAlpha = 0.18f;
    constexpr float collectionRowAlpha = 0.12f;
    constexpr float highlightedRowAlpha = 0.22f;
    constexpr float highlightedRowOutlineAlpha = 0.7f;
    constexpr float rowAlpha = 0.2f;
    constexpr float loadButtonAlpha = 0.2f;
    constexpr float previewCurveAlpha = 0.95f;
    constexpr float previewCurveIdleAlpha = 0.35f;
    constexpr float previewCurveThickness = 1.5f;
    // A row plate starts 1 px below its row top and is 32 px high, so with 34-px rows one px is
    // left clear above and below each plate.
    constexpr int rowPlateOffsetY = 1;      // row plates sit 1 px below the row top
    constexpr int rowPlateHeight = 32;
    const juce::String subtitleSeparator ("  -  ");

    // The preview sketch, as offsets from the preview area's top-left corner.
    constexpr int previewInsetX = 12;
    constexpr int previewInsetTop = 16;
    constexpr int previewInnerWidthTrim = 24;
    constexpr int previewInnerHeightTrim = 32;
    constexpr int previewGridColumns = 4;
    constexpr int previewCaptionInsetX = 10;
    constexpr int previewCaptionWidth = 166;
    constexpr int previewCaptionHeight = 16;
    // Offsets from the preview's top-left corner. In the 186 x 74 preview the last point, x = 174,
    // stays inside the plate. The shape never depends on the preset; only its alpha does.
    const juce::Point<float> previewCurve[] = { { 12, 48 }, { 48, 44 }, { 84, 38 }, { 128, 50 }, { 174, 34 } };

    // Holds a reference to the layout's own rectangle, not a copy, so paintDetails can pick out
    // the load button by comparing addresses. The labels are painted text only; "DUPL." fits the
    // 90-px button, which keeps 70 px for text after the 10-px insets.
    struct ButtonFace
    {
        const juce::Rectangle<int>& area;
        const char* label;
    };

    const ButtonFace buttonFaces[] = {
        { presetbrowser::loadButton, "LOAD" },         { presetbrowser::saveAsButton, "SAVE AS" },
        { presetbrowser::renameButton, "RENAME" },     { presetbrowser::duplicateButton, "DUPL." },
        { presetbrowser::deleteButton, "DELETE" },     { presetbrowser::importButton, "IMPORT" },
        { presetbrowser::exportButton, "EXPORT" },
    };

    /** A column rectangle on the row starting at top. */
    juce::Rectangle<int> onRow (const juce::Rectangle<int>& column, int top)
    {
        // Column rectangles carry only x and width (y and height are 0), so every row text is laid
        // on a full rowHeight() band starting at top.
        return { column.getX(), top, column.getWidth(), presetbrowser::rowHeight() };
    }

    // Only the collection is set on the filter state; the owner's search text and its category and
    // author filters are never copied in, so each count ignores them. All entries are scanned on
    // every call, once per row per paint.
    int countInCollection (const std::vector<PresetEntry>& entries, int collection)
    {
        PresetFilterState onlyCollection;
        onlyCollection.collection = collection;
        int count = 0;
        for (const auto& entry : entries)
            if (presetMatchesFilters (entry, onlyCollection))
                ++count;
        return count;
    }
} // namespace

// Rows are drawn in display order and mapped through collectionOfRow, so row 3 shows collection 4
// and row 4 shows collection 3. For example, row 2 has top = 92 + 40 * 2 = 172, so its plate spans
// 172 to 206.
void PresetSelector::BrowserPopup::paintCollections (juce::Graphics& g) const
{
    using namespace presetbrowser;
    const auto& colours = palette();
    const auto accent = colours[PaletteColour::accent];
    const auto column = collectionsArea();

    g.setColour (colours[PaletteColour::outline]);
    g.drawVerticalLine (column.getRight(), (float) column.getY(), (float) column.getBottom());

    g.setColour (colours[PaletteColour::textSecondary]);
    g.setFont (makeBoldFont (typography().presetBrowserHeadingHeight));
    g.drawText ("COLLECTIONS", collectionsTitle, juce::Justification::centredLeft, true);

    g.setFont (makeFont (typography().presetTextHeight));
    for (int row = 0; row < collectionRowCount; ++row)
    {
        const int shown = collectionOfRow[row];
        // Compares the collection shown on the row, not the row index, with the owner's
        // collection.
        const bool selected = shown == owner.collection;
        const int top = collectionRowTop + collectionRowStep * row;
        const juce::Rectangle<int> plate (collectionRowX, top, collectionRowWidth, collectionRowHeight);

        if (selected)
            paintPlate (g, plate, accent.withAlpha (selectedCollectionAlpha), accent, chipCorner);
        else
            paintPlate (g, plate, colours[PaletteColour::darkestFill].withAlpha (collectionRowAlpha), std::nullopt, chipCorner);

        const juce::Rectangle<int> text (collectionTextX, top, collectionTextWidth, collectionRowHeight);
        g.setColour (selected ? accent : colours[PaletteColour::textPrimary]);
        g.drawText (presetCollectionName (shown), text, juce::Justification::centredLeft, true);
        // The count shares the name's text rectangle but is right-justified, so the name sits on
        // the left and the count on the right.
        g.drawText (juce::String (countInCollection (owner.presets, shown)), text, juce::Justification::centredRight, true);
    }
}

// Draws the column's right divider and the heading line at y = 104, then the column headings, then
// up to as many preset rows as fit.
void PresetSelector::BrowserPopup::paintPresetList (juce::Graphics& g) const
{
    using namespace presetbrowser;
    const auto& colours = palette();
    const auto accent = colours[PaletteColour::accent];
    const auto list = listArea();

    g.setColour (colours[PaletteColour::outline]);
    g.drawVerticalLine (list.getRight(), (float) list.getY(), (float) listBottom);
    g.drawHorizontalLine (listHeadingLineY, (float) list.getX(), (float) list.getRight());

    g.setColour (colours[PaletteColour::textMuted]);
    g.setFont (makeBoldFont (typography().presetBrowserSmallHeight));
    // Headings sit on the band that starts at the list's top, y = 70; with 34-px rows that band
    // ends exactly on the heading line at 104.
    g.drawText ("PRESET NAME", onRow (nameColumn, list.getY()), juce::Justification::centredLeft, true);
    g.drawText ("CATEGORY", onRow (categoryColumn, list.getY()), juce::Justification::centredLeft, true);
    g.drawText ("AUTHOR", onRow (authorColumn, list.getY()), juce::Justification::centredLeft, true);
    g.drawText ("MODE", onRow (modeColumn, list.getY()), juce::Justification::centredLeft, true);

    g.setFont (makeFont (typography().presetTextHeight));
    const auto visible = owner.getVisiblePresetIds();
    // Only whole rows are drawn and there is no scroll offset: with 34-px rows, 514 / 34 = 15
    // rows, so visible presets beyond the fifteenth are not painted.
    const int maxRows = listDrawableHeight / rowHeight();
    for (int i = 0; i < juce::jmin (maxRows, (int) visible.size()); ++i)
    {
        const auto* entry = owner.findPreset (visible[(size_t) i]);
        // Same formula that listRowAt inverts for clicks. Row 3 with 34-px rows starts at 104 + 3
        // * 34 = 206.
        const int top = listHeadingLineY + rowHeight() * i;
        const juce::Rectangle<int> plate (rowPlateX, top + rowPlateOffsetY, rowPlateWidth, rowPlateHeight);

        // The highlighted row gets a translucent accent fill and an accent outline; every other
        // row gets a faint dark fill with no outline.
        if (entry->id == owner.highlightedId)
            paintPlate (g, plate, accent.withAlpha (highlightedRowAlpha), accent.withAlpha (highlightedRowOutlineAlpha), chipCorner);
        else
            paintPlate (g, plate, colours[PaletteColour::darkestFill].withAlpha (rowAlpha), std::nullopt, chipCorner);

        if (entry->isFavourite)
        {
            g.setColour (accent);
            g.drawText ("*", onRow (favouriteColumn, top), juce::Justification::centred, true);
        }

        // isLoaded also counts default entries as loaded, so more than one name can be drawn in
        // the accent colour.
        g.setColour (isLoaded (*entry) ? accent : colours[PaletteColour::textPrimary]);
        g.drawText (entry->name, onRow (nameColumn, top), juce::Justification::centredLeft, true);
        g.setColour (colours[PaletteColour::textSecondary]);
        g.drawText (entry->category, onRow (categoryColumn, top), juce::Justification::centredLeft, true);
        g.drawText (entry->author, onRow (authorColumn, top), juce::Justification::centredLeft, true);
        g.drawText (entry->mode, onRow (modeColumn, top), juce::Justification::centredLeft, true);
    }
}

// The title falls back to "No Preset" when nothing is highlighted; the subtitle, author,
// description, tags and dates are then skipped. The preview and all seven buttons are painted in
// both cases.
void PresetSelector::BrowserPopup::paintDetails (juce::Graphics& g) const
{
    using namespace presetbrowser;
    const auto& colours = palette();
    const auto accent = colours[PaletteColour::accent];
    const auto& type = typography();
    const auto* entry = owner.getHighlightedPreset();

    g.setColour (colours[PaletteColour::textPrimary]);
    g.setFont (makeBoldFont (type.presetBrowserHeadingHeight));
    g.drawText (entry != nullptr ? entry->name : juce::String ("No Preset"), detailsTitle, juce::Justification::centredLeft, true);

    g.setColour (colours[PaletteColour::textSecondary]);
    g.setFont (makeFont (type.presetBrowserSmallHeight));
    if (entry != nullptr)
        g.drawText (entry->category + subtitleSeparator + entry->mode, detailsSubtitle, juce::Justification::centredLeft, true);

    paintPreview (g, entry);

    if (entry != nullptr)
    {
        const auto label = [&g, &colours] (const char* text, juce::Rectangle<int> area)
        {
            g.setColour (colours[PaletteColour::textMuted]);
            g.drawText (text, area, juce::Justification::centredLeft, true);
        };
        const auto value = [&g, &colours] (const juce::String& text, juce::Rectangle<int> area)
        {
            g.setColour (colours[PaletteColour::textPrimary]);
            g.drawText (text, area, juce::Justification::centredLeft, true);
        };

        label ("Author", authorLabel);
        value (entry->author, authorValue);
        label ("Description", descriptionLabel);
        g.setColour (colours[PaletteColour::textSecondary]);
        // The description is fitted into the 186 x 44 box over at most descriptionMaxLines lines
        // instead of being clipped to one line like the other fields.
        g.drawFittedText (entry->description, descriptionText, juce::Justification::topLeft, descriptionMaxLines);

        // Tags are laid left to right, each tagChipGap apart. For example, "bass", "warm" and
        // "analog" have widths 46, 46 and 60, giving x = 834, 886 and 938; the next chip would
        // start at 1004, and even a 42-px chip would reach 1046 and overrun 1020.
        int x = tagRowX;
        for (const auto& tag : entry->tags)
        {
            const int width = tagChipWidth (tag.length());
            if (x + width > tagRowRight)
                break;
            paintPlate (g, { x, tagRowY, width, tagChipHeight }, colours[PaletteColour::darkestFill],
                        colours[PaletteColour::outline], chipCorner);
            g.setColour (colours[PaletteColour::textSecondary]);
            // The label is inset 10 px on each side within the chip's full 22-px height.
            g.drawText (tag, labelArea ({ x, tagRowY, width, tagTextHeight }, chipTextInset), juce::Justification::centred, true);
            x += width + tagChipGap;
        }

        label ("Created", createdLabel);
        value (entry->created, createdValue);
        label ("Modified", modifiedLabel);
        value (entry->modified, modifiedValue);
    }

    g.setFont (makeFont (type.presetTextHeight));
    for (const auto& button : buttonFaces)
    {
        // Works because ButtonFace keeps a reference to presetbrowser::loadButton itself; a copied
        // rectangle would never match.
        const bool isLoad = &button.area == &loadButton;
        paintPlate (g, button.area, isLoad ? accent.withAlpha (loadButtonAlpha) : colours[PaletteColour::darkestFill],
                    isLoad ? accent : colours[PaletteColour::outline], chipCorner);
        g.setColour (isLoad ? accent : colours[PaletteColour::textSecondary]);
        g.drawText (button.label, labelArea (button.area, chipTextInset), juce::Justification::centred, true);
    }
}

// The plate, grid and curve use the metrics' first three colours. With the 186 x 74 preview, the
// inner area is 162 x 42 from (846, 170).
void PresetSelector::BrowserPopup::paintPreview (juce::Graphics& g, const PresetEntry* highlighted) const
{
    using namespace presetbrowser;
    const auto& metrics = presetBrowserMetrics();
    const auto area = previewArea();
    const auto origin = area.getPosition().toFloat();

    paintPlate (g, area, metrics.colours[0], palette()[PaletteColour::outline], previewCorner);

    // jmax keeps the inner size at zero when the preview is smaller than the trims.
    const int innerWidth = juce::jmax (area.getWidth() - previewInnerWidthTrim, 0);
    const int innerHeight = juce::jmax (area.getHeight() - previewInnerHeightTrim, 0);
    const int left = area.getX() + previewInsetX;
    const int top = area.getY() + previewInsetTop;
    g.setColour (metrics.colours[1]);
    for (int k = 1; k < previewGridColumns; ++k)
        g.drawVerticalLine (left + (k * innerWidth) / previewGridColumns, (float) top, (float) (top + innerHeight));
    // The midline: 154 + 42 / 2 + 16 = 191 for the 74-px preview.
    g.drawHorizontalLine (area.getY() + innerHeight / 2 + previewInsetTop, (float) left, (float) (left + innerWidth));

    juce::Path curve;
    curve.startNewSubPath (origin + previewCurve[0]);
    for (size_t i = 1; i < std::size (previewCurve); ++i)
        curve.lineTo (origin + previewCurve[i]);
    // The curve is drawn almost opaque when a preset is highlighted and dimmed otherwise, so the
    // sketch still shows when nothing is selected.
    g.setColour (metrics.colours[2].withAlpha (highlighted != nullptr ? previewCurveAlpha : previewCurveIdleAlpha));
    g.strokePath (curve, juce::PathStrokeType (previewCurveThickness));

    g.setColour (palette()[PaletteColour::textMuted]);
    g.setFont (makeFont (typography().presetBrowserSmallHeight));
    // The caption occupies the top 16 px, which is exactly previewInsetTop, so it sits above the
    // grid.
    g.drawText ("PLUGIN PREVIEW", juce::Rectangle<int> (area.getX() + previewCaptionInsetX, area.getY(), previewCaptionWidth, previewCaptionHeight),
                juce::Justification::centredLeft, true);
}

} // namespace brindlewood::ui_pro::controls
