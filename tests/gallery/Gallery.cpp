/*
 * Builds gallery sheets and keeps the process-wide list of registered pages. A page builder calls
 * row, add or addPainting to append captioned items to the last row. layOut then places every
 * item, stores each row's bounds and sizes the sheet. paint uses those stored bounds and the item
 * bounds to draw the title, the row rules, the labels and the captions, so it must run after
 * layOut. Each registrar object appends to a function-local static list, and registeredPages hands
 * out a copy of that list sorted by name.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"

#include <algorithm>

namespace brindlewood::gallery
{
namespace
{
    using ui_pro::PaletteColour;

    // Outer margin of the sheet; the title is also inset by it, and it is added again after the
    // last row.
    constexpr int margin = 28;
    constexpr int titleHeight = 44;
    // Items start this far right of the margin; row labels are drawn in this column minus itemGap,
    // so they stop before the first item.
    constexpr int labelColumnWidth = 200;
    constexpr int itemGap = 28;
    constexpr int captionGap = 6;
    constexpr int captionHeight = 16;
    // Extra width added to a measured caption so its text never touches the slot edges.
    constexpr int captionPadding = 8;
    constexpr int rowPadding = 16;
    constexpr float titleFontHeight = 20.0f;
    constexpr float labelFontHeight = 13.0f;
    constexpr float captionFontHeight = 11.5f;
    const juce::Colour sheetBackground { 0xff0b0e11 };
    const juce::Colour rowRule { 0xff1a2026 };

    // Wraps a Painting function as a component so paint-only items are laid out like any other
    // item; the function is called with the whole local area on each repaint.
    class PaintingItem : public juce::Component
    {
    public:
        explicit PaintingItem (GallerySheet::Painting paintingToUse) : painting (std::move (paintingToUse)) {}
        void paint (juce::Graphics& g) override { painting (g, getLocalBounds().toFloat()); }

    private:
        GallerySheet::Painting painting;
    };

    // A function-local static is built on first use, so registrars running during static
    // initialisation in other source files can push to it whatever the order in which those files
    // are initialised.
    std::vector<GalleryPage>& pageRegistry()
    {
        static std::vector<GalleryPage> pages;
        return pages;
    }
} // namespace

void GallerySheet::row (const juce::String& label)
{
    // Bounds stay empty until layOut fills them.
    rows.push_back ({ label, {}, {} });
}

void GallerySheet::addItem (std::unique_ptr<juce::Component> component, int width, int height,
                            const juce::String& caption)
{
    // Items added before any call to row land in an unlabelled row created here.
    if (rows.empty())
        row ({});
    // The sheet becomes the parent for display, while ownership stays with the unique_ptr stored
    // in the row; moving the pointer does not move the object, so the reference stays valid.
    addAndMakeVisible (*component);
    rows.back().items.push_back ({ std::move (component), width, height, caption });
}

void GallerySheet::addPainting (int width, int height, const juce::String& caption, Painting painting)
{
    addItem (std::make_unique<PaintingItem> (std::move (painting)), width, height, caption);
}

// Call once all items are added; calling it again recomputes every position from the current rows.
void GallerySheet::layOut (const juce::String& title)
{
    pageTitle = title;
    // Rows start below the title band.
    int y = margin + titleHeight;
    int widest = 0;
    for (auto& r : rows)
    {
        int x = margin + labelColumnWidth;
        int tallest = 0;
        for (const auto& item : r.items)
            tallest = std::max (tallest, item.height);

        const int itemTop = y + rowPadding;
        const auto captionFont = ui_pro::makeFont (captionFontHeight);
        for (auto& item : r.items)
        {
            // Each item gets a slot wide enough for its caption; items of one row share a
            // centre line, so small controls sit beside large ones.
            const int slotWidth = std::max (item.width, ui_pro::stringWidth (captionFont, item.caption) + captionPadding);
            // Example: a 40 x 20 item in an 80-wide slot of a row whose tallest item is 60 is
            // placed 20 px in from the slot's left and 20 px down from itemTop.
            item.component->setBounds (x + (slotWidth - item.width) / 2, itemTop + (tallest - item.height) / 2,
                                       item.width, item.height);
            x += slotWidth + itemGap;
        }
        // Example: with a tallest item of 96 the row is 16 + 96 + 6 + 16 + 16 = 150 px high.
        const int rowHeight = rowPadding + tallest + captionGap + captionHeight + rowPadding;
        r.bounds = { margin, y, x - margin, rowHeight };
        // x ends with a trailing itemGap, which is removed here before the right margin is added;
        // an empty row gives 228 - 28 + 28 = 228.
        widest = std::max (widest, x - itemGap + margin);
        y += rowHeight;
    }
    // Width never drops below 2 * 28 + 200 = 256, which is what an empty sheet gets; height adds
    // the bottom margin.
    setSize (std::max (widest, 2 * margin + labelColumnWidth), y + margin);
}

void GallerySheet::paint (juce::Graphics& g)
{
    const auto& palette = ui_pro::palette();
    g.fillAll (sheetBackground);

    g.setColour (palette[PaletteColour::textPrimary]);
    g.setFont (ui_pro::makeBoldFont (titleFontHeight));
    // The title box is titleHeight - margin / 2 = 30 px high, starting at the top margin.
    g.drawText (pageTitle, margin, margin, getWidth() - 2 * margin, titleHeight - margin / 2,
                juce::Justification::centredLeft, true);

    for (const auto& r : rows)
    {
        g.setColour (rowRule);
        // A rule across the top edge of each row separates it from the row above.
        g.drawHorizontalLine (r.bounds.getY(), (float) margin, (float) (getWidth() - margin));

        g.setColour (palette[PaletteColour::textPrimary]);
        g.setFont (ui_pro::makeBoldFont (labelFontHeight));
        g.drawText (r.label, r.bounds.getX(), r.bounds.getY(), labelColumnWidth - itemGap, r.bounds.getHeight(),
                    juce::Justification::centredLeft, true);

        g.setColour (palette[PaletteColour::textSecondary]);
        const auto captionFont = ui_pro::makeFont (captionFontHeight);
        g.setFont (captionFont);
        for (const auto& item : r.items)
        {
            // Captions sit in a fixed band at the row's bottom, captionGap below the tallest item.
            const int captionTop = r.bounds.getBottom() - rowPadding - captionHeight;
            // Uses the same slot-width rule as layOut, so each caption is centred on its
            // component's centre.
            const int captionWidth = std::max (item.width, ui_pro::stringWidth (captionFont, item.caption) + captionPadding);
            g.drawText (item.caption, item.component->getBounds().getCentreX() - captionWidth / 2, captionTop,
                        captionWidth, captionHeight, juce::Justification::centred, true);
        }
    }
}

GalleryPageRegistrar::GalleryPageRegistrar (const char* pageName, PageBuilder builder)
{
    // Runs at construction, which for a namespace-scope registrar is during static initialisation,
    // before main.
    pageRegistry().push_back ({ pageName, builder });
}

std::vector<GalleryPage> registeredPages()
{
    // Sorting a copy leaves the registry in registration order; duplicate names are kept.
    auto pages = pageRegistry();
    std::sort (pages.begin(), pages.end(), [] (const auto& a, const auto& b) { return a.name < b.name; });
    return pages;
}

} // namespace brindlewood::gallery
