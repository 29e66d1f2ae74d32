// Loads the built Quenchlet.vst3 through JUCE's VST3 hosting and checks what a host sees:
// the plug-in's description and parameters, rendering at several rates and block sizes, the
// latency it reports against the delay it has, host bypass, and a state restored into a
// second instance.

#include "helpers/Signals.h"
#include "engine/settings/ParameterFacts.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

using Signal = std::vector<std::vector<float>>;

constexpr int quality = 1;
// pumpMessagesUntil gives up after 5000 ms in 5 ms slices, at most 1000 dispatch runs; it reports
// nothing on timeout, so the check that follows it shows the failure.
constexpr int messageWaitMs = 5000;
constexpr int pumpSliceMs = 5;

// Host-visible names of the 39 parameters, in host order.
const char* const parameterNames[parameterCount] = {
    "Sensitivity", "Depth", "Character Guard", "Sharpness Focus", "Lane Mode", "Engine Mode", "Attack", "Release",
    "Output Trim", "Bypass", "Input Gain Link", "Output Gain Link", "Input Auto Gain", "Output Auto Gain",
    "Input Gain A", "Input Gain B", "Output Trim B", "Low/Mid A", "Low/Mid B", "Mid/High A", "Mid/High B",
    "Low Sens", "High Sens", "Low Depth", "High Depth", "Low Guard", "High Guard", "Low Focus", "High Focus",
    "Low Attack", "High Attack", "Low Release", "High Release", "Low Mix A", "Low Mix B", "Mid Mix A", "Mid Mix B",
    "High Mix A", "High Mix B",
};

// Mode 0 gives 384, mode 2 gives 4095, and every other value, 1 included, gives 2047; these must
// match expectedLatencyByEngineMode and what the plug-in reports.
int latencyOfMode (int mode)
{
    return mode == 0 ? 384 : (mode == 2 ? 4095 : 2047);
}

// The VST3 client names parameters by the hash of their id string, top bit cleared.
juce::String vst3IdOf (const char* id)
{
    // hashCode is signed, so it is cast to uint32 and the top bit is masked off, giving a
    // non-negative 31-bit number; its decimal text is what getParameterID returns for a hosted
    // VST3 parameter.
    return juce::String ((juce::uint32) juce::String (id).hashCode() & 0x7fffffffu);
}

juce::String bundlePath()
{
    // weakly_canonical turns the configured bundle path into an absolute, normalised one;
    // findAllTypesForFile is given this path.
    return std::filesystem::weakly_canonical (QUENCHLET_VST3_BUNDLE).string();
}

// Each test builds its own instances from one description, so instances never share state across
// tests.
class Vst3HostTest : public ::testing::Test
{
protected:
    // The bundle must hold exactly one plug-in type; its description is copied so that
    // createInstance can be called any number of times within a test.
    void SetUp() override
    {
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundlePath());
        ASSERT_EQ (found.size(), 1) << bundlePath();
        description = *found[0];
    }

    // EXPECT rather than ASSERT, because an ASSERT cannot return a value; callers follow it with
    // ASSERT_NE on the pointer.
    std::unique_ptr<juce::AudioPluginInstance> createInstance (double sampleRate = 48000.0, int blockSize = 512)
    {
        juce::String error;
        auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
        EXPECT_NE (instance, nullptr) << error;
        return instance;
    }

    // Linear search comparing each hosted parameter's ID with the hashed id; parameters that are
    // not HostedAudioProcessorParameter are skipped. A miss records a failure and returns nullptr,
    // which set() tolerates.
    static juce::AudioProcessorParameter* parameter (juce::AudioPluginInstance& instance, const char* id)
    {
        for (auto* candidate : instance.getParameters())
            if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
                if (hosted->getParameterID() == vst3IdOf (id))
                    return candidate;
        ADD_FAILURE() << "no parameter " << id;
        return nullptr;
    }

    // Sets a parameter by its normalised value; the host hands it over with the next block.
    static void set (juce::AudioPluginInstance& instance, const char* id, float normalised)
    {
        // setValue does not notify the host; the plug-in only receives the value when the next
        // processBlock hands over pending changes, so callers render before relying on it.
        if (auto* p = parameter (instance, id))
            p->setValue (normalised);
    }

    // Sets all six band mix parameters to normalised 0 before the delay is measured, where the
    // impulse is expected to come out at about unit height.
    static void setNeutral (juce::AudioPluginInstance& instance)
    {
        for (const auto* id : { ParamIds::bandMixLo1, ParamIds::bandMixLo2, ParamIds::bandMixMid1,
                                ParamIds::bandMixMid2, ParamIds::bandMixHi1, ParamIds::bandMixHi2 })
            set (instance, id, 0.0f);
    }

    // Three choices spread over 0..1: mode 0 is 0.0, mode 1 is 0.5 and mode 2 is 1.0, the same
    // points whose texts the parameter test checks.
    static void setEngineMode (juce::AudioPluginInstance& instance, int mode)
    {
        set (instance, ParamIds::engineMode, (float) mode / 2.0f);
    }

    // Changes the plug-in makes itself (latency, linked parameters) reach the host through the
    // plug-in's and the host's message queues: runs the host's queue until the condition holds.
    template <typename Condition>
    static void pumpMessagesUntil (Condition&& isDone)
    {
        auto* messageManager = juce::MessageManager::getInstance();
        // The condition is tested before every slice, so an already-true condition costs no
        // dispatch at all.
        for (int waitedMs = 0; ! isDone() && waitedMs < messageWaitMs; waitedMs += pumpSliceMs)
            messageManager->runDispatchLoopUntil (pumpSliceMs);
    }

    // Waits for the expected value but returns whatever is reported, so a mismatch after the
    // timeout appears in the caller's EXPECT with the real number.
    static int reportedLatency (juce::AudioPluginInstance& instance, int expected)
    {
        pumpMessagesUntil ([&] { return instance.getLatencySamples() == expected; });
        return instance.getLatencySamples();
    }

    // Renders the signal in blocks whose sizes repeat the given pattern.
    static Signal render (juce::AudioPluginInstance& instance, const Signal& input, const std::vector<int>& blockSizes)
    {
        // The length comes from channel 0; both input channels must be at least this long.
        const auto total = (int) input[0].size();
        Signal output (2, std::vector<float> ((size_t) total));
        // The buffer is allocated once at the largest block size; setSize with avoidReallocating
        // true then only shrinks its view for each block.
        const auto largest = *std::max_element (blockSizes.begin(), blockSizes.end());
        juce::AudioBuffer<float> buffer (2, largest);
        juce::MidiBuffer midi;

        size_t next = 0;
        for (int start = 0; start < total;)
        {
            // Block sizes cycle through the pattern and the last block is cut to what remains:
            // 18431 samples with {4096, 3000, 17} run as 4096, 3000, 17, 4096, 3000, 17, 4096 and
            // then 109.
            const auto length = std::min (blockSizes[next++ % blockSizes.size()], total - start);
            buffer.setSize (2, length, false, false, true);
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, input[(size_t) ch].data() + start, length);
            // Processing is in place: the same buffer carries input in and output out.
            instance.processBlock (buffer, midi);
            for (int ch = 0; ch < 2; ++ch)
                std::copy_n (buffer.getReadPointer (ch), length, output[(size_t) ch].data() + start);
            start += length;
        }
        return output;
    }

    static Signal stereoNoise (int samples, std::uint64_t seed)
    {
        // Different seeds per channel, so the two channels carry different noise.
        return { test::whiteNoise (samples, 0.5, seed), test::whiteNoise (samples, 0.5, seed + 1) };
    }

    // Root mean square from index `from` to the end; `from` must be below the size, or the divisor
    // is zero.
    static double rmsOf (const std::vector<float>& signal, size_t from)
    {
        double sum = 0.0;
        for (size_t i = from; i < signal.size(); ++i)
            sum += (double) signal[i] * signal[i];
        return std::sqrt (sum / (double) (signal.size() - from));
    }

    static int peakPosition (const std::vector<float>& signal)
    {
        const auto peak = std::max_element (signal.begin(), signal.end(),
                                            [] (float a, float b) { return std::abs (a) < std::abs (b); });
        // max_element returns the first of equal maxima, so ties resolve to the earliest position.
        return (int) std::distance (signal.begin(), peak);
    }

    juce::VST3PluginFormat format;
    juce::PluginDescription description;
};

TEST_F (Vst3HostTest, DescribesItself)
{
    EXPECT_EQ (description.name, "Quenchlet");
    EXPECT_EQ (description.manufacturerName, "Brindlewood");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.category, "Fx|Dynamics");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_FALSE (instance->acceptsMidi());
}

TEST_F (Vst3HostTest, ExposesTheParametersAndTheHostBypass)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    // The host appends its own bypass parameter after the plug-in's 39, hence one more; it is
    // checked at index parameterCount below.
    ASSERT_EQ (parameters.size(), parameterCount + 1);
    for (int i = 0; i < parameterCount; ++i)
    {
        SCOPED_TRACE (parameterIdsInHostOrder[(size_t) i]);
        auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (parameters[i]);
        ASSERT_NE (hosted, nullptr);
        EXPECT_EQ (hosted->getParameterID(), vst3IdOf (parameterIdsInHostOrder[(size_t) i]));
        EXPECT_EQ (hosted->getName (64), parameterNames[i]);
        // A fresh instance must show every parameter at its default.
        EXPECT_FLOAT_EQ (hosted->getValue(), hosted->getDefaultValue());
    }

    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (64), "Bypass");
    EXPECT_EQ (bypass, parameters[parameterCount]);

    auto* mode = parameter (*instance, ParamIds::engineMode);
    ASSERT_NE (mode, nullptr);
    // 0.5 is the Quality/Studio choice, which is why quality is 1.
    EXPECT_FLOAT_EQ (mode->getDefaultValue(), 0.5f);
    EXPECT_EQ (mode->getText (0.0f, 64), "Live");
    EXPECT_EQ (mode->getText (0.5f, 64), "Quality/Studio");
    EXPECT_EQ (mode->getText (1.0f, 64), "Deep");
    EXPECT_EQ (parameter (*instance, ParamIds::sensitivity)->getLabel(), "%");
}

// Every rate and block size gives a delayed, audible, finite output; blocks above the engine's
// 1024-sample slice and blocks of changing size included.
TEST_F (Vst3HostTest, RendersAtSeveralRatesAndBlockSizes)
{
    struct Case
    {
        double rate;
        int announced;
        std::vector<int> blocks;
    };
    // Announced block size, then the block pattern actually rendered: 4096 and 3000 exceed the
    // engine's 1024-sample slice, and the 22050 Hz case alternates with single-sample blocks.
    const Case cases[] = {
        { 44100.0, 64, { 64 } },
        { 48000.0, 4096, { 4096, 3000, 17 } },
        { 96000.0, 1024, { 1024, 333 } },
        { 192000.0, 2048, { 2048 } },
        { 22050.0, 256, { 256, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, announced " + juce::String (c.announced));
        auto instance = createInstance (c.rate, c.announced);
        ASSERT_NE (instance, nullptr);
        instance->prepareToPlay (c.rate, c.announced);
        // No engine mode is set, so the default Quality/Studio latency of 2047 is expected at
        // every rate.
        const auto latency = reportedLatency (*instance, latencyOfMode (quality));
        EXPECT_EQ (latency, latencyOfMode (quality));

        // Latency plus 16384 samples leaves 16384 samples of delayed output to measure.
        const auto input = stereoNoise (latency + 16384, 7);
        const auto output = render (*instance, input, c.blocks);
        instance->releaseResources();

        for (size_t ch = 0; ch < 2; ++ch)
        {
            EXPECT_TRUE (std::all_of (output[ch].begin(), output[ch].end(), [] (float x) { return std::isfinite (x); }));
            // Covers indexes 0 to latency − 2, for example 0 to 2045 when the latency is 2047.
            EXPECT_LT (*std::max_element (output[ch].begin(), output[ch].begin() + latency - 1), 1.0e-6f)
                << "nothing comes out before the latency";
            const auto inDb = 20.0 * std::log10 (rmsOf (input[ch], 0));
            // The output level is measured from 4096 samples past the latency, skipping the
            // start-up, and must lie between 12 dB below and 1 dB above the input level.
            const auto outDb = 20.0 * std::log10 (rmsOf (output[ch], (size_t) latency + 4096));
            EXPECT_GT (outDb, inDb - 12.0);
            EXPECT_LT (outDb, inDb + 1.0);
        }
    }
}

TEST_F (Vst3HostTest, MeasuredDelayEqualsReportedLatency)
{
    // 4800 samples is 0.1 s at 48 kHz, early enough that silence precedes the impulse.
    constexpr int impulseAt = 4800;
    for (const int mode : { 0, 1, 2 })
    {
        SCOPED_TRACE (mode);
        auto instance = createInstance();
        ASSERT_NE (instance, nullptr);
        setNeutral (*instance);
        setEngineMode (*instance, mode);
        instance->prepareToPlay (48000.0, 512);

        // Length 4800 + 4096 + 1024 = 9920, so even the Deep delay of 4095 puts the peak at 8895,
        // inside the output.
        const auto impulse = test::impulses (impulseAt + 4096 + 1024, { impulseAt });
        const auto output = render (*instance, { impulse, impulse }, { 512 });
        // Latency is read after rendering, once the plug-in has taken the mode change with the
        // first block.
        const auto latency = reportedLatency (*instance, latencyOfMode (mode));

        EXPECT_EQ (latency, latencyOfMode (mode));
        // The peak must move by exactly the latency, for example from 4800 to 5184 in Live mode.
        EXPECT_EQ (peakPosition (output[0]) - impulseAt, latency);
        EXPECT_EQ (peakPosition (output[1]) - impulseAt, latency);
        // The delayed impulse must come through at close to unit height, not just at the right
        // place.
        EXPECT_NEAR (output[0][(size_t) (impulseAt + latency)], 1.0f, 1.0e-3f);
        instance->releaseResources();
    }
}

TEST_F (Vst3HostTest, HostBypassKeepsTheReportedDelay)
{
    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    // Host bypass is set before prepareToPlay; the plug-in must still report and apply its Quality
    // delay.
    instance->getBypassParameter()->setValue (1.0f);
    instance->prepareToPlay (48000.0, 512);
    const auto latency = reportedLatency (*instance, latencyOfMode (quality));
    ASSERT_EQ (latency, latencyOfMode (quality));

    const auto input = stereoNoise (latency + 8192, 17);
    const auto output = render (*instance, input, { 512 });
    float worst = 0.0f;
    for (size_t i = 0; i < output[0].size(); ++i)
    {
        // Under bypass, output is the input shifted by the latency with zeros before it, checked
        // on channel 0 to within 1e-6.
        const auto expected = i >= (size_t) latency ? input[0][i - (size_t) latency] : 0.0f;
        worst = std::max (worst, std::abs (output[0][i] - expected));
    }
    EXPECT_LT (worst, 1.0e-6f);
    instance->releaseResources();
}

TEST_F (Vst3HostTest, RestoredStateGivesIdenticalOutput)
{
    auto original = createInstance();
    ASSERT_NE (original, nullptr);
    set (*original, ParamIds::sensitivity, 0.9f);
    set (*original, ParamIds::depth, 1.0f);
    set (*original, ParamIds::laneMode, 1.0f / 3.0f);
    // Normalised 0 selects Live, so the restored instance must report 384 below.
    set (*original, ParamIds::engineMode, 0.0f);
    set (*original, ParamIds::focusHi, 0.2f);
    set (*original, ParamIds::bandMixLo1, 0.3f);
    set (*original, ParamIds::outputTrimDb, 0.5f);
    original->prepareToPlay (48000.0, 512);
    // Four blocks of 512 hand the pending values over to the plug-in.
    render (*original, stereoNoise (2048, 21), { 512 }); // hands the changes over
    // The output trims are linked: let the plug-in's timer bring lane 2 along before saving, so
    // that the original does not change while the restored instance is compared with it.
    pumpMessagesUntil ([&]
    {
        // Waits until lane B's output trim reads the same as lane A's.
        return parameter (*original, ParamIds::outputTrimDbB)->getValue() == parameter (*original, ParamIds::outputTrimDb)->getValue();
    });

    juce::MemoryBlock state;
    original->getStateInformation (state);
    // Released here and prepared again in the render loop below, like the other two instances.
    original->releaseResources();

    auto restored = createInstance();
    // A default instance whose output must differ, showing that the state actually changed the
    // sound.
    auto untouched = createInstance();
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (untouched, nullptr);
    restored->setStateInformation (state.getData(), (int) state.getSize());

    const auto& originalParameters = original->getParameters();
    const auto& restoredParameters = restored->getParameters();
    pumpMessagesUntil ([&]
    {
        // The bound is <= so the host bypass at index parameterCount is compared too.
        for (int i = 0; i <= parameterCount; ++i)
            if (restoredParameters[i]->getValue() != originalParameters[i]->getValue())
                return false;
        return true;
    });
    for (int i = 0; i <= parameterCount; ++i)
        EXPECT_FLOAT_EQ (restored->getParameters()[i]->getValue(), original->getParameters()[i]->getValue())
            << (i < parameterCount ? parameterIdsInHostOrder[(size_t) i] : "host bypass");

    auto input = stereoNoise (48000, 31);
    // A tone is added to each channel, at a different frequency on each, so the two channels
    // differ beyond the noise.
    test::addToneFrom (input[0], 2500.0, 48000.0, 12000, 0.6, 240);
    test::addToneFrom (input[1], 700.0, 48000.0, 20000, 0.6, 240);

    Signal outputs[3];
    juce::AudioPluginInstance* instances[] = { original.get(), restored.get(), untouched.get() };
    // Each instance in turn is prepared, rendered with the same input and released; only the
    // restored one has its latency checked.
    for (int i = 0; i < 3; ++i)
    {
        instances[i]->prepareToPlay (48000.0, 512);
        if (instances[i] == restored.get())
        {
            EXPECT_EQ (reportedLatency (*restored, latencyOfMode (0)), latencyOfMode (0));
        }
        outputs[i] = render (*instances[i], input, { 512 });
        instances[i]->releaseResources();
    }

    // Vector equality compares every sample exactly, so the outputs must be bit-identical.
    EXPECT_TRUE (outputs[1] == outputs[0]) << "the restored instance sounds exactly like the original";
    EXPECT_FALSE (outputs[2] == outputs[0]) << "and differently from a default one";
}

// What a validator does: random values for every parameter (crossover pairs closer than half an
// octave, both links on with unequal gains among them), save, load into a new instance: every
// value reads back bit for bit, and saving again gives the same bytes.
TEST_F (Vst3HostTest, RandomValuesComeBackBitForBit)
{
    constexpr std::uint32_t seeds[] = { 3, 4, 5 };
    for (const auto seed : seeds)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        std::mt19937 random (seed);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        auto original = createInstance();
        ASSERT_NE (original, nullptr);
        std::vector<float> values;
        for (const auto& facts : parameterFacts)
        {
            // A value the parameter can hold (on its step), so that the host's copy is the
            // plug-in's value.
            const juce::NormalisableRange<float> range { facts.range.minimum, facts.range.maximum, facts.range.step,
                                                         facts.range.skew };
            // A random point in 0..1 is mapped to the plain range and snapped to the step, so its
            // normalised form round-trips without rounding.
            float plain = range.snapToLegalValue (range.convertFrom0to1 (unit (random)));
            // Both links on; 1000 and 1100 Hz are a ratio of 1.1, closer than half an octave
            // (about 1.414); the two input gains of −4.5 and 7.2 dB are unequal.
            if (facts.id == std::string_view (ParamIds::inputGainLink) || facts.id == std::string_view (ParamIds::outputGainLink))
                plain = 1.0f;
            else if (facts.id == std::string_view (ParamIds::lowMidHz2))
                plain = 1000.0f;
            else if (facts.id == std::string_view (ParamIds::midHighHz2))
                plain = 1100.0f;
            else if (facts.id == std::string_view (ParamIds::inputGainDbA))
                plain = -4.5f;
            else if (facts.id == std::string_view (ParamIds::inputGainDbB))
                plain = 7.2f;
            // Stored normalised after snapping, so it equals the host's copy exactly; values[i] is
            // later compared with host parameter i, so parameterFacts must run in host order.
            values.push_back (range.convertTo0to1 (range.snapToLegalValue (plain)));
            set (*original, facts.id, values.back());
        }

        // Exact equality, read back at once before any message is pumped.
        for (int i = 0; i < parameterCount; ++i)
            ASSERT_EQ (original->getParameters()[i]->getValue(), values[(size_t) i]) << parameterIdsInHostOrder[(size_t) i];
        // Saved at once, before the plug-in's timer could make a linked gain follow its partner.
        juce::MemoryBlock saved;
        original->getStateInformation (saved);

        auto restored = createInstance();
        ASSERT_NE (restored, nullptr);
        restored->setStateInformation (saved.getData(), (int) saved.getSize());
        const auto& parameters = restored->getParameters();
        // Waits for the restored instance's parameters to reach the saved values; the check below
        // reports any that never do.
        pumpMessagesUntil ([&]
        {
            for (int i = 0; i < parameterCount; ++i)
                if (parameters[i]->getValue() != values[(size_t) i])
                    return false;
            return true;
        });
        for (int i = 0; i < parameterCount; ++i)
            EXPECT_EQ (parameters[i]->getValue(), values[(size_t) i]) << parameterIdsInHostOrder[(size_t) i];

        juce::MemoryBlock savedAgain;
        restored->getStateInformation (savedAgain);
        // Saving the restored instance again must give the same bytes as the first save.
        EXPECT_TRUE (savedAgain == saved);
    }
}

} // namespace
} // namespace brindlewood::quenchlet
