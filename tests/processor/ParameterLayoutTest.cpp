/*
 * Checks the parameter layout that a test host tree exposes against a hand-written table: IDs,
 * names, ranges, skews, steps, defaults, labels, JUCE parameter classes and host order. Further
 * tests cover the texts of the choice parameters, the absence of a "mix" parameter, how the skewed
 * crossover ranges map a normalised value, the raw value of a choice, and whether the shared ID
 * and settings tables agree with the tree. The fixture finds a parameter by ID, and
 * rawAfterSetting drives a parameter the way a host does, then reads back the tree's stored value.
 */
#include "processor/ParameterLayout.h"

#include "engine/settings/EngineSettings.h"
#include "helpers/ParameterTreeHost.h"
#include "engine/settings/ParameterFacts.h"
#include "processor/GainLinks.h"

#include <gtest/gtest.h>

#include <string>

namespace brindlewood::quenchlet
{
namespace
{

// Says which JUCE class each table entry must be: AudioParameterFloat, AudioParameterChoice or
// AudioParameterBool.
enum class Kind
{
    Continuous,
    Choice,
    Switch
};

// One row of the expected table. start, end, step and skew mirror the fields of the
// NormalisableRange, defaultValue is in the parameter's own units rather than 0..1, and an empty
// label means no unit.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    Kind kind;
    float start;
    float end;
    float step;
    float skew;
    float defaultValue;
    const char* label;
};

// The host-facing parameter table, in host order.
const ExpectedParameter expectedParameters[] = {
    { "sensitivity", "Sensitivity", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "depth", "Depth", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "character_guard", "Character Guard", Kind::Continuous, 0, 100, 0.1f, 1, 60, "%" },
    { "sharpness_focus", "Sharpness Focus", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "lane_mode", "Lane Mode", Kind::Choice, 0, 3, 1, 1, 0, "" },
    { "engine_mode", "Engine Mode", Kind::Choice, 0, 2, 1, 1, 1, "" },
    { "attack", "Attack", Kind::Continuous, 1, 250, 0.1f, 1, 15, "ms" },
    { "release", "Release", Kind::Continuous, 10, 2000, 0.1f, 1, 150, "ms" },
    { "output_trim_db", "Output Trim", Kind::Continuous, -24, 12, 0.1f, 1, 0, "dB" },
    { "bypass", "Bypass", Kind::Switch, 0, 1, 1, 1, 0, "" },
    { "input_gain_link", "Input Gain Link", Kind::Switch, 0, 1, 1, 1, 1, "" },
    { "output_gain_link", "Output Gain Link", Kind::Switch, 0, 1, 1, 1, 1, "" },
    { "input_auto_gain", "Input Auto Gain", Kind::Switch, 0, 1, 1, 1, 0, "" },
    { "output_auto_gain", "Output Auto Gain", Kind::Switch, 0, 1, 1, 1, 0, "" },
    { "input_gain_db_a", "Input Gain A", Kind::Continuous, -24, 24, 0.1f, 1, 0, "dB" },
    { "input_gain_db_b", "Input Gain B", Kind::Continuous, -24, 24, 0.1f, 1, 0, "dB" },
    { "output_trim_db_b", "Output Trim B", Kind::Continuous, -24, 12, 0.1f, 1, 0, "dB" },
    { "lowMidHz1", "Low/Mid A", Kind::Continuous, 20, 20000, 1, 0.25f, 20, "Hz" },
    { "lowMidHz2", "Low/Mid B", Kind::Continuous, 20, 20000, 1, 0.25f, 20, "Hz" },
    { "midHighHz1", "Mid/High A", Kind::Continuous, 20, 20000, 1, 0.25f, 20000, "Hz" },
    { "midHighHz2", "Mid/High B", Kind::Continuous, 20, 20000, 1, 0.25f, 20000, "Hz" },
    { "sensLo", "Low Sens", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "sensHi", "High Sens", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "depthLo", "Low Depth", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "depthHi", "High Depth", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "guardLo", "Low Guard", Kind::Continuous, 0, 100, 0.1f, 1, 60, "%" },
    { "guardHi", "High Guard", Kind::Continuous, 0, 100, 0.1f, 1, 60, "%" },
    { "focusLo", "Low Focus", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "focusHi", "High Focus", Kind::Continuous, 0, 100, 0.1f, 1, 50, "%" },
    { "attackLo", "Low Attack", Kind::Continuous, 1, 250, 0.1f, 1, 15, "ms" },
    { "attackHi", "High Attack", Kind::Continuous, 1, 250, 0.1f, 1, 15, "ms" },
    { "releaseLo", "Low Release", Kind::Continuous, 10, 2000, 0.1f, 1, 150, "ms" },
    { "releaseHi", "High Release", Kind::Continuous, 10, 2000, 0.1f, 1, 150, "ms" },
    { "bandMixLo1", "Low Mix A", Kind::Continuous, 0, 100, 0.1f, 1, 100, "%" },
    { "bandMixLo2", "Low Mix B", Kind::Continuous, 0, 100, 0.1f, 1, 100, "%" },
    { "bandMixMid1", "Mid Mix A", Kind::Continuous, 0, 100, 0.1f, 1, 100, "%" },
    { "bandMixMid2", "Mid Mix B", Kind::Continuous, 0, 100, 0.1f, 1, 100, "%" },
    { "bandMixHi1", "High Mix A", Kind::Continuous, 0, 100, 0.1f, 1, 100, "%" },
    { "bandMixHi2", "High Mix B", Kind::Continuous, 0, 100, 0.1f, 1, 100, "%" },
};

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // Looks a parameter up by ID and records a failure that names the ID when the tree has none.
    juce::RangedAudioParameter& parameter (const char* id)
    {
        auto* found = host.tree.getParameter (id);
        EXPECT_NE (found, nullptr) << id;
        return *found;
    }

    // Sets a parameter by its normalised value, as a host does, and reads the tree's raw value back.
    float rawAfterSetting (const char* id, float normalised)
    {
        // The host works in 0..1. The parameter maps that value through its range, including skew
        // and step, before the tree stores it.
        parameter (id).setValueNotifyingHost (normalised);
        // getRawParameterValue returns an atomic holding the value in parameter units, which is
        // what the processing reads.
        return host.tree.getRawParameterValue (id)->load();
    }

    test::ParameterTreeHost host;
};

TEST_F (ParameterLayoutTest, HostSeesThe39ParametersInTableOrderWithTheirRangesDefaultsAndLabels)
{
    const auto& parameters = host.processor.getParameters();
    // Both the table and the parameterCount constant must match the tree, so all three agree on 39
    // parameters.
    ASSERT_EQ (parameters.size(), int (std::size (expectedParameters)));
    ASSERT_EQ (parameters.size(), parameterCount);

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& expected = expectedParameters[index];
        SCOPED_TRACE (expected.id);
        // ASSERT_NE leaves the whole test body, not just this turn of the loop, so one parameter
        // that is not ranged ends every later check.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (ranged, nullptr);

        EXPECT_EQ (ranged->getParameterID(), juce::String (expected.id));
        // The shared parameterIdsInHostOrder list must name the same ID at the same index as the
        // tree.
        EXPECT_EQ (std::string (parameterIdsInHostOrder[std::size_t (index)]), expected.id);
        EXPECT_EQ (ranged->getVersionHint(), 1);
        // A maximum length of 100 keeps names from being shortened, so the full name is compared.
        EXPECT_EQ (ranged->getName (100), juce::String (expected.name));
        EXPECT_EQ (ranged->getLabel(), juce::String (expected.label));

        const auto& range = ranged->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, expected.start);
        EXPECT_FLOAT_EQ (range.end, expected.end);
        // The interval is the snapping step: 0.1 for the continuous controls, 1 for choices and
        // switches, and 1 Hz for the crossovers.
        EXPECT_FLOAT_EQ (range.interval, expected.step);
        // A skew of 1 is linear; only the four crossovers use 0.25.
        EXPECT_FLOAT_EQ (range.skew, expected.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is held normalised, so it is converted back to units before the comparison.
        // The 1e-3 tolerance allows for the float round trip.
        EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getDefaultValue()), expected.defaultValue, 1e-3f);
        // Before anything is changed, the tree's raw value must already equal the default.
        EXPECT_NEAR (host.tree.getRawParameterValue (expected.id)->load(), expected.defaultValue, 1e-3f);

        switch (expected.kind)
        {
            case Kind::Continuous: EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (ranged), nullptr); break;
            case Kind::Choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (ranged), nullptr); break;
            case Kind::Switch: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (ranged), nullptr); break;
        }
    }
}

TEST_F (ParameterLayoutTest, ChoiceParametersShowTheirTexts)
{
    auto* laneMode = dynamic_cast<juce::AudioParameterChoice*> (&parameter (ParamIds::laneMode));
    auto* engineMode = dynamic_cast<juce::AudioParameterChoice*> (&parameter (ParamIds::engineMode));
    ASSERT_NE (laneMode, nullptr);
    ASSERT_NE (engineMode, nullptr);
    EXPECT_EQ (laneMode->choices,
               juce::StringArray ({ "L/R Linked", "L/R Independent", "M/S Linked", "M/S Independent" }));
    EXPECT_EQ (engineMode->choices, juce::StringArray ({ "Live", "Quality/Studio", "Deep" }));
    // Defaults traced from the table: lane_mode default 0 gives "L/R Linked", and engine_mode
    // default 1 gives "Quality/Studio".
    EXPECT_EQ (laneMode->getCurrentValueAsText(), "L/R Linked");
    EXPECT_EQ (engineMode->getCurrentValueAsText(), "Quality/Studio");
}

TEST_F (ParameterLayoutTest, NoParameterCarriesTheMixId)
{
    // The settings side has a MainParam::Mix, but the tree must neither register a parameter nor a
    // raw value under "mix".
    EXPECT_EQ (host.tree.getParameter ("mix"), nullptr);
    EXPECT_EQ (host.tree.getRawParameterValue ("mix"), nullptr);
}

TEST_F (ParameterLayoutTest, CrossoverAtHalfTravelReadsTheSkewedSnappedFrequency)
{
    // 20 + 19980 * 0.5^4 = 1268.75 Hz, snapped to the 1 Hz step.
    for (const char* id : { ParamIds::lowMidHz1, ParamIds::lowMidHz2, ParamIds::midHighHz1, ParamIds::midHighHz2 })
    {
        SCOPED_TRACE (id);
        // All four crossovers share one range. Without the 1 Hz step the raw value would read
        // 1268.75.
        EXPECT_FLOAT_EQ (rawAfterSetting (id, 0.5f), 1269.0f);
    }
}

TEST_F (ParameterLayoutTest, ChoiceParametersReportTheirIndexAsRawValue)
{
    // convertTo0to1 of an index gives the host value for that choice, and the raw value read back
    // must be the index itself: 0 to 3 for the four lane modes.
    for (int index = 0; index <= 3; ++index)
        EXPECT_FLOAT_EQ (rawAfterSetting (ParamIds::laneMode, parameter (ParamIds::laneMode).convertTo0to1 (float (index))),
                         float (index));
    // Engine mode has three choices, so its indices run from 0 to 2.
    for (int index = 0; index <= 2; ++index)
        EXPECT_FLOAT_EQ (rawAfterSetting (ParamIds::engineMode, parameter (ParamIds::engineMode).convertTo0to1 (float (index))),
                         float (index));
}

TEST_F (ParameterLayoutTest, SharedIdTablesNameParametersOfTheTree)
{
    for (int mainParam = 0; mainParam < MainParam::Count; ++mainParam)
    {
        // Mix has no tree parameter, so it is skipped.
        if (mainParam == MainParam::Mix)
            continue;
        SCOPED_TRACE (paramIdFor (mainParam));
        // The range comes from the tree parameter for the ID that paramIdFor names, so this check
        // also proves that each ID exists in the tree.
        const auto& range = parameter (paramIdFor (mainParam)).getNormalisableRange();
        // The settings table and the parameters must agree, or a snapshot would clamp what the user set.
        EXPECT_FLOAT_EQ (range.start, settingMinimum (mainParam));
        EXPECT_FLOAT_EQ (range.end, settingMaximum (mainParam));
        // The tree's starting value must equal the settings default for the same MainParam.
        EXPECT_NEAR (host.tree.getRawParameterValue (paramIdFor (mainParam))->load(), settingDefault (mainParam), 1e-3f);
    }

    EngineSettings defaults = defaultSettings();
    for (int band = 0; band < BandParam::Count; ++band)
    {
        SCOPED_TRACE (bandParamIds[std::size_t (band)]);
        // Band defaults are read from the settings fields at index 11 + band, so band 0 is
        // compared with field 11. bandParamIds must follow that field order.
        const float expectedDefault = *settingFieldPointer (defaults, 11 + band);
        EXPECT_NEAR (host.tree.getRawParameterValue (bandParamIds[std::size_t (band)])->load(), expectedDefault, 1e-3f);
    }

    // Every ID that GainLinks watches must exist in the tree.
    for (const char* id : GainLinks::watchedParameterIds)
        EXPECT_NE (host.tree.getParameter (id), nullptr) << id;
}

} // namespace
} // namespace brindlewood::quenchlet
