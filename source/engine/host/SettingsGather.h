#pragma once

#include "engine/settings/EngineSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace brindlewood::quenchlet
{

/** Takes a sanitised snapshot of the parameters.

    mainValues and bandValues are the raw-value pointers that
    juce::AudioProcessorValueTreeState::getRawParameterValue hands out, in MainParam and BandParam
    order; a null pointer is a parameter that is not cached, and slot MainParam::Mix is never read
    (mix is always full). A non-finite value reads as the value's default.

    strict (the audio path, preparation): a missing pointer clears ok and its default is taken.
    Not strict (saving): a missing pointer is looked up by id in tree when one is given (default
    when the tree lacks it), without touching ok, so a snapshot can be taken before preparation.

    ok is set to true first. With strict set, or with every pointer cached, this is audio-thread
    safe: no allocation, no lock. The tree lookups are for the message thread. */
EngineSettings gatherSettings (const std::array<std::atomic<float>*, MainParam::Count>& mainValues,
                               const std::array<std::atomic<float>*, BandParam::Count>& bandValues,
                               const juce::AudioProcessorValueTreeState* tree, bool strict, bool& ok) noexcept;

/** Like gatherSettings, but the values are only forced into their own ranges (clampSettings): a
    lane's crossovers stay as close as the parameters hold them. What the state text saves, so
    that a load brings every parameter back exactly. */
EngineSettings gatherParameterValues (const std::array<std::atomic<float>*, MainParam::Count>& mainValues,
                                      const std::array<std::atomic<float>*, BandParam::Count>& bandValues,
                                      const juce::AudioProcessorValueTreeState* tree, bool strict, bool& ok) noexcept;

/** The lane-gain parameters, read beside the main and band ones, in the order gatherLaneGains
    takes their raw-value pointers. */
inline constexpr std::array<const char*, 5> laneGainParamIds { ParamIds::inputGainDbA, ParamIds::inputGainDbB,
                                                               ParamIds::outputTrimDbB, ParamIds::inputAutoGain,
                                                               ParamIds::outputAutoGain };

/** Reads the lane gains into `settings` from the raw-value pointers of laneGainParamIds. A null
    pointer or a non-finite value reads as the parameter's default (0 dB, off); the engine forces
    the gains into their ranges, as it does every setting. Audio-thread safe: no allocation, no
    lock. */
void gatherLaneGains (const std::array<std::atomic<float>*, laneGainParamIds.size()>& values, EngineSettings& settings) noexcept;

} // namespace brindlewood::quenchlet
