#pragma once

#include <juce_graphics/juce_graphics.h>

// Colours and font heights of the support panel that the design tokens do not hold.
namespace brindlewood::ui_pro::controls::supportstyle
{

inline const juce::Colour backgroundTop { 0xff15171a };
inline const juce::Colour backgroundBottom { 0xff0c0d0f };
inline const juce::Colour titleText { 0xffffffff };
inline const juce::Colour greyText { 0xff8c8d92 };
inline const juce::Colour valueText { 0xffeeeeee };
inline const juce::Colour cardTop { 0xff20232a };
inline const juce::Colour cardBottom { 0xff141618 };
inline const juce::Colour cardOutline { 0xff2a2c30 };      ///< Card and strip outlines, card dividers.
inline const juce::Colour cardHighlight { 0x10ffffff };
inline const juce::Colour stripTop { 0xff181a1d };
inline const juce::Colour stripBottom { 0xff0e1013 };
inline const juce::Colour tileFill { 0xff262a30 };         ///< Icon tiles.
inline const juce::Colour tileOutline { 0xff353a42 };
inline const juce::Colour buttonFill { 0xff1d1f23 };
inline const juce::Colour buttonOutline { 0xff3a3c40 };
inline const juce::Colour buttonText { 0xffd2d4d7 };
inline const juce::Colour primaryText { 0xff111213 };      ///< Label on the accent-filled button.
inline const juce::Colour danger { 0xffff4d4f };

constexpr int accentIndex = 16;             ///< accentColour index of the panel's accent.
constexpr float titleHeightCap = 30.0f;     ///< The heading height (typography value 8) is capped at this.
constexpr float cardTitleHeight = 14.0f;
constexpr float rowTextHeight = 13.5f;      ///< Info rows, privacy note and button labels.
constexpr float strokeWidth = 1.0f;

} // namespace brindlewood::ui_pro::controls::supportstyle
