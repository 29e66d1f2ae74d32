#pragma once

#include "engine/dsp/EngineRecords.h"

#include <cstdint>

// One spectral frame of the engine: analysis, the per-band chains (detector, level tracker,
// guard curve, limiter, lane link, gain smoother), band mix and resynthesis. The functions here
// and SpectralEngine::processFrame / SpectralEngine::resetMode run on the audio thread.
namespace brindlewood::quenchlet
{

struct SpectralEngine;

/** What one frame did. */
struct FrameStep
{
    FrameResult result;              // valid once both lanes produced the frame
    bool wroteOutput = false;        // a processed hop of each lane is in frameOutput
    bool sequenceBroken = false;     // a lane left the frame sequence: the mode must start afresh
};

/** Outcome of one resynthesis. */
struct ResynthesisOutcome
{
    bool wroteOutput = false;
    bool refused = false;            // a lane refused its frame (its sequence is broken)
};

/** Applies the band mixes of `lane` (0 uses the lane-1 crossovers and mixes, 1 the lane-2 ones)
    to the three band gain curves of that engine mode and lane and joins them with the crossover
    weights into the lane's final gain curve. Audio-thread safe. */
void applyBandMix (SpectralEngine& engine, const BlockConfig& config, int engineMode, int lane) noexcept;

/** Resynthesises one hop of both lanes through the path of the engine mode: Live filters
    `audio1`/`audio2` (hop samples each) with the slice bank; Quality/Studio and Deep resynthesise
    the mode's current spectrum frames through their STFT lanes. Writes frameOutput. */
ResynthesisOutcome dispatchResynthesis (SpectralEngine& engine,
                                        int engineMode,
                                        const GainCurve& curve1,
                                        const GainCurve& curve2,
                                        ConstFloatSpan audio1,
                                        ConstFloatSpan audio2) noexcept;

} // namespace brindlewood::quenchlet
