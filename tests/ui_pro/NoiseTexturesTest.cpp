/*
 * Pins the noise code to fixed values. xorshift32 and hashLowBias32 must reproduce reference
 * outputs. The grain and fine-noise textures must be opaque grey images within set bounds and with
 * a fixed checksum on every run, and the grain texture must be built only once. paintGrain must
 * tile the grain from the truncated corner of its rectangle and scale it by opacity.
 */
#include "ui_pro/NoiseTextures.h"

#include "helpers/UiTestSupport.h"

#include <cstdint>

namespace brindlewood::ui_pro
{
namespace
{

// FNV-1a over the grey level of every pixel, row by row.
std::uint32_t greyChecksum (const juce::Image& image)
{
    // The standard 32-bit FNV-1a offset basis and prime; only red is hashed, since the loop below
    // checks that every pixel is grey.
    std::uint32_t hash = 0x811c9dc5u;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            hash ^= image.getPixelAt (x, y).getRed();
            hash *= 0x01000193u;
        }
    return hash;
}

TEST (NoiseTextures, GeneratorsMatchReferenceValues)
{
    // Reference values from an independent implementation of the two generators.
    std::uint32_t state = 0x9e3779b9u;
    // xorshift32 advances the state in place and returns the new state, so a second call continues
    // the sequence.
    EXPECT_EQ (xorshift32 (state), 0x510c4619u);
    EXPECT_EQ (state, 0x510c4619u);
    EXPECT_EQ (xorshift32 (state), 0xe02e553eu);

    struct Case { std::uint32_t input, expected; };
    const Case cases[] = {
        { 0u, 0u },
        { 1u, 0x688990c0u },
        { 2u, 0xd1132181u },
        { 0xdeadbeefu, 0xe628c683u },
        { 0xffffffffu, 0x6768824au },  // both multiplications wrap
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        EXPECT_EQ (hashLowBias32 (c.input), c.expected);
    }
}

TEST (NoiseTextures, TexturesAreTheSameInEveryRun)
{
    struct Case { const char* name; const juce::Image& image; int width, height, minGrey, maxGrey; std::uint32_t checksum; };
    const Case cases[] = {
        { "grain", getGrainTexture(), 256, 64, 96, 160, 0x1ee8f829u },
        { "fine noise", getFineNoiseTexture(), 64, 64, 96, 159, 0xc32d8c5au },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_EQ (c.image.getWidth(), c.width);
        ASSERT_EQ (c.image.getHeight(), c.height);
        EXPECT_EQ (greyChecksum (c.image), c.checksum);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                const auto pixel = c.image.getPixelAt (x, y);
                ASSERT_EQ (pixel.getAlpha(), 255);
                ASSERT_TRUE (pixel.getRed() == pixel.getGreen() && pixel.getGreen() == pixel.getBlue());
                ASSERT_GE (pixel.getRed(), c.minGrey);
                ASSERT_LE (pixel.getRed(), c.maxGrey);
            }
    }
    // The grain walk starts every row at 128 and moves by -3..+4 per pixel.
    EXPECT_EQ (getGrainTexture().getPixelAt (0, 0).getRed(), 132);
    EXPECT_EQ (getGrainTexture().getPixelAt (0, 1).getRed(), 130);
    // The same address from both calls shows the texture is cached, not rebuilt.
    EXPECT_EQ (&getGrainTexture(), &getGrainTexture()) << "built once";
}

TEST (NoiseTextures, GrainTilesFromTheTruncatedCorner)
{
    const auto& grain = getGrainTexture();
    const juce::Rectangle<float> rect (10.7f, 5.2f, 300.0f, 70.0f);
    // The rectangle starts at (10.7, 5.2), but tiles are anchored at (10, 5), truncated rather
    // than rounded.
    const auto image = test::paintedImage (320, 80, juce::Colours::black, [&] (auto& g) { paintGrain (g, rect, 0.0f, 1.0f); });

    struct Probe { int x, y, textureX, textureY; };
    const Probe probes[] = {
        { 20, 20, 10, 15 },         // first tile, placed at (10, 5)
        { 10 + 256 + 3, 20, 3, 15 }, // second column of tiles
        { 30, 5 + 64 + 2, 20, 2 },   // second row of tiles
    };
    for (const auto& p : probes)
    {
        SCOPED_TRACE (juce::String (p.x) + "," + juce::String (p.y));
        EXPECT_EQ (image.getPixelAt (p.x, p.y), grain.getPixelAt (p.textureX, p.textureY));
    }
    // Pixels outside the rectangle keep the black background.
    EXPECT_EQ (image.getPixelAt (5, 20), juce::Colours::black) << "left of the rectangle";
}

TEST (NoiseTextures, GrainOpacityScalesTheTexture)
{
    const auto& grain = getGrainTexture();
    struct Case { float opacity; float expectedShare; };
    // Negative opacity paints like 0; over black, the result is the texture's grey scaled by the
    // opacity, within 1.5 for rounding.
    const Case cases[] = { { 0.5f, 0.5f }, { 0.0f, 0.0f }, { -1.0f, 0.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.opacity);
        const auto image = test::paintedImage (64, 64, juce::Colours::black, [&] (auto& g) {
            paintGrain (g, { 0.0f, 0.0f, 64.0f, 64.0f }, 0.0f, c.opacity);
        });
        EXPECT_NEAR (image.getPixelAt (30, 30).getRed(), c.expectedShare * grain.getPixelAt (30, 30).getRed(), 1.5);
    }
}

} // namespace
} // namespace brindlewood::ui_pro
