#include "editor/ProductInfo.h"

namespace brindlewood::quenchlet
{

// Placeholders until the manifest is read.
void loadProductInfo (ProductInfo& info, const juce::String&)
{
    info = { "Quenchlet", "Multiband harsh resonance suppressor", "0.0.0", {}, {}, {}, {} };
}

void loadProductInfo (ProductInfo& info) { loadProductInfo (info, {}); }

const ProductInfo& getProductInfo()
{
    static const ProductInfo info = []
    {
        ProductInfo loaded;
        loadProductInfo (loaded);
        return loaded;
    }();
    return info;
}

} // namespace brindlewood::quenchlet
