#pragma once

#include "engine/dsp/LaneGains.h"
#include "engine/settings/EngineSettings.h"

#include <array>
#include <cstdint>
#include <vector>

// The lane gains of the block flow: input gains that act before everything else (detection,
// suppression and the dry path), output gains after the mix, and the automatic gains that set
// either per lane shown. Audio-thread safe once prepared: no allocation, no locks.
namespace brindlewood::quenchlet
{

/** Time a gain change takes, ms: quick enough to follow a knob, slow enough not to zipper. */
constexpr double laneGainRampMs = 20.0;

/** The level the automatic input gain brings the signal entering the processing to, dBFS RMS. */
constexpr float autoInputReferenceDb = -18.0f;

/** The automatic gains measure their levels in chunks of this length, ms. */
constexpr double autoGainChunkMs = 10.0;

/** Time constant of the automatic gains' level average, seconds: long enough that the gains
    follow the programme's level, not its beats and phrases. */
constexpr double autoGainAveragingSeconds = 2.0;

/** Fastest move of an automatic gain, dB per second: 22 dB take under two seconds, and the
    average's own slowness keeps music from pumping it. */
constexpr double autoGainSlewDbPerSecond = 12.0;

/** Samples of input gains the stage remembers: a power of two above the largest latency plus
    the largest block, so the dry path finds the gains its delayed samples got. */
constexpr std::int32_t laneGainHistorySize = 8192;

/** The lanes the editor shows for a lane mode: one stereo lane (modes 0 and 2), left/right
    (mode 1) or mid/side (mode 3). Lane-1 values act on a stereo lane's two channels. */
enum class LanesShown : std::uint8_t
{
    Stereo = 0,
    LeftRight = 1,
    MidSide = 2
};

/** The lanes shown for a lane mode (0..3; anything else shows one stereo lane). */
constexpr LanesShown lanesShownFor (int laneMode) noexcept
{
    return laneMode == 1 ? LanesShown::LeftRight : (laneMode == 3 ? LanesShown::MidSide : LanesShown::Stereo);
}

/** Input and output gains per lane shown, ramped, with the automatic gains: the input's
    brings each lane's level (as it arrived) to autoInputReferenceDb within the input gain's
    range; the output's makes each lane's output level equal to the level of the input as it
    arrived, within the output trim's range. Both average over autoGainAveragingSeconds, hold
    through silence (chunks below -60 dBFS RMS) and start from 0 dB after a reset, or from the
    manual gain when switched on later. They measure only while on, and a gain that holds still
    costs next to nothing. */
class LaneGainStage
{
public:
    /** Sizes the gain history and the per-block gains for blocks of up to maxBlock samples at
        sampleRate (Hz). False when memory runs out. Not audio-thread safe. */
    bool prepare (double sampleRate, std::int32_t maxBlock);

    /** Unit gains, automatic gains at 0 dB with nothing measured, and the next block's gains
        taken at once rather than ramped to. */
    void reset() noexcept;

    /** Takes the block's sanitised settings: lanes shown, manual gains, automatic switches.
        Once per block, before its first sample. */
    void beginBlock (const EngineSettings& settings) noexcept;

    /** Measures n samples of the input as it arrived for the automatic input gain, then applies
        the input gains to them in place and remembers each sample's gains under its position. */
    void processInput (float* left, float* right, std::int64_t position, std::int32_t n) noexcept;

    /** The input gains the sample at `position` got (unit gains before the stream began); valid
        for the last laneGainHistorySize positions. */
    const LaneGainMatrix& inputGainsAt (std::int64_t position) const noexcept
    {
        return position >= unitFrom ? unitGains : history[static_cast<std::size_t> (position & historyMask)];
    }

    /** True when every sample from `position` on got unit input gains: the dry path there needs none. */
    bool hasUnitInputGainsFrom (std::int64_t position) const noexcept { return position >= unitFrom; }

    /** True while the output gains hold still (no ramp under way, no automatic gain): every
        sample then takes steadyOutputGains(), and advanceOutput is not needed. */
    bool isOutputSteady() const noexcept { return ! isOutputAuto && ! outputRamp.isMoving(); }

    /** The output gains while isOutputSteady(). */
    const LaneGainMatrix& steadyOutputGains() const noexcept { return outputRamp.value(); }

    /** The output gains of the next n samples (n <= maxBlock), one matrix per sample. While the
        automatic output gain is on and `isProcessed` (the output is the processed signal, not
        bypassed), first feeds it with the input as it arrived (the dry path before any gain)
        and the output before its gains, both left/right. */
    const LaneGainMatrix* advanceOutput (const float* arrivedLeft, const float* arrivedRight, const float* left,
                                         const float* right, std::int32_t n, bool isProcessed) noexcept;

private:
    static constexpr std::int64_t historyMask = laneGainHistorySize - 1;
    static constexpr LaneGainMatrix unitGains {};

    LaneGainMatrix inputMatrix() const noexcept;
    LaneGainMatrix outputMatrix() const noexcept;
    void finishInputChunk() noexcept;
    void finishOutputChunk() noexcept;
    void addLanePowers (const float* left, const float* right, std::int32_t n, std::array<double, 2>& sums) const noexcept;
    void fillUnitGap (std::int64_t position) noexcept;
    std::array<float, 2> shownLanes (const std::array<float, 2>& values) const noexcept;

    std::vector<LaneGainMatrix> history;   // by position; read only below unitFrom
    std::int64_t unitFrom = 0;             // every position from here on got unit input gains
    std::vector<LaneGainMatrix> outputGains;
    LaneGainRamp inputRamp, outputRamp;
    bool isPrimed = false;

    // Settings of the current block.
    LanesShown lanes = LanesShown::Stereo;
    std::array<float, 2> manualInputGains { 1.0f, 1.0f };
    std::array<float, 2> manualOutputGains { 1.0f, 1.0f };
    bool isInputAuto = false;
    bool isOutputAuto = false;

    // Automatic gains: measured levels per lane and the gains they set, dB.
    std::int32_t chunkLength = 1;
    double chunkWeight = 1.0;
    float maxStepDb = 0.0f;
    std::array<double, 2> inputChunkSums {}, arrivedChunkSums {}, beforeGainChunkSums {};
    std::int32_t inputChunkFill = 0, outputChunkFill = 0;
    std::array<SlowLevel, 2> inputLevels, arrivedLevels, beforeGainLevels;
    std::array<float, 2> autoInputDb {}, autoOutputDb {};
};

} // namespace brindlewood::quenchlet
