#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstddef>
#include <memory>

namespace brindlewood::ui_pro::layout
{

/** The maker's emblem as UTF-8 SVG text (view box 0 0 500 500): an orange disc with a white
    wave across it. The same artwork the support panel shows; not zero-terminated. */
const char* kitEmblemSvg() noexcept;
/** Size of kitEmblemSvg() in bytes. */
std::size_t kitEmblemSvgSize() noexcept;

/** A drawable of the emblem; null if the SVG cannot be parsed. Message thread. */
std::unique_ptr<juce::Drawable> createKitEmblem();

} // namespace brindlewood::ui_pro::layout
