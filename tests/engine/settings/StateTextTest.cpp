/*
 * Tests the writer and parser of the settings text, where each line is key=value ending in a line
 * feed. Floats are written as f32: followed by eight lowercase hex digits of their bits, lane_mode
 * as an integer, engine_mode as a word, and booleans as true or false. The helpers below derive
 * malformed, extended and reordered variants of the default texts by replacing, inserting or
 * deleting whole lines. The tables then feed these to parseStateText and check the result code,
 * the blamed key, the version, the settings and which extras are present. A refused parse must not
 * allocate and must return zeroed settings with no extra present, and random in-range states must
 * survive write, parse and write again byte for byte.
 */
#include "engine/settings/StateText.h"

#include "helpers/AllocationCounter.h"
#include "helpers/SettingsExpectations.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace brindlewood::quenchlet
{
namespace
{
using test::expectSameSettings;


// The text of all defaults in the 27-key format that older readers know.
const std::string settingsLinesOfDefaults = "version=1\n"
                                            "sensitivity=f32:42480000\n"
                                            "depth=f32:42480000\n"
                                            "character_guard=f32:42700000\n"
                                            "sharpness_focus=f32:42480000\n"
                                            "lane_mode=0\n"
                                            "engine_mode=quality_studio\n"
                                            "attack=f32:41700000\n"
                                            "release=f32:43160000\n"
                                            "mix=f32:42c80000\n"
                                            "output_trim_db=f32:00000000\n"
                                            "bypass=false\n"
                                            "low_mid_hz_a=f32:41a00000\n"
                                            "low_mid_hz_b=f32:41a00000\n"
                                            "mid_high_hz_a=f32:469c4000\n"
                                            "mid_high_hz_b=f32:469c4000\n"
                                            "sensitivity_lo=f32:42480000\n"
                                            "sensitivity_hi=f32:42480000\n"
                                            "depth_lo=f32:42480000\n"
                                            "depth_hi=f32:42480000\n"
                                            "character_guard_lo=f32:42700000\n"
                                            "character_guard_hi=f32:42700000\n"
                                            "sharpness_focus_lo=f32:42480000\n"
                                            "sharpness_focus_hi=f32:42480000\n"
                                            "attack_lo=f32:41700000\n"
                                            "attack_hi=f32:41700000\n"
                                            "release_lo=f32:43160000\n"
                                            "release_hi=f32:43160000\n";

// Our default text: the lines above, then the extra values at their parameters' defaults.
const std::string defaultText = settingsLinesOfDefaults
                                + "band_mix_lo_a=f32:42c80000\n"
                                  "band_mix_lo_b=f32:42c80000\n"
                                  "band_mix_mid_a=f32:42c80000\n"
                                  "band_mix_mid_b=f32:42c80000\n"
                                  "band_mix_hi_a=f32:42c80000\n"
                                  "band_mix_hi_b=f32:42c80000\n"
                                  "input_gain_db_a=f32:00000000\n"
                                  "input_gain_db_b=f32:00000000\n"
                                  "output_trim_db_b=f32:00000000\n"
                                  "input_gain_link=true\n"
                                  "output_gain_link=true\n"
                                  "input_auto_gain=false\n"
                                  "output_auto_gain=false\n";

// Where the line of a key starts; the key must be present.
std::size_t lineStart (const std::string& text, const std::string& key)
{
    // A key on the first line has no line feed before it, so it is checked here first. Comparing
    // the key plus the equals sign means depth does not match depth_lo.
    if (text.compare (0, key.size() + 1, key + "=") == 0)
        return 0;
    // Searching for the line feed before the key stops a key from matching a longer one that
    // begins with it; for example, output_trim_db= does not match the output_trim_db_b line.
    const auto position = text.find ("\n" + key + "=");
    // If the key is absent the test fails here, and npos plus one wraps to 0, so the caller then
    // edits the first line instead.
    EXPECT_NE (position, std::string::npos) << key;
    return position + 1;
}

// The text with the line of one key replaced by another line (without its line feed).
std::string withLine (std::string text, const std::string& key, const std::string& newLine)
{
    const auto start = lineStart (text, key);
    // The old line feed is kept. On a last line without one, find returns npos and replace clips
    // the count at the end of the text. A new line that contains line feeds inserts extra lines,
    // as the unknown-line-in-the-middle case does.
    const auto end = text.find ('\n', start);
    return text.replace (start, end - start, newLine);
}

// Only the value changes while the key stays, so an empty value yields key= with its line feed
// intact.
std::string withValue (const std::string& text, const std::string& key, const std::string& value)
{
    return withLine (text, key, key + "=" + value);
}

std::string withoutLine (std::string text, const std::string& key)
{
    const auto start = lineStart (text, key);
    const auto end = text.find ('\n', start);
    // Erasing one byte past the line's end removes its line feed too, so the neighbouring lines
    // join with no blank line left behind.
    return text.erase (start, end - start + 1);
}

// Turns every line feed into a carriage return and line feed and leaves all other bytes alone. It
// is used by the case that refuses CR LF endings.
std::string withCrLf (const std::string& text)
{
    std::string result;
    for (char c : text)
        result += (c == '\n') ? std::string ("\r\n") : std::string (1, c);
    return result;
}



// EXPECT_EQ on two const char pointers compares addresses, so keys are turned into strings first,
// with null shown as (none).
std::string keyText (const char* key)
{
    return key == nullptr ? "(none)" : key;
}

TEST (StateText, DefaultsWriteTheExactDefaultText)
{
    // The writer with default extras must match defaultText byte for byte, including the order of
    // its lines.
    EXPECT_EQ (writeStateText (defaultSettings(), defaultStateExtras()), defaultText);
    // This is 678 bytes of settings lines plus 340 bytes for the thirteen extra lines. For
    // example, band_mix_lo_a=f32:42c80000 and its line feed take 27 bytes.
    EXPECT_EQ (defaultText.size(), 1018u);
}

TEST (StateText, WithoutExtrasTheWriterKeepsTheSettingsOnlyFormat)
{
    // Without an extras argument no extra line is written, so older readers still get exactly the
    // settings lines.
    EXPECT_EQ (writeStateText (defaultSettings()), settingsLinesOfDefaults);
    EXPECT_EQ (settingsLinesOfDefaults.size(), 678u);
}

TEST (StateText, DefaultTextParsesBackToTheDefaults)
{
    const StateParseResult result = parseStateText (defaultText);
    ASSERT_EQ (result.code, StateParseCode::Accepted);
    EXPECT_EQ (result.version, 1u);
    // A successful parse reports a null key.
    EXPECT_EQ (result.key, nullptr);
    expectSameSettings (defaultSettings(), result.settings);
    // Every extra line in defaultText must be read back at its default value, so a missing or
    // renamed extra key fails here with its name in the trace.
    for (int key = 0; key < ExtraKey::Count; ++key)
    {
        SCOPED_TRACE (extraKeyName (key));
        EXPECT_TRUE (result.extras.isPresent[std::size_t (key)]);
        EXPECT_EQ (result.extras.values[std::size_t (key)], defaultStateExtras().values[std::size_t (key)]);
    }
}

TEST (StateText, FloatLinesCarryTheExactBitPattern)
{
    struct Case
    {
        std::uint32_t bits;
        const char* expected;
    };
    const Case cases[] = {
        { 0x3f800000u, "k=f32:3f800000\n" },   // 1
        { 0x80000000u, "k=f32:80000000\n" },   // -0
        { 0x469c4000u, "k=f32:469c4000\n" },   // 20000
        { 0x7fc00001u, "k=f32:7fc00001\n" },   // a NaN with payload
        { 0x00000001u, "k=f32:00000001\n" },   // smallest denormal
        { 0xff800000u, "k=f32:ff800000\n" },   // -inf
        { 0xabcdef12u, "k=f32:abcdef12\n" },
    };
    for (const auto& c : cases)
    {
        float value = 0.0f;
        // memcpy places the bits into the float unchanged. A numeric conversion from the integer
        // could not produce the NaN payload, negative zero or denormal cases.
        std::memcpy (&value, &c.bits, sizeof (value));
        // Starting with existing text checks that writeFloatLine appends after it rather than
        // replacing it.
        std::string text = "x\n";
        writeFloatLine (text, "k", value);
        // The expected hex is lowercase and always eight digits, so 0x00000001 is written as
        // 00000001 with its leading zeros.
        EXPECT_EQ (text, std::string ("x\n") + c.expected);
    }
}

TEST (StateText, ChoiceLinesFollowTheWriterRules)
{
    struct Case
    {
        std::int32_t laneMode;
        std::int32_t engineMode;
        const char* laneLine;
        const char* engineLine;
    };
    // Per these cases, the writer copies lane_mode as any signed integer, even the int32 minimum.
    // Engine mode 0 is written as live, while 2, 7 and -1 all come out as deep_mastering.
    const Case cases[] = {
        { 3, 0, "lane_mode=3\n", "engine_mode=live\n" },
        { -5, 2, "lane_mode=-5\n", "engine_mode=deep_mastering\n" },
        { std::numeric_limits<std::int32_t>::min(), 7, "lane_mode=-2147483648\n", "engine_mode=deep_mastering\n" },
        { 12, -1, "lane_mode=12\n", "engine_mode=deep_mastering\n" },
    };
    for (const auto& c : cases)
    {
        EngineSettings settings = defaultSettings();
        settings.laneMode = c.laneMode;
        settings.engineMode = c.engineMode;
        // Setting bypass to true lets the third check see the boolean written as the word true.
        settings.bypass = true;
        const std::string text = writeStateText (settings);
        // Searching with a leading line feed anchors each match to the start of a line.
        EXPECT_NE (text.find (std::string ("\n") + c.laneLine), std::string::npos) << text;
        EXPECT_NE (text.find (std::string ("\n") + c.engineLine), std::string::npos) << text;
        EXPECT_NE (text.find ("\nbypass=true\n"), std::string::npos);
    }
}

// One refused text: code is compared as an int, key is the key the parser must blame or null, and
// version is what the parser must have read before giving up.
struct Rejection
{
    const char* name;
    std::string text;
    std::uint8_t code;
    const char* key;
    std::uint32_t version;
};

TEST (StateText, RejectsEveryMalformedOrOutOfRangeText)
{
    // Dropping the last byte leaves release_hi without its line feed, and the table expects that
    // key to be blamed.
    const std::string noFinalLineFeed = settingsLinesOfDefaults.substr (0, settingsLinesOfDefaults.size() - 1);
    // In these cases code 1 appears only for versions beyond 32 bits and code 3 only for
    // engine_mode words. Code 5 marks values that parse but lie outside their range, and code 2
    // marks everything malformed. Version stays 0 when the version line is bad or absent, or when
    // the failure comes before that line is read. The substr of 10 drops the ten-byte version line
    // so that an empty one can be put in front.
    const Rejection cases[] = {
        { "empty text", "", 2, nullptr, 0 },
        { "a lone line feed", "\n", 2, nullptr, 0 },
        { "CR LF line ends", withCrLf (defaultText), 2, "version", 0 },
        { "no final line feed", noFinalLineFeed, 2, "release_hi", 1 },
        { "our text without final line feed", defaultText.substr (0, defaultText.size() - 1), 2, "output_auto_gain", 1 },
        { "unknown last line without line feed", defaultText + "colour=blue", 2, nullptr, 1 },
        { "blank line", withLine (defaultText, "depth", ""), 2, nullptr, 1 },
        { "upper-case key", defaultText + "Colour=blue\n", 2, nullptr, 1 },
        { "no key", defaultText + "=5\n", 2, nullptr, 1 },
        { "known key without equals sign", withLine (defaultText, "depth", "depth"), 2, "depth", 1 },
        { "space before equals sign", withLine (defaultText, "depth", "depth =f32:42480000"), 2, "depth", 1 },
        { "empty value", withValue (defaultText, "depth", ""), 2, "depth", 1 },
        { "space inside value", withValue (defaultText, "depth", "f32:4248 000"), 2, "depth", 1 },
        { "byte above 126 in value", withValue (defaultText, "attack", "f32:4170000\x80"), 2, "attack", 1 },
        { "unknown key with empty value", defaultText + "colour=\n", 2, nullptr, 1 },
        { "version 01", withValue (defaultText, "version", "01"), 2, "version", 0 },
        { "version +1", withValue (defaultText, "version", "+1"), 2, "version", 0 },
        { "version -1", withValue (defaultText, "version", "-1"), 2, "version", 0 },
        { "empty version", "version=\n" + defaultText.substr (10), 2, "version", 0 },
        { "version 1x", withValue (defaultText, "version", "1x"), 2, "version", 0 },
        { "second version line", defaultText + "version=1\n", 2, "version", 1 },
        { "version 2^32", withValue (defaultText, "version", "4294967296"), 1, "version", 0 },
        { "version of 11 digits", withValue (defaultText, "version", "10000000000"), 1, "version", 0 },
        { "missing attack_hi", withoutLine (defaultText, "attack_hi"), 2, "attack_hi", 1 },
        { "missing sensitivity", withoutLine (defaultText, "sensitivity"), 2, "sensitivity", 1 },
        { "duplicate depth", defaultText + "depth=f32:42480000\n", 2, "depth", 1 },
        { "lane mode 4", withValue (defaultText, "lane_mode", "4"), 5, "lane_mode", 1 },
        { "lane mode 12", withValue (defaultText, "lane_mode", "12"), 5, "lane_mode", 1 },
        { "lane mode -1", withValue (defaultText, "lane_mode", "-1"), 5, "lane_mode", 1 },
        { "lane mode 03", withValue (defaultText, "lane_mode", "03"), 2, "lane_mode", 1 },
        { "lane mode +1", withValue (defaultText, "lane_mode", "+1"), 2, "lane_mode", 1 },
        { "lane mode -", withValue (defaultText, "lane_mode", "-"), 2, "lane_mode", 1 },
        { "lane mode 1.0", withValue (defaultText, "lane_mode", "1.0"), 2, "lane_mode", 1 },
        { "engine mode Live", withValue (defaultText, "engine_mode", "Live"), 3, "engine_mode", 1 },
        { "engine mode 1", withValue (defaultText, "engine_mode", "1"), 3, "engine_mode", 1 },
        { "NaN depth", withValue (defaultText, "depth", "f32:7fc00000"), 5, "depth", 1 },
        { "upper-case hex", withValue (defaultText, "depth", "f32:42C80000"), 2, "depth", 1 },
        { "seven hex digits", withValue (defaultText, "depth", "f32:4248000"), 2, "depth", 1 },
        { "nine hex digits", withValue (defaultText, "depth", "f32:424800000"), 2, "depth", 1 },
        { "decimal float", withValue (defaultText, "depth", "50.0"), 2, "depth", 1 },
        { "high attack 0.5 ms", withValue (defaultText, "attack_hi", "f32:3f000000"), 5, "attack_hi", 1 },
        { "low release 5 ms", withValue (defaultText, "release_lo", "f32:40a00000"), 5, "release_lo", 1 },
        { "mix 101", withValue (defaultText, "mix", "f32:42ca0000"), 5, "mix", 1 },
        { "trim +inf", withValue (defaultText, "output_trim_db", "f32:7f800000"), 5, "output_trim_db", 1 },
        { "lane-2 low/mid crossover 18 Hz", withValue (defaultText, "low_mid_hz_b", "f32:41900000"), 5, "bypass", 1 },
        { "low/mid crossover 20001 Hz", withValue (defaultText, "low_mid_hz_a", "f32:469c4200"), 5, "bypass", 1 },
        { "mid/high crossover 19 Hz", withValue (defaultText, "mid_high_hz_a", "f32:41980000"), 5, "bypass", 1 },
        { "NaN crossover", withValue (defaultText, "mid_high_hz_b", "f32:7fc00000"), 5, "bypass", 1 },
        { "bypass yes", withValue (defaultText, "bypass", "yes"), 2, "bypass", 1 },
        { "bypass TRUE", withValue (defaultText, "bypass", "TRUE"), 2, "bypass", 1 },
        { "error after a version keeps it", "version=3\ndepth=50\n", 2, "depth", 3 },
        { "band mix 101", withValue (defaultText, "band_mix_lo_a", "f32:42ca0000"), 5, "band_mix_lo_a", 1 },
        { "input gain 25 dB", withValue (defaultText, "input_gain_db_b", "f32:41c80000"), 5, "input_gain_db_b", 1 },
        { "lane-2 trim 13 dB", withValue (defaultText, "output_trim_db_b", "f32:41500000"), 5, "output_trim_db_b", 1 },
        { "NaN lane-2 trim", withValue (defaultText, "output_trim_db_b", "f32:7fc00000"), 5, "output_trim_db_b", 1 },
        { "gain link on", withValue (defaultText, "input_gain_link", "on"), 2, "input_gain_link", 1 },
        { "duplicate high mix B", defaultText + "band_mix_hi_b=f32:42c80000\n", 2, "band_mix_hi_b", 1 },
        { "upper-case hex mix", withValue (defaultText, "band_mix_mid_a", "f32:42C80000"), 2, "band_mix_mid_a", 1 },
        { "empty auto gain", withValue (defaultText, "output_auto_gain", ""), 2, "output_auto_gain", 1 },
        { "legacy sensitivity 101", "sensitivity=f32:42ca0000\n", 5, "sensitivity", 0 },
        { "legacy lane mode 9", "lane_mode=9\n", 5, "lane_mode", 0 },
        { "legacy engine mode word", "engine_mode=deep\n", 3, "engine_mode", 0 },
        { "legacy band mix -1", "band_mix_hi_a=f32:bf800000\n", 5, "band_mix_hi_a", 0 },
        { "version 0 is legacy", "version=0\nrelease=f32:40a00000\n", 5, "release", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        StateParseResult result;
        {
            // The counter spans only the parse call, so building the case texts is not counted,
            // but no parse in this table may allocate.
            test::AllocationCounter guard;
            result = parseStateText (c.text);
            EXPECT_EQ (guard.count(), 0u);
        }
        EXPECT_EQ (int (result.code), int (c.code));
        // keyText on both sides makes a null key and a named key comparable. The crossover range
        // cases expect bypass as the blamed key, not the crossover line that was edited.
        EXPECT_EQ (keyText (result.key), keyText (c.key));
        EXPECT_EQ (result.version, c.version);
        // A refused parse must hand back zero in these sampled fields rather than defaults or
        // partly read values.
        EXPECT_EQ (result.settings.sensitivity, 0.0f);
        EXPECT_EQ (result.settings.engineMode, 0);
        EXPECT_EQ (result.settings.midHighHzA, 0.0f);
        // No extra may be marked present, including extras read before the failing line.
        for (bool isPresent : result.extras.isPresent)
            EXPECT_FALSE (isPresent);
    }
}

TEST (StateText, AcceptsTextsOfOtherWritersAndOlderFormats)
{
    // Each expected state is the defaults with one field changed, so these cases also show that
    // absent lines keep their defaults.
    EngineSettings loud = defaultSettings();
    loud.sensitivity = 100.0f;

    EngineSettings halfLowMix = defaultSettings();
    halfLowMix.bandMixLoA = 50.0f;

    // Less than half an octave apart, as a host's automation may leave a pair: read as written.
    EngineSettings closeCrossovers = defaultSettings();
    closeCrossovers.lowMidHzA = 1000.0f;
    closeCrossovers.midHighHzA = 1200.0f;
    // The case name ties these two bit patterns to the 1000 and 1200 Hz set above.
    const std::string closeCrossoverText
        = withValue (withValue (defaultText, "low_mid_hz_a", "f32:447a0000"), "mid_high_hz_a", "f32:44960000");

    struct Acceptance
    {
        const char* name;
        std::string text;
        std::uint32_t version;
        EngineSettings expected;
        int extrasPresent;
    };
    // The extras count is ExtraKey::Count whenever the whole of defaultText is present. It is 0
    // for the settings-only and legacy texts, and 1 when a single band mix line is added. Texts
    // with no version line read as version 0, an unknown line is skipped wherever it sits, and the
    // version line may come last.
    const Acceptance cases[] = {
        { "settings-only format", settingsLinesOfDefaults, 1, defaultSettings(), 0 },
        { "unknown line first", "colour=blue\n" + defaultText, 1, defaultSettings(), ExtraKey::Count },
        { "unknown line in the middle", withLine (defaultText, "mix", "mix=f32:42c80000\nzz_9=~!"), 1,
          defaultSettings(), ExtraKey::Count },
        { "version 7", withValue (defaultText, "version", "7"), 7, defaultSettings(), ExtraKey::Count },
        { "largest version", withValue (defaultText, "version", "4294967295"), 4294967295u, defaultSettings(),
          ExtraKey::Count },
        { "lines in another order", withoutLine (defaultText, "version") + "version=1\n", 1, defaultSettings(),
          ExtraKey::Count },
        { "legacy single line", "sensitivity=f32:42c80000\n", 0, loud, 0 },
        { "version 0 single line", "version=0\nsensitivity=f32:42c80000\n", 0, loud, 0 },
        { "legacy unknown line only", "colour=blue\n", 0, defaultSettings(), 0 },
        { "band mix in settings", settingsLinesOfDefaults + "band_mix_lo_a=f32:42480000\n", 1, halfLowMix, 1 },
        { "legacy band mix", "band_mix_lo_a=f32:42480000\n", 0, halfLowMix, 1 },
        { "crossovers 1000/1200 Hz", closeCrossoverText, 1, closeCrossovers, ExtraKey::Count },
        { "legacy crossovers 1000/1200 Hz", "low_mid_hz_a=f32:447a0000\nmid_high_hz_a=f32:44960000\n", 0,
          closeCrossovers, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const StateParseResult result = parseStateText (c.text);
        // ASSERT ends this case on a refusal and prints the blamed key, since the later checks
        // would only repeat the failure.
        ASSERT_EQ (int (result.code), 0) << keyText (result.key);
        EXPECT_EQ (result.key, nullptr);
        EXPECT_EQ (result.version, c.version);
        expectSameSettings (c.expected, result.settings);
        int present = 0;
        for (bool isPresent : result.extras.isPresent)
            present += isPresent ? 1 : 0;
        EXPECT_EQ (present, c.extrasPresent);
    }
}

TEST (StateText, ExtraValuesArePresentOnlyWhenTheirLineIs)
{
    // Only two extra lines follow the settings-only text.
    const std::string text = settingsLinesOfDefaults + "output_trim_db_b=f32:c0400000\n"  // -3 dB
                                                       "output_gain_link=false\n";
    const StateParseResult result = parseStateText (text);
    ASSERT_EQ (int (result.code), 0);
    for (int key = 0; key < ExtraKey::Count; ++key)
    {
        SCOPED_TRACE (extraKeyName (key));
        // Exactly these two keys must be present; every other extra must stay absent even though
        // the text is otherwise complete.
        const bool shouldBePresent = key == ExtraKey::OutputTrimDbB || key == ExtraKey::OutputGainLink;
        EXPECT_EQ (result.extras.isPresent[std::size_t (key)], shouldBePresent);
    }
    EXPECT_EQ (result.extras.values[ExtraKey::OutputTrimDbB], -3.0f);
    // The false link is stored as 0.0f, so boolean extras share the float value array.
    EXPECT_EQ (result.extras.values[ExtraKey::OutputGainLink], 0.0f);
    // Writing back reproduces the text, so absent extras write no line and present ones come out
    // in the same order.
    EXPECT_EQ (writeStateText (result.settings, result.extras), text);
}

// Random in-range settings and extras: what a host can save.
class RandomState
{
public:
    // A fixed seed makes every run produce the same sequence of states.
    explicit RandomState (std::uint32_t seed) : random (seed) {}

    float uniform (float low, float high) { return std::uniform_real_distribution<float> (low, high) (random); }

    EngineSettings settings()
    {
        EngineSettings s;
        // Every float field reachable through settingFieldPointer gets a value from -100 to 2100,
        // and indices where it returns null are skipped. sanitiseSettings then has to bring the
        // whole state into range.
        for (int index = 0; index < engineSettingsValueCount; ++index)
            if (float* value = settingFieldPointer (s, index))
                *value = uniform (-100.0f, 2100.0f);
        s.lowMidHzA = uniform (0.0f, 21000.0f);
        s.midHighHzA = uniform (0.0f, 21000.0f);
        s.outputTrimDb = uniform (-30.0f, 15.0f);
        // These ranges include values the parser refuses, such as lane 4 and -1, so sanitising has
        // out-of-range choices to handle.
        s.laneMode = std::uniform_int_distribution<std::int32_t> (-1, 4) (random);
        s.engineMode = std::uniform_int_distribution<std::int32_t> (-1, 3) (random);
        s.bypass = std::uniform_int_distribution<int> (0, 1) (random) == 1;
        return sanitiseSettings (s);
    }

    StateExtras extras()
    {
        StateExtras e;
        for (std::size_t key = 0; key < ExtraKey::Count; ++key)
        {
            e.values[key] = uniform (-30.0f, 110.0f);
            // Draws 1 to 3 of 0..3 mark an extra present, about three times in four, so texts with
            // some extras missing are also covered.
            e.isPresent[key] = std::uniform_int_distribution<int> (0, 3) (random) != 0;
        }
        return sanitiseStateExtras (e);
    }

private:
    std::mt19937 random;
};

TEST (StateText, TextToSettingsToTextIsByteIdentical)
{
    // The fixed seed and trial count make a failure reproducible, and the trial number in each
    // message identifies the state.
    constexpr std::uint32_t seed = 7031;
    constexpr int trials = 2000;
    RandomState generator (seed);
    for (int trial = 0; trial < trials; ++trial)
    {
        const std::string text = writeStateText (generator.settings(), generator.extras());
        const StateParseResult parsed = parseStateText (text);
        ASSERT_EQ (int (parsed.code), 0) << "trial " << trial << ", key " << keyText (parsed.key) << "\n" << text;
        // Both assertions stop the loop at the first failing trial, and this one demands that the
        // rewritten text equal the first byte for byte.
        ASSERT_EQ (writeStateText (parsed.settings, parsed.extras), text) << "trial " << trial;
    }
}

TEST (StateText, KeyIndexAndNameAgree)
{
    // Each index below Count must have a name, and looking that name up must give the index back.
    for (int key = 0; key < StateKey::Count; ++key)
    {
        SCOPED_TRACE (key);
        ASSERT_NE (stateKeyName (key), nullptr);
        EXPECT_EQ (int (stateKeyIndex (stateKeyName (key))), key);
    }

    struct Case
    {
        int index;
        const char* name;
    };
    // Per this table, version is index 254 and 255 has no name. Other indices from 27 upward, and
    // -1, fall back to sensitivity, the name of index 0.
    const Case names[] = {
        { 0, "sensitivity" }, { 4, "lane_mode" }, { 8, "mix" }, { 11, "low_mid_hz_a" }, { 14, "mid_high_hz_b" },
        { 21, "sharpness_focus_lo" }, { 26, "release_hi" }, { 254, "version" }, { 255, nullptr },
        { 27, "sensitivity" }, { 100, "sensitivity" }, { 253, "sensitivity" }, { -1, "sensitivity" },
    };
    for (const auto& c : names)
    {
        SCOPED_TRACE (c.index);
        EXPECT_EQ (keyText (stateKeyName (c.index)), keyText (c.name));
    }

    // Lookup is exact: case changes, a trailing space, prefixes, a longer name and a trailing line
    // feed all give Unknown. band_mix_lo_a is unknown here because it is an extra key, not a state
    // key.
    const char* unknownKeys[] = { "", "Depth", "depth ", "dept", "depth_", "band_mix_lo_a", "versions", "mix\n" };
    for (const char* key : unknownKeys)
    {
        SCOPED_TRACE (key);
        EXPECT_EQ (int (stateKeyIndex (key)), int (StateKey::Unknown));
    }
    EXPECT_EQ (int (stateKeyIndex ("version")), int (StateKey::Version));
}

TEST (StateText, TextWithEmbeddedZeroBytesIsReadOnlyToItsGivenLength)
{
    // The zero byte sits on a line of its own, which is malformed, so the full string is refused
    // with code 2.
    const std::string withZero = std::string ("sensitivity=f32:42c80000\n") + '\0' + "\n";
    EXPECT_EQ (int (parseStateText (withZero).code), 2);

    // The view stops before the zero byte: the first line alone is a complete legacy text.
    const std::string_view firstLine (withZero.data(), withZero.find ('\0'));
    // Parsing is bounded by the view's length, not by a terminating zero, so the same bytes are
    // accepted as a legacy text.
    EXPECT_EQ (int (parseStateText (firstLine).code), 0);
}

} // namespace
} // namespace brindlewood::quenchlet
