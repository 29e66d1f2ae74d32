/*
 * Builds two grey noise images from fixed-seed xorshift32 sequences and tiles them over rounded
 * rectangles. Each texture is created once by its getter's function-local static, whose first
 * initialisation the language makes thread-safe. paintGrain and paintFineNoise hand that image to
 * tileTexture, which clips, sets the opacity and stamps copies from the rectangle's top-left. The
 * seeds are constants and each generator walks its state in a fixed pixel order, so every run
 * yields the same pixels.
 */
#include "ui_pro/NoiseTextures.h"

#include "ui_pro/PaintLibrary.h"

#include <algorithm>

namespace brindlewood::ui_pro
{
namespace
{
    constexpr int grainWidth = 256, grainHeight = 64;
    constexpr std::uint32_t grainSeed = 0xc2b2ae35u;
    constexpr int grainRowStart = 128, grainMin = 96, grainMax = 160;
    constexpr std::uint32_t grainStepMask = 7u;
    constexpr int grainStepCentre = 3;

    constexpr int fineNoiseSize = 64;
    constexpr std::uint32_t fineNoiseSeed = 0x9e3779b9u;
    constexpr int fineNoiseShift = 8;
    constexpr std::uint32_t fineNoiseMask = 63u;
    constexpr int fineNoiseFloor = 96;

    juce::Colour grey (int level)
    {
        // The cast to uint8 needs level in 0..255; both generators keep their output within
        // 96..160.
        const auto v = (juce::uint8) level;
        return juce::Colour (v, v, v);
    }

    // A random walk per row: each pixel steps by -3..+4 from its left neighbour, held in range.
    juce::Image makeGrainTexture()
    {
        juce::Image image (juce::Image::ARGB, grainWidth, grainHeight, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        std::uint32_t state = grainSeed;
        for (int y = 0; y < grainHeight; ++y)
        {
            // Each row restarts at 128 while the xorshift state carries on, so rows begin alike
            // but soon diverge.
            int v = grainRowStart;
            for (int x = 0; x < grainWidth; ++x)
            {
                // The low three bits give 0..7, and subtracting 3 makes a step of -3..+4. The
                // average step is +0.5, so a row drifts upwards until the clamp at 160 holds it.
                v += (int) (xorshift32 (state) & grainStepMask) - grainStepCentre;
                v = std::clamp (v, grainMin, grainMax);
                pixels.setPixelColour (x, y, grey (v));
            }
        }
        return image;
    }

    juce::Image makeFineNoiseTexture()
    {
        juce::Image image (juce::Image::ARGB, fineNoiseSize, fineNoiseSize, false);
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
        std::uint32_t state = fineNoiseSeed;
        for (int y = 0; y < fineNoiseSize; ++y)
            for (int x = 0; x < fineNoiseSize; ++x)
                pixels.setPixelColour (x, y, grey ((int) ((xorshift32 (state) >> fineNoiseShift) & fineNoiseMask)
                                                   + fineNoiseFloor));
        return image;
    }

    void tileTexture (juce::Graphics& g, const juce::Image& texture, juce::Rectangle<float> rect, float radius,
                      float opacity)
    {
        // Writing the test as `! (opacity > 0)` also turns away a NaN opacity.
        if (rect.getWidth() <= 0.0f || rect.getHeight() <= 0.0f || ! (opacity > 0.0f))
            return;
        juce::Graphics::ScopedSaveState saved (g);
        clipToRoundedRect (g, rect, radius);
        g.setOpacity (opacity);
        // Tiles start at the rectangle's top-left and step by the texture size until they pass the
        // far edge, at positions truncated to whole pixels. For example, a 300 px wide rectangle
        // gets grain columns at x and x + 256, and the clip trims the second column to 44 px.
        for (float y = rect.getY(); y < rect.getBottom(); y += (float) texture.getHeight())
            for (float x = rect.getX(); x < rect.getRight(); x += (float) texture.getWidth())
                g.drawImageAt (texture, (int) x, (int) y, false);
        g.setOpacity (1.0f);
    }
} // namespace

std::uint32_t xorshift32 (std::uint32_t& state) noexcept
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// There are two rounds of a right-shift xor followed by a multiply, then a final right-shift xor.
// Each xor folds high bits into low ones before the next multiply spreads them upwards again.
std::uint32_t hashLowBias32 (std::uint32_t x) noexcept
{
    // Every step stays in unsigned 32-bit arithmetic, where the multiplications wrap by definition.
    constexpr std::uint32_t firstMultiplier = 0x7feb352du;
    constexpr std::uint32_t secondMultiplier = 0x846ca68bu;
    x ^= x >> 16;
    x *= firstMultiplier;
    x ^= x >> 15;
    x *= secondMultiplier;
    x ^= x >> 16;
    return x;
}

const juce::Image& getGrainTexture()
{
    static const juce::Image texture = makeGrainTexture();
    return texture;
}

const juce::Image& getFineNoiseTexture()
{
    static const juce::Image texture = makeFineNoiseTexture();
    return texture;
}

void paintGrain (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float opacity)
{
    tileTexture (g, getGrainTexture(), rect, radius, opacity);
}

void paintFineNoise (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float opacity)
{
    tileTexture (g, getFineNoiseTexture(), rect, radius, opacity);
}

} // namespace brindlewood::ui_pro
