#pragma once

#include "engine/settings/ParameterIds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

// The one table of parameter facts: id, name, unit, range, step, skew, default, kind and
// choices of every host parameter, and where its value goes in the settings record and the
// state text. The parameter layout, the settings tables, the state keys and the editor read
// their values from here. Plain C++: no JUCE, no allocation.
namespace brindlewood::quenchlet
{

/** Kind of a setting or parameter. */
enum class SettingKind : std::uint8_t
{
    Continuous = 0,
    Choice = 1,
    Switch = 2
};

/** A plain value range: ends (inclusive), step (0 for none) and skew (1 for linear). */
struct ValueRange
{
    float minimum = 0.0f;
    float maximum = 1.0f;
    float step = 0.0f;
    float skew = 1.0f;
};

/** The texts of a choice parameter, in choice-index order. */
struct ChoiceList
{
    const char* const* texts = nullptr;
    int count = 0;
};

/** Everything fixed about one parameter (or the mix setting, which has no parameter). */
struct ParameterFacts
{
    const char* id;             // parameter id (ParamIds)
    const char* name;           // name the host shows
    const char* label;          // unit shown after the value; empty for none
    SettingKind kind;
    ValueRange range;           // choices 0..count-1, switches 0..1, both in steps of 1
    float defaultValue;         // plain value; choice index; 0 or 1 for switches
    ChoiceList choices;         // choice parameters only
    std::int8_t settingsValue;  // EngineSettings value it feeds, or -1
    std::int8_t mainSetting;    // MainParam whose setting it is or refines per band, or -1
    const char* stateKey;       // state-text key when it differs from the id, else nullptr
};

/** Ranges shared by several parameters. */
namespace ParamRanges
{
    constexpr float fineStep = 0.1f;
    constexpr float linearSkew = 1.0f;
    // Skew 0.25 spends most of a crossover control's travel on the low and middle frequencies.
    constexpr float crossoverSkew = 0.25f;
    constexpr float crossoverStepHz = 1.0f;

    constexpr ValueRange percent { 0.0f, 100.0f, fineStep, linearSkew };
    constexpr ValueRange attackMs { 1.0f, 250.0f, fineStep, linearSkew };
    constexpr ValueRange releaseMs { 10.0f, 2000.0f, fineStep, linearSkew };
    constexpr ValueRange trimDb { -24.0f, 12.0f, fineStep, linearSkew };
    constexpr ValueRange inputGainDb { -24.0f, 24.0f, fineStep, linearSkew };
    constexpr ValueRange crossoverHz { 20.0f, 20000.0f, crossoverStepHz, crossoverSkew };
    constexpr ValueRange onOff { 0.0f, 1.0f, 1.0f, linearSkew };

    /** Choice indices 0..count-1 in steps of 1. */
    constexpr ValueRange choiceIndices (int count) noexcept
    {
        return { 0.0f, static_cast<float> (count - 1), 1.0f, linearSkew };
    }
} // namespace ParamRanges

/** Defaults shared by several parameters (a band value defaults like its main setting). */
namespace ParamDefaults
{
    constexpr float sensitivity = 50.0f;
    constexpr float depth = 50.0f;
    constexpr float characterGuard = 60.0f;
    constexpr float sharpnessFocus = 50.0f;
    constexpr float attackMs = 15.0f;
    constexpr float releaseMs = 150.0f;
    constexpr float mix = ParamRanges::percent.maximum;
    constexpr float gainDb = 0.0f;
    constexpr float bandMix = ParamRanges::percent.maximum;
    constexpr float lowMidHz = ParamRanges::crossoverHz.minimum;
    constexpr float midHighHz = ParamRanges::crossoverHz.maximum;
    constexpr float laneMode = static_cast<float> (LaneMode::LrLinked);
    constexpr float engineMode = static_cast<float> (EngineMode::QualityStudio);
    constexpr float off = 0.0f;
    constexpr float on = 1.0f;
} // namespace ParamDefaults

/** Choice texts of `lane_mode` and `engine_mode`. */
inline constexpr const char* laneModeChoices[] = { "L/R Linked", "L/R Independent", "M/S Linked", "M/S Independent" };
inline constexpr const char* engineModeChoices[] = { "Live", "Quality/Studio", "Deep" };

namespace detail
{
    constexpr std::int8_t none = -1;

    constexpr ParameterFacts continuous (const char* id, const char* name, const char* label, ValueRange range,
                                         float defaultValue, int settingsValue, int mainSetting,
                                         const char* stateKey = nullptr) noexcept
    {
        return { id, name, label, SettingKind::Continuous, range, defaultValue, {},
                 static_cast<std::int8_t> (settingsValue), static_cast<std::int8_t> (mainSetting), stateKey };
    }

    template <std::size_t N>
    constexpr ParameterFacts choice (const char* id, const char* name, const char* const (&texts)[N], float defaultIndex,
                                     int settingsValue) noexcept
    {
        return { id, name, "", SettingKind::Choice, ParamRanges::choiceIndices (static_cast<int> (N)), defaultIndex,
                 { texts, static_cast<int> (N) }, static_cast<std::int8_t> (settingsValue),
                 static_cast<std::int8_t> (settingsValue), nullptr };
    }

    constexpr ParameterFacts onOffSwitch (const char* id, const char* name, float defaultValue, int settingsValue = none) noexcept
    {
        return { id, name, "", SettingKind::Switch, ParamRanges::onOff, defaultValue, {}, static_cast<std::int8_t> (settingsValue),
                 static_cast<std::int8_t> (settingsValue), nullptr };
    }

    constexpr int band (int bandParam) noexcept { return firstBandSettingsValue + bandParam; }
} // namespace detail

/** The 39 host parameters in host order (the order of the parameter layout). */
inline constexpr std::array<ParameterFacts, parameterCount> parameterFacts { {
    // clang-format off
    detail::continuous (ParamIds::sensitivity, "Sensitivity", "%", ParamRanges::percent, ParamDefaults::sensitivity, MainParam::Sensitivity, MainParam::Sensitivity),
    detail::continuous (ParamIds::depth, "Depth", "%", ParamRanges::percent, ParamDefaults::depth, MainParam::Depth, MainParam::Depth),
    detail::continuous (ParamIds::characterGuard, "Character Guard", "%", ParamRanges::percent, ParamDefaults::characterGuard, MainParam::CharacterGuard, MainParam::CharacterGuard),
    detail::continuous (ParamIds::sharpnessFocus, "Sharpness Focus", "%", ParamRanges::percent, ParamDefaults::sharpnessFocus, MainParam::SharpnessFocus, MainParam::SharpnessFocus),
    detail::choice (ParamIds::laneMode, "Lane Mode", laneModeChoices, ParamDefaults::laneMode, MainParam::LaneMode),
    detail::choice (ParamIds::engineMode, "Engine Mode", engineModeChoices, ParamDefaults::engineMode, MainParam::EngineMode),
    detail::continuous (ParamIds::attack, "Attack", "ms", ParamRanges::attackMs, ParamDefaults::attackMs, MainParam::Attack, MainParam::Attack),
    detail::continuous (ParamIds::release, "Release", "ms", ParamRanges::releaseMs, ParamDefaults::releaseMs, MainParam::Release, MainParam::Release),
    detail::continuous (ParamIds::outputTrimDb, "Output Trim", "dB", ParamRanges::trimDb, ParamDefaults::gainDb, MainParam::OutputTrimDb, MainParam::OutputTrimDb),
    detail::onOffSwitch (ParamIds::bypass, "Bypass", ParamDefaults::off, MainParam::Bypass),

    detail::onOffSwitch (ParamIds::inputGainLink, "Input Gain Link", ParamDefaults::on),
    detail::onOffSwitch (ParamIds::outputGainLink, "Output Gain Link", ParamDefaults::on),
    detail::onOffSwitch (ParamIds::inputAutoGain, "Input Auto Gain", ParamDefaults::off),
    detail::onOffSwitch (ParamIds::outputAutoGain, "Output Auto Gain", ParamDefaults::off),
    detail::continuous (ParamIds::inputGainDbA, "Input Gain A", "dB", ParamRanges::inputGainDb, ParamDefaults::gainDb, detail::none, detail::none),
    detail::continuous (ParamIds::inputGainDbB, "Input Gain B", "dB", ParamRanges::inputGainDb, ParamDefaults::gainDb, detail::none, detail::none),
    detail::continuous (ParamIds::outputTrimDbB, "Output Trim B", "dB", ParamRanges::trimDb, ParamDefaults::gainDb, detail::none, detail::none),

    detail::continuous (ParamIds::lowMidHz1, "Low/Mid A", "Hz", ParamRanges::crossoverHz, ParamDefaults::lowMidHz, detail::band (BandParam::LowMidHz1), detail::none, "low_mid_hz_a"),
    detail::continuous (ParamIds::lowMidHz2, "Low/Mid B", "Hz", ParamRanges::crossoverHz, ParamDefaults::lowMidHz, detail::band (BandParam::LowMidHz2), detail::none, "low_mid_hz_b"),
    detail::continuous (ParamIds::midHighHz1, "Mid/High A", "Hz", ParamRanges::crossoverHz, ParamDefaults::midHighHz, detail::band (BandParam::MidHighHz1), detail::none, "mid_high_hz_a"),
    detail::continuous (ParamIds::midHighHz2, "Mid/High B", "Hz", ParamRanges::crossoverHz, ParamDefaults::midHighHz, detail::band (BandParam::MidHighHz2), detail::none, "mid_high_hz_b"),

    detail::continuous (ParamIds::sensLo, "Low Sens", "%", ParamRanges::percent, ParamDefaults::sensitivity, detail::band (BandParam::SensLo), MainParam::Sensitivity, "sensitivity_lo"),
    detail::continuous (ParamIds::sensHi, "High Sens", "%", ParamRanges::percent, ParamDefaults::sensitivity, detail::band (BandParam::SensHi), MainParam::Sensitivity, "sensitivity_hi"),
    detail::continuous (ParamIds::depthLo, "Low Depth", "%", ParamRanges::percent, ParamDefaults::depth, detail::band (BandParam::DepthLo), MainParam::Depth, "depth_lo"),
    detail::continuous (ParamIds::depthHi, "High Depth", "%", ParamRanges::percent, ParamDefaults::depth, detail::band (BandParam::DepthHi), MainParam::Depth, "depth_hi"),
    detail::continuous (ParamIds::guardLo, "Low Guard", "%", ParamRanges::percent, ParamDefaults::characterGuard, detail::band (BandParam::GuardLo), MainParam::CharacterGuard, "character_guard_lo"),
    detail::continuous (ParamIds::guardHi, "High Guard", "%", ParamRanges::percent, ParamDefaults::characterGuard, detail::band (BandParam::GuardHi), MainParam::CharacterGuard, "character_guard_hi"),
    detail::continuous (ParamIds::focusLo, "Low Focus", "%", ParamRanges::percent, ParamDefaults::sharpnessFocus, detail::band (BandParam::FocusLo), MainParam::SharpnessFocus, "sharpness_focus_lo"),
    detail::continuous (ParamIds::focusHi, "High Focus", "%", ParamRanges::percent, ParamDefaults::sharpnessFocus, detail::band (BandParam::FocusHi), MainParam::SharpnessFocus, "sharpness_focus_hi"),
    detail::continuous (ParamIds::attackLo, "Low Attack", "ms", ParamRanges::attackMs, ParamDefaults::attackMs, detail::band (BandParam::AttackLo), MainParam::Attack, "attack_lo"),
    detail::continuous (ParamIds::attackHi, "High Attack", "ms", ParamRanges::attackMs, ParamDefaults::attackMs, detail::band (BandParam::AttackHi), MainParam::Attack, "attack_hi"),
    detail::continuous (ParamIds::releaseLo, "Low Release", "ms", ParamRanges::releaseMs, ParamDefaults::releaseMs, detail::band (BandParam::ReleaseLo), MainParam::Release, "release_lo"),
    detail::continuous (ParamIds::releaseHi, "High Release", "ms", ParamRanges::releaseMs, ParamDefaults::releaseMs, detail::band (BandParam::ReleaseHi), MainParam::Release, "release_hi"),

    detail::continuous (ParamIds::bandMixLo1, "Low Mix A", "%", ParamRanges::percent, ParamDefaults::bandMix, detail::band (BandParam::BandMixLo1), detail::none, "band_mix_lo_a"),
    detail::continuous (ParamIds::bandMixLo2, "Low Mix B", "%", ParamRanges::percent, ParamDefaults::bandMix, detail::band (BandParam::BandMixLo2), detail::none, "band_mix_lo_b"),
    detail::continuous (ParamIds::bandMixMid1, "Mid Mix A", "%", ParamRanges::percent, ParamDefaults::bandMix, detail::band (BandParam::BandMixMid1), detail::none, "band_mix_mid_a"),
    detail::continuous (ParamIds::bandMixMid2, "Mid Mix B", "%", ParamRanges::percent, ParamDefaults::bandMix, detail::band (BandParam::BandMixMid2), detail::none, "band_mix_mid_b"),
    detail::continuous (ParamIds::bandMixHi1, "High Mix A", "%", ParamRanges::percent, ParamDefaults::bandMix, detail::band (BandParam::BandMixHi1), detail::none, "band_mix_hi_a"),
    detail::continuous (ParamIds::bandMixHi2, "High Mix B", "%", ParamRanges::percent, ParamDefaults::bandMix, detail::band (BandParam::BandMixHi2), detail::none, "band_mix_hi_b"),
    // clang-format on
} };

/** The main mix setting (MainParam 8): a settings value and a state key, but no parameter. */
inline constexpr ParameterFacts mixSettingFacts = detail::continuous (ParamIds::mix, "Mix", "%", ParamRanges::percent,
                                                                      ParamDefaults::mix, MainParam::Mix, MainParam::Mix);

namespace detail
{
    // Row of parameterFacts that feeds each EngineSettings value; -1 for the mix.
    constexpr std::array<std::int8_t, engineSettingsValueCount> rowsBySettingsValue() noexcept
    {
        std::array<std::int8_t, engineSettingsValueCount> rows {};
        for (auto& row : rows)
            row = none;
        for (std::size_t i = 0; i < parameterFacts.size(); ++i)
            if (parameterFacts[i].settingsValue >= 0)
                rows[static_cast<std::size_t> (parameterFacts[i].settingsValue)] = static_cast<std::int8_t> (i);
        return rows;
    }

    inline constexpr auto settingsValueRows = rowsBySettingsValue();

    constexpr bool everySettingsValueHasOneSource() noexcept
    {
        int fed = 0;
        for (const auto& facts : parameterFacts)
            fed += facts.settingsValue >= 0 ? 1 : 0;
        for (int value = 0; value < engineSettingsValueCount; ++value)
            if (value != MainParam::Mix && settingsValueRows[static_cast<std::size_t> (value)] == none)
                return false;
        return fed == engineSettingsValueCount - 1;
    }
    static_assert (everySettingsValueHasOneSource(), "each settings value but the mix needs exactly one parameter");
} // namespace detail

/** Facts of the parameter that feeds an EngineSettings value (0..32; the mix setting for 8). Any
    other index reads as sensitivity. */
constexpr const ParameterFacts& settingsValueFacts (int valueIndex) noexcept
{
    if (valueIndex == MainParam::Mix)
        return mixSettingFacts;
    if (valueIndex < 0 || valueIndex >= engineSettingsValueCount)
        return parameterFacts[0];
    return parameterFacts[static_cast<std::size_t> (detail::settingsValueRows[static_cast<std::size_t> (valueIndex)])];
}

/** Facts of a main setting (MainParam 0..10; the mix setting for 8). Any other index reads as sensitivity. */
constexpr const ParameterFacts& mainParamFacts (int mainParam) noexcept
{
    return settingsValueFacts ((mainParam >= 0 && mainParam < MainParam::Count) ? mainParam : MainParam::Sensitivity);
}

/** Facts of a band or crossover parameter (BandParam 0..21). Any other index reads as sensitivity. */
constexpr const ParameterFacts& bandParamFacts (int bandParam) noexcept
{
    return (bandParam >= 0 && bandParam < BandParam::Count) ? settingsValueFacts (firstBandSettingsValue + bandParam)
                                                            : parameterFacts[0];
}

/** The key under which the state text stores a value. */
constexpr const char* stateKeyOf (const ParameterFacts& facts) noexcept
{
    return facts.stateKey != nullptr ? facts.stateKey : facts.id;
}

/** Host-order index of the parameter with this id, or -1. */
constexpr int parameterIndexOf (std::string_view id) noexcept
{
    for (std::size_t i = 0; i < parameterFacts.size(); ++i)
        if (id == parameterFacts[i].id)
            return static_cast<int> (i);
    return -1;
}

/** Facts of the parameter with this id, or nullptr. */
constexpr const ParameterFacts* findParameterFacts (std::string_view id) noexcept
{
    const int index = parameterIndexOf (id);
    return index >= 0 ? &parameterFacts[static_cast<std::size_t> (index)] : nullptr;
}

/** Id text of a main setting, for MainParam 0..10 (ParamIds::mix for 8, which no parameter carries); nullptr otherwise. */
constexpr const char* paramIdFor (int mainParam) noexcept
{
    return (mainParam >= 0 && mainParam < MainParam::Count) ? mainParamFacts (mainParam).id : nullptr;
}

namespace detail
{
    constexpr std::array<const char*, BandParam::Count> bandIds() noexcept
    {
        std::array<const char*, BandParam::Count> ids {};
        for (int band = 0; band < BandParam::Count; ++band)
            ids[static_cast<std::size_t> (band)] = bandParamFacts (band).id;
        return ids;
    }

    constexpr std::array<const char*, parameterCount> hostOrderIds() noexcept
    {
        std::array<const char*, parameterCount> ids {};
        for (std::size_t i = 0; i < parameterFacts.size(); ++i)
            ids[i] = parameterFacts[i].id;
        return ids;
    }
} // namespace detail

/** Id texts of the band and crossover parameters, in BandParam order. */
inline constexpr std::array<const char*, BandParam::Count> bandParamIds = detail::bandIds();

/** Every parameter id in host order (the order of the parameter layout). */
inline constexpr std::array<const char*, parameterCount> parameterIdsInHostOrder = detail::hostOrderIds();

} // namespace brindlewood::quenchlet
