/*
 * Computes every region of the support panel from its width and height alone. Each design length
 * is scaled by s = min(height / 941, width / 1672) and truncated to whole pixels. The header and
 * the cards are placed from the top down. The button strip, the button rows and Close are placed
 * from the bottom up. The SYSTEM card stretches to fill the height between the two. Both paint and
 * resized call this, so drawn regions and child button bounds always agree.
 */
#include "ui_pro/controls/support/SupportPanelLayout.h"

namespace brindlewood::ui_pro::controls
{
namespace
{
    // Design lengths of the layout.
    constexpr int headerHeight = 96;
    constexpr int margin = 40;
    constexpr int columnGap = 18;
    // At scale 1 the strip's padding is 14 above the first row and 14 below Close, because Close
    // ends 14 above the strip's bottom edge.
    constexpr int sectionGap = 14;       // header to cards, privacy card to strip, strip padding above the buttons
    constexpr int aboutHeight = 196;
    constexpr int privacyHeight = 88;
    constexpr int systemToPrivacyGap = 12;
    constexpr int stripBottomMargin = 18;
    constexpr int buttonHeight = 46;
    constexpr int closeHeight = 44;
    constexpr int buttonGap = 12;
    constexpr int closeGap = 16;         // between the second row and the Close button
    constexpr int closeWidth = 220;
    constexpr int buttonsPerRow = 4;
} // namespace

float supportPanelScale (int width, int height)
{
    // A zero or negative size gets scale 1, not a zero or negative scale.
    if (width <= 0 || height <= 0)
        return 1.0f;
    // Example: 836 × 941 gives min(1, 0.5) = 0.5. At the design size 1672 × 941 the scale is 1.
    return juce::jmin ((float) height / (float) supportPanelDesignHeight, (float) width / (float) supportPanelDesignWidth);
}

SupportPanelLayout layOutSupportPanel (int width, int height)
{
    SupportPanelLayout layout;
    const float s = supportPanelScale (width, height);
    // Each length is truncated on its own, so a sum of scaled lengths can differ by a pixel from
    // the scaled sum.
    const auto S = [s] (int length) { return scaledLength (length, s); };
    layout.scale = s;

    layout.headerBand = { 0, 0, width, juce::jmax (0, S (headerHeight)) };

    const int m = S (margin);
    const int cardsTop = S (headerHeight) + S (sectionGap);
    // At scale 1: 28 + 92 + 16 + 44 + 12 = 192 pixels tall.
    const int stripHeight = 2 * S (sectionGap) + 2 * S (buttonHeight) + S (closeGap) + S (closeHeight) + S (buttonGap);
    // At 1672 × 941: the strip top is 941 − 192 − 18 = 731, the privacy top 731 − 88 − 14 = 629
    // and the cards top 96 + 14 = 110.
    const int stripTop = height - stripHeight - S (stripBottomMargin);
    const int privacyTop = stripTop - S (privacyHeight) - S (sectionGap);
    // At scale 1: (1672 − 80 − 18) / 2 = 787 per column.
    const int columnWidth = (width - 2 * m - S (columnGap)) / 2;

    layout.aboutCard = { m, cardsTop, columnWidth, S (aboutHeight) };
    // The SYSTEM card takes whatever height remains, 629 − 12 − 110 = 507 at scale 1. It can
    // become negative on very short panels.
    layout.systemCard = { m + columnWidth + S (columnGap), cardsTop, columnWidth, privacyTop - S (systemToPrivacyGap) - cardsTop };
    layout.privacyCard = { m, privacyTop, width - 2 * m, S (privacyHeight) };
    layout.buttonStrip = { m, stripTop, width - 2 * m, stripHeight };

    const int rowHeight = S (buttonHeight);
    const int gap = S (buttonGap);
    const int inner = width - 2 * m;
    // At scale 1: (1592 − 36) / 4 = 389 pixels per button.
    const int buttonWidth = (inner - (buttonsPerRow - 1) * gap) / buttonsPerRow;
    // Counted up from the bottom edge, the same way as the strip. At scale 1 that gives 941 − 18 −
    // 44 − 16 − 92 − 12 − 14 = 745, which is 14 below the strip top.
    const int row1 = height - S (stripBottomMargin) - S (closeHeight) - S (closeGap) - 2 * rowHeight - gap - S (sectionGap);
    const int row2 = row1 + gap + rowHeight;

    for (int i = 0; i < (int) layout.actionButtons.size(); ++i)
    {
        // Slots 0 to 3 fill the top row left to right and slots 4 to 7 the second row (803 at
        // scale 1).
        const int column = i % buttonsPerRow;
        layout.actionButtons[(size_t) i] = { m + column * (buttonWidth + gap), i < buttonsPerRow ? row1 : row2,
                                             buttonWidth, rowHeight };
    }

    // Centred within the margins. At scale 1 it is at x = 40 + (1592 − 220) / 2 = 726, y = 865.
    layout.closeButton = { m + (inner - S (closeWidth)) / 2, row2 + rowHeight + S (closeGap), S (closeWidth), S (closeHeight) };
    return layout;
}

} // namespace brindlewood::ui_pro::controls
