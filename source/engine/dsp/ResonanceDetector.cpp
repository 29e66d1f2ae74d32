#include "engine/dsp/ResonanceDetector.h"
#include "engine/dsp/VectorTargets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace brindlewood::quenchlet
{
namespace
{
constexpr std::uint8_t modeCount = 3;
constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;
constexpr std::int64_t maxFrameIndex = INT64_MAX - 2;   // 2^63 - 3

// Floors that keep silent frames and empty neighbourhoods finite.
constexpr float minLargestMagnitude = 1.0e-6f;
constexpr float minLocalMean = 1.0e-6f;
constexpr float binHzTolerance = 5.0e-5f;

constexpr float sensitivityReference = 50.0f;       // sensitivity 50 % scores by 1
constexpr float focusScale = 0.01f;                 // focus 0..100 % adds 0..1 ...
constexpr float focusOffset = 0.5f;                 // ... to 0.5
constexpr double msPerSecond = 1000.0;

bool isUsableRate (float sampleRate) noexcept
{
    return sampleRate >= minSampleRateHz && sampleRate <= maxSampleRateHz;   // false for NaN
}

void fillBinFrequencies (ResonanceDetector& state) noexcept
{
    for (std::int32_t k = 0; k < state.bins; ++k)
        state.binHz[k] = binFrequencyHz (state.sampleRate, k, state.fftSize);
}

void clearArrays (ResonanceDetector& state) noexcept
{
    for (float* array : { state.binHz, state.previousNormalised, state.magnitude, state.normalised, state.localMean,
                          state.peakiness, state.flux, state.smoothed, state.score })
        std::memset (array, 0, sizeof (float) * maxBins);
}

// Mean over the window k-R..k+R clipped to the spectrum, divided by its actual length. The
// interior has a fixed window length, so that loop vectorises.
template <int R>
QUENCHLET_VECTOR_INLINE void computeLocalMeans (const float* x, float* mean, std::int32_t n) noexcept
{
    const auto clippedMean = [x, n] (std::int32_t k) noexcept
    {
        const std::int32_t lo = std::max (0, k - R);
        const std::int32_t hi = std::min (n - 1, k + R);
        float sum = 0.0f;
        for (std::int32_t j = lo; j <= hi; ++j)
            sum += x[j];
        return sum / static_cast<float> (hi - lo + 1);
    };

    const std::int32_t interiorEnd = n - R;
    for (std::int32_t k = 0; k < std::min (R, n); ++k)
        mean[k] = clippedMean (k);

    constexpr float windowLength = static_cast<float> (2 * R + 1);
    for (std::int32_t k = R; k < interiorEnd; ++k)
    {
        float sum = 0.0f;
        for (std::int32_t j = -R; j <= R; ++j)
            sum += x[k + j];
        mean[k] = sum / windowLength;
    }

    for (std::int32_t k = std::max (R, interiorEnd); k < n; ++k)
        mean[k] = clippedMean (k);
}

QUENCHLET_VECTOR_INLINE void localMeansForMode (std::uint8_t mode, const float* x, float* mean, std::int32_t n) noexcept
{
    // Local-mean radius in bins: Live 2, Quality/Studio 3, Deep 4.
    switch (mode)
    {
        case 0: computeLocalMeans<2> (x, mean, n); break;
        case 1: computeLocalMeans<3> (x, mean, n); break;
        default: computeLocalMeans<4> (x, mean, n); break;
    }
}

// The range checks use & rather than && so that the loops vectorise; a NaN fails every one.
QUENCHLET_VECTOR_INLINE bool allInUnitRange (const float* x, std::int32_t n) noexcept
{
    int ok = 1;
    for (std::int32_t k = 0; k < n; ++k)
        ok &= static_cast<int> (x[k] >= 0.0f) & static_cast<int> (x[k] <= 1.0f);
    return ok != 0;
}

QUENCHLET_VECTOR_INLINE bool allFiniteNonNegative (const float* x, std::int32_t n) noexcept
{
    int ok = 1;
    for (std::int32_t k = 0; k < n; ++k)
        ok &= static_cast<int> (x[k] >= 0.0f) & static_cast<int> (x[k] <= FLT_MAX);
    return ok != 0;
}

// Largest of non-negative finite floats: their bit patterns order like the values, and an
// integer maximum vectorises where a float one may not under strict floating-point rules.
QUENCHLET_VECTOR_INLINE float largestNonNegative (const float* x, std::int32_t n) noexcept
{
    std::int32_t largestBits = 0;
    for (std::int32_t k = 0; k < n; ++k)
    {
        std::int32_t bits;
        std::memcpy (&bits, &x[k], sizeof bits);
        largestBits = std::max (largestBits, bits);
    }
    float largest;
    std::memcpy (&largest, &largestBits, sizeof largest);
    return largest;
}

// Entries above the mode's bins must hold +0 (what prepare and reset write; a -0 counts as damage
// too). A byte comparison with a block of zeros is far faster than a float compare per entry, as
// the library's memcmp uses the widest vectors the machine has.
constexpr float zeroBlock[maxBins] {};

bool allZeroFrom (const float* x, std::int32_t from) noexcept
{
    return std::memcmp (x + from, zeroBlock, sizeof (float) * static_cast<std::size_t> (maxBins - from)) == 0;
}
} // namespace

bool ResonanceDetector::prepare (ResonanceDetector& state, std::uint8_t mode, float sampleRate) noexcept
{
    state.prepared = false;
    if (mode >= modeCount || ! isUsableRate (sampleRate))
        return false;

    const ModeGeometry geometry = modeGeometry (mode);
    state.mode = mode;
    state.sampleRate = sampleRate;
    state.fftSize = geometry.fftSize;
    state.hop = geometry.hop;
    state.bins = geometry.bins;
    state.prepared = true;
    reset (state);
    return true;
}

void ResonanceDetector::reset (ResonanceDetector& state) noexcept
{
    state.lastFrameIndex = -1;
    clearArrays (state);
    if (state.prepared && state.bins > 0 && state.bins <= maxBins && state.fftSize > 0)
        fillBinFrequencies (state);
}

QUENCHLET_EXACT_VECTOR_CLONES DetectorOutput ResonanceDetector::process (ResonanceDetector& state,
                                           const BandSettings& settings,
                                           std::uint8_t mode,
                                           const SpectrumFrame& frame,
                                           bool continuous) noexcept
{
    DetectorOutput out;
    const ModeGeometry geometry = modeGeometry (mode);
    const bool isStateUsable = state.prepared && mode < modeCount && state.mode == mode && isUsableRate (state.sampleRate)
                            && state.fftSize == geometry.fftSize && state.hop == geometry.hop && state.bins == geometry.bins;
    const bool isFrameUsable = frame.kind == mode && frame.sampleRate == state.sampleRate && frame.fftSize == state.fftSize
                            && frame.hop == state.hop && frame.bins == state.bins;
    if (! isStateUsable || ! isFrameUsable)
        return out;

    const std::int32_t n = state.bins;
    const float sensitivity = clampSetting (MainParam::Sensitivity, settings.sensitivity);
    const float focus = clampSetting (MainParam::SharpnessFocus, settings.sharpnessFocus);
    const float attackMs = clampSetting (MainParam::Attack, settings.attackMs);
    const float releaseMs = clampSetting (MainParam::Release, settings.releaseMs);

    float* const previous = state.previousNormalised;
    float* const magnitude = state.magnitude;
    float* const normalised = state.normalised;
    float* const localMean = state.localMean;
    float* const peakiness = state.peakiness;
    float* const flux = state.flux;
    float* const smoothed = state.smoothed;
    float* const score = state.score;

    if (! continuous)
    {
        std::fill (previous, previous + n, 0.0f);
        std::fill (smoothed, smoothed + n, 0.0f);
    }

    // A producer never hands over negative or non-finite magnitudes; should one slip through it
    // counts as silence rather than poisoning the normalisation.
    for (std::int32_t k = 0; k < n; ++k)
    {
        const float value = frame.magnitude[k];
        magnitude[k] = (value >= 0.0f) & (value <= FLT_MAX) ? value : 0.0f;
    }
    const float reference = std::max (minLargestMagnitude, largestNonNegative (magnitude, n));

    for (std::int32_t k = 0; k < n; ++k)
        normalised[k] = magnitude[k] / reference;
    // binHz needs no refresh: prepare set it from this very rate and size, checked above.

    localMeansForMode (mode, normalised, localMean, n);

    for (std::int32_t k = 0; k < n; ++k)
    {
        peakiness[k] = normalised[k] / std::max (localMean[k], minLocalMean);
        flux[k] = std::max (normalised[k] - previous[k], 0.0f);
    }

    // One-pole attack/release smoothing per hop; the hop is the state's, the rate the frame's.
    const double hopMs = static_cast<double> (state.hop) * msPerSecond / static_cast<double> (frame.sampleRate);
    const float attackCoefficient = static_cast<float> (std::exp (-hopMs / static_cast<double> (attackMs)));
    const float releaseCoefficient = static_cast<float> (std::exp (-hopMs / static_cast<double> (releaseMs)));
    const float scoreScale = (sensitivity / sensitivityReference) * (focus * focusScale + focusOffset);

    for (std::int32_t k = 0; k < n; ++k)
    {
        const float a = normalised[k] > smoothed[k] ? attackCoefficient : releaseCoefficient;
        // A convex blend of values in 0..1 can round a hair above 1.
        smoothed[k] = std::min ((1.0f - a) * normalised[k] + a * smoothed[k], 1.0f);
        score[k] = smoothed[k] * peakiness[k] * scoreScale * (flux[k] + 1.0f);
        previous[k] = normalised[k];
    }
    // Entries at and above n are never written, so they keep the zeros of prepare and reset.

    state.lastFrameIndex = frame.frameIndex;

    out.valid = true;
    out.mode = mode;
    out.sampleRate = state.sampleRate;
    out.fftSize = state.fftSize;
    out.hop = state.hop;
    out.bins = n;
    out.frameIndex = frame.frameIndex;
    out.startSample = frame.startSample;
    out.centreSample = frame.centreSample;
    out.binHz = { state.binHz, n };
    out.magnitude = { magnitude, n };
    out.normalised = { normalised, n };
    out.localMean = { localMean, n };
    out.peakiness = { peakiness, n };
    out.flux = { flux, n };
    out.smoothed = { smoothed, n };
    out.score = { score, n };
    return out;
}

QUENCHLET_EXACT_VECTOR_CLONES bool ResonanceDetector::validateState (const ResonanceDetector& state) noexcept
{
    if (! state.prepared || state.mode >= modeCount || ! isUsableRate (state.sampleRate))
        return false;

    const ModeGeometry geometry = modeGeometry (state.mode);
    if (state.fftSize != geometry.fftSize || state.hop != geometry.hop || state.bins != geometry.bins)
        return false;
    if (state.lastFrameIndex > maxFrameIndex)
        return false;

    const std::int32_t n = state.bins;
    for (const float* array : { state.previousNormalised, state.normalised, state.localMean, state.flux, state.smoothed })
        if (! allInUnitRange (array, n))
            return false;
    for (const float* array : { state.magnitude, state.peakiness, state.score })
        if (! allFiniteNonNegative (array, n))
            return false;

    // Both sides come from binFrequencyHz, so a healthy state matches exactly; the tolerance
    // only keeps the check meaningful should the expression ever be evaluated differently.
    int ok = 1;
    for (std::int32_t k = 0; k < n; ++k)
        ok &= static_cast<int> (std::fabs (state.binHz[k] - binFrequencyHz (state.sampleRate, k, state.fftSize)) <= binHzTolerance);
    if (ok == 0)
        return false;

    for (const float* array : { state.binHz, state.previousNormalised, state.magnitude, state.normalised, state.localMean,
                                state.peakiness, state.flux, state.smoothed, state.score })
        if (! allZeroFrom (array, n))
            return false;
    return true;
}

} // namespace brindlewood::quenchlet
