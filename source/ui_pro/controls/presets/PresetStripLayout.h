#pragma once

#include <juce_graphics/juce_graphics.h>

// Zones of the preset strip, in strip pixels; every zone spans the strip's full height.
namespace brindlewood::ui_pro::controls::presetstrip
{

constexpr int badgeWidth = 56;       ///< "INIT" badge: [0, min(w, 56)).
constexpr int navigatorX = 64;       ///< Navigator plate and previous zone start.
constexpr int arrowWidth = 34;       ///< Width of the previous and next zones.
constexpr int nameX = navigatorX + arrowWidth; ///< Name zone start, 98.
constexpr int nameTextInset = 6;     ///< Name text inset on each side of the name zone.
constexpr int dividerInsetY = 2;     ///< Dividers run from y 2 to h - 2.

/** "INIT" badge zone of a strip w x h. */
inline juce::Rectangle<int> badgeZone (int w, int h) { return { 0, 0, juce::jmin (w, badgeWidth), h }; }
/** Previous ("<") zone. */
inline juce::Rectangle<int> previousZone (int w, int h) { return { navigatorX, 0, juce::jmin (arrowWidth, w - navigatorX), h }; }
/** Name zone (opens and closes the browser). */
inline juce::Rectangle<int> nameZone (int w, int h) { return { nameX, 0, w - arrowWidth - nameX, h }; }
/** Next (">") zone. */
inline juce::Rectangle<int> nextZone (int w, int h) { return { w - arrowWidth, 0, arrowWidth, h }; }

} // namespace brindlewood::ui_pro::controls::presetstrip
