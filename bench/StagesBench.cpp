/*
 * Times one band's per-hop resonance chain for each engine mode, both whole and stage by stage.
 * BandChain holds, for each of two lanes, a detector, a limiter, the buffers they work in and
 * sixteen synthetic spectra, plus a lane link. runBand runs lane 0 and then lane 1 through
 * detector, level tracker, guard curve and limiter on the frame chosen by frameIndex. It then
 * links the two results and advances frameIndex. The single-stage benchmarks build the same chain
 * and first warm it with runBand wherever a stage needs state left by earlier ones.
 */
#include "engine/dsp/GuardCurve.h"
#include "engine/dsp/LaneLink.h"
#include "engine/dsp/ReductionLimiter.h"
#include "engine/dsp/ResonanceDetector.h"
#include "engine/dsp/SpectrumFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// One band's resonance chain for both lanes, as the frame pipeline runs it once per hop: detector,
// level tracking, guard curve and limiter per lane, then the lane link. Spectra are a fixed-seed
// noise bed falling with frequency plus a few drifting resonances, cycled over a set of frames.
namespace brindlewood::quenchlet
{
namespace
{

constexpr float sampleRateHz = 48000.0f;
constexpr int spectraPerLane = 16;
constexpr int peaksPerSpectrum = 6;
// Indexed by mode, so mode must be 0, 1 or 2. A higher k makes the tracked level follow the score
// faster.
constexpr float trackerRate[] = { 0.25f, 0.1f, 0.03f };    // level tracker k per mode

// A small fixed-seed generator, so the spectra are the same on every run and platform.
struct Lcg
{
    std::uint64_t state;
    double next() noexcept   // uniform in [0, 1)
    {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double> (state >> 11) * (1.0 / 9007199254740992.0);
    }
};

// tracked holds the tracker's running average per bin and excess the current rise above it.
// guardRows and limiterHistory are the storage handed to the guard curve and limiter, and limited
// receives the limiter's per-bin output. isPrimed stays false until the first frame.
struct LaneChain
{
    std::unique_ptr<ResonanceDetector> detector = std::make_unique<ResonanceDetector>();
    ReductionLimiter limiter;
    std::vector<float> tracked, excess, guardRows, limiterHistory, limited;
    bool isPrimed = false;
};

struct BandChain
{
    explicit BandChain (std::uint8_t modeToUse) : mode (modeToUse), bins (modeGeometry (mode).bins)
    {
        const ModeGeometry geometry = modeGeometry (mode);
        // The seed is offset by the mode, so each mode gets different but repeatable spectra.
        Lcg random { 12345u + mode };
        for (int lane = 0; lane < 2; ++lane)
        {
            LaneChain& chain = lanes[lane];
            ResonanceDetector::prepare (*chain.detector, mode, sampleRateHz);
            chain.tracked.assign (static_cast<std::size_t> (bins), 0.0f);
            chain.excess.assign (static_cast<std::size_t> (bins), 0.0f);
            chain.guardRows.assign (static_cast<std::size_t> (GuardCurve::rowFloats (mode)), 1.0f);
            chain.limiterHistory.assign (static_cast<std::size_t> (ReductionLimiter::historyFloats (mode)), 0.0f);
            chain.limited.assign (static_cast<std::size_t> (bins), 1.0f);
            // The limiter keeps a view into limiterHistory, as the link does into linkHistory
            // below, so neither vector may be resized afterwards.
            ReductionLimiter::prepare (chain.limiter, mode, sampleRateHz,
                                       { chain.limiterHistory.data(), static_cast<std::int32_t> (chain.limiterHistory.size()) });

            for (int s = 0; s < spectraPerLane; ++s)
            {
                auto frame = std::make_unique<SpectrumFrame>();
                frame->kind = mode;
                frame->sampleRate = sampleRateHz;
                frame->fftSize = geometry.fftSize;
                frame->hop = geometry.hop;
                frame->bins = bins;
                for (int k = 0; k < bins; ++k)
                    frame->magnitude[k] = static_cast<float> ((0.5 + random.next()) * 10.0 / std::sqrt (1.0 + k));
                for (int p = 0; p < peaksPerSpectrum; ++p)
                {
                    // next() stays below 1, so centre runs from 4 to bins − 5 and both neighbours
                    // stay inside the spectrum; this needs more than 8 bins. For example, 257 bins
                    // give centres 4 to 252.
                    const int centre = 4 + static_cast<int> (random.next() * (bins - 8));
                    frame->magnitude[centre] *= 20.0f;
                    frame->magnitude[centre - 1] *= 6.0f;
                    frame->magnitude[centre + 1] *= 6.0f;
                }
                spectra[lane].push_back (std::move (frame));
            }
        }
        linkHistory.assign (static_cast<std::size_t> (LaneLink::historyFloats (mode)), 0.0f);
        LaneLink::prepare (link, mode, { linkHistory.data(), static_cast<std::int32_t> (linkHistory.size()) });
        linked1.assign (static_cast<std::size_t> (bins), 1.0f);
        linked2.assign (static_cast<std::size_t> (bins), 1.0f);
        settings.depth = 70.0f;
        settings.sensitivity = 60.0f;
    }

    LimiterOutput runLane (int lane) noexcept
    {
        LaneChain& chain = lanes[lane];
        SpectrumFrame& frame = *spectra[lane][static_cast<std::size_t> (frameIndex % spectraPerLane)];
        frame.frameIndex = frameIndex;
        // A frame counts as continuous on the detector's first call, or when it directly follows
        // the last frame the detector processed.
        const bool isContinuous = chain.detector->lastFrameIndex < 0 || chain.detector->lastFrameIndex + 1 == frameIndex;
        const DetectorOutput detected = ResonanceDetector::process (*chain.detector, settings, mode, frame, isContinuous);

        // The level tracker: the excess of the score over its own slow average.
        const float k = trackerRate[mode];
        const float* score = detected.score.data;
        float* tracked = chain.tracked.data();
        float* excess = chain.excess.data();
        for (int b = 0; b < bins; ++b)
        {
            // On the first frame, previous is the score itself, so tracked equals the score and
            // excess is zero. Later, with k 0.25, previous 2 and score 5 give tracked 2.75 and
            // excess 3; a falling score gives excess 0.
            const float previous = chain.isPrimed ? tracked[b] : score[b];
            tracked[b] = previous + k * (score[b] - previous);
            excess[b] = std::fmax (score[b] - previous, 0.0f);
        }
        chain.isPrimed = true;

        ExcessCurve curve { true, mode, sampleRateHz, bins, frameIndex, { excess, bins } };
        // The guard step runs on guardRows before the limiter is handed the same rows, so this
        // order must hold.
        GuardCurve::process (mode, bins, curve, settings, { chain.guardRows.data(), static_cast<std::int32_t> (chain.guardRows.size()) });
        return ReductionLimiter::process (chain.limiter, curve, settings,
                                          { chain.guardRows.data(), static_cast<std::int32_t> (chain.guardRows.size()) },
                                          { chain.limited.data(), bins });
    }

    void runBand (std::uint8_t laneMode, std::uint8_t matchCode) noexcept
    {
        const LimiterOutput lane1 = runLane (0);
        // Both lanes run with the same frameIndex, which advances only after the link, once per
        // band pass.
        const LimiterOutput lane2 = runLane (1);
        LaneLink::process (link, mode, laneMode, matchCode, frameIndex, lane1, lane2, { linked1.data(), bins }, { linked2.data(), bins });
        ++frameIndex;
    }

    std::uint8_t mode;
    int bins;
    LaneChain lanes[2];
    std::vector<std::unique_ptr<SpectrumFrame>> spectra[2];
    LaneLink link;
    std::vector<float> linkHistory, linked1, linked2;
    BandSettings settings;
    std::int64_t frameIndex = 0;
};

void setRealTimeCounters (benchmark::State& state, std::uint8_t mode)
{
    // Share of one core for the three bands of a stereo stream at 48 kHz.
    const double bandPassesPerSecond = 3.0 * sampleRateHz / modeGeometry (mode).hop;
    state.counters["bandPassesPerSecondAt48k"] = bandPassesPerSecond;
    state.counters["bins"] = modeGeometry (mode).bins;
}

void BM_BandChainPass (benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t> (state.range (0));
    BandChain chain (mode);
    for (auto _ : state)
    {
        chain.runBand (1, 5);
        benchmark::DoNotOptimize (chain.linked1.data());
        benchmark::ClobberMemory();
    }
    setRealTimeCounters (state, mode);
}
BENCHMARK (BM_BandChainPass)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_DetectorOnly (benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t> (state.range (0));
    BandChain chain (mode);
    for (auto _ : state)
    {
        // Lane 0 alone: each frame is marked continuous and frameIndex is advanced directly, with
        // no tracker, guard or limiter.
        SpectrumFrame& frame = *chain.spectra[0][static_cast<std::size_t> (chain.frameIndex % spectraPerLane)];
        frame.frameIndex = chain.frameIndex++;
        benchmark::DoNotOptimize (ResonanceDetector::process (*chain.lanes[0].detector, chain.settings, mode, frame, true));
    }
}
BENCHMARK (BM_DetectorOnly)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_ValidateState (benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t> (state.range (0));
    BandChain chain (mode);
    // One pass first, so the detector has processed a frame before its state is checked.
    chain.runBand (1, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize (ResonanceDetector::validateState (*chain.lanes[0].detector));
}
BENCHMARK (BM_ValidateState)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_GuardCurveOnly (benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t> (state.range (0));
    BandChain chain (mode);
    // Eight passes leave lane 0's excess and guard rows holding values from real frames. The timed
    // loop then repeats the guard step on that one curve, with frameIndex fixed at 0.
    for (int i = 0; i < 8; ++i)
        chain.runBand (1, 5);
    LaneChain& lane = chain.lanes[0];
    const ExcessCurve curve { true, mode, sampleRateHz, chain.bins, 0, { lane.excess.data(), chain.bins } };
    for (auto _ : state)
    {
        GuardCurve::process (mode, chain.bins, curve, chain.settings, { lane.guardRows.data(), static_cast<std::int32_t> (lane.guardRows.size()) });
        benchmark::ClobberMemory();
    }
}
BENCHMARK (BM_GuardCurveOnly)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

void BM_LimiterOnly (benchmark::State& state)
{
    const auto mode = static_cast<std::uint8_t> (state.range (0));
    BandChain chain (mode);
    for (int i = 0; i < 8; ++i)
        chain.runBand (1, 5);
    LaneChain& lane = chain.lanes[0];
    ExcessCurve curve { true, mode, sampleRateHz, chain.bins, 0, { lane.excess.data(), chain.bins } };
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (ReductionLimiter::process (lane.limiter, curve, chain.settings,
                                                             { lane.guardRows.data(), static_cast<std::int32_t> (lane.guardRows.size()) },
                                                             { lane.limited.data(), chain.bins }));
        // The excess and guard rows stay as the warm-up left them, while the frame index advances
        // so that each call sees a new frame.
        ++curve.frameIndex;
    }
}
BENCHMARK (BM_LimiterOnly)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

} // namespace
} // namespace brindlewood::quenchlet
