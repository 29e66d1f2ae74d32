/*
 * Sizes and resets what one engine mode keeps between frames. Every band-lane chain's curves are
 * sized to the mode's bin count, and then its four stages are prepared over views of those curves.
 * Each band's lane link gets its own history buffer, and both lanes' final gain and crossover
 * curves are sized. prepare allocates and ends by calling reset, which returns spectra, gains,
 * stage states and the frame counter to their starting values without allocating.
 */
#include "engine/core/ModeFrameState.h"

#include "engine/dsp/EngineRecords.h"
#include "engine/dsp/GuardCurve.h"

#include <algorithm>

namespace brindlewood::quenchlet
{
namespace
{
// A view over a vector's storage for the stages, taken only after the vector has been sized.
FloatSpan spanOf (std::vector<float>& values) noexcept
{
    return { values.data(), static_cast<std::int32_t> (values.size()) };
}

bool prepareChain (BandLaneChain& chain, std::uint8_t mode, float sampleRate)
{
    const auto bins = static_cast<std::size_t> (modeGeometry (mode).bins);
    for (auto* curve : { &chain.tracked, &chain.excess, &chain.limited, &chain.linked, &chain.previousGain, &chain.bandGain })
        curve->assign (bins, 0.0f);
    chain.guardRows.assign (static_cast<std::size_t> (GuardCurve::rowFloats (mode)), 1.0f);
    chain.limiterHistory.assign (static_cast<std::size_t> (ReductionLimiter::historyFloats (mode)), 0.0f);
    // Band gains start at 1, unity, while the other curves start at 0.
    std::fill (chain.bandGain.begin(), chain.bandGain.end(), 1.0f);

    // The && chain stops at the first stage that refuses, leaving later stages unprepared, and
    // prepare then reports false.
    return ResonanceDetector::prepare (chain.detector, mode, sampleRate)
        && LevelTracker::prepare (chain.tracker, mode, sampleRate, spanOf (chain.tracked))
        && ReductionLimiter::prepare (chain.limiter, mode, sampleRate, spanOf (chain.limiterHistory))
        && GainSmoother::prepare (chain.smoother, mode, sampleRate, spanOf (chain.previousGain));
}

void initialiseSpectrum (SpectrumFrame& frame, int engineMode, float sampleRate) noexcept
{
    clearSpectrumFrame (frame);
    const auto geometry = modeGeometry (engineMode);
    frame.kind = static_cast<std::uint8_t> (engineMode);
    frame.sampleRate = sampleRate;
    frame.fftSize = geometry.fftSize;
    frame.hop = geometry.hop;
    frame.bins = geometry.bins;
    // The first window's centre is half the FFT size, so an FFT of 2048 gives 1024.
    frame.centreSample = geometry.fftSize / 2;
}
} // namespace

bool ModeFrameState::prepare (ModeFrameState& state, int engineMode, float sampleRate)
{
    // A mode outside 0..2 is refused before modeGeometry is asked for it.
    if (engineMode < 0 || engineMode >= engineModeCount)
        return false;

    const auto mode = static_cast<std::uint8_t> (engineMode);
    const auto bins = static_cast<std::size_t> (modeGeometry (engineMode).bins);
    for (auto& gains : state.finalGain)
        gains.assign (bins, 1.0f);
    for (auto& weights : state.crossovers)
    {
        weights.lowMid.assign (bins, 0.0f);
        weights.midHigh.assign (bins, 0.0f);
    }
    for (auto& bandChains : state.chains)
        for (auto& chain : bandChains)
            if (! prepareChain (chain, mode, sampleRate))
                return false;
    for (std::size_t band = 0; band < bandCount; ++band)
    {
        auto& history = state.linkHistory[band];
        history.assign (static_cast<std::size_t> (LaneLink::historyFloats (mode)), 0.0f);
        // Each band's link is prepared over its own history, sized for the mode before the view is
        // taken.
        if (! LaneLink::prepare (state.links[band], mode, spanOf (history)))
            return false;
    }
    // reset runs last, so a freshly prepared state matches a freshly reset one.
    reset (state, engineMode, sampleRate);
    return true;
}

void ModeFrameState::reset (ModeFrameState& state, int engineMode, float sampleRate) noexcept
{
    for (auto& spectrum : state.spectra)
        initialiseSpectrum (spectrum, engineMode, sampleRate);
    for (auto& gains : state.finalGain)
        std::fill (gains.begin(), gains.end(), 1.0f);

    for (auto& bandChains : state.chains)
    {
        for (auto& chain : bandChains)
        {
            ResonanceDetector::reset (chain.detector);
            LevelTracker::reset (chain.tracker);
            ReductionLimiter::reset (chain.limiter);
            GainSmoother::reset (chain.smoother);
            for (auto* curve : { &chain.excess, &chain.guardRows, &chain.limited, &chain.linked })
                std::fill (curve->begin(), curve->end(), 0.0f);
            std::fill (chain.bandGain.begin(), chain.bandGain.end(), 1.0f);
        }
    }
    for (auto& link : state.links)
        LaneLink::reset (link);
    // The next frame is frame 0 again.
    state.frameCounter = 0;
}

} // namespace brindlewood::quenchlet
