/*
 * Registers a "slidein" gallery page of SlideInOverlay previews, each shown over a small editor
 * made of a RootBackground and a HeaderBar. EditorWithSheet gives the overlay a clock that returns
 * its own clockMs, then shows a SheetStandIn. It advances time by setting clockMs and calling the
 * overlay's timerCallback directly, optionally closing at a set time first. Each cell therefore
 * stops at one chosen point of the opening or the closing.
 */
#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/layout/HeaderBar.h"
#include "ui_pro/overlays/SlideInOverlay.h"
#include "ui_pro/primitives/RootBackground.h"

#include <memory>

// The slide-in overlay over a stand-in editor, frozen at points of its animations by a
// hand-set clock.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using ui::overlays::SlideInOverlay;

    constexpr int pageWidth = 760;
    constexpr int pageHeight = 400;
    constexpr int headerHeight = 56;
    constexpr int contentInset = 12;
    // The card takes the right 46% of the sheet, about 350 of the 760 pixels.
    constexpr float cardWidthFraction = 0.46f;
    constexpr int cardPadding = 20;
    constexpr float cardRadius = 8.0f;
    constexpr float headingFontHeight = 22.0f;
    constexpr float bodyFontHeight = 13.0f;
    constexpr int rowHeight = 34;
    constexpr float rowRadius = 5.0f;
    constexpr float shadowAlpha = 0.45f;
    // Width of the shadow band left of the card, which fades from clear to 0.45 black at the
    // card's edge.
    constexpr int shadowWidth = 18;

    /** The sheet: transparent on the left, a panel card along its right edge. */
    class SheetStandIn : public juce::Component
    {
    public:
        // Clicks on the sheet's own area fall through to whatever lies beneath it, while its
        // children can still take them.
        SheetStandIn() { setInterceptsMouseClicks (false, true); }

        void paint (juce::Graphics& g) override
        {
            const auto& palette = ui::palette();
            auto card = getLocalBounds().toFloat();
            // removeFromRight returns the right-hand part, and assigning it back to card keeps
            // only that part.
            card = card.removeFromRight (card.getWidth() * cardWidthFraction);

            // A soft shadow falling onto the backdrop left of the card.
            g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, card.getX() - (float) shadowWidth, 0.0f,
                                                     juce::Colours::black.withAlpha (shadowAlpha), card.getX(), 0.0f, false));
            g.fillRect (card.withX (card.getX() - (float) shadowWidth).withWidth ((float) shadowWidth));

            ui::paintRaisedPanel (g, card, palette[ui::PaletteColour::popupFill], cardRadius);
            g.setColour (palette[ui::PaletteColour::outline]);
            g.drawRoundedRectangle (card.reduced (0.5f), cardRadius, ui::strokeWidths().outline);

            // The content is padded 20 inside the card and taken from the top down: heading,
            // version line, a 10-pixel gap, then rows 34 high with 8 between them.
            auto area = card.reduced ((float) cardPadding).toNearestInt();
            g.setColour (palette[ui::PaletteColour::textPrimary]);
            g.setFont (ui::makeBoldFont (headingFontHeight));
            g.drawText ("Support", area.removeFromTop (30), juce::Justification::centredLeft, true);
            g.setColour (palette[ui::PaletteColour::textSecondary]);
            g.setFont (ui::makeFont (bodyFontHeight));
            g.drawText ("Quenchlet 1.0.0 - VST3 - 48 kHz", area.removeFromTop (24), juce::Justification::centredLeft, true);
            area.removeFromTop (10);

            for (const auto* text : { "Quick start", "User manual", "Copy diagnostics" })
            {
                const auto row = area.removeFromTop (rowHeight).toFloat();
                ui::paintControlBody (g, row, juce::Colour (0xff0b1013), rowRadius);
                g.setColour (palette[ui::PaletteColour::outline]);
                g.drawRoundedRectangle (row.reduced (0.5f), rowRadius, ui::strokeWidths().outline);
                g.setColour (palette[ui::PaletteColour::textPrimary]);
                g.drawText (text, row.reduced (12.0f, 0.0f).toNearestInt(), juce::Justification::centredLeft, true);
                area.removeFromTop (8);
            }
        }
    };

    /** A small editor (background and header) with a slide-in overlay over it, frozen at `frozenMs`
        after an opening began, optionally followed by a close at `closeAtMs`. */
    class EditorWithSheet : public juce::Component
    {
    public:
        EditorWithSheet (double frozenMs, double closeAtMs = -1.0)
        {
            // The overlay is added hidden and after the background and header, so once shown it
            // paints over both.
            addAndMakeVisible (background);
            addAndMakeVisible (header);
            header.setTitle ("Quenchlet");
            header.setSubtitle ("Harsh resonance suppressor");
            addChildComponent (overlay);
            overlay.setClock ([this] { return clockMs; });
            // The size is set before show, so resized has already placed the overlay over the
            // whole editor when the first frame is computed.
            setSize (pageWidth, pageHeight);

            overlay.show (&sheet);
            // A negative closeAtMs means no close; otherwise time first runs to closeAtMs so that
            // the close starts from that state.
            if (closeAtMs >= 0.0)
            {
                step (closeAtMs);
                overlay.close();
            }
            // Time then runs to frozenMs, the single point this cell shows.
            step (frozenMs);
        }

        // Stops the overlay's timer before the members are destroyed, so no tick arrives while the
        // editor is being torn down.
        ~EditorWithSheet() override { overlay.stopTimer(); }

        void resized() override
        {
            background.setBounds (getLocalBounds());
            const auto content = background.getContentBounds();
            header.setBounds (content.withHeight (headerHeight));
            overlay.setBounds (getLocalBounds());
        }

    private:
        // Sets the clock and runs one animation tick by hand, so progress depends only on the
        // times passed in here.
        void step (double ms)
        {
            clockMs = ms;
            overlay.timerCallback();
        }

        double clockMs = 0.0;
        ui::primitives::RootBackground background;
        ui::layout::HeaderBar header;
        SlideInOverlay overlay;
        SheetStandIn sheet;
    };

    void buildSlideIn (GallerySheet& sheet)
    {
        sheet.row ("Opening (200 ms)");
        // 60 ms is 0.3 of the 200 ms opening; the caption gives 0.66 as the progress shown at that
        // point.
        sheet.add (std::make_unique<EditorWithSheet> (60.0), pageWidth, pageHeight, "60 ms: progress 0.66");
        sheet.add (std::make_unique<EditorWithSheet> (100.0), pageWidth, pageHeight, "100 ms: progress 0.88");

        sheet.row ("Open and closing");
        sheet.add (std::make_unique<EditorWithSheet> (200.0), pageWidth, pageHeight, "open: progress 1");
        // The close starts at 200 ms, after the full 200 ms opening, so freezing at 290 ms lands
        // 90 ms into the 160 ms close.
        sheet.add (std::make_unique<EditorWithSheet> (290.0, 200.0), pageWidth, pageHeight,
                   "closing, 90 ms of 160: progress 0.82");
    }

    const brindlewood::gallery::GalleryPageRegistrar registrar ("slidein", buildSlideIn);
} // namespace
