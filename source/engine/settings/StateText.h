#pragma once

#include "engine/settings/EngineSettings.h"
#include "engine/settings/StateExtras.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The saved state: a short ASCII text of key=value lines, one line feed after each.
// First "version=1", then the 27 settings keys in StateKey order, then the optional extra
// values in ExtraKey order. Floats are "f32:" and the eight lowercase hex digits of their
// IEEE-754 single-precision bits, so a value survives the text exactly.
namespace brindlewood::quenchlet
{

/** Index of a settings key of the state text; keys 0..26 are numbered like the EngineSettings values. */
namespace StateKey
{
    enum Index : std::uint8_t
    {
        Sensitivity = 0,
        Depth,
        CharacterGuard,
        SharpnessFocus,
        LaneMode,
        EngineMode,
        Attack,
        Release,
        Mix,
        OutputTrimDb,
        Bypass,
        LowMidHzA,
        LowMidHzB,
        MidHighHzA,
        MidHighHzB,
        SensitivityLo,
        SensitivityHi,
        DepthLo,
        DepthHi,
        CharacterGuardLo,
        CharacterGuardHi,
        SharpnessFocusLo,
        SharpnessFocusHi,
        AttackLo,
        AttackHi,
        ReleaseLo,
        ReleaseHi,
        Count,
        Version = 254,
        Unknown = 255
    };
}

/** Result codes of parseStateText. */
namespace StateParseCode
{
    enum Code : std::uint8_t
    {
        Accepted = 0,
        VersionOutOfRange = 1,
        SyntaxError = 2,          // also a duplicate or missing key
        UnknownEngineMode = 3,
        ValueOutOfRange = 5       // also a whole-record validation failure
    };
}

/** What parseStateText found. */
struct StateParseResult
{
    std::uint8_t code = StateParseCode::SyntaxError;  // StateParseCode
    EngineSettings settings;                          // parsed settings when accepted, all zero otherwise
    std::uint32_t version = 0;                        // parsed version (0 when absent and for code 1)
    const char* key = nullptr;                        // key the failure is tied to; null when accepted
    StateExtras extras;                               // extra values found in an accepted text; none otherwise
};

/** Scratch record of one pass over the text (the first parse stage). */
struct StateScan
{
    std::array<bool, StateKey::Count> isSeen {};
    std::array<std::string_view, StateKey::Count> valueBytes {};  // views into the scanned text
    EngineSettings settings;       // float, lane-mode and bypass values decoded so far; defaults elsewhere
    StateExtras extras;            // extra values decoded so far; isPresent marks the lines seen
    bool isVersionSeen = false;
    bool isVersionPresent = false; // seen and within 32 bits
    bool hasVersionOverflow = false;
    std::uint32_t version = 0;
};

/** The state text of a snapshot, then a line for each present extra value. Allocates (may throw
    std::bad_alloc); not for the audio thread. */
std::string writeStateText (const EngineSettings& settings, const StateExtras& extras = {});

/** Appends key, "=", "f32:", the eight lowercase hex digits of the value's bits and a line feed. Allocates. */
void writeFloatLine (std::string& text, const char* key, float value);

/** Reads a state text (any bytes; no terminator needed). Never allocates or throws; safe on any thread. */
StateParseResult parseStateText (std::string_view text) noexcept;

/** First stage: one pass over the lines into scan (a fresh, default-constructed record), stopping at the
    first syntax error (code 2). The scan keeps views into text: text must outlive it. */
StateParseResult scanStateText (std::string_view text, StateScan& scan) noexcept;

/** Second stage: maps the engine-mode word and range-checks every value seen (codes 3 and 5). On success
    the result holds the scanned settings with the engine mode, the version given, and the extras. */
StateParseResult checkParsedValues (const StateScan& scan, std::uint32_t version) noexcept;

/** Stage for a text without a version (or version 0): defaults overwritten by the keys seen, then validated. */
StateParseResult parseLegacyStateText (const StateScan& scan) noexcept;

/** StateKey of a key text: 0..26 for the settings keys, 254 for "version", 255 for anything else
    (the extra keys included; see extraKeyIndex). */
std::uint8_t stateKeyIndex (std::string_view key) noexcept;

/** Key text of a StateKey: 0..26 their keys, 254 "version", 255 null, any other index the sensitivity key. */
const char* stateKeyName (int stateKey) noexcept;

} // namespace brindlewood::quenchlet
