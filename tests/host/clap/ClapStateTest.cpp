#include "host/clap/ClapTestInstance.h"
#include "host/clap/ExpectedParameters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <utility>

namespace brindlewood::quenchlet::test
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr uint32_t blockSize = 512;
constexpr float noiseAmplitude = 0.25f;

struct Setting
{
    const char* idString;
    double value;
};

// Values away from every default. The linked gain pairs get equal values, so that the links
// (which the processor applies later, on its timer) have nothing left to change.
const Setting nonDefaultSettings[] {
    { "sensitivity", 73.4 },     { "depth", 12.5 },           { "character_guard", 80.0 }, { "lane_mode", 3.0 },
    { "engine_mode", 2.0 },      { "attack", 42.0 },          { "release", 600.0 },        { "output_trim_db", -6.5 },
    { "output_trim_db_b", -6.5 }, { "input_gain_db_a", 3.0 }, { "input_gain_db_b", 3.0 },  { "lowMidHz1", 250.0 },
    { "midHighHz1", 4000.0 },    { "sensLo", 20.0 },          { "releaseHi", 900.0 },      { "bandMixMid2", 35.0 },
};

class ClapStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (first.isValid() && second.isValid()) << module.error();
    }

    void applyNonDefaults (PluginInstance& instance)
    {
        for (const auto& s : nonDefaultSettings)
            instance.setParam (expectedParamId (s.idString), s.value);
    }

    ClapModule module;
    TestHost host;
    PluginInstance first { module, host };
    PluginInstance second { module, host };
};

TEST_F (ClapStateTest, RestoresIntoAnotherInstanceThatThenSoundsTheSame)
{
    applyNonDefaults (first);
    std::string saved;
    ASSERT_TRUE (first.saveState (saved));
    ASSERT_FALSE (saved.empty());

    ASSERT_TRUE (second.loadState (saved));
    EXPECT_EQ (second.allValues(), first.allValues());
    EXPECT_GE (host.rescans.load(), 1);
    EXPECT_NE (host.rescanFlags.load() & CLAP_PARAM_RESCAN_VALUES, 0u);

    // The bytes handed back are exactly the bytes the plug-in gave: saving again gives them again.
    std::string savedAgain;
    ASSERT_TRUE (second.saveState (savedAgain));
    EXPECT_EQ (savedAgain, saved);

    ASSERT_TRUE (first.activate (sampleRate, blockSize));
    ASSERT_TRUE (second.activate (sampleRate, blockSize));
    EXPECT_EQ (first.latency(), second.latency());
    const auto input = makeNoise (2, 24 * blockSize, noiseAmplitude, 21u);
    EXPECT_EQ (first.render (input, blockSize), second.render (input, blockSize));
}

TEST_F (ClapStateTest, StreamsThatMoveOneByteAtATimeCarryTheWholeState)
{
    applyNonDefaults (first);
    std::string whole;
    std::string byteWise;
    ASSERT_TRUE (first.saveState (whole));
    ASSERT_TRUE (first.saveState (byteWise, 1));
    EXPECT_EQ (byteWise, whole);

    ASSERT_TRUE (second.loadState (whole, 1));
    EXPECT_EQ (second.allValues(), first.allValues());
}

TEST_F (ClapStateTest, RefusesAnEmptyOrBrokenStreamAndKeepsItsValues)
{
    applyNonDefaults (second);
    const auto before = second.allValues();

    EXPECT_FALSE (second.loadState (std::string()));
    EXPECT_EQ (second.allValues(), before);

    const auto* state = second.extension<clap_plugin_state_t> (CLAP_EXT_STATE);
    clap_istream_t failing {};
    failing.read = [] (const clap_istream_t*, void*, uint64_t) -> int64_t { return -1; };
    EXPECT_FALSE (state->load (second.get(), &failing));
    EXPECT_EQ (second.allValues(), before);

    clap_ostream_t full {};
    full.write = [] (const clap_ostream_t*, const void*, uint64_t) -> int64_t { return 0; };
    EXPECT_FALSE (state->save (second.get(), &full)) << "a stream that takes nothing cannot hold the state";
}

TEST_F (ClapStateTest, ATextThePluginRejectsChangesNothing)
{
    applyNonDefaults (second);
    const auto before = second.allValues();
    EXPECT_FALSE (second.loadState ("version=1\nsensitivity=banana\n"));
    EXPECT_EQ (second.allValues(), before);
}

// Loading a state with another engine mode while active changes the latency at once; CLAP
// lets it change only across a restart, so the host must be asked for one.
TEST_F (ClapStateTest, LoadThatChangesTheLatencyWhileActiveAsksForARestart)
{
    first.setParam (expectedParamId ("engine_mode"), 2.0);
    std::string deep;
    ASSERT_TRUE (first.saveState (deep));

    ASSERT_TRUE (second.activate (sampleRate, blockSize));
    ASSERT_EQ (second.latency(), expectedLatencyByEngineMode[1]);
    ASSERT_TRUE (second.loadState (deep));
    EXPECT_GE (host.restartRequests.load(), 1);

    second.deactivate();
    ASSERT_TRUE (second.activate (sampleRate, blockSize));
    EXPECT_EQ (second.latency(), expectedLatencyByEngineMode[2]);
}

// CLAP loads state on the main thread while the audio thread keeps processing; neither may
// crash or lose the load.
TEST_F (ClapStateTest, LoadsWhileTheAudioThreadProcesses)
{
    constexpr int loads = 40;
    applyNonDefaults (first);
    std::string modified;
    std::string defaults;
    ASSERT_TRUE (first.saveState (modified));
    ASSERT_TRUE (PluginInstance (module, host).saveState (defaults));
    ASSERT_TRUE (second.activate (sampleRate, blockSize));

    std::atomic<bool> keepProcessing { true };
    std::thread audioThread ([&]
    {
        const auto input = makeNoise (2, blockSize, noiseAmplitude, 23u);
        Channels output = input;

        while (keepProcessing.load())
            second.process (input, output, 0, blockSize);
    });

    for (int i = 0; i < loads; ++i)
        EXPECT_TRUE (second.loadState (i % 2 == 0 ? defaults : modified));

    keepProcessing.store (false);
    audioThread.join();

    // The last load (index loads - 1, odd) was the modified state.
    EXPECT_EQ (second.allValues(), first.allValues());
}

std::uint64_t bitsOf (double value)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

// What the CLAP validator's state tests do: random values for every parameter in one flush
// (whole steps for stepped parameters), save, load into a new instance through a stream that
// gives 17 bytes per read, every value read back bit for bit through clap_plugin_params::get;
// then save again: the same bytes. Some seeds also force what random values only sometimes give:
// a crossover pair closer than half an octave, and both links on with unequal gains.
TEST_F (ClapStateTest, RandomValuesComeBackBitForBitThroughSeventeenByteReads)
{
    constexpr std::size_t pieceBytes = 17;
    constexpr std::uint32_t seeds[] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    for (const auto seed : seeds)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        std::mt19937 random (seed);
        const bool forcesHardCases = seed % 2 == 0;

        PluginInstance source (module, host);
        ASSERT_TRUE (source.isValid());
        const auto* params = source.params();
        ASSERT_EQ (params->count (source.get()), expectedParameters.size());

        EventLists events;
        for (uint32_t i = 0; i < params->count (source.get()); ++i)
        {
            clap_param_info_t info {};
            ASSERT_TRUE (params->get_info (source.get(), i, &info));
            double value = std::uniform_real_distribution<double> (info.min_value, info.max_value) (random);
            if ((info.flags & CLAP_PARAM_IS_STEPPED) != 0)
                value = static_cast<double> (std::uniform_int_distribution<int> (static_cast<int> (info.min_value),
                                                                                 static_cast<int> (info.max_value)) (random));
            events.addParamValue (info.id, value);
        }
        if (forcesHardCases)
        {
            const std::pair<const char*, double> hardCases[] = {
                { "lowMidHz1", 2000.0 }, { "midHighHz1", 2100.5 },
                { "input_gain_link", 1.0 }, { "input_gain_db_a", -7.25 }, { "input_gain_db_b", 11.0 },
                { "output_gain_link", 1.0 }, { "output_trim_db", 4.0 }, { "output_trim_db_b", -20.0 },
            };
            for (const auto& [id, value] : hardCases)
                events.addParamValue (expectedParamId (id), value);
        }
        params->flush (source.get(), events.in(), events.out());

        const auto expected = source.allValues();
        std::string saved;
        ASSERT_TRUE (source.saveState (saved));

        PluginInstance restored (module, host);
        ASSERT_TRUE (restored.isValid());
        ASSERT_TRUE (restored.loadState (saved, pieceBytes));
        const auto actual = restored.allValues();
        ASSERT_EQ (actual.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (bitsOf (actual[i]), bitsOf (expected[i]))
                << expectedParameters[i].idString << ": " << actual[i] << " instead of " << expected[i];

        std::string savedAgain;
        ASSERT_TRUE (restored.saveState (savedAgain));
        EXPECT_EQ (savedAgain, saved);
    }
}

} // namespace
} // namespace brindlewood::quenchlet::test
