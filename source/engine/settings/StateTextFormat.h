#pragma once

#include "engine/settings/StateText.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The format constants and result builders that the writer, the scanner and the later parse
// stages share. Internal to the state text's own sources.
namespace brindlewood::quenchlet::stateformat
{

/** Key texts in StateKey order. */
inline constexpr const char* stateKeyNames[StateKey::Count] = {
    "sensitivity", "depth", "character_guard", "sharpness_focus", "lane_mode", "engine_mode",
    "attack", "release", "mix", "output_trim_db", "bypass",
    "low_mid_hz_a", "low_mid_hz_b", "mid_high_hz_a", "mid_high_hz_b",
    "sensitivity_lo", "sensitivity_hi", "depth_lo", "depth_hi",
    "character_guard_lo", "character_guard_hi", "sharpness_focus_lo", "sharpness_focus_hi",
    "attack_lo", "attack_hi", "release_lo", "release_hi"
};
inline constexpr const char* versionKey = "version";

inline constexpr const char* engineModeWords[] = { "live", "quality_studio", "deep_mastering" };
inline constexpr std::int32_t lastEngineMode = 2;
inline constexpr const char* trueWord = "true";
inline constexpr const char* falseWord = "false";

inline constexpr char lineFeed = '\n';
inline constexpr char equalsSign = '=';

inline constexpr std::string_view floatPrefix = "f32:";
inline constexpr std::size_t floatHexDigits = 8;
inline constexpr std::size_t bitsPerHexDigit = 4;

inline constexpr std::int32_t lastLaneMode = 3;

/** True for the settings keys written as "f32:" floats (all but lane mode, engine mode and bypass). */
inline bool isFloatKey (int stateKey) noexcept
{
    return stateKey != StateKey::LaneMode && stateKey != StateKey::EngineMode && stateKey != StateKey::Bypass;
}

/** True for the four crossover keys, which only the whole-record validation checks. */
inline bool isCrossoverKey (int stateKey) noexcept
{
    return stateKey >= StateKey::LowMidHzA && stateKey <= StateKey::MidHighHzB;
}

/** A record with every value zero: the settings of a rejected text. */
inline EngineSettings zeroedSettings() noexcept
{
    EngineSettings settings;
    for (int i = 0; i < engineSettingsValueCount; ++i)
        if (float* value = settingFieldPointer (settings, i))
            *value = 0.0f;
    settings.laneMode = 0;
    settings.engineMode = 0;
    settings.bypass = false;
    return settings;
}

/** A failure result: zero settings, no extras. */
inline StateParseResult rejected (std::uint8_t code, const char* key, std::uint32_t version) noexcept
{
    StateParseResult result;
    result.code = code;
    result.settings = zeroedSettings();
    result.version = version;
    result.key = key;
    return result;
}

/** A success result with no key. */
inline StateParseResult accepted (const EngineSettings& settings, const StateExtras& extras, std::uint32_t version) noexcept
{
    StateParseResult result;
    result.code = StateParseCode::Accepted;
    result.settings = settings;
    result.version = version;
    result.key = nullptr;
    result.extras = extras;
    return result;
}

} // namespace brindlewood::quenchlet::stateformat
