#include "ui_pro/layout/KitEmblem.h"

namespace brindlewood::ui_pro::layout
{

// The emblem is kept as text in the kit so that the kit needs no resource files of its own.
const char kitEmblemSvg[] = R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 500 500" width="500" height="500">
<circle cx="250" cy="250" r="165" fill="#f67f2d"/>
<circle cx="250" cy="250" r="150" fill="none" stroke="#ffffff" stroke-opacity="0.2" stroke-width="4"/>
<path d="M116 250C138 250 148 146 178 146S212 338 244 338 282 194 306 194 336 288 356 288 374 238 386 240" fill="none" stroke="#ffffff" stroke-width="26" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
)svg";

const std::size_t kitEmblemSvgSize = sizeof (kitEmblemSvg) - 1;

std::unique_ptr<juce::Drawable> createKitEmblem()
{
    return juce::Drawable::createFromImageData (kitEmblemSvg, kitEmblemSvgSize);
}

} // namespace brindlewood::ui_pro::layout
