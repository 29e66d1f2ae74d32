#pragma once

#include <cstdint>

namespace brindlewood::quenchlet
{

/** Room for the largest spectrum: a 4096-point transform has 2049 bins. */
constexpr int maxBins = 2049;

/** Which arrays of a SpectrumFrame an analysis fills. The phase costs an arctangent per bin;
    an analysis whose phases nobody reads leaves them 0. */
enum class SpectrumParts : std::uint8_t
{
    magnitudeAndPhase,
    magnitudeOnly,
};

/** The spectrum of one analysis frame, owned by its producer. Entries at and above `bins`
    are zero when a producer fills the record. */
struct SpectrumFrame
{
    std::uint8_t kind = 0;          // engine mode of the producer: 0 Live, 1 Quality/Studio, 2 Deep
    float sampleRate = 0.0f;        // Hz
    std::int32_t fftSize = 0;       // N
    std::int32_t hop = 0;           // samples between frames
    std::int32_t bins = 0;          // N / 2 + 1
    std::int64_t frameIndex = 0;    // producer's count of produced frames
    std::int64_t startSample = 0;   // hop * frameIndex
    std::int64_t centreSample = 0;  // startSample + N / 2
    float magnitude[maxBins] {};
    float phase[maxBins] {};        // radians in [-pi, pi]

    /** True when the header is consistent and every bin finite and in range (see the .cpp). */
    static bool isValid (const SpectrumFrame& frame) noexcept;
};

/** Zeroes the header and both arrays. */
void clearSpectrumFrame (SpectrumFrame& frame) noexcept;

} // namespace brindlewood::quenchlet
