#include "engine/dsp/EngineRecords.h"

#include <cstring>

namespace brindlewood::quenchlet
{
namespace
{
// The STFT modes need the whole analysis window of input before the first hop of a frame can
// leave the overlap-add, hence fftSize - 1. Live keeps its 384 samples so that its gain curves
// look ahead of the audio they act on.
constexpr ModeGeometry liveGeometry { 512, 128, 257, 384 };
constexpr ModeGeometry qualityGeometry { 2048, 512, 1025, 2047 };
constexpr ModeGeometry deepGeometry { 4096, 1024, 2049, 4095 };

// (1e-5)^2 rounded to single precision.
constexpr float silenceMeanSquare = 1.0e-5f * 1.0e-5f;
constexpr float nearlyEqualTolerance = 1.0e-6f;

constexpr int lowBand = 0;
constexpr int highBand = 2;

bool isSilent (ConstFloatSpan span) noexcept
{
    if (span.data == nullptr || span.count <= 0)
        return true;

    double sumOfSquares = 0.0;
    for (std::int32_t i = 0; i < span.count; ++i)
        sumOfSquares += static_cast<double> (span.data[i]) * static_cast<double> (span.data[i]);

    return sumOfSquares / static_cast<double> (span.count) < static_cast<double> (silenceMeanSquare);
}
} // namespace

ModeGeometry modeGeometry (int engineMode) noexcept
{
    switch (engineMode)
    {
        case 0: return liveGeometry;
        case 2: return deepGeometry;
        default: return qualityGeometry;
    }
}

BandSettings bandSettingsFor (const EngineSettings& settings, int band) noexcept
{
    BandSettings result;
    result.sensitivity = settings.sensitivity;
    result.depth = settings.depth;
    result.characterGuard = settings.characterGuard;
    result.sharpnessFocus = settings.sharpnessFocus;
    result.laneMode = settings.laneMode;
    result.engineMode = settings.engineMode;
    result.attackMs = settings.attackMs;
    result.releaseMs = settings.releaseMs;

    if (band == lowBand)
    {
        result.sensitivity = settings.sensitivityLo;
        result.depth = settings.depthLo;
        result.characterGuard = settings.characterGuardLo;
        result.sharpnessFocus = settings.sharpnessFocusLo;
        result.attackMs = settings.attackMsLo;
        result.releaseMs = settings.releaseMsLo;
    }
    else if (band == highBand)
    {
        result.sensitivity = settings.sensitivityHi;
        result.depth = settings.depthHi;
        result.characterGuard = settings.characterGuardHi;
        result.sharpnessFocus = settings.sharpnessFocusHi;
        result.attackMs = settings.attackMsHi;
        result.releaseMs = settings.releaseMsHi;
    }
    return result;
}

std::uint8_t classifyBufferMatch (ConstFloatSpan first, ConstFloatSpan second) noexcept
{
    const bool isFirstEmpty = first.data == nullptr || first.count <= 0;
    if (isFirstEmpty)
        return static_cast<std::uint8_t> (MatchCode::BothSilent);

    const bool isFirstSilent = isSilent (first);
    const bool isSecondSilent = isSilent (second);
    if (isFirstSilent && isSecondSilent)
        return static_cast<std::uint8_t> (MatchCode::BothSilent);
    if (isFirstSilent)
        return static_cast<std::uint8_t> (MatchCode::FirstSilent);
    if (isSecondSilent)
        return static_cast<std::uint8_t> (MatchCode::SecondSilent);

    // Neither is silent, so both hold samples. Spans of unequal length cannot be the same signal;
    // comparing a prefix would also read past the shorter one.
    if (first.count != second.count)
        return static_cast<std::uint8_t> (MatchCode::Different);

    if (std::memcmp (first.data, second.data, sizeof (float) * static_cast<std::size_t> (first.count)) == 0)
        return static_cast<std::uint8_t> (MatchCode::Identical);

    for (std::int32_t i = 0; i < first.count; ++i)
    {
        const float difference = first.data[i] - second.data[i];
        if (! (difference < nearlyEqualTolerance && difference > -nearlyEqualTolerance))
            return static_cast<std::uint8_t> (MatchCode::Different);
    }
    return static_cast<std::uint8_t> (MatchCode::NearlyEqual);
}

} // namespace brindlewood::quenchlet
