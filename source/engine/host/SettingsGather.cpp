/*
 * Turns the cached parameter value pointers into an EngineSettings snapshot. Each value is read
 * through Reader, which falls back to the parameter's default for a missing or non-finite value.
 * Choice parameters are rounded to integers, and switches are compared against one half.
 * gatherParameterValues clamps the result and gatherSettings then sanitises it. gatherLaneGains
 * fills the per-lane gain and auto-gain fields from their own pointer table. ok is set at the
 * start of each gather, and only a strict read of a missing pointer clears it.
 */
#include "engine/host/SettingsGather.h"

#include <cmath>
#include <cstdint>

namespace brindlewood::quenchlet
{

namespace
{
    // The float range that converts to a 32-bit integer: -2^31 up to the largest float below 2^31.
    constexpr float lowestConvertible = -2147483648.0f;
    // 2147483520 is 2^31 - 128, the float just below 2^31, so any value up to it casts to int32
    // without overflow.
    constexpr float highestConvertible = 2147483520.0f;
    constexpr auto laneModeFallback = static_cast<std::int32_t> (ParamDefaults::laneMode);
    constexpr auto engineModeFallback = static_cast<std::int32_t> (ParamDefaults::engineMode);
    // Switch parameters count as on at 0.5 and above.
    constexpr float switchThreshold = 0.5f;

    struct Reader
    {
        const juce::AudioProcessorValueTreeState* tree;
        bool strict;
        bool& ok;

        // Lookup order is the cached pointer first, then in non-strict mode a lookup by id in the
        // tree. Strict mode never looks up and reports the gap through ok.
        float read (const std::atomic<float>* cached, const char* id, float defaultValue) const noexcept
        {
            const std::atomic<float>* source = cached;
            if (source == nullptr)
            {
                if (strict)
                {
                    ok = false;
                    return defaultValue;
                }
                if (tree == nullptr)
                    return defaultValue;
                source = tree->getRawParameterValue (id);
                if (source == nullptr)
                    return defaultValue;
            }
            const float value = source->load (std::memory_order_relaxed);
            // A NaN or infinite value from a present parameter yields the default without clearing
            // ok.
            return std::isfinite (value) ? value : defaultValue;
        }
    };

    // Nearest integer with halves going to the even neighbour; the fallback outside the int32 range.
    std::int32_t roundChoice (float raw, std::int32_t fallback) noexcept
    {
        if (! std::isfinite (raw) || raw < lowestConvertible || raw > highestConvertible)
            return fallback;
        // Worked in double: 2.5 gives below 2 and fraction 0.5, and fmod gives 0, so 2. 3.5 gives
        // 4. -1.5 gives below -2, and fmod gives -0, which equals 0, so -2. 1.7 gives 2.
        const double value = raw;
        const double below = std::floor (value);
        const double fraction = value - below;
        double rounded = below;
        if (fraction > 0.5)
            rounded = below + 1.0;
        else if (fraction == 0.5)
            rounded = (std::fmod (below, 2.0) == 0.0) ? below : below + 1.0;
        return static_cast<std::int32_t> (rounded);
    }
} // namespace

EngineSettings gatherSettings (const std::array<std::atomic<float>*, MainParam::Count>& mainValues,
                               const std::array<std::atomic<float>*, BandParam::Count>& bandValues,
                               const juce::AudioProcessorValueTreeState* tree, bool strict, bool& ok) noexcept
{
    // sanitiseSettings clamps first, so the clamping inside gatherParameterValues changes nothing here.
    return sanitiseSettings (gatherParameterValues (mainValues, bandValues, tree, strict, ok));
}

EngineSettings gatherParameterValues (const std::array<std::atomic<float>*, MainParam::Count>& mainValues,
                                      const std::array<std::atomic<float>*, BandParam::Count>& bandValues,
                                      const juce::AudioProcessorValueTreeState* tree, bool strict, bool& ok) noexcept
{
    ok = true;
    // The reader holds a reference to ok, so a strict read of a missing pointer in either table
    // clears the caller's flag.
    const Reader reader { tree, strict, ok };
    const auto readMain = [&] (int mainParam)
    {
        return reader.read (mainValues[static_cast<std::size_t> (mainParam)], paramIdFor (mainParam),
                            settingDefault (mainParam));
    };

    EngineSettings settings;
    for (int index : { MainParam::Sensitivity, MainParam::Depth, MainParam::CharacterGuard, MainParam::SharpnessFocus,
                       MainParam::Attack, MainParam::Release, MainParam::OutputTrimDb })
        *settingFieldPointer (settings, index) = readMain (index);

    // A non-finite value is already replaced by its default in read; the fallback of roundChoice
    // covers values beyond the int32 range.
    settings.laneMode = roundChoice (readMain (MainParam::LaneMode), laneModeFallback);
    settings.engineMode = roundChoice (readMain (MainParam::EngineMode), engineModeFallback);
    // Mix is never read from the tree; it always takes its default.
    settings.mix = settingDefault (MainParam::Mix);
    // A non-finite bypass value falls back to its default before the comparison.
    settings.bypass = readMain (MainParam::Bypass) >= switchThreshold;

    for (int band = 0; band < BandParam::Count; ++band)
    {
        const ParameterFacts& facts = bandParamFacts (band);
        *settingFieldPointer (settings, firstBandSettingsValue + band)
            = reader.read (bandValues[static_cast<std::size_t> (band)], facts.id, facts.defaultValue);
    }

    return clampSettings (settings);
}

void gatherLaneGains (const std::array<std::atomic<float>*, laneGainParamIds.size()>& values, EngineSettings& settings) noexcept
{
    const auto read = [&values] (std::size_t slot)
    {
        const std::atomic<float>* source = values[slot];
        // A missing pointer or non-finite value takes ParamDefaults::gainDb, the two switches
        // included, which then meet the same 0.5 threshold.
        const float value = source != nullptr ? source->load (std::memory_order_relaxed) : ParamDefaults::gainDb;
        return std::isfinite (value) ? value : ParamDefaults::gainDb;
    };

    // Slots 0 and 1 feed the input gains of lanes A and B, slot 2 the output trim of B, and slots
    // 3 and 4 the input and output auto-gain switches.
    settings.inputGainDbA = read (0);
    settings.inputGainDbB = read (1);
    settings.outputTrimDbB = read (2);
    settings.inputAutoGain = read (3) >= switchThreshold;
    settings.outputAutoGain = read (4) >= switchThreshold;
}

} // namespace brindlewood::quenchlet
