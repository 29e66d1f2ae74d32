/*
 * Writes an engine settings snapshot and its extra values as key=value state text, and reads such
 * text back in stages. writeStateText emits the version line, all 27 settings keys in StateKey
 * order, then each present extra. parseStateText runs scanStateText, sends a text without a
 * version or with version 0 to parseLegacyStateText, otherwise requires every settings key, then
 * range-checks values in checkParsedValues, copies band mixes from the extras into the settings
 * and validates the whole record. Each failure returns a result naming the key it is tied to.
 */
#include "engine/settings/StateText.h"

#include "engine/settings/StateTextFormat.h"

#include <cstring>

namespace brindlewood::quenchlet
{

using namespace stateformat;

namespace
{
    // parseStateText reads any nonzero version through the same full-key path.
    constexpr std::uint32_t writtenVersion = 1;
    constexpr const char* hexDigits = "0123456789abcdef";

    // The default text is 1018 bytes; one allocation covers it.
    constexpr std::size_t reservedTextBytes = 1024;

    // The band mixes travel as extras; an accepted text with them carries them in its settings too.
    void copyBandMixes (const StateExtras& extras, EngineSettings& settings) noexcept
    {
        // Listed in ExtraKey order BandMixLoA..BandMixHiB, so ExtraKey i writes targets[i -
        // BandMixLoA]; an absent mix leaves its setting unchanged.
        float* const targets[] = { &settings.bandMixLoA, &settings.bandMixLoB, &settings.bandMixMidA,
                                   &settings.bandMixMidB, &settings.bandMixHiA, &settings.bandMixHiB };
        for (int i = ExtraKey::BandMixLoA; i <= ExtraKey::BandMixHiB; ++i)
            if (extras.isPresent[static_cast<std::size_t> (i)])
                *targets[i - ExtraKey::BandMixLoA] = extras.values[static_cast<std::size_t> (i)];
    }

    void writeLine (std::string& text, const char* key, std::string_view value)
    {
        text += key;
        text += equalsSign;
        text += value;
        text += lineFeed;
    }
} // namespace

void writeFloatLine (std::string& text, const char* key, float value)
{
    std::uint32_t bits = 0;
    // memcpy moves the float's bits into an integer without breaking aliasing rules; writing the
    // bits rather than a decimal rendering lets the value read back exactly.
    std::memcpy (&bits, &value, sizeof (bits));

    char encoded[floatHexDigits];
    for (std::size_t i = 0; i < floatHexDigits; ++i)
        encoded[i] = hexDigits[(bits >> (bitsPerHexDigit * (floatHexDigits - 1 - i))) & 0xfu];

    text += key;
    text += equalsSign;
    text += floatPrefix;
    text.append (encoded, floatHexDigits);
    text += lineFeed;
}

std::string writeStateText (const EngineSettings& settings, const StateExtras& extras)
{
    std::string text;
    text.reserve (reservedTextBytes);
    writeLine (text, versionKey, std::to_string (writtenVersion));

    for (int key = 0; key < StateKey::Count; ++key)
    {
        const char* name = stateKeyNames[key];
        switch (key)
        {
            case StateKey::LaneMode:
                // Lane mode is written as a plain decimal integer and is not checked here;
                // checkParsedValues range-checks it on reading.
                writeLine (text, name, std::to_string (settings.laneMode));
                break;
            case StateKey::EngineMode:
            {
                const std::int32_t mode = settings.engineMode;
                // Any mode outside 0..lastEngineMode-1 writes the last mode's word, so -1 and 7
                // both write engineModeWords[lastEngineMode], a word checkParsedValues accepts.
                writeLine (text, name, engineModeWords[(mode >= 0 && mode < lastEngineMode) ? mode : lastEngineMode]);
                break;
            }
            case StateKey::Bypass:
                writeLine (text, name, settings.bypass ? trueWord : falseWord);
                break;
            default:
                // Every other key, crossovers and per-band values included, is written as a float
                // read through settingField.
                writeFloatLine (text, name, settingField (settings, key));
                break;
        }
    }

    for (int key = 0; key < ExtraKey::Count; ++key)
    {
        const auto slot = static_cast<std::size_t> (key);
        // Absent extras write no line, so a reader leaves their presence flags false.
        if (! extras.isPresent[slot])
            continue;
        if (isSwitchExtra (key))
            writeLine (text, extraKeyName (key), extras.values[slot] >= 0.5f ? trueWord : falseWord);
        else
            writeFloatLine (text, extraKeyName (key), extras.values[slot]);
    }
    return text;
}

StateParseResult checkParsedValues (const StateScan& scan, std::uint32_t version) noexcept
{
    EngineSettings settings = scan.settings;

    if (scan.isSeen[StateKey::EngineMode])
    {
        const std::string_view word = scan.valueBytes[StateKey::EngineMode];
        bool isKnown = false;
        // Each known word is compared in turn; a word matching none leaves isKnown false and the
        // text is rejected against the engine-mode key.
        for (std::int32_t mode = 0; mode <= lastEngineMode; ++mode)
        {
            if (word == engineModeWords[mode])
            {
                settings.engineMode = mode;
                isKnown = true;
            }
        }
        if (! isKnown)
            return rejected (StateParseCode::UnknownEngineMode, stateKeyNames[StateKey::EngineMode], version);
    }

    for (int key = 0; key < StateKey::Count; ++key)
    {
        if (! scan.isSeen[static_cast<std::size_t> (key)])
            continue;
        bool isInRange = true;
        // Lane mode must be 0..lastLaneMode; bypass and engine mode need no check here, and
        // crossover keys skip the per-key test, left to the validateSettings run callers do on the
        // complete record.
        if (key == StateKey::LaneMode)
            isInRange = settings.laneMode >= 0 && settings.laneMode <= lastLaneMode;
        else if (isFloatKey (key) && ! isCrossoverKey (key))
            isInRange = settingInRange (stateKeyToSetting (key), settingField (settings, key));
        if (! isInRange)
            return rejected (StateParseCode::ValueOutOfRange, stateKeyNames[key], version);
    }

    for (int key = 0; key < ExtraKey::Count; ++key)
    {
        const auto slot = static_cast<std::size_t> (key);
        // Only present extras are checked, after every settings key; switches always pass.
        if (scan.extras.isPresent[slot] && ! extraInRange (key, scan.extras.values[slot]))
            return rejected (StateParseCode::ValueOutOfRange, extraKeyName (key), version);
    }

    return accepted (settings, scan.extras, version);
}

StateParseResult parseLegacyStateText (const StateScan& scan) noexcept
{
    constexpr std::uint32_t legacyVersion = 0;
    // The legacy stage reuses the same per-value checks, reporting version 0.
    const StateParseResult checked = checkParsedValues (scan, legacyVersion);
    if (checked.code != StateParseCode::Accepted)
        return checked;

    // Starting from defaults and copying only seen keys means a partial legacy text still yields a
    // complete record, each unseen key at its default.
    EngineSettings settings = defaultSettings();
    for (int key = 0; key < StateKey::Count; ++key)
    {
        if (! scan.isSeen[static_cast<std::size_t> (key)])
            continue;
        if (key == StateKey::LaneMode)
            settings.laneMode = checked.settings.laneMode;
        else if (key == StateKey::EngineMode)
            settings.engineMode = checked.settings.engineMode;
        else if (key == StateKey::Bypass)
            settings.bypass = checked.settings.bypass;
        else
            *settingFieldPointer (settings, key) = settingField (checked.settings, key);
    }
    copyBandMixes (checked.extras, settings);

    // Whole-record failures are reported against the bypass key.
    if (! validateSettings (settings))
        return rejected (StateParseCode::ValueOutOfRange, stateKeyNames[StateKey::Bypass], legacyVersion);
    return accepted (settings, checked.extras, legacyVersion);
}

StateParseResult parseStateText (std::string_view text) noexcept
{
    StateScan scan;
    const StateParseResult scanned = scanStateText (text, scan);
    if (scanned.code != StateParseCode::Accepted)
        return scanned;

    // An oversized version is rejected before any other check, with version 0 in the result.
    if (scan.hasVersionOverflow)
        return rejected (StateParseCode::VersionOutOfRange, versionKey, 0);

    // A text without a version, or with version 0, takes the legacy path where missing keys fall
    // back to defaults.
    if (! scan.isVersionPresent || scan.version == 0)
        return parseLegacyStateText (scan);

    // Versioned texts must carry all 27 settings keys; the first missing one in StateKey order is
    // reported as a syntax error.
    for (int key = 0; key < StateKey::Count; ++key)
        if (! scan.isSeen[static_cast<std::size_t> (key)])
            return rejected (StateParseCode::SyntaxError, stateKeyNames[key], scan.version);

    StateParseResult checked = checkParsedValues (scan, scan.version);
    if (checked.code != StateParseCode::Accepted)
        return checked;

    // Band mixes arrive only as extras, so they are copied in before validateSettings sees the
    // complete record.
    copyBandMixes (checked.extras, checked.settings);
    if (! validateSettings (checked.settings))
        return rejected (StateParseCode::ValueOutOfRange, stateKeyNames[StateKey::Bypass], scan.version);
    return checked;
}

std::uint8_t stateKeyIndex (std::string_view key) noexcept
{
    // The version key is checked first; extra keys fall through to Unknown, and extraKeyIndex
    // handles them.
    if (key == versionKey)
        return StateKey::Version;
    for (int i = 0; i < StateKey::Count; ++i)
        if (key == stateKeyNames[i])
            return static_cast<std::uint8_t> (i);
    return StateKey::Unknown;
}

const char* stateKeyName (int stateKey) noexcept
{
    if (stateKey >= 0 && stateKey < StateKey::Count)
        return stateKeyNames[stateKey];
    if (stateKey == StateKey::Version)
        return versionKey;
    if (stateKey == StateKey::Unknown)
        return nullptr;
    // Any index other than 0..26, 254 and 255 maps to the sensitivity key, so only 255 yields
    // null.
    return stateKeyNames[StateKey::Sensitivity];
}

} // namespace brindlewood::quenchlet
