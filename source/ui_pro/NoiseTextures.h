#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

// Procedural noise: two grey textures built once per process from fixed seeds (identical in
// every run), tiled over surfaces, and the integer hashes behind them.
namespace brindlewood::ui_pro
{

/** Advances a 32-bit xorshift state (shifts 13, 17, 5) and returns the new state. */
std::uint32_t xorshift32 (std::uint32_t& state) noexcept;

/** A 32-bit integer hash with low bias (two multiply-xorshift rounds), in unsigned arithmetic. */
std::uint32_t hashLowBias32 (std::uint32_t x) noexcept;

/** The grain texture, 256 x 64 opaque grey pixels in 96..160; built on first use, any thread. */
const juce::Image& getGrainTexture();

/** The fine-noise texture, 64 x 64 opaque grey pixels in 96..159; built on first use, any thread. */
const juce::Image& getFineNoiseTexture();

/** Tiles the grain texture over `rect` at `opacity`, clipped to the rounded rectangle;
    nothing when the rectangle is empty or the opacity is 0 or less. */
void paintGrain (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float opacity);

/** Tiles the fine-noise texture over `rect` at `opacity`, like paintGrain. */
void paintFineNoise (juce::Graphics& g, juce::Rectangle<float> rect, float radius, float opacity);

} // namespace brindlewood::ui_pro
