/*
 * Computes where the preset browser goes in its host and at what scale. It divides host
 * coordinates by the strip's scale to work in strip pixels, shrinks the browser if the host is too
 * small, centres it under the strip, clamps it inside the margins, then multiplies back into host
 * pixels.
 */
#include "ui_pro/controls/presets/PresetBrowserPlacement.h"

#include "ui_pro/DesignTokens.h"

#include <cmath>

namespace brindlewood::ui_pro::controls
{
namespace
{
    constexpr int hostMargin = 12;      // kept free inside the host's edges
    constexpr int gapBelowStrip = 8;    // between the strip's bottom and the browser
    // A floor for the fit factor, so the returned scale stays above zero even for a tiny host.
    constexpr float smallestFit = 0.01f;
} // namespace

juce::Rectangle<float> PresetBrowserPlacement::areaInHost() const
{
    const auto& metrics = presetBrowserMetrics();
    return { originInHost.x, originInHost.y, (float) metrics.width * scale, (float) metrics.height * scale };
}

PresetBrowserPlacement placePresetBrowser (juce::Rectangle<float> stripInHost, float stripScale,
                                           juce::Rectangle<int> hostSize)
{
    const auto& metrics = presetBrowserMetrics();
    // Zero, negative, infinite or NaN strip scales fall back to 1, so the divisions below stay
    // finite.
    const float k = stripScale > 0.0f && std::isfinite (stripScale) ? stripScale : 1.0f;
    const bool hosted = ! hostSize.isEmpty();

    // Work in strip pixels (the editor's design units), then scale back to host pixels.
    const auto strip = (stripInHost / k).toNearestInt();
    // hostHeight is only read when hosted; otherwise the design width alone bounds x and y is
    // never clamped.
    const float hostWidth = hosted ? (float) hostSize.getWidth() / k : (float) designSize().width;
    const float hostHeight = (float) hostSize.getHeight() / k;

    float fit = 1.0f;
    // For example, an 800 x 900 host at k = 1 gives min(776 / 1052, 876 / 660), so fit ≈ 0.738,
    // and the width is floored to about 776.
    if (hosted)
        fit = juce::jlimit (smallestFit, 1.0f,
                            juce::jmin ((hostWidth - 2.0f * hostMargin) / (float) metrics.width,
                                        (hostHeight - 2.0f * hostMargin) / (float) metrics.height));

    const int width = fit < 1.0f ? (int) std::floor ((float) metrics.width * fit) : metrics.width;
    const int height = fit < 1.0f ? (int) std::floor ((float) metrics.height * fit) : metrics.height;
    const int rightLimit = (int) std::floor (hostWidth) - (width + hostMargin);

    // Centres on the strip and clamps to the right limit. When both margins cannot be kept, the
    // left margin wins: a strip centred at 900 in a 1200-wide host gives 374, which is clamped to
    // 136.
    int x = juce::jmax (strip.getX() + strip.getWidth() / 2 - width / 2, hostMargin);
    if (hostWidth > 0.0f && x > rightLimit)
        x = rightLimit;
    if (x <= hostMargin)
        x = hostMargin;

    int y = strip.getBottom() + gapBelowStrip;
    // If the browser would overrun the bottom margin, it is moved up, but never above the top
    // margin, even if that covers the strip.
    if (hosted && (float) (y + height) > hostHeight - hostMargin)
        y = juce::jmax (hostMargin, (int) std::floor (hostHeight) - hostMargin - height);

    return { { (float) x * k, (float) y * k }, k * fit };
}

} // namespace brindlewood::ui_pro::controls
