#include "helpers/Signals.h"
#include "engine/settings/ParameterIds.h"
#include "processor/QuenchletProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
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
// share of real time spent processing (100 % = one core fully busy); worst_block_% and
// p999_block_% are the slowest block and the 99.9th percentile of the block times (wall clock),
// each as a share of the block's own duration (what a host's deadline allows). On a busy or
// virtual machine the single worst block is often a preemption; the 99.9th percentile shows
// the blocks that carry the engine's heaviest frames.
void runProcessBlock (benchmark::State& state, bool withLaneGains)
{
    const auto mode = (int) state.range (0);
    const auto blockSize = (int) state.range (1);

    QuenchletProcessor processor;
    const auto set = [&processor] (const char* id, float value)
    {
        auto* parameter = processor.getValueTreeState().getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    set (ParamIds::engineMode, (float) mode);
    if (withLaneGains)
    {
        // Two mid/side lanes of their own with both automatic gains on (which replace the
        // knobs and start from 0 dB at the start of a stream).
        set (ParamIds::laneMode, 3.0f);
        set (ParamIds::inputGainLink, 0.0f);
        set (ParamIds::outputGainLink, 0.0f);
        set (ParamIds::inputAutoGain, 1.0f);
        set (ParamIds::outputAutoGain, 1.0f);
    }
    prepareStereo (processor, blockSize);

    const auto total = (int) sampleRate * signalSeconds;
    const std::vector<std::vector<float>> signal {
        test::noiseWithResonance (total, sampleRate, 3100.0, 0, 0.1, 0.3, 1),
        test::noiseWithResonance (total, sampleRate, 1700.0, 0, 0.1, 0.3, 2),
    };

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    int position = 0;
    const auto runBlock = [&]
    {
        if (position + blockSize > total)
            position = 0;
        for (int ch = 0; ch < channels; ++ch)
            buffer.copyFrom (ch, 0, signal[(size_t) ch].data() + position, blockSize);
        position += blockSize;

        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    };

    // Past the warm-up of every stage, so that the block times are those of steady running.
    for (int done = 0; done < total; done += blockSize)
        runBlock();

    constexpr std::size_t maxRecordedBlocks = 1 << 20;
    std::vector<double> blockSeconds;
    blockSeconds.reserve (maxRecordedBlocks);
    double worstSeconds = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const auto blockStart = std::chrono::steady_clock::now();
        runBlock();
        const double seconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - blockStart).count();
        worstSeconds = std::max (worstSeconds, seconds);
        if (blockSeconds.size() < maxRecordedBlocks)
            blockSeconds.push_back (seconds);
    }

    const auto elapsedSeconds = std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    const auto processedSeconds = (double) state.iterations() * blockSize / sampleRate;
    const auto periodSeconds = blockSize / sampleRate;
    state.counters["realtime_%"] = elapsedSeconds / processedSeconds * percent;
    state.counters["worst_block_%"] = worstSeconds / periodSeconds * percent;
    if (! blockSeconds.empty())
    {
        constexpr double quantile = 0.999;
        const auto rank = (std::size_t) (quantile * (double) (blockSeconds.size() - 1));
        std::nth_element (blockSeconds.begin(), blockSeconds.begin() + (std::ptrdiff_t) rank, blockSeconds.end());
        state.counters["p999_block_%"] = blockSeconds[rank] / periodSeconds * percent;
    }
}

void processBlock (benchmark::State& state)
{
    runProcessBlock (state, false);
}
BENCHMARK (processBlock)
    ->ArgNames ({ "mode", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 128, 512, 4096 } })
    ->MinTime (1.0)
    ->Unit (benchmark::kMicrosecond);

// The same with every lane gain at work: what the gains cost over processBlock.
void processBlockWithLaneGains (benchmark::State& state)
{
    runProcessBlock (state, true);
}
BENCHMARK (processBlockWithLaneGains)
    ->ArgNames ({ "mode", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 128, 512 } })
    ->MinTime (1.0)
    ->Unit (benchmark::kMicrosecond);

} // namespace
} // namespace brindlewood::quenchlet
