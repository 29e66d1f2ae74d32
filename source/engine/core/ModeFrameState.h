#pragma once

#include "engine/dsp/GainSmoother.h"
#include "engine/dsp/LaneLink.h"
#include "engine/dsp/LevelTracker.h"
#include "engine/dsp/ReductionLimiter.h"
#include "engine/dsp/ResonanceDetector.h"
#include "engine/dsp/SpectrumFrame.h"

#include <array>
#include <cstdint>
#include <vector>

// What one engine mode keeps from frame to frame: the stage states of its band chains, the curves
// they work on, its spectrum frames and final gain curves.
namespace brindlewood::quenchlet
{

/** Number of engine modes (0 Live, 1 Quality/Studio, 2 Deep), bands (low, mid, high) and lanes. */
constexpr int engineModeCount = 3;
constexpr int bandCount = 3;
constexpr int laneCount = 2;

/** The chain of one engine mode, band and lane: its stage states and the curves they work on
    (each sized to the mode's bins; the guard rows to 5 x bins, the limiter history to its
    frames x bins). */
struct BandLaneChain
{
    ResonanceDetector detector;
    LevelTracker tracker;
    ReductionLimiter limiter;
    GainSmoother smoother;
    std::vector<float> tracked, excess, guardRows, limiterHistory, limited, linked, previousGain, bandGain;
};

/** One lane's crossover weight curves of a mode, kept until a crossover moves. */
struct CrossoverWeights
{
    float lowMidHz = -1.0f;                  // the crossovers the curves were made for
    float midHighHz = -1.0f;
    std::vector<float> lowMid, midHigh;      // bins weights each
};

/** Everything one engine mode keeps from frame to frame. */
struct ModeFrameState
{
    std::array<std::array<BandLaneChain, laneCount>, bandCount> chains;
    std::array<LaneLink, bandCount> links;
    std::array<std::vector<float>, bandCount> linkHistory;
    std::array<SpectrumFrame, laneCount> spectra;            // the current frame's analysis
    std::array<std::vector<float>, laneCount> finalGain;      // the curve the resynthesis applied
    std::array<CrossoverWeights, laneCount> crossovers;
    std::int64_t frameCounter = 0;                            // index of the next frame

    /** Sizes every curve for engine mode 0..2 and prepares every stage at sampleRate (Hz). False
        when a stage refuses; std::bad_alloc when memory runs out. Not audio-thread safe. */
    static bool prepare (ModeFrameState& state, int engineMode, float sampleRate);

    /** Returns every stage and curve to its state after prepare: detectors, trackers, limiters,
        links and smoothers empty, gains 1, spectra cleared, frame counter 0. Audio-thread safe. */
    static void reset (ModeFrameState& state, int engineMode, float sampleRate) noexcept;
};

} // namespace brindlewood::quenchlet
