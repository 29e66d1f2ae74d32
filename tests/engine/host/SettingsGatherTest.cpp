/*
 * Checks how gatherSettings turns the engine host's cached raw parameter values into an
 * EngineSettings snapshot, and what it reports through its out flag about whether each value had a
 * live pointer. The fixture owns one atomic per main and band parameter, each seeded with its
 * default, plus pointer arrays that tests redirect or null to model a missing parameter. A strict
 * gather reads only those pointers; it fills a null one with the field's default and clears the
 * flag. A non-strict gather falls back to the parameter tree, then to the default, and keeps the
 * flag set. Non-finite values take defaults, and finite ones are clamped or rounded into range.
 */
#include "engine/host/SettingsGather.h"

#include "helpers/AllocationCounter.h"
#include "helpers/ParameterTreeHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

namespace brindlewood::quenchlet
{
namespace
{

// Quiet NaN and infinity are the non-finite raw values a store can be left holding.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Stand-ins for the raw parameter values the engine host caches. Unlike the tree's own values they
// can hold anything a broken host or a race could leave there.
class SettingsGatherTest : public ::testing::Test
{
protected:
    // Every store starts at its default, so a test that changes one slot sees defaults everywhere
    // else. Main defaults come from settingDefault by index, and band defaults are read out of a
    // default record through settingFieldPointer. Each pointer starts aimed at its own store,
    // which models a host that found every parameter.
    SettingsGatherTest()
    {
        EngineSettings defaults = defaultSettings();
        for (int i = 0; i < MainParam::Count; ++i)
        {
            mainStore[std::size_t (i)].store (settingDefault (i));
            mainValues[std::size_t (i)] = &mainStore[std::size_t (i)];
        }
        for (int i = 0; i < BandParam::Count; ++i)
        {
            bandStore[std::size_t (i)].store (*settingFieldPointer (defaults, 11 + i));
            bandValues[std::size_t (i)] = &bandStore[std::size_t (i)];
        }
    }

    // Passes the pointer arrays as they stand, so any slot a test has nulled counts as missing;
    // the completeness flag lands in ok.
    EngineSettings gather (const juce::AudioProcessorValueTreeState* tree, bool strict)
    {
        return gatherSettings (mainValues, bandValues, tree, strict, ok);
    }

    std::array<std::atomic<float>, MainParam::Count> mainStore;
    std::array<std::atomic<float>, BandParam::Count> bandStore;
    std::array<std::atomic<float>*, MainParam::Count> mainValues {};
    std::array<std::atomic<float>*, BandParam::Count> bandValues {};
    // Starts false, so an EXPECT_TRUE on it can only pass if gatherSettings sets it.
    bool ok = false;
};

TEST_F (SettingsGatherTest, RawValuesBecomeASanitisedSnapshot)
{
    // Each case writes one raw value into one slot, gathers strictly without a tree, and reads one
    // field back. read turns int and bool fields into float so that every case shares one
    // comparison.
    struct Case
    {
        const char* name;
        bool isBand;
        int index;
        float raw;
        std::function<float (const EngineSettings&)> read;
        float expected;
    };
    const auto laneMode = [] (const EngineSettings& s) { return float (s.laneMode); };
    const auto engineMode = [] (const EngineSettings& s) { return float (s.engineMode); };
    const auto bypass = [] (const EngineSettings& s) { return s.bypass ? 1.0f : 0.0f; };
    // Lane mode rounds half to even before its range check: 2.5 gives 2, while 3.5 gives 4, which
    // is out of range and falls back to 0, as do -1, -3e9 and NaN. Engine mode out of range falls
    // back to 1 instead, and bypass is on from 0.5 upward. In the last case, half an octave below
    // a 25 Hz mid/high crossover is 25 / 1.414 = 17.7 Hz, which is under 20 Hz, so the pair
    // becomes 20 Hz and 28.28 Hz.
    const Case cases[] = {
        { "NaN sensitivity", false, MainParam::Sensitivity, nan, [] (auto& s) { return s.sensitivity; }, 50.0f },
        { "+inf release", false, MainParam::Release, inf, [] (auto& s) { return s.releaseMs; }, 150.0f },
        { "5000 ms release", false, MainParam::Release, 5000.0f, [] (auto& s) { return s.releaseMs; }, 2000.0f },
        { "trim -40 dB", false, MainParam::OutputTrimDb, -40.0f, [] (auto& s) { return s.outputTrimDb; }, -24.0f },
        { "lane mode 2.5 rounds to even", false, MainParam::LaneMode, 2.5f, laneMode, 2.0f },
        { "lane mode 3.5 rounds to 4, then 0", false, MainParam::LaneMode, 3.5f, laneMode, 0.0f },
        { "lane mode 1.5 rounds to even", false, MainParam::LaneMode, 1.5f, laneMode, 2.0f },
        { "lane mode 0.5 rounds to even", false, MainParam::LaneMode, 0.5f, laneMode, 0.0f },
        { "lane mode 2.6", false, MainParam::LaneMode, 2.6f, laneMode, 3.0f },
        { "lane mode -1", false, MainParam::LaneMode, -1.0f, laneMode, 0.0f },
        { "lane mode -3e9", false, MainParam::LaneMode, -3.0e9f, laneMode, 0.0f },
        { "lane mode NaN", false, MainParam::LaneMode, nan, laneMode, 0.0f },
        { "engine mode 7", false, MainParam::EngineMode, 7.0f, engineMode, 1.0f },
        { "engine mode 1e10", false, MainParam::EngineMode, 1.0e10f, engineMode, 1.0f },
        { "engine mode 2.4", false, MainParam::EngineMode, 2.4f, engineMode, 2.0f },
        { "engine mode -0.4", false, MainParam::EngineMode, -0.4f, engineMode, 0.0f },
        { "bypass 0.5", false, MainParam::Bypass, 0.5f, bypass, 1.0f },
        { "bypass 0.49", false, MainParam::Bypass, 0.49f, bypass, 0.0f },
        { "bypass NaN", false, MainParam::Bypass, nan, bypass, 0.0f },
        { "mix slot is never read", false, MainParam::Mix, 3.0f, [] (auto& s) { return s.mix; }, 100.0f },
        { "NaN high attack", true, BandParam::AttackHi, nan, [] (auto& s) { return s.attackMsHi; }, 15.0f },
        { "low guard 42", true, BandParam::GuardLo, 42.0f, [] (auto& s) { return s.characterGuardLo; }, 42.0f },
        { "high mix B 150", true, BandParam::BandMixHi2, 150.0f, [] (auto& s) { return s.bandMixHiB; }, 100.0f },
        { "mid mix A 30", true, BandParam::BandMixMid1, 30.0f, [] (auto& s) { return s.bandMixMidA; }, 30.0f },
        { "lane-2 mid/high 25 Hz", true, BandParam::MidHighHz2, 25.0f, [] (auto& s) { return s.midHighHzB; }, 28.284271f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // isBand chooses between the two arrays, because main and band indices are separate enums
        // over separate stores.
        auto& store = c.isBand ? bandStore[std::size_t (c.index)] : mainStore[std::size_t (c.index)];
        const float previous = store.load();
        store.store (c.raw);
        const EngineSettings settings = gather (nullptr, true);
        // Restores the slot before checking, so the next case again starts from defaults
        // everywhere.
        store.store (previous);
        EXPECT_TRUE (ok);
        EXPECT_NEAR (c.read (settings), c.expected, 1e-3f);
        // Whatever the raw value was, the snapshot must pass validation.
        EXPECT_TRUE (validateSettings (settings));
    }
}

TEST_F (SettingsGatherTest, StrictGatherMarksAMissingPointerAndFillsTheGapWithItsDefault)
{
    // Values away from the defaults in two slots show which fields were read from a pointer and
    // which fell back.
    bandStore[BandParam::ReleaseLo].store (900.0f);
    mainStore[MainParam::Depth].store (12.0f);

    {
        // A complete strict gather must not allocate; the counter covers only this scope.
        test::AllocationCounter guard;
        const EngineSettings complete = gather (nullptr, true);
        EXPECT_EQ (guard.count(), 0u);
        EXPECT_TRUE (ok);
        EXPECT_EQ (complete.releaseMsLo, 900.0f);
    }

    // A null band pointer clears ok and puts the default 150 ms in that field, while the other
    // slots are still read, as depth = 12 shows.
    bandValues[BandParam::ReleaseLo] = nullptr;
    const EngineSettings withGap = gather (nullptr, true);
    EXPECT_FALSE (ok);
    EXPECT_EQ (withGap.releaseMsLo, 150.0f);
    EXPECT_EQ (withGap.depth, 12.0f);
    EXPECT_TRUE (validateSettings (withGap));

    // Puts the band pointer back so that only the main-side gap is tested next.
    bandValues[BandParam::ReleaseLo] = &bandStore[BandParam::ReleaseLo];
    mainValues[MainParam::Attack] = nullptr;
    const EngineSettings withMainGap = gather (nullptr, true);
    EXPECT_FALSE (ok);
    EXPECT_EQ (withMainGap.attackMs, 15.0f);
}

TEST_F (SettingsGatherTest, StrictGatherNeverConsultsTheTree)
{
    test::ParameterTreeHost host;
    auto& attackLo = *host.tree.getParameter (ParamIds::attackLo);
    // The tree's low attack becomes 100 ms, yet with its pointer null the strict gather must give
    // the default 15 ms, which shows the tree was not read.
    attackLo.setValueNotifyingHost (attackLo.convertTo0to1 (100.0f));

    bandValues[BandParam::AttackLo] = nullptr;
    const EngineSettings settings = gather (&host.tree, true);
    EXPECT_FALSE (ok);
    EXPECT_EQ (settings.attackMsLo, 15.0f);
}

TEST_F (SettingsGatherTest, NonStrictGatherFillsEveryGapFromTheTree)
{
    test::ParameterTreeHost host;
    const auto set = [&host] (const char* id, float value)
    {
        auto& parameter = *host.tree.getParameter (id);
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (value));
    };
    set (ParamIds::sensitivity, 80.0f);
    set (ParamIds::engineMode, 2.0f);
    set (ParamIds::laneMode, 3.0f);
    set (ParamIds::bypass, 1.0f);
    set (ParamIds::midHighHz1, 5000.0f);
    set (ParamIds::bandMixLo2, 25.0f);

    // With every pointer null, each field must come from the tree values set above. Mix still
    // comes out 100 and untouched depth comes out 50.
    mainValues.fill (nullptr);
    bandValues.fill (nullptr);
    const EngineSettings settings = gather (&host.tree, false);
    EXPECT_TRUE (ok);
    EXPECT_NEAR (settings.sensitivity, 80.0f, 1e-3f);
    EXPECT_EQ (settings.engineMode, 2);
    EXPECT_EQ (settings.laneMode, 3);
    EXPECT_TRUE (settings.bypass);
    EXPECT_EQ (settings.midHighHzA, 5000.0f);
    EXPECT_NEAR (settings.bandMixLoB, 25.0f, 1e-3f);
    EXPECT_EQ (settings.mix, 100.0f);
    EXPECT_EQ (settings.depth, 50.0f);
}

TEST_F (SettingsGatherTest, NonStrictGatherTakesDefaultsWhereNeitherPointerNorTreeHasTheValue)
{
    mainStore[MainParam::Depth].store (33.0f);
    // The 99 in the store is never seen because the pointer is null. Without a tree, the default
    // 50 fills the gap, and ok stays true, unlike in a strict gather.
    mainValues[MainParam::Sensitivity] = nullptr;
    mainStore[MainParam::Sensitivity].store (99.0f);

    const EngineSettings withoutTree = gather (nullptr, false);
    EXPECT_TRUE (ok);
    EXPECT_EQ (withoutTree.sensitivity, 50.0f);
    EXPECT_EQ (withoutTree.depth, 33.0f);

    // A tree that lacks the parameter: the default again, and still no complaint.
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "unrelated", 1 }, "Unrelated",
                                                             juce::NormalisableRange<float> (0.0f, 1.0f), 0.5f));
    test::ParameterTreeHost smallHost (std::move (layout));
    const EngineSettings withSmallTree = gather (&smallHost.tree, false);
    EXPECT_TRUE (ok);
    EXPECT_EQ (withSmallTree.sensitivity, 50.0f);
}

} // namespace
} // namespace brindlewood::quenchlet
