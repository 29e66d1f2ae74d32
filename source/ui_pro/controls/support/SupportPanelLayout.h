#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace brindlewood::ui_pro::controls
{

/** The support panel's design size: it scales every length by its size against this. */
constexpr int supportPanelDesignWidth = 1672;
constexpr int supportPanelDesignHeight = 941;

/** The support panel's scale for a size: min (height / 941, width / 1672), or 1 when the width
    or height is not positive. */
float supportPanelScale (int width, int height);

/** A design length at scale s in whole pixels, truncated toward zero. */
inline int scaledLength (int designLength, float s) { return (int) ((float) designLength * s); }

/** Where the support panel puts its regions and buttons at one size. */
struct SupportPanelLayout
{
    float scale = 1.0f;                                  ///< See supportPanelScale.
    juce::Rectangle<int> headerBand;                     ///< Logo, title and status line.
    juce::Rectangle<int> aboutCard;                      ///< ABOUT card, left column.
    juce::Rectangle<int> systemCard;                     ///< SYSTEM card, right column down to the privacy card.
    juce::Rectangle<int> privacyCard;                    ///< PRIVACY note, full width.
    juce::Rectangle<int> buttonStrip;                    ///< Background behind the buttons.
    std::array<juce::Rectangle<int>, 8> actionButtons;   ///< Two rows of four, in button order.
    juce::Rectangle<int> closeButton;                    ///< Centred under the rows.
};

/** The layout of a panel of this size. */
SupportPanelLayout layOutSupportPanel (int width, int height);

} // namespace brindlewood::ui_pro::controls
