#pragma once

#include "engine/settings/EngineSettings.h"
#include "engine/core/SpectralEngine.h"
#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Drives a SpectralEngine through a signal in blocks, the way a host does, for the engine tests.
namespace brindlewood::quenchlet::test
{

constexpr double testSampleRate = 48000.0;
constexpr std::int32_t testMaxBlock = 1024;

/** Constant latency of each engine mode, in samples. */
constexpr int latencies[3] = { 384, 2047, 4095 };

// Error energy left by float rounding, relative to the signal: every mode nulls against its
// delayed input to -120 dB or better. Live's slice bank passes a neutral curve through exactly;
// the STFT modes are bounded by the transforms (twiddles rounded once from double precision)
// and the windows, and measure about -138 dB. A misalignment by one sample would leave about
// -10 dB.
constexpr double timingToleranceDb[3] = { -120.0, -120.0, -120.0 };

/** A freshly created engine (the test fails if creation is refused). */
inline std::unique_ptr<SpectralEngine> makeEngine (double sampleRate = testSampleRate, std::int32_t maxBlock = testMaxBlock)
{
    std::unique_ptr<SpectralEngine> engine;
    EXPECT_TRUE (SpectralEngine::create (engine, sampleRate, maxBlock));
    return engine;
}

/** Two channels of samples. */
struct Stereo
{
    std::vector<float> left, right;
    int size() const { return static_cast<int> (left.size()); }
};

/** What a run produced. */
struct EngineRun
{
    Stereo output;
    std::size_t allocations = 0;          // heap allocations during processBlock calls
    int blocksWithCorrection = 0;         // blocks that reported a valid correction frame
    bool everyCorrectionValid = true;     // bins, frequencies and curves in range in every one
};

/** Block sizes that add up to `total`: all `fixedSize`, or uniformly random in 1..maxBlock
    (fixed seed) when fixedSize is 0. */
inline std::vector<int> blockSizes (int total, int fixedSize, std::uint64_t seed = 7, int maxBlock = testMaxBlock)
{
    std::vector<int> sizes;
    NoiseSource random (seed);
    for (int done = 0; done < total;)
    {
        const int size = std::min (total - done, fixedSize > 0 ? fixedSize : random.nextInt (1, maxBlock));
        sizes.push_back (size);
        done += size;
    }
    return sizes;
}

/** Checks the correction frame a block returned: bins of the mode, frequencies k * rate / N,
    levels and gains within 0..1. */
inline bool isCorrectionSound (const CorrectionFrame& frame)
{
    const auto geometry = modeGeometry (frame.engineMode);
    if (frame.valid != 1 || frame.binCount != geometry.bins || frame.engineMode < 0 || frame.engineMode > 2)
        return false;
    for (const auto* span : { &frame.binHz, &frame.levelLane1, &frame.levelLane2, &frame.gainLane1, &frame.gainLane2 })
        if (span->data == nullptr || span->count != frame.binCount)
            return false;
    for (int k = 0; k < frame.binCount; ++k)
    {
        const double expectedHz = static_cast<double> (frame.sampleRate) * k / geometry.fftSize;
        if (std::abs (frame.binHz.data[k] - expectedHz) > 1e-3 * (1.0 + expectedHz))
            return false;
        for (const auto* span : { &frame.levelLane1, &frame.levelLane2, &frame.gainLane1, &frame.gainLane2 })
            if (! (span->data[k] >= 0.0f && span->data[k] <= 1.0f))
                return false;
    }
    return true;
}

/** Per-block hook: may change the settings before block `index` runs. */
using SettingsHook = std::function<void (int blockIndex, EngineSettings& settings)>;

/** Runs `input` through the engine in blocks of `sizes` with `settings` (changed per block by
    `hook` if given), counting allocations inside processBlock. With channels 1 only the left
    channel is passed in and out; the right output then stays as it was (zeros). */
inline EngineRun runEngine (std::unique_ptr<SpectralEngine>& engine, const Stereo& input, const std::vector<int>& sizes,
                            EngineSettings settings, int channels = 2, const SettingsHook& hook = {})
{
    EngineRun run;
    run.output.left.assign (input.left.size(), 0.0f);
    run.output.right.assign (input.right.size(), 0.0f);
    int offset = 0;
    for (std::size_t b = 0; b < sizes.size(); ++b)
    {
        if (hook)
            hook (static_cast<int> (b), settings);
        const float* ins[2] = { input.left.data() + offset, input.right.data() + offset };
        float* outs[2] = { run.output.left.data() + offset, run.output.right.data() + offset };
        BlockResult result;
        {
            AllocationCounter guard;
            result = SpectralEngine::processBlock (engine, ins, outs, channels, sizes[b], settings);
            run.allocations += guard.count();
        }
        if (result.correction.valid != 0)
        {
            ++run.blocksWithCorrection;
            run.everyCorrectionValid = run.everyCorrectionValid && isCorrectionSound (result.correction);
        }
        offset += sizes[b];
    }
    return run;
}

/** Settings with no cut anywhere: depth 0 in every band. */
inline EngineSettings neutralByDepth (int engineMode, int laneMode)
{
    auto settings = defaultSettings();
    settings.engineMode = engineMode;
    settings.laneMode = laneMode;
    settings.depth = settings.depthLo = settings.depthHi = 0.0f;
    return settings;
}

/** Settings with no cut anywhere: every band mix 0 (the chains still run at full depth). */
inline EngineSettings neutralByBandMix (int engineMode, int laneMode)
{
    auto settings = defaultSettings();
    settings.engineMode = engineMode;
    settings.laneMode = laneMode;
    settings.sensitivity = settings.sensitivityLo = settings.sensitivityHi = 100.0f;
    settings.depth = settings.depthLo = settings.depthHi = 100.0f;
    settings.bandMixLoA = settings.bandMixLoB = settings.bandMixMidA = settings.bandMixMidB = 0.0f;
    settings.bandMixHiA = settings.bandMixHiB = 0.0f;
    return settings;
}

/** Largest |a[i] - b[i - delay]| over i in [begin, end), with b read as 0 before its start. */
inline double maxDelayedError (const std::vector<float>& a, const std::vector<float>& b, int delay, int begin, int end)
{
    double worst = 0.0;
    for (int i = begin; i < end; ++i)
    {
        const int source = i - delay;
        const double expected = source >= 0 ? b[static_cast<std::size_t> (source)] : 0.0;
        worst = std::max (worst, std::abs (a[static_cast<std::size_t> (i)] - expected));
    }
    return worst;
}

/** Energy of a[i] - b[i - delay] over i in [begin, end) relative to the energy of the delayed b
    there, in dB (b read as 0 before its start); -400 for a perfect match. */
inline double delayedErrorDb (const std::vector<float>& a, const std::vector<float>& b, int delay, int begin, int end)
{
    double error = 0.0, reference = 0.0;
    for (int i = begin; i < end; ++i)
    {
        const int source = i - delay;
        const double expected = source >= 0 ? b[static_cast<std::size_t> (source)] : 0.0;
        const double difference = a[static_cast<std::size_t> (i)] - expected;
        error += difference * difference;
        reference += expected * expected;
    }
    constexpr double floorDb = -400.0;
    if (error == 0.0)
        return floorDb;
    return reference > 0.0 ? 10.0 * std::log10 (error / reference) : 0.0;
}

/** Largest magnitude of a signal. */
inline double peakOf (const std::vector<float>& signal)
{
    double peak = 0.0;
    for (const float sample : signal)
        peak = std::max (peak, static_cast<double> (std::abs (sample)));
    return peak;
}

/** A stereo test programme: different noise in each channel plus a few tones. */
inline Stereo programme (int samples, double sampleRate = testSampleRate, std::uint64_t seed = 11)
{
    Stereo signal { whiteNoise (samples, 0.2, seed), whiteNoise (samples, 0.2, seed + 1) };
    addToneFrom (signal.left, 440.0, sampleRate, 0, 0.3, 0);
    addToneFrom (signal.right, 3150.0, sampleRate, 0, 0.25, 0);
    addToneFrom (signal.right, 97.0, sampleRate, 0, 0.2, 0);
    return signal;
}

} // namespace brindlewood::quenchlet::test
