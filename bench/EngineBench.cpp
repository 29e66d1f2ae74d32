#include "engine/settings/EngineSettings.h"
#include "engine/core/SpectralEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The whole engine on stereo 48 kHz audio in host-sized blocks, per engine mode. Reports the
// processing time as a share of real time (percent of one core) and the worst single block as
// a share of its own duration (and the 99.9th percentile of the block times).
namespace
{
using namespace brindlewood::quenchlet;
using Clock = std::chrono::steady_clock;

constexpr double sampleRate = 48000.0;
constexpr int secondsOfAudio = 2;
constexpr int totalSamples = static_cast<int> (sampleRate) * secondsOfAudio;
constexpr double twoPi = 6.283185307179586;

/** Noise with a few tones and a resonance that comes and goes: the detectors and limiters work. */
std::vector<float> makeProgramme (std::uint32_t seed, double toneHz)
{
    std::vector<float> signal (static_cast<std::size_t> (totalSamples));
    std::uint32_t state = seed;
    for (int i = 0; i < totalSamples; ++i)
    {
        state = state * 1664525u + 1013904223u;
        const double noise = (static_cast<double> (state >> 8) / 8388608.0 - 1.0) * 0.1;
        const double gate = (i / 12000) % 2 == 0 ? 1.0 : 0.0;
        signal[static_cast<std::size_t> (i)] = static_cast<float> (noise + 0.2 * std::sin (twoPi * 220.0 * i / sampleRate)
                                                                   + gate * 0.3 * std::sin (twoPi * toneHz * i / sampleRate));
    }
    return signal;
}

void engineBlocks (benchmark::State& state)
{
    const auto engineMode = static_cast<int> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));

    std::unique_ptr<SpectralEngine> engine;
    if (! SpectralEngine::create (engine, sampleRate, blockSize))
    {
        state.SkipWithError ("engine refused");
        return;
    }
    auto settings = defaultSettings();
    settings.engineMode = engineMode;

    const auto left = makeProgramme (1, 2500.0);
    const auto right = makeProgramme (2, 3100.0);
    std::vector<float> outLeft (static_cast<std::size_t> (blockSize)), outRight (static_cast<std::size_t> (blockSize));

    std::vector<double> blockTimes;
    blockTimes.reserve (static_cast<std::size_t> (totalSamples / blockSize) * 4096);
    const auto runSecond = [&] (double* busySeconds, double* worstSeconds)
    {
        for (int offset = 0; offset + blockSize <= totalSamples; offset += blockSize)
        {
            const float* ins[2] = { left.data() + offset, right.data() + offset };
            float* outs[2] = { outLeft.data(), outRight.data() };
            const auto start = Clock::now();
            SpectralEngine::processBlock (engine, ins, outs, 2, blockSize, settings);
            const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
            benchmark::DoNotOptimize (outLeft.data());
            if (busySeconds != nullptr)
                *busySeconds += seconds;
            if (worstSeconds != nullptr)
            {
                *worstSeconds = std::max (*worstSeconds, seconds);
                if (blockTimes.size() < blockTimes.capacity())
                    blockTimes.push_back (seconds);
            }
        }
    };

    runSecond (nullptr, nullptr); // past the warm-up of every stage
    double busySeconds = 0.0, worstSeconds = 0.0;
    std::int64_t rounds = 0;
    for (auto _ : state)
    {
        runSecond (&busySeconds, &worstSeconds);
        ++rounds;
    }

    const double audioSeconds = static_cast<double> (rounds) * secondsOfAudio;
    const double blockSeconds = blockSize / sampleRate;
    constexpr double percent = 100.0;
    state.counters["cpu_pct_of_realtime"] = percent * busySeconds / audioSeconds;
    state.counters["worst_block_pct"] = percent * worstSeconds / blockSeconds;
    // The single worst block on a shared machine is often a preemption; the 99.9th percentile
    // shows what the engine itself needs in its heaviest blocks (those that run frames).
    if (! blockTimes.empty())
    {
        constexpr double quantile = 0.999;
        const auto rank = static_cast<std::size_t> (quantile * static_cast<double> (blockTimes.size() - 1));
        std::nth_element (blockTimes.begin(), blockTimes.begin() + static_cast<std::ptrdiff_t> (rank), blockTimes.end());
        state.counters["p999_block_pct"] = percent * blockTimes[rank] / blockSeconds;
    }
    state.SetItemsProcessed (rounds * totalSamples);
}

BENCHMARK (engineBlocks)
    ->ArgNames ({ "mode", "block" })
    ->ArgsProduct ({ { 0, 1, 2 }, { 128, 512 } })
    ->Unit (benchmark::kMillisecond)
    ->MinTime (1.0);

} // namespace
