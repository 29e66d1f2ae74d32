/*
 * Checks the plug-in's parameter extension against the ExpectedParameters table: order, the ids
 * expectedParamId derives from each id string, names, flags, ranges, defaults, text formatting and
 * parsing, how host values are clamped and stepped, and which values the plug-in reports back in a
 * flush. Each test gets a fresh fixture with its own module, host and instance, and SetUp fetches
 * the params extension. The helpers look up info by id string, format a value and parse text, and
 * each returns an empty optional when the plug-in call fails.
 */
#include "host/clap/ClapTestInstance.h"
#include "host/clap/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace brindlewood::quenchlet::test
{
namespace
{

// Buffer size handed to value_to_text; it is large enough for every label these tests expect.
constexpr uint32_t textCapacity = 256;

// Members are built in declaration order (module, host, then the instance that needs both) before
// SetUp runs, so SetUp only has to check the result.
class ClapParamsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test can dereference a null params.
        ASSERT_TRUE (instance.isValid()) << module.error();
        params = instance.params();
        ASSERT_NE (params, nullptr);
    }

    // Linear scan over every index. Entries whose get_info fails are skipped, and nullopt comes
    // back when no id matches, for example for a name the plug-in does not have.
    std::optional<clap_param_info_t> infoFor (const char* idString) const
    {
        for (uint32_t i = 0; i < params->count (instance.get()); ++i)
        {
            clap_param_info_t info {};

            if (params->get_info (instance.get(), i, &info) && info.id == expectedParamId (idString))
                return info;
        }

        return std::nullopt;
    }

    std::optional<std::string> textOf (clap_id id, double value) const
    {
        // Zero-filled, so the string read back ends at a terminator even when the plug-in writes
        // nothing.
        std::array<char, textCapacity> buffer {};

        if (! params->value_to_text (instance.get(), id, value, buffer.data(), textCapacity))
            return std::nullopt;

        return std::string (buffer.data());
    }

    std::optional<double> parse (clap_id id, const char* text) const
    {
        double value = 0.0;

        // On failure the value written, if any, is discarded and the caller sees an empty
        // optional.
        if (! params->text_to_value (instance.get(), id, text, &value))
            return std::nullopt;

        return value;
    }

    ClapModule module;
    TestHost host;
    // Declared after module and host because it is built from them.
    PluginInstance instance { module, host };
    const clap_plugin_params_t* params = nullptr;
};

TEST_F (ClapParamsTest, ListsTheParametersInOrderUnderTheirHashedIds)
{
    const uint32_t count = params->count (instance.get());
    EXPECT_EQ (count, expectedParameters.size());

    // Capping at the smaller count lets a count mismatch fail only the check above instead of
    // indexing past the table.
    for (uint32_t i = 0; i < std::min<uint32_t> (count, expectedParameters.size()); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.idString);
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (instance.get(), i, &info));
        EXPECT_EQ (info.id, expectedParamId (expected.idString));
        EXPECT_STREQ (info.name, expected.name);
        // An empty module path places every parameter at the top level of the host's list.
        EXPECT_STREQ (info.module, "");
        EXPECT_NE (info.flags & CLAP_PARAM_IS_AUTOMATABLE, 0u);
        // bypass is an ordinary parameter: the module offers no host bypass of its own.
        EXPECT_EQ (info.flags & CLAP_PARAM_IS_BYPASS, 0u);

        double value = 0.0;
        ASSERT_TRUE (params->get_value (instance.get(), info.id, &value));
        EXPECT_DOUBLE_EQ (value, info.default_value) << "a new instance starts at its defaults";
    }

    clap_param_info_t pastTheEnd {};
    // Index count is one past the last entry and must be refused.
    EXPECT_FALSE (params->get_info (instance.get(), count, &pastTheEnd));
}

TEST_F (ClapParamsTest, DescribesRangesDefaultsAndStepsInPlainValues)
{
    struct Case
    {
        const char* idString;
        double minValue;
        double maxValue;
        double defaultValue;
        bool isStepped;
        bool isEnum;
    };

    // Ranges are in plain units, not normalized to 0..1; bypass and input_gain_link are two-state
    // switches, stepped but not enums.
    const Case cases[] {
        { "sensitivity", 0.0, 100.0, 50.0, false, false },
        { "lane_mode", 0.0, 3.0, 0.0, true, true },
        { "engine_mode", 0.0, 2.0, 1.0, true, true },
        { "attack", 1.0, 250.0, 15.0, false, false },
        { "release", 10.0, 2000.0, 150.0, false, false },
        { "output_trim_db", -24.0, 12.0, 0.0, false, false },
        { "bypass", 0.0, 1.0, 0.0, true, false },
        { "input_gain_link", 0.0, 1.0, 1.0, true, false },
        { "input_gain_db_a", -24.0, 24.0, 0.0, false, false },
        { "lowMidHz1", 20.0, 20000.0, 20.0, false, false },
        { "midHighHz2", 20.0, 20000.0, 20000.0, false, false },
        { "bandMixHi2", 0.0, 100.0, 100.0, false, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.idString);
        const auto info = infoFor (c.idString);
        ASSERT_TRUE (info.has_value());
        EXPECT_DOUBLE_EQ (info->min_value, c.minValue);
        EXPECT_DOUBLE_EQ (info->max_value, c.maxValue);
        EXPECT_DOUBLE_EQ (info->default_value, c.defaultValue);
        EXPECT_EQ ((info->flags & CLAP_PARAM_IS_STEPPED) != 0, c.isStepped);
        EXPECT_EQ ((info->flags & CLAP_PARAM_IS_ENUM) != 0, c.isEnum);
    }
}

TEST_F (ClapParamsTest, FormatsValuesWithTheirUnitsAndParsesThemBack)
{
    struct Case
    {
        const char* idString;
        double value;
        const char* text;
    };

    // Continuous values print one decimal and their unit, crossovers print whole hertz, and enums
    // print their label.
    const Case cases[] {
        { "sensitivity", 50.0, "50.0 %" },
        { "output_trim_db", -6.0, "-6.0 dB" },
        { "attack", 15.0, "15.0 ms" },
        { "lowMidHz1", 1000.0, "1000 Hz" },
        { "engine_mode", 0.0, "Live" },
        { "engine_mode", 1.0, "Quality/Studio" },
        { "engine_mode", 2.0, "Deep" },
        { "lane_mode", 3.0, "M/S Independent" },
        { "bypass", 1.0, "On" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto id = expectedParamId (c.idString);
        EXPECT_EQ (textOf (id, c.value), c.text);
        // Parsing the printed text must give back exactly the value it came from.
        EXPECT_EQ (parse (id, c.text), c.value);
    }

    // Users type numbers without the unit, and choices in any case.
    EXPECT_EQ (parse (expectedParamId ("sensitivity"), "  73.5 "), 73.5);
    // Choice names match regardless of case, and a choice can also be typed as its index.
    EXPECT_EQ (parse (expectedParamId ("engine_mode"), "deep"), 2.0);
    EXPECT_EQ (parse (expectedParamId ("engine_mode"), "1"), 1.0);
}

TEST_F (ClapParamsTest, EveryParameterRoundTripsThroughItsTextAtItsEndsAndDefault)
{
    // The ends and defaults in the table are all whole or one-decimal numbers, so their texts
    // should reproduce them up to small float drift.
    constexpr double tolerance = 1e-4;

    for (uint32_t i = 0; i < params->count (instance.get()); ++i)
    {
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (instance.get(), i, &info));
        SCOPED_TRACE (info.name);

        for (const double value : { info.min_value, info.default_value, info.max_value })
        {
            const auto text = textOf (info.id, value);
            ASSERT_TRUE (text.has_value());
            const auto parsed = parse (info.id, text->c_str());
            ASSERT_TRUE (parsed.has_value()) << *text;
            EXPECT_NEAR (*parsed, value, tolerance) << *text;
        }
    }
}

TEST_F (ClapParamsTest, RefusesTextsThatAreNoValueAndIdsItDoesNotHave)
{
    EXPECT_FALSE (parse (expectedParamId ("sensitivity"), "loud").has_value());
    EXPECT_FALSE (parse (expectedParamId ("sensitivity"), "").has_value());
    EXPECT_FALSE (parse (expectedParamId ("engine_mode"), "Medium").has_value());
    // engine_mode only has the indices 0 to 2, so 7 must be refused rather than clamped.
    EXPECT_FALSE (parse (expectedParamId ("engine_mode"), "7").has_value());

    // mix is not one of this plug-in's parameters, so every call on its id must fail.
    const clap_id unknown = expectedParamId ("mix");
    double value = 0.0;
    std::array<char, textCapacity> buffer {};
    EXPECT_FALSE (params->get_value (instance.get(), unknown, &value));
    EXPECT_FALSE (params->value_to_text (instance.get(), unknown, 1.0, buffer.data(), textCapacity));
    EXPECT_FALSE (parse (unknown, "1").has_value());
    // A zero capacity leaves no room even for the terminator, so formatting must fail.
    EXPECT_FALSE (params->value_to_text (instance.get(), expectedParamId ("depth"), 1.0, buffer.data(), 0));
}

TEST_F (ClapParamsTest, FlushAppliesHostValuesInsideTheirRangeAndStep)
{
    struct Case
    {
        const char* idString;
        double sent;
        double expected;
    };

    // Crossovers step by 1 Hz through a skewed range; values outside a range are held at its end.
    const Case cases[] {
        { "sensitivity", 73.4, 73.4 },
        { "lowMidHz1", 1268.75, 1269.0 },
        { "midHighHz1", 5000.0, 5000.0 },
        { "release", 5000.0, 2000.0 },
        { "engine_mode", 2.0, 2.0 },
        { "bypass", 1.0, 1.0 },
    };

    constexpr double tolerance = 1e-3;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.idString);
        // For example, 1268.75 Hz is rounded to the 1 Hz step as 1269, and a release of 5000 ms is
        // held at its 2000 ms maximum.
        instance.setParam (expectedParamId (c.idString), c.sent);
        EXPECT_NEAR (instance.value (expectedParamId (c.idString)), c.expected, tolerance);
    }
}

// The host's own change is not echoed back. The processor moves the linked gain itself (on its
// message-thread timer), outside any process or flush: the plug-in must ask the host for a
// flush and report the new value in it.
TEST_F (ClapParamsTest, ReportsTheLinkedGainItMovesButNeverEchoesTheHost)
{
    constexpr double gainDb = 6.0;
    const clap_id gainA = expectedParamId ("input_gain_db_a");
    const clap_id gainB = expectedParamId ("input_gain_db_b");
    // Builds, for one id, a predicate that matches only parameter-value events for that id.
    const auto isValueFor = [] (clap_id id)
    { return [id] (const OutputEvent& e) { return e.type == CLAP_EVENT_PARAM_VALUE && e.paramId == id; }; };

    EventLists hostChange;
    hostChange.addParamValue (gainA, gainDb);
    // The flush carries the host's own change of gain A; the plug-in must take it without pushing
    // it back.
    params->flush (instance.get(), hostChange.in(), hostChange.out());
    EXPECT_EQ (std::count_if (hostChange.pushed().begin(), hostChange.pushed().end(), isValueFor (gainA)), 0);

    // The link is on by default, so the timer-driven processor must move gain B to the same 6 dB.
    ASSERT_TRUE (runTimersUntil (instance, host, [&] { return instance.value (gainB) == gainDb; }))
        << "the input gain link is on by default";
    // The plug-in moved gain B outside any process or flush, so it must have asked the host for
    // one.
    EXPECT_GE (host.flushRequests.load(), 1);

    EventLists requested;
    params->flush (instance.get(), requested.in(), requested.out());
    const auto& pushed = requested.pushed();
    EXPECT_EQ (std::count_if (pushed.begin(), pushed.end(), isValueFor (gainA)), 0);
    // In the requested flush, exactly one event must report gain B at its new value, while gain A
    // still goes unreported.
    ASSERT_EQ (std::count_if (pushed.begin(), pushed.end(), isValueFor (gainB)), 1);
    EXPECT_DOUBLE_EQ (std::find_if (pushed.begin(), pushed.end(), isValueFor (gainB))->value, gainDb);
}

} // namespace
} // namespace brindlewood::quenchlet::test
