#include "helpers/Signals.h"
#include "engine/settings/ParameterIds.h"
#include "processor/QuenchletProcessor.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int channels = 2;
constexpr int signalSeconds = 2;
constexpr double percent = 100.0;

void prepareStereo (QuenchletProcessor& processor, int maxBlock)
{
    processor.setRateAndBufferSizeDetails (sampleRate, maxBlock);
    processor.prepareToPlay (sampleRate, maxBlock);
}

// Creating and destroying an instance, as a host does when it scans or loads a session.
void createInstance (benchmark::State& state)
{
    for (auto _ : state)
    {
        std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        benchmark::DoNotOptimize (processor.get());
    }
}
BENCHMARK (createInstance)->Unit (benchmark::kMicrosecond);

// prepareToPlay allocates the engine for all three modes; releaseResources frees it again.
void prepareAndRelease (benchmark::State& state)
{
    QuenchletProcessor processor;
    for (auto _ : state)
    {
        prepareStereo (processor, (int) state.range (0));
        processor.releaseResources();
    }
}
BENCHMARK (prepareAndRelease)->Arg (512)->Arg (4096)->Unit (benchmark::kMicrosecond);

// processBlock on a noise bed with a resonance, stereo at 48 kHz. The counter realtime_% is the
// share of real time spent processing (100 % = one core fully busy).
void processBlock (benchmark::State& state)
{
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (1);

    QuenchletProcessor processor;
    auto* engineMode = processor.getValueTreeState().getParameter (ParamIds::engineMode);
    engineMode->setValueNotifyingHost (engineMode->convertTo0to1 ((float) mode));
    prepareStereo (processor, blockSize);

    const auto total = (int) sampleRate * signalSeconds;
    const std::vector<std::vector<float>> signal {
        test::noiseWithResonance (total, sampleRate, 3100.0, 0, 0.1, 0.3, 1),
        test::noiseWithResonance (total, sampleRate, 1700.0, 0, 0.1, 0.3, 2),
    };

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        if (position + blockSize > total)
            position = 0;
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, signal[(size_t) ch].data() + position, blockSize);
        position += blockSize;

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    const auto elapsedSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const auto processedSeconds = (double) state.iterations() * blockSize / sampleRate;
    state.counters["realtime_%"] = elapsedSeconds / processedSeconds * percent;
}
BENCHMARK (processBlock)
    ->ArgNames ({ "mode", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 128, 512, 4096 } })
    ->Unit (benchmark::kMicrosecond);

} // namespace
} // namespace brindlewood::quenchlet
