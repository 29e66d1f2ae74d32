#pragma once

#include <juce_core/juce_core.h>

namespace brindlewood::quenchlet
{

/** What the window, the menu and the support panel say about the product: the compiled
    manifest's texts over built-in defaults. */
struct ProductInfo
{
    juce::String name;
    juce::String tagline;
    juce::String version;
    juce::String websiteUrl;
    juce::String quickStartUrl;
    juce::String userManualUrl;
    juce::String supportUrl;
};

/** The maker's fixed addresses; the manifest carries the same website and support link. */
namespace MakerAddresses
{
    inline constexpr const char* website = "https://brindlewood.audio";
    inline constexpr const char* webDomain = "brindlewood.audio";
    inline constexpr const char* supportEmail = "support@brindlewood.audio";
    inline constexpr const char* supportLink = "mailto:support@brindlewood.audio";
    inline constexpr const char* licenceAgreement = "https://brindlewood.audio/eula";
} // namespace MakerAddresses

/** Sets the defaults, then applies every non-empty text of the compiled manifest. */
void loadProductInfo (ProductInfo& info);

/** Like loadProductInfo, from the given manifest text instead of the compiled one. */
void loadProductInfo (ProductInfo& info, const juce::String& manifestJson);

/** The process-wide record, built on first use (thread-safe). */
const ProductInfo& getProductInfo();

} // namespace brindlewood::quenchlet
