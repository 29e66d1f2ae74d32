#pragma once

#include "engine/dsp/EngineRecords.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** Smooths one band's linked gain curve of one lane in time (one per engine mode, band and lane):
    a deepening cut follows the attack time, a recovering one the release time, and no bin is
    ever cut by more than 60 dB. `previous` is storage the engine owns (the mode's bins floats). */
struct GainSmoother
{
    /** The deepest gain the smoother lets through (-60 dB). */
    static constexpr float floorGain = 0.001f;

    bool prepared = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int64_t lastFrameIndex = -1;   // -1 when none
    FloatSpan previous;                 // bins gains, 1 after prepare and reset

    /** Prepares for engine mode 0..2 with `previous` (at least the mode's bins floats, kept by
        reference), every gain 1. False (left not prepared) for a bad mode, rate or short storage.
        Audio-thread safe (no allocation). */
    static bool prepare (GainSmoother& state, std::uint8_t mode, float sampleRate, FloatSpan previous) noexcept;

    /** Every gain back to 1, no frame seen. Audio-thread safe. */
    static void reset (GainSmoother& state) noexcept;

    /** Moves every bin's gain towards `target` (bins values; clamped to [0.001, 1], a NaN counts
        as 1) with one-pole smoothing per hop: attackMs while the cut deepens, releaseMs while it
        recovers (both > 0 ms). Writes the new gains to `out` (at least bins floats). On bad input
        `out` is the previous curve where it fits and nothing changes. Audio-thread safe. */
    static void process (GainSmoother& state, ConstFloatSpan target, float attackMs, float releaseMs,
                         std::int64_t frameIndex, FloatSpan out) noexcept;
};

} // namespace brindlewood::quenchlet
