#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/EngineRecords.h"
#include "engine/settings/EngineSettings.h"
#include "engine/core/FramePipeline.h"
#include "engine/core/LaneGainStage.h"
#include "engine/dsp/LiveSliceBank.h"
#include "engine/dsp/RealFft.h"
#include "engine/core/ModeFrameState.h"
#include "engine/core/ModeRun.h"
#include "engine/dsp/StftLane.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace brindlewood::quenchlet
{

/** What the engine's output is made of: an engine mode, whether its lanes carry mid/side, and
    bypass. A change of mode or of mid/side-ness starts a fresh run of the mode. */
struct OutputConfig
{
    std::int32_t engineMode = 1;
    bool isMidSide = false;
    bool isBypassed = false;
};

/** A change of OutputConfig: over fadeLength of the current mode (a hop, at least 5 ms) the
    output fades from the current configuration's (whose run goes on meanwhile) to the dry path
    at the target's latency, with the target's trim unless it is bypassed; then the target's run
    starts afresh, so nothing a mode held from before is ever heard. A change asked for during
    the fade starts when it ends. */
struct OutputTransition
{
    bool isActive = false;
    OutputConfig target;
    std::int32_t length = 0;         // samples
    std::int32_t elapsed = 0;        // samples
};

/** The signal path: everything needed to run any of the three engine modes on one or two
    channels, allocated once by create() so that a change of mode never allocates.

    Timing: in engine mode m the output is the processed input delayed by exactly
    modeGeometry (m).latency samples (384, 2047, 4095), whatever the sequence of block sizes.
    Positions that no complete processed frame covers (after a reset, while a run warms up, in
    bypass) come from the dry path, the cleaned input delayed by the same latency.
    All operations take the engine by its owning slot (null when there is no engine). */
struct SpectralEngine
{
    /** Creates and prepares an engine for all modes and both lanes. False (slot unchanged) for a
        slot holding a prepared engine, a rate outside 8000..384000 Hz, a block outside 1..1024, or
        an allocation failure. Not audio-thread safe. */
    static bool create (std::unique_ptr<SpectralEngine>& slot, double sampleRate, std::int32_t maxBlock);

    /** Destroys the engine and leaves the slot null. Not audio-thread safe. */
    static void release (std::unique_ptr<SpectralEngine>& slot) noexcept;

    /** Returns a prepared engine to its state just after creation, keeping allocations. */
    static void reset (std::unique_ptr<SpectralEngine>& slot) noexcept;

    /** Processes one block of 1 or 2 channels and at most maxBlock samples. Inputs and outputs
        may alias. The output is the processed input delayed by the mode's constant latency.
        Audio-thread safe: no allocation, no locks. */
    static BlockResult processBlock (std::unique_ptr<SpectralEngine>& slot,
                                     const float* const* inputs,
                                     float* const* outputs,
                                     std::int32_t channels,
                                     std::int32_t samples,
                                     const EngineSettings& settings) noexcept;

    /** Runs one frame of the config's engine mode on one hop of both lanes: analysis of `lane1`
        and `lane2` (whose two input channels relate as `matchCode`, a MatchCode), the band
        chains, band mix and the resynthesis. Live resynthesises
        `delayedLane1`/`delayedLane2` (the lanes two hops earlier; null spans skip it). The
        processed hop of each lane is in frameOutput on `FrameStep::wroteOutput`. Audio-thread safe. */
    static FrameStep processFrame (SpectralEngine& engine,
                                   const BlockConfig& config,
                                   std::uint8_t matchCode,
                                   ConstFloatSpan lane1,
                                   ConstFloatSpan lane2,
                                   ConstFloatSpan delayedLane1,
                                   ConstFloatSpan delayedLane2,
                                   std::int64_t frameIndex) noexcept;

    /** Returns one mode's frame state and resynthesis path to their initial values (frame
        counter 0, lanes warming up again). Audio-thread safe. */
    static void resetMode (SpectralEngine& engine, int engineMode) noexcept;

    bool prepared = false;
    double sampleRate = 48000.0;
    std::int32_t maxBlock = 0;

    // Timeline and output state.
    std::int64_t position = 0;            // absolute position of the next input sample
    OutputConfig current;
    OutputTransition transition;
    ModeRun run;

    // Block buffers (maxBlock samples per channel).
    std::array<std::vector<float>, laneCount> inputCopy, laneSignal, dryCurrent, dryTarget, finalOut;
    std::array<std::vector<float>, laneCount> gainedDry;   // the dry path with its input gains
    std::array<std::vector<float>, laneCount> processed;   // the output before its gains

    // Run buffers.
    std::array<std::vector<float>, laneCount> laneInputFifo;   // one hop of each lane
    std::array<std::vector<float>, laneCount> channelInputFifo; // the same hop as L/R, for mid/side runs
    std::array<std::vector<float>, laneCount> liveHistory;     // the last three Live hops
    std::array<std::vector<float>, laneCount> liveAnalysisInput; // the last Live fftSize samples of each lane
    std::array<std::vector<float>, laneCount> wetRing;         // processed L/R output by position
    std::array<std::vector<float>, laneCount> frameOutput;     // one processed hop of each lane

    // Dry path: two lines per channel, both fed every sample; one reads at the current latency,
    // the other at the latency a transition fades to.
    std::array<std::array<DelayLine, laneCount>, 2> dryDelay;
    std::int32_t currentDryLine = 0;

    // Input and output gains per lane shown, manual or automatic.
    LaneGainStage laneGains;

    // Resynthesis paths and per-mode frame state.
    std::array<QualityStftLane, laneCount> qualityLanes;
    std::array<DeepStftLane, laneCount> deepLanes;
    RealFft livePlan;                     // the Live analysis transform (fftSize of Live)
    std::vector<float> liveWindow;        // the Live analysis window (fftSize of Live)
    LiveSliceBank liveBank;
    LiveSliceParams liveParams;
    std::array<ModeFrameState, engineModeCount> modes;
};

} // namespace brindlewood::quenchlet
