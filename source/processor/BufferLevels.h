#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace brindlewood::quenchlet
{

/** Floor of every level meter, dB: no signal, or an RMS at or below rmsFloor. */
constexpr float levelFloorDb = -120.0f;

/** RMS at or below which a channel reads levelFloorDb. */
constexpr float rmsFloor = 1.0e-10f;

/** RMS level of one channel in dB (20 log10 rms); levelFloorDb for an empty buffer, a channel
    outside the buffer, or an RMS at or below rmsFloor. Single precision, one pass, no allocation. */
float rmsLevelDb (const juce::AudioBuffer<float>& buffer, int channel) noexcept;

/** True when the buffer has fewer than two channels or no samples, or when channels 0 and 1
    hold equal samples at every index (a NaN on either side counts as different). No allocation. */
bool channelsIdentical (const juce::AudioBuffer<float>& buffer) noexcept;

} // namespace brindlewood::quenchlet
