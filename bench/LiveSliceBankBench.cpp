#include "engine/dsp/LiveSliceBank.h"
#include "engine/dsp/StftLane.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

// Resynthesis paths per hop at 48 kHz: the Live slice bank (two lanes per call) and one STFT
// lane's analyse + resynthesise. The counter "rt_share_pct" is the time per hop as a share of
// the hop's duration, for the stereo bank and for one lane of each STFT type.
namespace
{
using namespace brindlewood::quenchlet;

constexpr float benchRateHz = 48000.0f;
constexpr double percent = 100.0;

std::vector<float> benchNoise (std::size_t length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-0.5f, 0.5f);
    std::vector<float> samples (length);
    for (auto& s : samples)
        s = distribution (generator);
    return samples;
}

/** A curve with a cut in every other stretch of 8 bins, so that many stages cut. */
std::vector<float> benchGains (int bins)
{
    std::vector<float> gains (static_cast<std::size_t> (bins));
    for (int k = 0; k < bins; ++k)
        gains[static_cast<std::size_t> (k)] = (k / 8) % 2 == 0 ? 0.3f : 0.9f;
    return gains;
}

/** Stores the wall time per hop as a percentage of the hop's duration. */
void setRealTimeShare (benchmark::State& state, int hop, std::chrono::steady_clock::duration elapsed)
{
    const double hopSeconds = hop / static_cast<double> (benchRateHz);
    const double seconds = std::chrono::duration<double> (elapsed).count();
    const auto iterations = static_cast<double> (state.iterations());
    state.counters["rt_share_pct"] = iterations > 0.0 ? percent * seconds / (iterations * hopSeconds) : 0.0;
}

/** Curves that change from hop to hop like a noise bed's: a cut of about 1 dB everywhere with
    random dips of up to 6 dB, a fresh curve every hop (cycling through `count`). */
std::vector<std::vector<float>> movingGains (int bins, int count)
{
    std::mt19937 generator (5);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    std::vector<std::vector<float>> curves (static_cast<std::size_t> (count), std::vector<float> (static_cast<std::size_t> (bins)));
    for (auto& curve : curves)
        for (auto& g : curve)
            g = std::pow (10.0f, -(0.5f + 5.5f * unit (generator) * unit (generator)) / 20.0f);
    return curves;
}

GainCurve liveCurve (const std::vector<float>& gains)
{
    GainCurve curve;
    curve.valid = true;
    curve.mode = 0;
    curve.sampleRate = benchRateHz;
    curve.fftSize = LiveSliceBank::fftSize;
    curve.hop = LiveSliceBank::hop;
    curve.bins = LiveSliceBank::bins;
    curve.gains = { gains.data(), LiveSliceBank::bins };
    return curve;
}

/** The bank on a steady curve (state.range(0) == 0) or on a fresh curve every hop (1). */
void BM_LiveSliceBankStereoHop (benchmark::State& state)
{
    LiveSliceBank bank;
    bank.setup (0, benchRateHz);
    constexpr int curveCount = 64;
    const auto curves = state.range (0) == 0 ? std::vector<std::vector<float>> (curveCount, benchGains (LiveSliceBank::bins))
                                             : movingGains (LiveSliceBank::bins, curveCount);
    std::vector<GainCurve> gainCurves;
    for (const auto& gains : curves)
        gainCurves.push_back (liveCurve (gains));

    const auto in1 = benchNoise (LiveSliceBank::hop, 1);
    const auto in2 = benchNoise (LiveSliceBank::hop, 2);
    std::vector<float> out1 (LiveSliceBank::hop), out2 (LiveSliceBank::hop);
    std::size_t next = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const auto& curve = gainCurves[next++ % gainCurves.size()];
        bank.process ({}, benchRateHz, LiveSliceBank::bins, LiveSliceBank::hop, curve, curve, in1.data(), in2.data(),
                      out1.data(), out2.data());
        benchmark::DoNotOptimize (out1.data());
        benchmark::DoNotOptimize (out2.data());
        benchmark::ClobberMemory();
    }
    setRealTimeShare (state, LiveSliceBank::hop, std::chrono::steady_clock::now() - start);
}
BENCHMARK (BM_LiveSliceBankStereoHop)->ArgName ("movingCurve")->Arg (0)->Arg (1);

template <typename Lane>
void BM_StftLaneHop (benchmark::State& state)
{
    constexpr auto geometry = Lane::geometry;
    constexpr int bins = geometry.fftSize / 2 + 1;
    auto lane = std::make_unique<Lane>();
    auto frame = std::make_unique<SpectrumFrame>();
    lane->prepare (geometry.kind, benchRateHz);

    const auto gains = benchGains (bins);
    GainCurve curve;
    curve.valid = true;
    curve.mode = geometry.kind;
    curve.sampleRate = benchRateHz;
    curve.fftSize = geometry.fftSize;
    curve.hop = geometry.hop;
    curve.bins = bins;
    curve.gains = { gains.data(), bins };

    const auto input = benchNoise (static_cast<std::size_t> (geometry.hop), 3);
    std::vector<float> output (static_cast<std::size_t> (geometry.hop));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const auto analysis = lane->analyse ({ input.data(), geometry.hop }, *frame);
        if (analysis.produced)
        {
            curve.frameIndex = analysis.frameIndex;
            lane->resynthesise (*frame, curve, { output.data(), geometry.hop });
        }
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    setRealTimeShare (state, geometry.hop, std::chrono::steady_clock::now() - start);
}
BENCHMARK_TEMPLATE (BM_StftLaneHop, QualityStftLane);
BENCHMARK_TEMPLATE (BM_StftLaneHop, DeepStftLane);

} // namespace
