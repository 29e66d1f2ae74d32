/*
 * Draws the support panel's own surface; the buttons are child components drawn over it. paint
 * lays the panel out again at its current size, fills a vertical background gradient and draws the
 * header band. It then draws the ABOUT, SYSTEM and PRIVACY cards as a shared frame plus their
 * contents, and finally the strip behind the buttons. Card rows are passed as parallel label and
 * value arrays built from the config at paint time, so the shown facts always match `config`.
 */
#include "ui_pro/controls/support/SupportDiagnosticsPanel.h"

#include "ui_pro/DesignTokens.h"
#include "ui_pro/Fonts.h"
#include "ui_pro/controls/support/SupportIcons.h"
#include "ui_pro/controls/support/SupportPanelLayout.h"
#include "ui_pro/controls/support/SupportPanelStyle.h"

// The support panel's drawing: background, header band, cards with their rows, the privacy
// note and the button strip. Lengths are design lengths scaled by s (see SupportPanelLayout).
namespace brindlewood::ui_pro::controls
{
namespace
{
    using namespace supportstyle;

    // Header band.
    constexpr int logoX = 40;
    constexpr int logoSize = 56;
    constexpr int logoToText = 22;
    constexpr int titleGap = 18;           // title to divider, divider to the second title
    constexpr int titleBoxExtra = 4;       // added to the measured title width
    constexpr int headingBoxExtra = 8;
    constexpr int titleExtraHeight = 4;
    // These fractions are of the title font height m. The divider starts 0.1m below the title top
    // and is 0.85m tall. The subtitle starts 0.3m below the band's vertical middle, and the status
    // dot 0.45m below it.
    constexpr float dividerTopFraction = 0.1f;
    constexpr float dividerHeightFraction = 0.85f;
    constexpr float dividerWidth = 2.0f;
    constexpr float subLineOffsetFraction = 0.3f;
    constexpr int subLineExtraHeight = 6;
    constexpr int statusDotOffset = 16;
    constexpr float statusDotYFraction = 0.45f;
    constexpr float statusDotSize = 6.0f;
    constexpr int readyOffset = 14;
    constexpr int readyWidth = 80;

    // Cards.
    constexpr float cardCorner = 8.0f;
    // The highlight line along a card's top edge stops 12s short of each end.
    constexpr float highlightInset = 12.0f;
    constexpr float iconInsetX = 18.0f;
    constexpr int iconTop = 16;
    constexpr float iconSize = 22.0f;
    constexpr int titleGapAfterIcon = 10;
    constexpr int titleWidthTrim = 80;
    constexpr float dividerBelowIcon = 8.0f;
    constexpr float dividerInsetRight = 18.0f;
    constexpr int rowInsetX = 22;
    constexpr int rowWidthTrim = 44;
    constexpr int rowTop = 60;
    constexpr int rowStep = 30;
    constexpr int rowLabelWidth = 150;
    constexpr int rowHeight = 24;

    // Privacy note.
    constexpr int noteTop = 48;
    constexpr float noteTileOffsetY = 4.0f;
    constexpr float noteTileSize = 28.0f;
    constexpr float noteTileCorner = 6.0f;
    constexpr float noteIconInset = 5.0f;
    constexpr int noteTextOffset = 44;
    constexpr int noteTextHeight = 20;
    const juce::String privacyText ("Diagnostics are built locally on demand. The plugin makes no automatic network requests.");

    // Button strip.
    constexpr float accentLineStart = 0.3f;
    constexpr float accentLineWidth = 0.4f;
    constexpr float accentLineAlpha = 0.35f;
    constexpr float accentLineThickness = 2.0f;

    juce::Rectangle<float> plateOf (juce::Rectangle<int> r)
    {
        return { (float) r.getX() + 0.5f, (float) r.getY() + 0.5f, juce::jmax ((float) r.getWidth() - 1.0f, 0.0f),
                 juce::jmax ((float) r.getHeight() - 1.0f, 0.0f) };
    }

    void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> f, juce::Colour top, juce::Colour bottom, float corner)
    {
        g.setGradientFill (juce::ColourGradient::vertical (top, f.getY(), bottom, f.getBottom()));
        g.fillRoundedRectangle (f, corner);
    }

    juce::Font monospacedFont (float height)
    {
        return juce::Font (juce::Font::getDefaultMonospacedFontName(), height, juce::Font::plain);
    }

    void paintCardFrame (juce::Graphics& g, juce::Rectangle<int> r, const juce::String& title, SupportCardIcon icon, float s)
    {
        const auto S = [s] (int length) { return scaledLength (length, s); };
        const auto accent = accentColour (accentIndex);
        const auto f = plateOf (r);

        // Gradient fill, then outline, then a highlight line one pixel below the top edge.
        fillVerticalGradient (g, f, cardTop, cardBottom, cardCorner * s);
        g.setColour (cardOutline);
        g.drawRoundedRectangle (f, cardCorner * s, strokeWidth);
        g.setColour (cardHighlight);
        g.drawLine (f.getX() + highlightInset * s, f.getY() + 1.0f, f.getRight() - highlightInset * s, f.getY() + 1.0f, strokeWidth);

        const float iconX = (float) r.getX() + iconInsetX * s;
        const int iconY = r.getY() + S (iconTop);
        // The icon is 22s square at 18s from the left and 16s from the top. The title sits to its
        // right in the same height, and a divider runs 8s below.
        paintSupportCardIcon (g, { iconX, (float) iconY, iconSize * s, iconSize * s }, (int) icon, accent);

        g.setColour (accent);
        g.setFont (makeBoldFont (cardTitleHeight * s));
        g.drawText (title.toUpperCase(), (int) (iconX + iconSize * s) + S (titleGapAfterIcon), iconY,
                    r.getWidth() - S (titleWidthTrim), (int) (iconSize * s), juce::Justification::centredLeft, true);

        const float dividerY = (float) iconY + iconSize * s + dividerBelowIcon * s;
        g.setColour (cardOutline);
        g.drawLine (iconX, dividerY, (float) r.getRight() - dividerInsetRight * s, dividerY, strokeWidth);
    }

    void paintButtonStrip (juce::Graphics& g, juce::Rectangle<int> r, float s)
    {
        const auto f = plateOf (r);
        fillVerticalGradient (g, f, stripTop, stripBottom, cardCorner * s);
        g.setColour (cardOutline);
        g.drawRoundedRectangle (f, cardCorner * s, strokeWidth);

        // At least one pixel thick, so the line stays visible at small scales.
        const float t = juce::jmax (accentLineThickness * s, 1.0f);
        g.setColour (accentColour (accentIndex).withAlpha (accentLineAlpha));
        // An accent line along the strip's bottom edge, from 30% to 70% of the strip width, at 35%
        // opacity.
        g.fillRoundedRectangle (f.getX() + accentLineStart * f.getWidth(), f.getBottom() - t, accentLineWidth * f.getWidth(), t, s);
    }
} // namespace

void SupportDiagnosticsPanel::paint (juce::Graphics& g)
{
    // The same layout that resized used, so the cards line up with where the buttons were placed.
    const auto layout = layOutSupportPanel (getWidth(), getHeight());
    const float s = layout.scale;

    g.setGradientFill (juce::ColourGradient::vertical (backgroundTop, 0.0f, backgroundBottom, (float) getHeight()));
    g.fillRect (getLocalBounds());

    paintHeaderBand (g, layout.headerBand, s);

    paintCardFrame (g, layout.aboutCard, "ABOUT", SupportCardIcon::information, s);
    // The first value joins name and version, for example "Name  v1.2". The labels and values must
    // be listed in the same order.
    paintInfoRows (g, layout.aboutCard, s, { "Plugin", "Format", "Architecture", "Type" },
                   { config.productName + "  v" + config.version, config.format, config.architecture, config.pluginType });

    paintCardFrame (g, layout.systemCard, "SYSTEM", SupportCardIcon::monitor, s);
    // An empty host name shows "Standalone". The sample rate has one decimal, so 48000 shows
    // "48000.0 Hz". The channel row reads like "Stereo  (in: 2, out: 2)".
    paintInfoRows (g, layout.systemCard, s, { "OS", "CPU", "RAM", "Host", "Sample rate", "Buffer", "Channels" },
                   { config.osName, config.cpuName, juce::String (config.ramMb) + " MB",
                     config.hostName.isEmpty() ? juce::String ("Standalone") : config.hostName,
                     juce::String (config.sampleRate, 1) + " Hz", juce::String (config.bufferSize) + " samples",
                     config.channelLayout + "  (in: " + juce::String (config.numInputs) + ", out: "
                         + juce::String (config.numOutputs) + ")" });

    paintCardFrame (g, layout.privacyCard, "PRIVACY", SupportCardIcon::lock, s);
    paintPrivacyNote (g, layout.privacyCard, s);

    paintButtonStrip (g, layout.buttonStrip, s);
}

void SupportDiagnosticsPanel::paintHeaderBand (juce::Graphics& g, juce::Rectangle<int> area, float s) const
{
    const auto S = [s] (int length) { return scaledLength (length, s); };
    const auto accent = accentColour (accentIndex);
    // The emblem and the whole text block are placed around the band's vertical middle, cy.
    const int cy = area.getY() + area.getHeight() / 2;

    if (logo != nullptr)
        logo->drawWithin (g, { (float) S (logoX), (float) (cy - S (logoSize) / 2), (float) S (logoSize), (float) S (logoSize) },
                          juce::RectanglePlacement::centred, 1.0f);

    const int textX = S (logoX) + S (logoSize) + S (logoToText);
    // The title height is capped before scaling. The title line ends at cy and the subtitle starts
    // below it.
    const float m = juce::jmin (typography().headerTitleHeight, titleHeightCap) * s;
    const auto titleFont = makeBoldFont (m);
    const juce::String heading ("Support / Diagnostics");
    // Text boxes are sized from measured widths, so the divider and second heading move right as
    // the product name gets longer.
    const int w1 = stringWidth (titleFont, config.productName);
    const int w2 = stringWidth (titleFont, heading);
    const int titleY = cy - (int) m;
    const int titleHeight = (int) m + S (titleExtraHeight);

    g.setFont (titleFont);
    g.setColour (titleText);
    g.drawText (config.productName, textX, titleY, w1 + titleBoxExtra, titleHeight, juce::Justification::centredLeft, true);

    const int dividerX = textX + w1 + S (titleGap);
    const int dividerW = juce::jmax (1, (int) (dividerWidth * s));
    g.setColour (accent);
    g.fillRect (dividerX, titleY + (int) (dividerTopFraction * m), dividerW, (int) (dividerHeightFraction * m));

    g.setColour (titleText);
    g.drawText (heading, dividerX + dividerW + S (titleGap), titleY, w2 + headingBoxExtra, titleHeight,
                juce::Justification::centredLeft, true);

    const auto subFont = makeFont (typography().headerSubtitleHeight * s);
    const juce::String subLine ("SYSTEM SUMMARY & DIAGNOSTICS");
    const int w3 = stringWidth (subFont, subLine);
    const int subY = cy + (int) (subLineOffsetFraction * m);
    const int subHeight = (int) (typography().headerSubtitleHeight * s) + S (subLineExtraHeight);
    g.setFont (subFont);
    g.setColour (greyText);
    g.drawText (subLine, textX, subY, w3 + headingBoxExtra, subHeight, juce::Justification::centredLeft, true);

    // The status dot sits 16s after the measured subtitle, and READY follows 14s after the dot.
    const float dotX = (float) (textX + S (statusDotOffset) + w3);
    g.setColour (accent);
    g.fillEllipse (dotX, (float) cy + statusDotYFraction * m, statusDotSize * s, statusDotSize * s);

    g.setColour (greyText);
    g.drawText ("READY", (int) dotX + S (readyOffset), subY, S (readyWidth), subHeight, juce::Justification::centredLeft, true);
}

void SupportDiagnosticsPanel::paintInfoRows (juce::Graphics& g, juce::Rectangle<int> card, float s,
                                             const juce::StringArray& labels, const juce::StringArray& values) const
{
    const auto S = [s] (int length) { return scaledLength (length, s); };
    const int rx = card.getX() + S (rowInsetX);
    const int rw = card.getWidth() - S (rowWidthTrim);
    const auto labelFont = makeFont (rowTextHeight * s);
    const auto valueFont = monospacedFont (rowTextHeight * s);

    // One row per label. A value index past the end of `values` gives an empty string, so missing
    // values draw as blanks.
    for (int i = 0; i < labels.size(); ++i)
    {
        // Rows start 60s below the card top and step 30s apart. At scale 1 the seventh SYSTEM row
        // is 240 pixels down.
        const int ry = card.getY() + S (rowTop) + i * S (rowStep);
        g.setColour (greyText);
        g.setFont (labelFont);
        g.drawText (labels[i], rx, ry, S (rowLabelWidth), S (rowHeight), juce::Justification::centredLeft, true);
        g.setColour (valueText);
        g.setFont (valueFont);
        // The label takes a 150s column and the value, in a monospaced font, takes the rest of the
        // row width.
        g.drawText (values[i], rx + S (rowLabelWidth), ry, rw - S (rowLabelWidth), S (rowHeight),
                    juce::Justification::centredLeft, true);
    }
}

void SupportDiagnosticsPanel::paintPrivacyNote (juce::Graphics& g, juce::Rectangle<int> card, float s) const
{
    const auto S = [s] (int length) { return scaledLength (length, s); };
    // The tile is aligned with the row text inset, 48s + 4s below the card top, and is 28s square.
    const juce::Rectangle<float> tile ((float) (card.getX() + S (rowInsetX)), (float) (card.getY() + S (noteTop)) + noteTileOffsetY * s,
                                       noteTileSize * s, noteTileSize * s);
    g.setColour (tileFill);
    g.fillRoundedRectangle (tile, noteTileCorner * s);
    g.setColour (tileOutline);
    g.drawRoundedRectangle (tile, noteTileCorner * s, strokeWidth);

    // The shield box is the tile less a 5s inset on each side, 18s at scale 1.
    // paintSupportCardIcon adds its own smaller tile around that box.
    const float side = juce::jmax (noteTileSize * s - 2.0f * noteIconInset * s, 0.0f);
    paintSupportCardIcon (g, { tile.getX() + noteIconInset * s, tile.getY() + noteIconInset * s, side, side },
                          (int) SupportCardIcon::shield, greyText);

    g.setColour (valueText);
    g.setFont (makeFont (rowTextHeight * s));
    // The note text starts 44s after the tile's left edge, on the note's top line, and is clipped
    // to one line.
    g.drawText (privacyText, card.getX() + S (rowInsetX) + S (noteTextOffset), card.getY() + S (noteTop),
                card.getWidth() - S (titleWidthTrim), S (noteTextHeight), juce::Justification::centredLeft, true);
}

} // namespace brindlewood::ui_pro::controls
