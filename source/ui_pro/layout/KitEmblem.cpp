#include "ui_pro/layout/KitEmblem.h"

#include <QuenchletResources.h>

namespace brindlewood::ui_pro::layout
{

// One copy of the artwork, in the resource bundle, so the header and the support panel can
// never drift apart.
const char* kitEmblemSvg() noexcept
{
    return QuenchletResources::emblemark_v3_11_svg;
}

std::size_t kitEmblemSvgSize() noexcept
{
    return (std::size_t) QuenchletResources::emblemark_v3_11_svgSize;
}

std::unique_ptr<juce::Drawable> createKitEmblem()
{
    return juce::Drawable::createFromImageData (kitEmblemSvg(), kitEmblemSvgSize());
}

} // namespace brindlewood::ui_pro::layout
