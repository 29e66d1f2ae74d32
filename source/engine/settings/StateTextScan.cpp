/*
 * Scans a state text line by line and decodes each value into the caller's StateScan as it is met.
 * A line has the form key=value and ends in a line feed. Values go to the version, the settings
 * record or the extras. The first malformed line, repeated key or undecodable value stops the scan
 * with a SyntaxError result: zeroed settings, the key's known name if any, and the version read so
 * far. Well-formed lines with unknown keys are skipped. Range checks are left to the later stages,
 * as are the engine mode value (only its bytes are kept) and a version overflow (only flagged in
 * the scan).
 */
#include "engine/settings/StateText.h"

#include "engine/settings/StateTextFormat.h"

#include <cstring>

// The first parse stage: one pass over the lines, decoding each value as it is met.
namespace brindlewood::quenchlet
{

using namespace stateformat;

namespace
{
    constexpr unsigned char firstValueByte = 33;   // "!": printable ASCII without space
    constexpr unsigned char lastValueByte = 126;   // "~"

    // The largest std::uint32_t; a longer or greater version is flagged as overflow rather than
    // wrapped.
    constexpr std::string_view largestVersion = "4294967295";
    constexpr std::size_t largestVersionDigits = 10;

    // Lane-mode numbers past the single digits decode to this, which the range check then rejects.
    constexpr std::int32_t laneModeBeyondRange = 4;
    // Every well-formed negative lane mode, "-0" included, decodes to this so the range check
    // rejects it.
    constexpr std::int32_t laneModeNegative = -1;

    // Stays 0 until a version line has been decoded, and also after an overflowing one.
    std::uint32_t versionSoFar (const StateScan& scan) noexcept
    {
        return scan.isVersionPresent ? scan.version : 0;
    }

    // The key is the run of these bytes at the line's start, so upper-case letters and any other
    // byte end it.
    bool isKeyByte (char c) noexcept
    {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    }

    bool isDigit (char c) noexcept
    {
        return c >= '0' && c <= '9';
    }

    bool isValueByte (char c) noexcept
    {
        const auto byte = static_cast<unsigned char> (c);
        return byte >= firstValueByte && byte <= lastValueByte;
    }

    // Length of the leading key run; "Depth=x" gives 0 because 'D' is not a key byte, and
    // "depth=x" gives 5.
    std::size_t keyRunLength (std::string_view line) noexcept
    {
        std::size_t length = 0;
        while (length < line.size() && isKeyByte (line[length]))
            ++length;
        return length;
    }

    // The constant name of any key this text knows (settings, version or extra), or null.
    const char* knownKeyName (std::string_view key) noexcept
    {
        const std::uint8_t stateKey = stateKeyIndex (key);
        if (stateKey != StateKey::Unknown)
            return stateKeyName (stateKey);
        return extraKeyName (extraKeyIndex (key));
    }

    // Accepts exactly "f32:" plus eight lower-case hex digits, the bit pattern with the most
    // significant digit first. "f32:3f800000" yields bits 0x3f800000, which is 1.0f. Upper-case
    // digits fail, but any bit pattern, NaN included, passes here.
    bool decodeFloat (std::string_view value, float& decoded) noexcept
    {
        if (value.size() != floatPrefix.size() + floatHexDigits || value.substr (0, floatPrefix.size()) != floatPrefix)
            return false;

        std::uint32_t bits = 0;
        for (char c : value.substr (floatPrefix.size()))
        {
            std::uint32_t digit = 0;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t> (c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t> (c - 'a') + 10u;
            else
                return false;
            // Four bits per digit, so eight digits fill all 32 bits with no overflow.
            bits = (bits << bitsPerHexDigit) | digit;
        }
        // Copies the bits into the float unchanged, with no numeric conversion.
        std::memcpy (&decoded, &bits, sizeof (decoded));
        return true;
    }

    // Only the exact lower-case words match; "True" or "1" is a syntax error.
    bool decodeSwitch (std::string_view value, bool& decoded) noexcept
    {
        if (value == trueWord)
            decoded = true;
        else if (value == falseWord)
            decoded = false;
        else
            return false;
        return true;
    }

    bool decodeLaneMode (std::string_view value, std::int32_t& decoded) noexcept
    {
        // The value is never empty here: the scanner rejects empty values before calling any
        // decoder, so front() is valid.
        if (value.front() == '+')
            return false;
        const bool isNegative = value.front() == '-';
        if (isNegative)
        {
            value.remove_prefix (1);
            if (value.empty())
                return false;
        }
        // Leading zeros are refused: "03" and "-03" fail, while "0" and "-0" pass.
        if (value.size() > 1 && value.front() == '0')
            return false;
        for (char c : value)
            if (! isDigit (c))
                return false;

        // Each accepted number decodes to something the range check can judge. "-5" gives
        // laneModeNegative, a single digit up to lastLaneMode gives itself, and "12" or a larger
        // digit gives laneModeBeyondRange.
        if (isNegative)
            decoded = laneModeNegative;
        else if (value.size() == 1 && value.front() - '0' <= lastLaneMode)
            decoded = value.front() - '0';
        else
            decoded = laneModeBeyondRange;
        return true;
    }

    // Records a version line; false on a syntax error (the overflow is flagged, not an error here).
    bool scanVersion (std::string_view value, StateScan& scan) noexcept
    {
        // A second version line is a syntax error even when it repeats the same number.
        if (scan.isVersionSeen)
            return false;
        scan.isVersionSeen = true;

        // The same digit rules as the lane mode, except that no sign is allowed at all.
        if (value.front() == '+' || value.front() == '-')
            return false;
        if (value.size() > 1 && value.front() == '0')
            return false;
        for (char c : value)
            if (! isDigit (c))
                return false;

        // Equal-length digit strings compare like their numbers.
        if (value.size() > largestVersionDigits || (value.size() == largestVersionDigits && value > largestVersion))
        {
            // The scan goes on, but isVersionPresent stays false, so the reported version is 0.
            // For example, "4294967296" has ten digits and compares greater.
            scan.hasVersionOverflow = true;
            return true;
        }

        // At most ten digits, none above the limit, so the accumulation cannot wrap.
        std::uint32_t version = 0;
        for (char c : value)
            version = version * 10u + static_cast<std::uint32_t> (c - '0');
        scan.version = version;
        scan.isVersionPresent = true;
        return true;
    }

    bool scanSettingsValue (int stateKey, std::string_view value, StateScan& scan) noexcept
    {
        const auto slot = static_cast<std::size_t> (stateKey);
        // A repeated settings key fails before its second value is looked at.
        if (scan.isSeen[slot])
            return false;
        scan.isSeen[slot] = true;
        // Keeps the raw bytes of every settings key; engine mode is only stored here, not decoded.
        scan.valueBytes[slot] = value;

        if (stateKey == StateKey::LaneMode)
            return decodeLaneMode (value, scan.settings.laneMode);
        if (stateKey == StateKey::Bypass)
            return decodeSwitch (value, scan.settings.bypass);
        if (stateKey == StateKey::EngineMode)
            return true;
        // The remaining keys are the float fields, decoded straight into the settings record.
        return decodeFloat (value, *settingFieldPointer (scan.settings, stateKey));
    }

    bool scanExtraValue (int extraKey, std::string_view value, StateScan& scan) noexcept
    {
        const auto slot = static_cast<std::size_t> (extraKey);
        if (scan.extras.isPresent[slot])
            return false;
        scan.extras.isPresent[slot] = true;

        // Switch extras are held as 1.0 or 0.0 in the same float array as the other extras.
        if (isSwitchExtra (extraKey))
        {
            bool isOn = false;
            if (! decodeSwitch (value, isOn))
                return false;
            scan.extras.values[slot] = isOn ? 1.0f : 0.0f;
            return true;
        }
        return decodeFloat (value, scan.extras.values[slot]);
    }

} // namespace

StateParseResult scanStateText (std::string_view text, StateScan& scan) noexcept
{
    // An empty text has no lines, so it is rejected with no key and version 0.
    if (text.empty())
        return rejected (StateParseCode::SyntaxError, nullptr, 0);

    std::size_t lineStart = 0;
    while (lineStart < text.size())
    {
        const std::size_t lineEnd = text.find (lineFeed, lineStart);
        // Every line, the last one included, must end in a line feed; trailing bytes without one
        // are rejected.
        if (lineEnd == std::string_view::npos)
        {
            const std::string_view lastLine = text.substr (lineStart);
            const std::size_t keyLength = keyRunLength (lastLine);
            // The unterminated line still names its key when it begins with key=, so the error
            // points at it.
            const bool hasKeyAndEquals = keyLength > 0 && keyLength < lastLine.size() && lastLine[keyLength] == equalsSign;
            return rejected (StateParseCode::SyntaxError,
                             hasKeyAndEquals ? knownKeyName (lastLine.substr (0, keyLength)) : nullptr,
                             versionSoFar (scan));
        }

        const std::string_view line = text.substr (lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;
        // An empty line, such as two line feeds in a row, is a syntax error.
        if (line.empty())
            return rejected (StateParseCode::SyntaxError, nullptr, versionSoFar (scan));

        const std::size_t keyLength = keyRunLength (line);
        const std::string_view key = line.substr (0, keyLength);
        // Needs a non-empty key run followed directly by '='; "depth 1" and "=1" fail here.
        if (keyLength == 0 || keyLength == line.size() || line[keyLength] != equalsSign)
            return rejected (StateParseCode::SyntaxError, keyLength > 0 ? knownKeyName (key) : nullptr, versionSoFar (scan));

        const std::string_view value = line.substr (keyLength + 1);
        // The value must be non-empty and printable ASCII without spaces; this check is what lets
        // the decoders read front().
        bool isWellFormed = ! value.empty();
        for (char c : value)
            isWellFormed = isWellFormed && isValueByte (c);
        if (! isWellFormed)
            return rejected (StateParseCode::SyntaxError, knownKeyName (key), versionSoFar (scan));

        // The version is tested before the settings range. Any other index is tried as an extra
        // key.
        const std::uint8_t stateKey = stateKeyIndex (key);
        if (stateKey == StateKey::Version)
        {
            if (! scanVersion (value, scan))
                return rejected (StateParseCode::SyntaxError, versionKey, versionSoFar (scan));
        }
        else if (stateKey < StateKey::Count)
        {
            if (! scanSettingsValue (stateKey, value, scan))
                return rejected (StateParseCode::SyntaxError, stateKeyNames[stateKey], versionSoFar (scan));
        }
        else if (const std::uint8_t extraKey = extraKeyIndex (key); extraKey != ExtraKey::None)
        {
            if (! scanExtraValue (extraKey, value, scan))
                return rejected (StateParseCode::SyntaxError, extraKeyName (extraKey), versionSoFar (scan));
        }
        // Any other well-formed line belongs to a newer or foreign writer: skip it.
    }

    // Reached only when every line ended in a line feed and decoded cleanly.
    return accepted (scan.settings, scan.extras, versionSoFar (scan));
}

} // namespace brindlewood::quenchlet
