/*
 * Builds the "tokens" gallery page. It shows one rounded swatch per palette colour and one per
 * accent index from 0 to 30. The swatches wrap into rows of 16, and each row title names its first
 * and last index. Each swatch is a painting lambda that captures its colour by value.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"

// The palette and the accent table as labelled swatches.
namespace
{
    using brindlewood::gallery::GallerySheet;

    constexpr int swatchWidth = 44;
    constexpr int swatchHeight = 28;
    // Both loops start a new row whenever the index is a multiple of this value.
    constexpr int swatchesPerRow = 16;
    constexpr float swatchRadius = 4.0f;

    void addSwatch (GallerySheet& sheet, juce::Colour colour, int index)
    {
        sheet.addPainting (swatchWidth, swatchHeight, juce::String (index),
                           [colour] (juce::Graphics& g, juce::Rectangle<float> area)
                           {
                               g.setColour (colour);
                               g.fillRoundedRectangle (area, swatchRadius);
                               g.setColour (juce::Colours::white.withAlpha (0.12f));
                               // Reducing by half a pixel keeps the 1 px outline, centred on its
                               // path, inside the filled area; the 12 % white outline is drawn
                               // over the fill.
                               g.drawRoundedRectangle (area.reduced (0.5f), swatchRadius, 1.0f);
                           });
    }

    void buildTokens (GallerySheet& sheet)
    {
        const auto& palette = brindlewood::ui_pro::palette().colours;
        for (int i = 0; i < (int) palette.size(); ++i)
        {
            // The last index in the title is clamped to the end; with 31 accents, i = 16 gives
            // jmin (32, 31) - 1 = 30, so the title is "Accents 16-30".
            if (i % swatchesPerRow == 0)
                sheet.row ("Palette " + juce::String (i) + "-"
                           + juce::String (juce::jmin (i + swatchesPerRow, (int) palette.size()) - 1));
            addSwatch (sheet, palette[(size_t) i], i);
        }

        // A fixed count rather than a table size, so exactly indices 0 to 30 are passed to
        // accentColour.
        constexpr int accentCount = 31;
        for (int i = 0; i < accentCount; ++i)
        {
            if (i % swatchesPerRow == 0)
                sheet.row ("Accents " + juce::String (i) + "-"
                           + juce::String (juce::jmin (i + swatchesPerRow, accentCount) - 1));
            addSwatch (sheet, brindlewood::ui_pro::accentColour (i), i);
        }
    }

    // Registers the page under "tokens" during static initialisation.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("tokens", buildTokens);
} // namespace
