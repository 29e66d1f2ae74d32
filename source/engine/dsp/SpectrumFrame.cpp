/*
 * Checks that a spectrum frame is self-consistent and zeroes frames. isValid runs the header
 * checks first and only then walks the arrays, so the bin loops never use an unchecked `bins`.
 * Inside `bins` each magnitude must be finite and non-negative and each phase within ±maxPhaseRad,
 * and every entry from `bins` up to maxBins must be zero.
 */
#include "engine/dsp/SpectrumFrame.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace brindlewood::quenchlet
{

namespace
{
constexpr std::uint8_t maxKind = 2;                 // 0 Live, 1 Quality/Studio, 2 Deep
constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;
constexpr std::int32_t minFftSize = 16;
constexpr std::int32_t maxFftSize = 4096;
constexpr std::int32_t maxHop = 4096;
// Frame indices stay exactly representable as doubles, and sample positions leave room for
// a whole frame before they would overflow.
constexpr std::int64_t maxFrameIndex = (std::int64_t { 1 } << 52) - 1;
constexpr std::int64_t maxStartSample = std::numeric_limits<std::int64_t>::max() - maxFftSize; // 2^63 - 4097
constexpr float maxPhaseRad = 3.1415927f;

bool isPowerOfTwo (std::int32_t value) noexcept
{
    return value > 0 && (value & (value - 1)) == 0;
}

bool isHeaderValid (const SpectrumFrame& frame) noexcept
{
    if (frame.kind > maxKind)
        return false;
    if (! std::isfinite (frame.sampleRate) || frame.sampleRate < minSampleRateHz || frame.sampleRate > maxSampleRateHz)
        return false;
    if (! isPowerOfTwo (frame.fftSize) || frame.fftSize < minFftSize || frame.fftSize > maxFftSize)
        return false;
    if (frame.hop < 1 || frame.hop > maxHop)
        return false;
    // The one-sided spectrum of an N-point transform, e.g. 4096 gives 2049 = maxBins, so `bins`
    // never passes the arrays' end.
    if (frame.bins != frame.fftSize / 2 + 1)
        return false;
    if (frame.frameIndex < 0 || frame.frameIndex > maxFrameIndex)
        return false;
    if (frame.startSample < 0 || frame.startSample > maxStartSample)
        return false;
    // For example, start 1024 with size 2048 needs centre 2048; the start bound above keeps this
    // sum from overflowing.
    return frame.centreSample == frame.startSample + frame.fftSize / 2;
}
} // namespace

bool SpectrumFrame::isValid (const SpectrumFrame& frame) noexcept
{
    if (! isHeaderValid (frame))
        return false;

    for (std::int32_t k = 0; k < frame.bins; ++k)
    {
        const float magnitude = frame.magnitude[k];
        const float phase = frame.phase[k];
        if (! std::isfinite (magnitude) || magnitude < 0.0f)
            return false;
        if (! std::isfinite (phase) || phase < -maxPhaseRad || phase > maxPhaseRad)
            return false;
    }

    // A -0 compares equal to 0 here, so unlike a byte comparison this tail check lets negative
    // zeros through.
    for (std::int32_t k = frame.bins; k < maxBins; ++k)
        if (frame.magnitude[k] != 0.0f || frame.phase[k] != 0.0f)
            return false;

    return true;
}

void clearSpectrumFrame (SpectrumFrame& frame) noexcept
{
    frame.kind = 0;
    frame.sampleRate = 0.0f;
    frame.fftSize = 0;
    frame.hop = 0;
    frame.bins = 0;
    frame.frameIndex = 0;
    frame.startSample = 0;
    frame.centreSample = 0;
    std::memset (frame.magnitude, 0, sizeof (frame.magnitude));
    std::memset (frame.phase, 0, sizeof (frame.phase));
}

} // namespace brindlewood::quenchlet
