#pragma once

#include "engine/settings/StateText.h"

#include <array>
#include <iterator>

#include <cstddef>
#include <cstdint>
#include <string_view>

// The format constants and result builders that the writer, the scanner and the later parse
// stages share. Internal to the state text's own sources.
namespace brindlewood::quenchlet::stateformat
{

namespace detail
{
    constexpr std::array<const char*, StateKey::Count> keyNames() noexcept
    {
        // StateKey k names EngineSettings value k.
        std::array<const char*, StateKey::Count> names {};
        for (int key = 0; key < StateKey::Count; ++key)
            names[static_cast<std::size_t> (key)] = stateKeyOf (settingsValueFacts (key));
        return names;
    }
} // namespace detail

/** Key texts in StateKey order. */
inline constexpr std::array<const char*, StateKey::Count> stateKeyNames = detail::keyNames();
inline constexpr const char* versionKey = "version";

inline constexpr const char* engineModeWords[] = { "live", "quality_studio", "deep_mastering" };
inline constexpr auto lastEngineMode = static_cast<std::int32_t> (std::size (engineModeWords) - 1);
inline constexpr const char* trueWord = "true";
inline constexpr const char* falseWord = "false";

inline constexpr char lineFeed = '\n';
inline constexpr char equalsSign = '=';

inline constexpr std::string_view floatPrefix = "f32:";
inline constexpr std::size_t floatHexDigits = 8;
inline constexpr std::size_t bitsPerHexDigit = 4;

inline constexpr auto lastLaneMode = static_cast<std::int32_t> (mainParamFacts (MainParam::LaneMode).range.maximum);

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
