/*
 * Measures how closely each engine mode passes audio through when asked to cut nothing. Two
 * channels of noise plus one tone each are fed to a freshly created engine in 128-sample blocks.
 * The output is then compared, sample by sample, with the input shifted by the mode's latency.
 * Each of the six cases runs a single iteration, so the reported time is incidental.
 */
#include "engine/settings/EngineSettings.h"
#include "engine/core/SpectralEngine.h"
#include "engine/dsp/EngineRecords.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// How transparent each engine mode is: with settings that cut nothing, the output should be the
// input delayed by the mode's latency. The counter null_dB is the energy of the difference
// relative to the delayed input (lower is better; float rounding sets the floor).
namespace
{
using namespace brindlewood::quenchlet;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;
// This is exactly 750 blocks of 128, so the block loop never reads or writes past the end of the
// vectors.
constexpr int totalSamples = 96000;
constexpr double twoPi = 6.283185307179586;

// A single tone at toneHz over noise, with no gating, so every stretch of the signal carries
// energy.
std::vector<float> programme (std::uint32_t seed, double toneHz)
{
    std::vector<float> signal (static_cast<std::size_t> (totalSamples));
    std::uint32_t state = seed;
    for (int i = 0; i < totalSamples; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double> (state >> 8) / 8388608.0 - 1.0) * 0.2;
        signal[static_cast<std::size_t> (i)] = static_cast<float> (noise + 0.3 * std::sin (twoPi * toneHz * i / sampleRate));
    }
    return signal;
}

void nullDepth (benchmark::State& state)
{
    const auto engineMode = static_cast<int> (state.range (0));
    const bool byBandMix = state.range (1) != 0;
    auto settings = defaultSettings();
    settings.engineMode = engineMode;
    // There are two ways of asking for no cut: full depth with every band mix at zero, or the
    // depths themselves at zero.
    if (byBandMix)
    {
        settings.depth = settings.depthLo = settings.depthHi = 100.0f;
        settings.bandMixLoA = settings.bandMixLoB = settings.bandMixMidA = settings.bandMixMidB = 0.0f;
        settings.bandMixHiA = settings.bandMixHiB = 0.0f;
    }
    else
    {
        settings.depth = settings.depthLo = settings.depthHi = 0.0f;
    }

    const std::vector<float> input[2] = { programme (1, 440.0), programme (2, 3150.0) };
    std::vector<float> output[2] = { std::vector<float> (input[0].size()), std::vector<float> (input[1].size()) };
    const int latency = modeGeometry (engineMode).latency;
    double nullDb = 0.0;

    for (auto _ : state)
    {
        // A fresh engine each iteration, so no state from an earlier run carries into the
        // measurement.
        std::unique_ptr<SpectralEngine> engine;
        if (! SpectralEngine::create (engine, sampleRate, blockSize))
        {
            state.SkipWithError ("engine refused");
            return;
        }
        for (int offset = 0; offset < totalSamples; offset += blockSize)
        {
            const float* ins[2] = { input[0].data() + offset, input[1].data() + offset };
            float* outs[2] = { output[0].data() + offset, output[1].data() + offset };
            SpectralEngine::processBlock (engine, ins, outs, 2, blockSize, settings);
        }

        double error = 0.0, reference = 0.0;
        for (int channel = 0; channel < 2; ++channel)
            for (int i = latency; i < totalSamples; ++i)
            {
                const double expected = input[channel][static_cast<std::size_t> (i - latency)];
                const double difference = output[channel][static_cast<std::size_t> (i)] - expected;
                error += difference * difference;
                reference += expected * expected;
            }
        // An exact null gives an error of zero, whose logarithm is undefined, so it is reported as
        // −400 dB.
        nullDb = error > 0.0 ? 10.0 * std::log10 (error / reference) : -400.0;
    }
    state.counters["null_dB"] = nullDb;
}

BENCHMARK (nullDepth)
    ->ArgNames ({ "mode", "bandMix0" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 0, 1 } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

} // namespace
