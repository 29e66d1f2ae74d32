#include "Gallery.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/PaintLibrary.h"
#include "ui_pro/layout/FooterBar.h"
#include "ui_pro/layout/HeaderBar.h"

#include <vector>

// The header and footer bars at design width with placeholder controls in their slots, and
// narrow or empty variants.
namespace
{
    using brindlewood::gallery::GallerySheet;
    namespace ui = brindlewood::ui_pro;
    using ui::layout::FooterBar;
    using ui::layout::HeaderBar;

    // Height shared by every header sample on this page, whatever its width.
    constexpr int headerHeight = 68;
    constexpr float placeholderRadius = 5.0f;
    // Text is inset this far on each side, so it keeps clear of the rounded outline.
    constexpr int placeholderInsetX = 10;
    constexpr float captionFontHeight = 10.5f;
    constexpr float valueFontHeight = 14.0f;
    constexpr float singleLineFontHeight = 13.0f;

    /** A stand-in for a header control or footer chip: a recessed body with one or two lines of text. */
    class Placeholder : public juce::Component
    {
    public:
        Placeholder (juce::String captionText, juce::String valueText)
            : caption (std::move (captionText)), value (std::move (valueText))
        {
        }

        void paint (juce::Graphics& g) override
        {
            const auto& palette = ui::palette();
            const auto body = getLocalBounds().toFloat();
            ui::paintControlBody (g, body, juce::Colour (0xff0b1013), placeholderRadius);
            g.setColour (palette[ui::PaletteColour::outline]);
            // The half-pixel inset makes a thin outline fall on the body's edge pixels instead of
            // straddling the component bounds.
            g.drawRoundedRectangle (body.reduced (0.5f), placeholderRadius, ui::strokeWidths().outline);

            auto text = getLocalBounds().reduced (placeholderInsetX, 0);
            // With no caption the value is drawn alone, bold and centred; the header slots use
            // this form.
            if (caption.isEmpty())
            {
                g.setColour (palette[ui::PaletteColour::textSecondary]);
                g.setFont (ui::makeBoldFont (singleLineFontHeight));
                g.drawText (value, text, juce::Justification::centred, true);
                return;
            }
            // A block just tall enough for both lines is centred vertically: (int) (10.5 + 14.0) +
            // 4 = 28 px.
            text = text.withSizeKeepingCentre (text.getWidth(), (int) (captionFontHeight + valueFontHeight) + 4);
            g.setColour (palette[ui::PaletteColour::textSecondary]);
            g.setFont (ui::makeFont (captionFontHeight));
            // The caption takes the top (int) 10.5 + 2 = 12 px of that block, and the value gets
            // the remaining 16 px.
            g.drawText (caption, text.removeFromTop ((int) captionFontHeight + 2), juce::Justification::centredLeft, true);
            g.setColour (palette[ui::PaletteColour::textPrimary]);
            g.setFont (ui::makeBoldFont (valueFontHeight));
            g.drawText (value, text, juce::Justification::centredLeft, true);
        }

    private:
        juce::String caption, value;
    };

    /** A bar that owns its placeholder items (the bars themselves never own them). */
    template <typename Bar>
    class BarWithItems : public Bar
    {
    public:
        // The placeholder is held in owned for the bar's lifetime; the bar itself only receives a
        // reference through addItem.
        void addPlaceholder (juce::String caption, juce::String value, juce::Rectangle<int> bounds)
        {
            owned.push_back (std::make_unique<Placeholder> (std::move (caption), std::move (value)));
            this->addItem (*owned.back(), bounds);
        }

        void addVersionText (juce::String text, juce::Rectangle<int> bounds)
        {
            auto label = std::make_unique<juce::Label> (juce::String(), std::move (text));
            label->setJustificationType (juce::Justification::centredRight);
            label->setFont (ui::makeFont (ui::typography().versionLabelHeight));
            label->setColour (juce::Label::textColourId, ui::palette()[ui::PaletteColour::textPrimary]);
            // An empty border lets the right-justified text reach the right edge of its bounds.
            label->setBorderSize ({});
            // addItem takes the Label before the pointer moves into labels; moving a unique_ptr
            // keeps the same Label object, so the reference the bar holds stays valid.
            this->addItem (*label, bounds);
            labels.push_back (std::move (label));
        }

        // The destructor body runs before owned and labels are destroyed, so clearing here
        // detaches every item from the bar while the items still exist.
        ~BarWithItems() override { this->clearItems(); }

    private:
        std::vector<std::unique_ptr<Placeholder>> owned;
        std::vector<std::unique_ptr<juce::Label>> labels;
    };

    void addProductTexts (HeaderBar& header)
    {
        header.setBrandCaption ("Brindlewood");
        header.setTitle ("Quenchlet");
        header.setSubtitle ("Harsh resonance suppressor");
    }

    void buildBars (GallerySheet& sheet)
    {
        const auto& design = ui::designSize();
        const auto& slots = ui::headerSlotRects();
        const auto& footerRects = ui::footerItemRects();

        sheet.row ("Header bar");
        {
            // sheet.add returns the new component by reference with its full type, so the
            // placeholder helpers can be called on it after it is placed.
            auto& header = sheet.add (std::make_unique<BarWithItems<HeaderBar>>(), design.width, headerHeight,
                                      "design width 1672, controls in header slots 1-4");
            addProductTexts (header);
            header.addPlaceholder ({}, "Default preset", slots.slot (1));
            header.addPlaceholder ({}, "A  |  B", slots.slot (2));
            header.addPlaceholder ({}, "Undo", slots.slot (3));
            header.addPlaceholder ({}, juce::String (juce::CharPointer_UTF8 ("\xe2\x89\xa1")), slots.slot (4)); // a menu glyph
        }

        sheet.row ("Header variants");
        sheet.add (std::make_unique<HeaderBar>(), 760, headerHeight, "default texts, no items");
        {
            auto& header = sheet.add (std::make_unique<HeaderBar>(), 460, headerHeight,
                                      "460 wide, no caption: the 520-px title block still centred");
            addProductTexts (header);
            // The caption is cleared after addProductTexts has set it, so this sample has the
            // title and subtitle but no brand line.
            header.setBrandCaption ({});
        }
        {
            auto& header = sheet.add (std::make_unique<HeaderBar>(), 420, headerHeight, "empty title and subtitle");
            // Only the title is set empty here; no product texts are added to this sample.
            header.setTitle ({});
        }

        sheet.row ("Footer bar");
        {
            const auto& footer = ui::editorLayoutMetrics().footer;
            auto& bar = sheet.add (std::make_unique<BarWithItems<FooterBar>>(), footer.getWidth(), footer.getHeight(),
                                   "design footer 1648 x 56 with chips at the footer item rectangles");
            // The editor's own footer items sit at these rectangles; the last one is its version text.
            const std::pair<const char*, const char*> chips[] = {
                { "ENGINE", "Live" },      { "LATENCY", "1536" },    { "SAMPLE RATE", "48 kHz" },
                { "INPUT", "-14.2 dB" },   { "OUTPUT", "-15.0 dB" }, { "OUTPUT MODE", "Wet" },
                { "CPU", "2.4 %" },
            };
            // The chips take the footer item rectangles in order, starting from the first.
            for (size_t i = 0; i < std::size (chips); ++i)
                bar.addPlaceholder (chips[i].first, chips[i].second, footerRects[i]);
            // The version label uses the last rectangle, stretched to the footer's right edge and
            // then pulled back 4 px from it.
            bar.addVersionText ("v1.0.0", footerRects.back().withRight (footer.getWidth()).withTrimmedRight (4));
        }

        sheet.row ("Footer variants");
        sheet.add (std::make_unique<FooterBar>(), 600, 56, "empty, 600 x 56");
        {
            auto& bar = sheet.add (std::make_unique<BarWithItems<FooterBar>>(), 320, 56, "320 x 56, two chips");
            bar.addPlaceholder ("CPU", "0.8 %", footerRects[0]);
            // The second rectangle is narrowed to 96 px wide for this 320 px bar.
            bar.addPlaceholder ("LATENCY", "384", footerRects[1].withWidth (96));
        }
    }

    // The registration runs at static initialisation, so linking this file is enough for the page
    // to exist.
    const brindlewood::gallery::GalleryPageRegistrar registrar ("bars", buildBars);
} // namespace
