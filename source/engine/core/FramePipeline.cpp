#include "engine/core/FramePipeline.h"

#include "engine/dsp/BandMix.h"
#include "engine/dsp/DirectSpectrum.h"
#include "engine/dsp/GuardCurve.h"
#include "engine/core/SpectralEngine.h"

#include <algorithm>

namespace brindlewood::quenchlet
{
namespace
{
constexpr int liveMode = 0;
constexpr int qualityMode = 1;
constexpr int deepMode = 2;
constexpr int lowBand = 0;
constexpr int midBand = 1;
constexpr int highBand = 2;

FloatSpan spanOf (std::vector<float>& values) noexcept
{
    return { values.data(), static_cast<std::int32_t> (values.size()) };
}

ConstFloatSpan constSpanOf (const std::vector<float>& values) noexcept
{
    return { values.data(), static_cast<std::int32_t> (values.size()) };
}

StftLane& stftLane (SpectralEngine& engine, int engineMode, int lane) noexcept
{
    if (engineMode == deepMode)
        return engine.deepLanes[static_cast<std::size_t> (lane)];
    return engine.qualityLanes[static_cast<std::size_t> (lane)];
}

/** The band's settings with the lane and engine mode of the block (the run may differ from the
    raw settings while a change fades in). */
BandSettings bandView (const BlockConfig& config, int band) noexcept
{
    auto view = bandSettingsFor (config.settings, band);
    view.laneMode = config.laneMode;
    view.engineMode = config.engineMode;
    return view;
}

/** Live analysis of one hop: the lane's last fftSize samples (this hop and the three before
    it), under a Hann window. A window four hops long resolves about a bin where a lone
    zero-padded hop smears a tone over eight, so that a narrow resonance stands out of the noise
    around it; its centre lies next to the hop that the slice bank resynthesises two hops later. */
bool analyseLive (ConstFloatSpan lane, std::vector<float>& recent, const std::vector<float>& window, SpectrumFrame& frame,
                  RealFft& plan, float sampleRate, std::int64_t frameIndex) noexcept
{
    const auto geometry = modeGeometry (liveMode);
    const auto size = static_cast<std::size_t> (geometry.fftSize);
    const auto hop = static_cast<std::size_t> (geometry.hop);
    if (lane.data == nullptr || lane.count != geometry.hop || size > static_cast<std::size_t> (LiveSliceBank::fftSize)
        || recent.size() != size || window.size() != size)
        return false;

    frame.kind = static_cast<std::uint8_t> (liveMode);
    frame.sampleRate = sampleRate;
    frame.fftSize = geometry.fftSize;
    frame.bins = geometry.bins;
    frame.frameIndex = frameIndex;
    frame.startSample = frameIndex * geometry.hop;
    // Entries at and above bins are never written in this mode and stay 0.
    std::fill (frame.magnitude, frame.magnitude + geometry.bins, 0.0f);
    std::fill (frame.phase, frame.phase + geometry.bins, 0.0f);

    std::copy (recent.begin() + static_cast<std::ptrdiff_t> (hop), recent.end(), recent.begin());
    std::copy (lane.data, lane.data + hop, recent.end() - static_cast<std::ptrdiff_t> (hop));
    float windowed[LiveSliceBank::fftSize];
    for (std::size_t i = 0; i < size; ++i)
        windowed[i] = recent[i] * window[i];

    // The transform takes the frame's hop as the count of input samples: the whole window here.
    // Nothing downstream reads the phases: the detectors work on magnitudes and the slice bank
    // on gains.
    frame.hop = geometry.fftSize;
    analyseSpectrumDirect (windowed, frame, plan, SpectrumParts::magnitudeOnly);
    frame.hop = geometry.hop;
    frame.centreSample = frame.startSample + geometry.fftSize / 2;
    return true;
}

/** Analysis of one STFT hop of both lanes. Warm-up gives no frame; a lane that refuses or runs
    out of step with the other (or with the engine's count) breaks the sequence. */
bool analyseStft (SpectralEngine& engine, int engineMode, ConstFloatSpan lane1, ConstFloatSpan lane2,
                  std::int64_t frameIndex, FrameStep& step) noexcept
{
    auto& spectra = engine.modes[static_cast<std::size_t> (engineMode)].spectra;
    // The resynthesis scales each lane's own complex spectrum, so nothing reads the phases.
    const auto first = stftLane (engine, engineMode, 0).analyse (lane1, spectra[0], SpectrumParts::magnitudeOnly);
    const auto second = stftLane (engine, engineMode, 1).analyse (lane2, spectra[1], SpectrumParts::magnitudeOnly);
    if (! first.ok || ! second.ok || first.produced != second.produced)
    {
        step.sequenceBroken = true;
        return false;
    }
    if (! first.produced)
        return false;

    if (first.frameIndex != frameIndex || second.frameIndex != frameIndex || spectra[0].frameIndex != frameIndex
        || spectra[1].frameIndex != frameIndex)
    {
        step.sequenceBroken = true;
        return false;
    }
    return true;
}

/** Whether a detector state gets its full check in this frame. The check reads every array
    of the state (as much work as the detector itself), so each of a mode's six states takes its
    turn, one per frame, besides the first frame after a reset; only the detector writes its
    state in between, and everything after it copes with any values it might produce. */
bool isCheckDue (const ResonanceDetector& detector, int band, int lane, std::int64_t frameIndex) noexcept
{
    constexpr std::int64_t chainsPerMode = bandCount * laneCount;
    return detector.lastFrameIndex == -1 || frameIndex % chainsPerMode == band * laneCount + lane;
}

/** Detector and level tracker of one lane: the excess curve the guard curve works on. A state
    that fails its check is prepared afresh and gives no excess this frame (its chain releases). */
ExcessCurve detectAndTrack (BandLaneChain& chain, const BandSettings& settings, int engineMode, float sampleRate,
                            const SpectrumFrame& frame, std::int64_t frameIndex, bool isCheckDue) noexcept
{
    auto& detector = chain.detector;
    if (isCheckDue && ! ResonanceDetector::validateState (detector))
    {
        ResonanceDetector::prepare (detector, static_cast<std::uint8_t> (engineMode), sampleRate);
        return LevelTracker::silence (chain.tracker, frameIndex, spanOf (chain.excess));
    }

    const bool isContinuous = detector.lastFrameIndex == -1 || frame.frameIndex == detector.lastFrameIndex + 1;
    const auto detected = ResonanceDetector::process (detector, settings, static_cast<std::uint8_t> (engineMode), frame, isContinuous);
    if (! detected.valid)
        return LevelTracker::silence (chain.tracker, frameIndex, spanOf (chain.excess));
    return LevelTracker::process (chain.tracker, detected.score, frameIndex, spanOf (chain.excess));
}

/** One band of one frame, both lanes: detector, tracker, guard curve, limiter, link, smoother. */
void processBand (SpectralEngine& engine, const BlockConfig& config, std::uint8_t matchCode, int band, std::int64_t frameIndex) noexcept
{
    const int engineMode = config.engineMode;
    auto& state = engine.modes[static_cast<std::size_t> (engineMode)];
    auto& chains = state.chains[static_cast<std::size_t> (band)];
    const auto settings = bandView (config, band);
    const auto mode = static_cast<std::uint8_t> (engineMode);
    const auto sampleRate = static_cast<float> (config.sampleRate);

    LimiterOutput limited[laneCount];
    for (int lane = 0; lane < laneCount; ++lane)
    {
        auto& chain = chains[static_cast<std::size_t> (lane)];
        const bool checkDue = isCheckDue (chain.detector, band, lane, frameIndex);
        const auto excess = detectAndTrack (chain, settings, engineMode, sampleRate, state.spectra[static_cast<std::size_t> (lane)],
                                            frameIndex, checkDue);
        GuardCurve::process (mode, config.bins, excess, settings, spanOf (chain.guardRows));
        limited[lane] = ReductionLimiter::process (chain.limiter, excess, settings, constSpanOf (chain.guardRows), spanOf (chain.limited));
    }

    LaneLink::process (state.links[static_cast<std::size_t> (band)], mode, config.laneMode, matchCode, frameIndex,
                       limited[0], limited[1], spanOf (chains[0].linked), spanOf (chains[1].linked));

    for (auto& chain : chains)
        GainSmoother::process (chain.smoother, constSpanOf (chain.linked), settings.attackMs, settings.releaseMs,
                               frameIndex, spanOf (chain.bandGain));
}

GainCurve finalCurve (const SpectralEngine& engine, const BlockConfig& config, int lane, std::int64_t frameIndex) noexcept
{
    const auto& gains = engine.modes[static_cast<std::size_t> (config.engineMode)].finalGain[static_cast<std::size_t> (lane)];
    GainCurve curve;
    curve.valid = true;
    curve.mode = static_cast<std::uint8_t> (config.engineMode);
    curve.sampleRate = static_cast<float> (config.sampleRate);
    curve.fftSize = config.fftSize;
    curve.hop = config.hop;
    curve.bins = config.bins;
    curve.frameIndex = frameIndex;
    curve.gains = { gains.data(), config.bins };
    return curve;
}
} // namespace

void applyBandMix (SpectralEngine& engine, const BlockConfig& config, int engineMode, int lane) noexcept
{
    if (engineMode < 0 || engineMode >= engineModeCount || lane < 0 || lane >= laneCount)
        return;

    const auto& settings = config.settings;
    const bool isFirstLane = lane == 0;
    const float lowMidHz = isFirstLane ? settings.lowMidHzA : settings.lowMidHzB;
    const float midHighHz = isFirstLane ? settings.midHighHzA : settings.midHighHzB;
    const float mixes[bandCount] = { isFirstLane ? settings.bandMixLoA : settings.bandMixLoB,
                                     isFirstLane ? settings.bandMixMidA : settings.bandMixMidB,
                                     isFirstLane ? settings.bandMixHiA : settings.bandMixHiB };

    auto& state = engine.modes[static_cast<std::size_t> (engineMode)];
    const auto geometry = modeGeometry (engineMode);
    const auto lanes = static_cast<std::size_t> (lane);
    for (int band = 0; band < bandCount; ++band)
        scaleBandCut (state.chains[static_cast<std::size_t> (band)][lanes].bandGain.data(), geometry.bins, mixes[band]);

    // The weights depend only on the crossovers (the rate and geometry are fixed per mode), so
    // they are recomputed only when a crossover moves.
    const auto sampleRate = static_cast<float> (config.sampleRate);
    auto& weights = state.crossovers[lanes];
    if (weights.lowMidHz != lowMidHz)
    {
        fillCrossoverWeights (weights.lowMid.data(), geometry.bins, sampleRate, geometry.fftSize, lowMidHz);
        weights.lowMidHz = lowMidHz;
    }
    if (weights.midHighHz != midHighHz)
    {
        fillCrossoverWeights (weights.midHigh.data(), geometry.bins, sampleRate, geometry.fftSize, midHighHz);
        weights.midHighHz = midHighHz;
    }
    combineBands (state.chains[lowBand][lanes].bandGain.data(), state.chains[midBand][lanes].bandGain.data(),
                  state.chains[highBand][lanes].bandGain.data(), weights.lowMid.data(), weights.midHigh.data(),
                  state.finalGain[lanes].data(), geometry.bins);
}

ResynthesisOutcome dispatchResynthesis (SpectralEngine& engine,
                                        int engineMode,
                                        const GainCurve& curve1,
                                        const GainCurve& curve2,
                                        ConstFloatSpan audio1,
                                        ConstFloatSpan audio2) noexcept
{
    ResynthesisOutcome outcome;
    const auto geometry = modeGeometry (engineMode);
    float* out1 = engine.frameOutput[0].data();
    float* out2 = engine.frameOutput[1].data();

    if (engineMode == liveMode)
    {
        if (audio1.data == nullptr || audio2.data == nullptr || audio1.count != geometry.hop || audio2.count != geometry.hop)
            return outcome;
        engine.liveBank.process (engine.liveParams, static_cast<float> (engine.sampleRate), geometry.bins, geometry.hop,
                                 curve1, curve2, audio1.data, audio2.data, out1, out2);
        outcome.wroteOutput = true;
        return outcome;
    }

    if (engineMode != qualityMode && engineMode != deepMode)
        return outcome;

    auto& spectra = engine.modes[static_cast<std::size_t> (engineMode)].spectra;
    const auto first = stftLane (engine, engineMode, 0).resynthesise (spectra[0], curve1, { out1, geometry.hop });
    const auto second = stftLane (engine, engineMode, 1).resynthesise (spectra[1], curve2, { out2, geometry.hop });
    outcome.wroteOutput = first.ok && second.ok;
    outcome.refused = ! outcome.wroteOutput;
    return outcome;
}

FrameStep SpectralEngine::processFrame (SpectralEngine& engine,
                                        const BlockConfig& config,
                                        std::uint8_t matchCode,
                                        ConstFloatSpan lane1,
                                        ConstFloatSpan lane2,
                                        ConstFloatSpan delayedLane1,
                                        ConstFloatSpan delayedLane2,
                                        std::int64_t frameIndex) noexcept
{
    FrameStep step;
    step.result.frameIndex = frameIndex;

    const int engineMode = config.engineMode;
    if (! engine.prepared || engineMode < 0 || engineMode >= engineModeCount)
        return step;
    const auto geometry = modeGeometry (engineMode);
    if (config.fftSize != geometry.fftSize || config.hop != geometry.hop || config.bins != geometry.bins
        || config.sampleRate != engine.sampleRate)
        return step;

    auto& state = engine.modes[static_cast<std::size_t> (engineMode)];
    const auto sampleRate = static_cast<float> (config.sampleRate);

    // 1. Analysis of both lanes.
    if (engineMode == liveMode)
    {
        if (! analyseLive (lane1, engine.liveAnalysisInput[0], engine.liveWindow, state.spectra[0], engine.livePlan, sampleRate, frameIndex)
            || ! analyseLive (lane2, engine.liveAnalysisInput[1], engine.liveWindow, state.spectra[1], engine.livePlan, sampleRate, frameIndex))
            return step;
    }
    else if (! analyseStft (engine, engineMode, lane1, lane2, frameIndex, step))
    {
        return step;
    }

    // 2. The band chains, 3. band mix into one curve per lane.
    for (int band = 0; band < bandCount; ++band)
        processBand (engine, config, matchCode, band, frameIndex);
    for (int lane = 0; lane < laneCount; ++lane)
        applyBandMix (engine, config, engineMode, lane);

    // 4. and 5. Resynthesis with the final curves.
    const auto curve1 = finalCurve (engine, config, 0, frameIndex);
    const auto curve2 = finalCurve (engine, config, 1, frameIndex);
    const auto outcome = dispatchResynthesis (engine, engineMode, curve1, curve2, delayedLane1, delayedLane2);
    step.wroteOutput = outcome.wroteOutput;
    if (outcome.refused)
    {
        step.sequenceBroken = true;
        return step;
    }

    // 6. The correction frame: the mid band's levels and the final curves.
    const auto& midChains = state.chains[midBand];
    auto& correction = step.result.correction;
    correction.valid = 1;
    correction.sampleRate = sampleRate;
    correction.engineMode = engineMode;
    correction.binCount = geometry.bins;
    correction.frameIndex = frameIndex;
    correction.binHz = { midChains[0].detector.binHz, geometry.bins };
    correction.levelLane1 = { midChains[0].detector.normalised, geometry.bins };
    correction.levelLane2 = { midChains[1].detector.normalised, geometry.bins };
    correction.gainLane1 = curve1.gains;
    correction.gainLane2 = curve2.gains;
    step.result.valid = true;
    return step;
}

void SpectralEngine::resetMode (SpectralEngine& engine, int engineMode) noexcept
{
    if (engineMode < 0 || engineMode >= engineModeCount)
        return;

    ModeFrameState::reset (engine.modes[static_cast<std::size_t> (engineMode)], engineMode, static_cast<float> (engine.sampleRate));
    if (engineMode == liveMode)
    {
        engine.liveBank.reset();
        for (auto& recent : engine.liveAnalysisInput)
            std::fill (recent.begin(), recent.end(), 0.0f);
    }
    for (int lane = 0; lane < laneCount && engineMode != liveMode; ++lane)
        stftLane (engine, engineMode, lane).reset();
}

} // namespace brindlewood::quenchlet
