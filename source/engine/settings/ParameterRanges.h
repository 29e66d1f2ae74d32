#pragma once

#include <cstdint>

// Ranges and defaults of the host parameters, shared by the parameter layout, the settings
// snapshot and the state text so that the three always agree. Plain C++ for the engine's sake.
namespace brindlewood::quenchlet::ParamRanges
{

constexpr float percentMin = 0.0f;
constexpr float percentMax = 100.0f;
constexpr float attackMinMs = 1.0f;
constexpr float attackMaxMs = 250.0f;
constexpr float releaseMinMs = 10.0f;
constexpr float releaseMaxMs = 2000.0f;
constexpr float trimMinDb = -24.0f;
constexpr float trimMaxDb = 12.0f;
constexpr float inputGainMinDb = -24.0f;
constexpr float inputGainMaxDb = 24.0f;
constexpr float crossoverMinHz = 20.0f;
constexpr float crossoverMaxHz = 20000.0f;

constexpr float sensitivityDefault = 50.0f;
constexpr float depthDefault = 50.0f;
constexpr float guardDefault = 60.0f;
constexpr float focusDefault = 50.0f;
constexpr float attackDefaultMs = 15.0f;
constexpr float releaseDefaultMs = 150.0f;
constexpr float mixDefault = 100.0f;
constexpr float gainDefaultDb = 0.0f;
constexpr float bandMixDefault = 100.0f;
constexpr std::int32_t laneModeDefault = 0;
constexpr std::int32_t engineModeDefault = 1;
constexpr std::int32_t laneModeLast = 3;
constexpr std::int32_t engineModeLast = 2;

} // namespace brindlewood::quenchlet::ParamRanges
