/*
 * Tests how the product texts (name, tagline, version and links) are read from a JSON manifest
 * over built-in defaults. The shipped case loads the bundled manifest and checks the process-wide
 * record. The table cases pass loadProductInfo a manifest text and check, field by field, which
 * values it takes and which fall back to defaults.
 */
#include "editor/ProductInfo.h"

#include <gtest/gtest.h>

namespace brindlewood::quenchlet
{
namespace
{

// One manifest text with the seven fields expected after loading it; description names the case in
// the failure trace.
struct ManifestCase
{
    const char* description;
    const char* manifest;
    const char* name;
    const char* tagline;
    const char* version;
    const char* websiteUrl;
    const char* quickStartUrl;
    const char* userManualUrl;
    const char* supportUrl;
};

// Expected whenever a manifest gives no usable value for a field. The default version differs from
// the shipped "1.0.0", so a case that keeps it shows the manifest supplied no version.
constexpr const char* defaultName = "Quenchlet";
constexpr const char* defaultTagline = "Multiband harsh resonance suppressor";
constexpr const char* defaultVersion = "0.0.0";
constexpr const char* defaultWebsite = "https://brindlewood.audio";
constexpr const char* defaultSupport = "mailto:support@brindlewood.audio";

void expectFields (const ProductInfo& info, const ManifestCase& expected)
{
    EXPECT_EQ (info.name, expected.name);
    EXPECT_EQ (info.tagline, expected.tagline);
    EXPECT_EQ (info.version, expected.version);
    EXPECT_EQ (info.websiteUrl, expected.websiteUrl);
    EXPECT_EQ (info.quickStartUrl, expected.quickStartUrl);
    EXPECT_EQ (info.userManualUrl, expected.userManualUrl);
    EXPECT_EQ (info.supportUrl, expected.supportUrl);
}

TEST (ProductInfo, ShippedManifestGivesTheProductTexts)
{
    ProductInfo info;
    loadProductInfo (info);
    expectFields (info, { "shipped", "", "Quenchlet", "Multiband harsh resonance suppressor", "1.0.0",
                          "https://brindlewood.audio", "", "", "mailto:support@brindlewood.audio" });

    // The process-wide record is the shipped one and stays the same object.
    EXPECT_EQ (getProductInfo().version, "1.0.0");
    // Comparing addresses checks that getProductInfo hands back the same object on every call.
    EXPECT_EQ (&getProductInfo(), &getProductInfo());
}

TEST (ProductInfo, ManifestTextsOverDefaults)
{
    // The cases cover trimming, missing sections, broken or non-object JSON, numbers turned into
    // text, and empty or blank values; each field falls back on its own. For example, a version of
    // "  2.1.0 \t" is trimmed to "2.1.0", and a version of 2 becomes "2".
    const ManifestCase cases[] = {
        { "version with blanks is trimmed, CR LF line ends",
          "{\r\n \"plugin\": { \"version\": \"  2.1.0 \\t\" }\r\n}\r\n",
          defaultName, defaultTagline, "2.1.0", defaultWebsite, "", "", defaultSupport },
        { "no plugin section keeps the version",
          R"({ "resources": { "quickStartUrl": "https://example.org/qs", "userManualUrl": " https://example.org/m " } })",
          defaultName, defaultTagline, defaultVersion, defaultWebsite, "https://example.org/qs", "https://example.org/m",
          defaultSupport },
        { "invalid JSON keeps every default",
          R"({ "plugin": { "name": "Broken" )",
          defaultName, defaultTagline, defaultVersion, defaultWebsite, "", "", defaultSupport },
        { "a root array keeps every default",
          R"([ { "plugin": { "name": "Listed" } } ])",
          defaultName, defaultTagline, defaultVersion, defaultWebsite, "", "", defaultSupport },
        { "a number value becomes its text",
          R"({ "plugin": { "version": 2, "name": "Other" }, "resources": { "websiteUrl": 1.5 } })",
          "Other", defaultTagline, "2", "1.5", "", "", defaultSupport },
        { "empty and blank texts and a section that is no object keep the defaults",
          R"({ "plugin": { "name": "", "tagline": "   " }, "resources": "https://example.org" })",
          defaultName, defaultTagline, defaultVersion, defaultWebsite, "", "", defaultSupport },
        { "empty manifest",
          "",
          defaultName, defaultTagline, defaultVersion, defaultWebsite, "", "", defaultSupport },
    };

    for (const auto& testCase : cases)
    {
        SCOPED_TRACE (testCase.description);
        // Every field starts as "stale", so a field the load left untouched would show up. Loading
        // must replace every field with either a manifest value or its default.
        ProductInfo info { "stale", "stale", "stale", "stale", "stale", "stale", "stale" };
        // fromUTF8 keeps the raw text, including the CR LF line ends of the first case.
        loadProductInfo (info, juce::String::fromUTF8 (testCase.manifest));
        expectFields (info, testCase);
    }
}

} // namespace
} // namespace brindlewood::quenchlet
