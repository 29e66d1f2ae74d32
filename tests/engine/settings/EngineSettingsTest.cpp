/*
 * Tests the EngineSettings rules: settingInRange for single main values; validateSettings,
 * clampSettings and sanitiseSettings for whole records; and sanitiseCrossoverPair for a lane's two
 * crossovers. Table cases pin each field's limits, defaults and fallbacks, including the
 * half-octave spacing that only sanitising enforces. RandomSettings then feeds many records
 * through sanitise and clamp, built from special floats, arbitrary bit patterns and extreme choice
 * values. The random test checks that the results always validate, that sanitising allocates
 * nothing and is idempotent, and that sanitising the clamped record matches sanitising the raw
 * one.
 */
#include "engine/settings/EngineSettings.h"

#include "helpers/AllocationCounter.h"
#include "helpers/SettingsExpectations.h"
#include "engine/settings/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

namespace brindlewood::quenchlet
{
namespace
{
using test::expectSameSettings;


constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
// Half an octave is a frequency ratio of the square root of 2, the smallest spacing sanitising
// leaves between a lane's crossovers.
constexpr double sqrt2 = 1.4142135623730951;



TEST (EngineSettings, SettingInRangeAcceptsOnlyFiniteContinuousValuesInsideTheirLimits)
{
    struct Case
    {
        int mainParam;
        float value;
        bool expected;
    };
    // Limits are inclusive: 100, the attack, release and trim bounds all pass. The next float
    // above 100, a 0.99 ms attack and 12.01 dB fail, and NaN or either infinity always fails.
    // Indices -1 and 11 are refused even with a value of 50.
    const Case cases[] = {
        { MainParam::Sensitivity, 0.0f, true },
        { MainParam::Sensitivity, 100.0f, true },
        { MainParam::Sensitivity, std::nextafter (100.0f, 200.0f), false },
        { MainParam::Depth, -0.001f, false },
        { MainParam::CharacterGuard, nan, false },
        { MainParam::SharpnessFocus, inf, false },
        { MainParam::Attack, 1.0f, true },
        { MainParam::Attack, 0.99f, false },
        { MainParam::Attack, 250.5f, false },
        { MainParam::Release, 10.0f, true },
        { MainParam::Release, 2000.0f, true },
        { MainParam::Release, 2000.1f, false },
        { MainParam::Mix, 100.0f, true },
        { MainParam::Mix, -inf, false },
        { MainParam::OutputTrimDb, -24.0f, true },
        { MainParam::OutputTrimDb, 12.0f, true },
        { MainParam::OutputTrimDb, 12.01f, false },
        // Choice and switch settings are never "in range" as continuous values.
        { MainParam::LaneMode, 1.0f, false },
        { MainParam::EngineMode, 1.0f, false },
        { MainParam::Bypass, 0.0f, false },
        { 11, 50.0f, false },
        { -1, 50.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("main param " + std::to_string (c.mainParam) + ", value " + std::to_string (c.value));
        EXPECT_EQ (settingInRange (c.mainParam, c.value), c.expected);
    }
}

TEST (EngineSettings, DefaultsPassValidation)
{
    EXPECT_TRUE (validateSettings (defaultSettings()));
    EXPECT_EQ (defaultSettings().mix, 100.0f);
    EXPECT_FALSE (defaultSettings().bypass);
}

TEST (EngineSettings, SanitiseForcesEachValueIntoRange)
{
    struct Case
    {
        const char* name;
        std::function<void (EngineSettings&)> change;
        std::function<float (const EngineSettings&)> read;
        float expected;
    };
    // Non-finite values go to the field's default, not to a limit, so -inf depth gives 50 rather
    // than 0. Finite values clamp to the nearest limit: 5000 ms release gives 2000 and 0 ms attack
    // gives 1. Out-of-range choices fall back differently, lane mode to 0 and engine mode to 1.
    // The lane-2 pair 1000 and 1200 Hz is a ratio of 1.2, under 1.414, so its low crossover drops
    // to 1200 / 1.414 = 848.5 Hz, while lane 1 keeps 20 Hz.
    const Case cases[] = {
        { "NaN sensitivity -> default", [] (auto& s) { s.sensitivity = nan; }, [] (auto& s) { return s.sensitivity; }, 50.0f },
        { "+inf release -> default", [] (auto& s) { s.releaseMs = inf; }, [] (auto& s) { return s.releaseMs; }, 150.0f },
        { "5000 ms release -> maximum", [] (auto& s) { s.releaseMs = 5000.0f; }, [] (auto& s) { return s.releaseMs; }, 2000.0f },
        { "0 ms attack -> minimum", [] (auto& s) { s.attackMs = 0.0f; }, [] (auto& s) { return s.attackMs; }, 1.0f },
        { "-inf depth -> default", [] (auto& s) { s.depth = -inf; }, [] (auto& s) { return s.depth; }, 50.0f },
        { "NaN guard -> default 60", [] (auto& s) { s.characterGuard = nan; }, [] (auto& s) { return s.characterGuard; }, 60.0f },
        { "trim -30 -> -24", [] (auto& s) { s.outputTrimDb = -30.0f; }, [] (auto& s) { return s.outputTrimDb; }, -24.0f },
        { "trim 13 -> 12", [] (auto& s) { s.outputTrimDb = 13.0f; }, [] (auto& s) { return s.outputTrimDb; }, 12.0f },
        { "mix -1 -> 0", [] (auto& s) { s.mix = -1.0f; }, [] (auto& s) { return s.mix; }, 0.0f },
        { "lane mode -1 -> 0", [] (auto& s) { s.laneMode = -1; }, [] (auto& s) { return float (s.laneMode); }, 0.0f },
        { "lane mode 4 -> 0", [] (auto& s) { s.laneMode = 4; }, [] (auto& s) { return float (s.laneMode); }, 0.0f },
        { "lane mode 3 kept", [] (auto& s) { s.laneMode = 3; }, [] (auto& s) { return float (s.laneMode); }, 3.0f },
        { "engine mode 7 -> 1", [] (auto& s) { s.engineMode = 7; }, [] (auto& s) { return float (s.engineMode); }, 1.0f },
        { "engine mode -1 -> 1", [] (auto& s) { s.engineMode = -1; }, [] (auto& s) { return float (s.engineMode); }, 1.0f },
        { "engine mode 2 kept", [] (auto& s) { s.engineMode = 2; }, [] (auto& s) { return float (s.engineMode); }, 2.0f },
        { "bypass kept", [] (auto& s) { s.bypass = true; }, [] (auto& s) { return s.bypass ? 1.0f : 0.0f; }, 1.0f },
        { "NaN low guard -> 60", [] (auto& s) { s.characterGuardLo = nan; }, [] (auto& s) { return s.characterGuardLo; }, 60.0f },
        { "NaN high focus -> 50", [] (auto& s) { s.sharpnessFocusHi = nan; }, [] (auto& s) { return s.sharpnessFocusHi; }, 50.0f },
        { "low sensitivity 101 -> 100", [] (auto& s) { s.sensitivityLo = 101.0f; }, [] (auto& s) { return s.sensitivityLo; }, 100.0f },
        { "NaN high attack -> 15", [] (auto& s) { s.attackMsHi = nan; }, [] (auto& s) { return s.attackMsHi; }, 15.0f },
        { "low attack 300 -> 250", [] (auto& s) { s.attackMsLo = 300.0f; }, [] (auto& s) { return s.attackMsLo; }, 250.0f },
        { "low release 5 -> 10", [] (auto& s) { s.releaseMsLo = 5.0f; }, [] (auto& s) { return s.releaseMsLo; }, 10.0f },
        { "inf high release -> 150", [] (auto& s) { s.releaseMsHi = inf; }, [] (auto& s) { return s.releaseMsHi; }, 150.0f },
        { "NaN mid mix B -> 100", [] (auto& s) { s.bandMixMidB = nan; }, [] (auto& s) { return s.bandMixMidB; }, 100.0f },
        { "high mix A -3 -> 0", [] (auto& s) { s.bandMixHiA = -3.0f; }, [] (auto& s) { return s.bandMixHiA; }, 0.0f },
        { "low mix B 250 -> 100", [] (auto& s) { s.bandMixLoB = 250.0f; }, [] (auto& s) { return s.bandMixLoB; }, 100.0f },
        { "lane-2 pair moves only lane 2", [] (auto& s) { s.lowMidHzB = 1000.0f; s.midHighHzB = 1200.0f; },
          [] (auto& s) { return s.lowMidHzB; }, float (1200.0 / sqrt2) },
        { "lane-2 pair leaves lane 1", [] (auto& s) { s.lowMidHzB = 1000.0f; s.midHighHzB = 1200.0f; },
          [] (auto& s) { return s.lowMidHzA; }, 20.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineSettings settings = defaultSettings();
        c.change (settings);
        EXPECT_NEAR (c.read (sanitiseSettings (settings)), c.expected, 1e-3f);
    }
}

TEST (EngineSettings, CrossoverPairKeepsHalfAnOctaveByMovingTheLowMidCrossoverDown)
{
    struct Case
    {
        float lowMidHz;
        float midHighHz;
        double expectedLowHz;
        double expectedHighHz;
    };
    // Each crossover is first clamped to 20 to 20000 Hz, and a NaN low becomes 20 and a NaN high
    // 20000. If the pair is then closer than sqrt2, the low crossover moves down to high / sqrt2.
    // If that lands under 20 Hz, low becomes 20 and high rises to 28.28 Hz. For 30000 and 10 Hz,
    // clamping gives 20000 and 20, and 20 / 1.414 = 14.1 is too low, so the pair ends at 20 and
    // 28.28 Hz.
    const Case cases[] = {
        { 20.0f, 20000.0f, 20.0, 20000.0 },
        { 1000.0f, 1200.0f, 1200.0 / sqrt2, 1200.0 },            // less than half an octave apart
        { 15000.0f, 20000.0f, 20000.0 / sqrt2, 20000.0 },
        { 25.0f, 30.0f, 30.0 / sqrt2, 30.0 },                   // 30 / sqrt2 = 21.2 Hz is still legal
        { 25.0f, 27.0f, 20.0, 20.0 * sqrt2 },                   // 27 / sqrt2 falls below 20 Hz
        { nan, nan, 20.0, 20000.0 },
        { -inf, inf, 20.0, 20000.0 },
        { 30000.0f, 10.0f, 20.0, 20.0 * sqrt2 },                // clamped to (20000, 20) first
        { 10.0f, 20000.0f, 20.0, 20000.0 },
        { 500.0f, 25000.0f, 500.0, 20000.0 },
        { 1000.0f, 1414.3f, 1000.0, 1414.3 },                  // just wide enough: untouched
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE ("pair " + std::to_string (c.lowMidHz) + ", " + std::to_string (c.midHighHz));
        float low = c.lowMidHz;
        float high = c.midHighHz;
        sanitiseCrossoverPair (low, high);
        // Tolerances are relative to the expected frequency: 0.1 percent for the low crossover and
        // 0.001 percent for the high one.
        EXPECT_NEAR (low, c.expectedLowHz, 1e-3 * c.expectedLowHz);
        EXPECT_NEAR (high, c.expectedHighHz, 1e-5 * c.expectedHighHz);
    }
}

TEST (EngineSettings, ValidateRejectsEachValueOutsideItsRange)
{
    struct Case
    {
        const char* name;
        std::function<void (EngineSettings&)> change;
    };
    // Each case breaks one field of a default record, and validateSettings must refuse every one.
    // Choices, main and band values, and crossovers under 20 Hz, over 20000 Hz or NaN are all
    // covered.
    const Case cases[] = {
        { "lane mode -1", [] (auto& s) { s.laneMode = -1; } },
        { "lane mode 4", [] (auto& s) { s.laneMode = 4; } },
        { "engine mode 3", [] (auto& s) { s.engineMode = 3; } },
        { "engine mode -1", [] (auto& s) { s.engineMode = -1; } },
        { "attack 0.5 ms", [] (auto& s) { s.attackMs = 0.5f; } },
        { "band mix 100.1", [] (auto& s) { s.bandMixMidA = 100.1f; } },
        { "NaN sensitivity", [] (auto& s) { s.sensitivity = nan; } },
        { "sharpness focus 100.5", [] (auto& s) { s.sharpnessFocus = 100.5f; } },
        { "release 2000.5 ms", [] (auto& s) { s.releaseMs = 2000.5f; } },
        { "mix 100.5", [] (auto& s) { s.mix = 100.5f; } },
        { "trim 12.5 dB", [] (auto& s) { s.outputTrimDb = 12.5f; } },
        { "low/mid 19 Hz", [] (auto& s) { s.lowMidHzB = 19.0f; } },
        { "low/mid 20001 Hz", [] (auto& s) { s.lowMidHzA = 20001.0f; } },
        { "mid/high 19 Hz", [] (auto& s) { s.midHighHzB = 19.0f; } },
        { "mid/high 20001 Hz", [] (auto& s) { s.midHighHzA = 20001.0f; } },
        { "NaN crossover", [] (auto& s) { s.midHighHzB = nan; } },
        { "high depth -0.1", [] (auto& s) { s.depthHi = -0.1f; } },
        { "low attack 251 ms", [] (auto& s) { s.attackMsLo = 251.0f; } },
        { "high release 9 ms", [] (auto& s) { s.releaseMsHi = 9.0f; } },
        { "inf low mix B", [] (auto& s) { s.bandMixLoB = inf; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EngineSettings settings = defaultSettings();
        c.change (settings);
        EXPECT_FALSE (validateSettings (settings));
    }
}

// A host can automate a lane's crossovers closer than half an octave; a saved state must bring
// such a pair back as it was, and the engine runs on the spaced pair.
TEST (EngineSettings, CloseCrossoversValidateAndOnlySanitisingSpacesThem)
{
    for (const bool isLaneTwo : { false, true })
    {
        SCOPED_TRACE (isLaneTwo ? "lane 2" : "lane 1");
        EngineSettings settings = defaultSettings();
        float& low = isLaneTwo ? settings.lowMidHzB : settings.lowMidHzA;
        float& high = isLaneTwo ? settings.midHighHzB : settings.midHighHzA;
        low = 1000.0f;
        high = 1200.0f;
        EXPECT_TRUE (validateSettings (settings));

        // clampSettings must return the close pair unchanged field by field. Only sanitiseSettings
        // spaces it, to 848.5 and 1200 Hz.
        const EngineSettings clamped = clampSettings (settings);
        expectSameSettings (settings, clamped);

        const EngineSettings sanitised = sanitiseSettings (settings);
        EXPECT_FLOAT_EQ (isLaneTwo ? sanitised.lowMidHzB : sanitised.lowMidHzA, float (1200.0 / sqrt2));
        EXPECT_EQ (isLaneTwo ? sanitised.midHighHzB : sanitised.midHighHzA, 1200.0f);
    }
}

TEST (EngineSettings, ValidateAcceptsTheNarrowestPairTheSanitiserProduces)
{
    EngineSettings settings = defaultSettings();
    settings.lowMidHzA = 20.0f;
    // 28.284271 is 20 × sqrt2 rounded to a float, the pair the sanitiser returns when spacing
    // would push the low crossover under 20 Hz; float rounding must not make validation reject it.
    settings.midHighHzA = 28.284271f;
    settings.bypass = true;  // bypass takes part in no test
    EXPECT_TRUE (validateSettings (settings));
}

// Random values, special values included, for every field of the record.
class RandomSettings
{
public:
    explicit RandomSettings (std::uint32_t seed) : random (seed) {}

    float anyFloat()
    {
        // The specials mix non-finite values, signed zeros, the smallest denormals, huge
        // magnitudes and the exact limits the rules use.
        static constexpr float specials[] = { nan, inf, -inf, 0.0f, -0.0f, 1.0e-45f, -1.0e-45f, 3.0e38f, -3.0e38f,
                                              20.0f, 20000.0f, 28.284271f, 100.0f, 250.0f, 2000.0f, -24.0f, 12.0f };
        // Four equally likely sources: a special, a value near the usual ranges, a wide finite
        // value, or any 32-bit pattern.
        switch (std::uniform_int_distribution<int> (0, 3) (random))
        {
            case 0: return specials[std::uniform_int_distribution<std::size_t> (0, std::size (specials) - 1) (random)];
            case 1: return std::uniform_real_distribution<float> (-100.0f, 120.0f) (random);
            case 2: return std::uniform_real_distribution<float> (-50000.0f, 50000.0f) (random);
            default:
            {
                // Any bit pattern: NaNs with payloads, denormals, everything.
                const std::uint32_t bits = std::uniform_int_distribution<std::uint32_t>() (random);
                float value = 0.0f;
                std::memcpy (&value, &bits, sizeof (value));
                return value;
            }
        }
    }

    std::int32_t anyChoice()
    {
        // Half the time this returns a special: the valid indices, 4 just past lane mode's range,
        // -1, or an int32 extreme. Otherwise it returns any int32.
        static constexpr std::int32_t specials[] = { 0, 1, 2, 3, 4, -1, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max() };
        if (std::uniform_int_distribution<int> (0, 1) (random) == 0)
            return specials[std::uniform_int_distribution<std::size_t> (0, std::size (specials) - 1) (random)];
        return std::uniform_int_distribution<std::int32_t>() (random);
    }

    EngineSettings anySettings()
    {
        EngineSettings settings;
        // Indices for which settingFieldPointer gives no float are skipped; the choices and bypass
        // are set further down.
        for (int index = 0; index < engineSettingsValueCount; ++index)
            if (float* value = settingFieldPointer (settings, index))
                *value = anyFloat();
        // Crossover pairs close together hit the spacing rule far more often than uniform values would.
        if (std::uniform_int_distribution<int> (0, 1) (random) == 0)
        {
            // The low crossover goes up to 21000 Hz, a little past the limit, and the high one is
            // 0.5 to 2 times it. Pairs are therefore often closer than half an octave, inverted or
            // out of range.
            settings.lowMidHzA = std::uniform_real_distribution<float> (0.0f, 21000.0f) (random);
            settings.midHighHzA = settings.lowMidHzA * std::uniform_real_distribution<float> (0.5f, 2.0f) (random);
        }
        settings.laneMode = anyChoice();
        settings.engineMode = anyChoice();
        settings.bypass = std::uniform_int_distribution<int> (0, 1) (random) == 1;
        return settings;
    }

private:
    std::mt19937 random;
};

TEST (EngineSettings, SanitisedSettingsAlwaysValidate)
{
    // A fixed seed makes a failing trial reproducible from its number.
    constexpr std::uint32_t seed = 20240611;
    constexpr int trials = 20000;
    RandomSettings generator (seed);
    for (int trial = 0; trial < trials; ++trial)
    {
        const EngineSettings raw = generator.anySettings();

        EngineSettings sanitised;
        {
            // Sanitising must not allocate; the counter covers only the call.
            test::AllocationCounter guard;
            sanitised = sanitiseSettings (raw);
            EXPECT_EQ (guard.count(), 0u);
        }
        ASSERT_TRUE (validateSettings (sanitised)) << "trial " << trial;

        // What a state saves (clamped only) validates too, and the engine runs on the same
        // settings whether it spaces the saved values or the raw ones.
        const EngineSettings clamped = clampSettings (raw);
        ASSERT_TRUE (validateSettings (clamped)) << "trial " << trial;
        {
            SCOPED_TRACE ("sanitising the clamped settings, trial " + std::to_string (trial));
            expectSameSettings (sanitised, sanitiseSettings (clamped));
        }

        SCOPED_TRACE ("sanitising twice, trial " + std::to_string (trial));
        // Sanitising an already sanitised record must change nothing.
        expectSameSettings (sanitised, sanitiseSettings (sanitised));
        // Stops at the first failing trial, so one fault is not reported thousands of times.
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace
} // namespace brindlewood::quenchlet
