/*
 * Builds the product record from built-in defaults overlaid with texts from the JSON manifest
 * compiled into the binary. loadProductInfo sets every field first, then applies each plugin and
 * resources entry that is present and non-empty after trimming. getProductInfo builds one shared
 * copy on first use.
 */
#include "editor/ProductInfo.h"

#include "QuenchletResources.h"

namespace brindlewood::quenchlet
{

namespace
{
    /** The trimmed text of root[section][key]; empty when any level is missing or not an object. */
    juce::String manifestText (const juce::var& root, const char* section, const char* key)
    {
        // Returns empty when the root or the section is not an object. A missing key gives a void
        // var, whose text is empty.
        const auto* rootObject = root.getDynamicObject();
        if (rootObject == nullptr)
            return {};
        const auto* sectionObject = rootObject->getProperty (section).getDynamicObject();
        if (sectionObject == nullptr)
            return {};
        return sectionObject->getProperty (key).toString().trim();
    }

    // Empty texts, including entries that trim down to nothing, leave the default in place.
    void applyIfNotEmpty (juce::String& field, const juce::String& text)
    {
        if (text.isNotEmpty())
            field = text;
    }
} // namespace

void loadProductInfo (ProductInfo& info, const juce::String& manifestJson)
{
    info.name = "Quenchlet";
    info.tagline = "Multiband harsh resonance suppressor";
    info.version = "0.0.0";
    info.websiteUrl = MakerAddresses::website;
    info.quickStartUrl = {};
    info.userManualUrl = {};
    info.supportUrl = MakerAddresses::supportLink;

    // A text that is not JSON parses to a void var, which has no object: every default stays.
    const auto root = juce::JSON::parse (manifestJson);
    applyIfNotEmpty (info.name, manifestText (root, "plugin", "name"));
    applyIfNotEmpty (info.tagline, manifestText (root, "plugin", "tagline"));
    applyIfNotEmpty (info.version, manifestText (root, "plugin", "version"));
    applyIfNotEmpty (info.websiteUrl, manifestText (root, "resources", "websiteUrl"));
    applyIfNotEmpty (info.quickStartUrl, manifestText (root, "resources", "quickStartUrl"));
    applyIfNotEmpty (info.userManualUrl, manifestText (root, "resources", "userManualUrl"));
    applyIfNotEmpty (info.supportUrl, manifestText (root, "resources", "supportUrl"));
}

void loadProductInfo (ProductInfo& info)
{
    // Reads the embedded bytes as UTF-8 using their stored size.
    loadProductInfo (info, juce::String::fromUTF8 (QuenchletResources::manifest_json,
                                                   QuenchletResources::manifest_jsonSize));
}

const ProductInfo& getProductInfo()
{
    // The function-local static runs the lambda once, and C++ makes that initialisation
    // thread-safe.
    static const ProductInfo info = []
    {
        ProductInfo loaded;
        loadProductInfo (loaded);
        return loaded;
    }();
    return info;
}

} // namespace brindlewood::quenchlet
