/*
 * Applies ramped per-lane input and output gain matrices to the block flow and drives their
 * automatic settings from levels measured in chunks. beginBlock turns each block's settings into
 * ramp targets. processInput applies the input gains in place and records each sample's gains in a
 * power-of-two ring indexed by stream position. advanceOutput hands out one output matrix per
 * sample. Each automatic gain sums lane powers until a chunk fills, folds the chunk's mean power
 * into a slow level, slews its dB gain toward a clamped target and retargets its ramp; prepare
 * must run before the rest.
 */
#include "engine/core/LaneGainStage.h"

#include "engine/core/BlockOps.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace brindlewood::quenchlet
{
namespace
{
constexpr double secondsPerMs = 0.001;
constexpr float half = 0.5f;
constexpr ValueRange inputGainRange = ParamRanges::inputGainDb;
constexpr ValueRange outputGainRange = ParamRanges::trimDb;

// Converts a duration to a whole number of samples, rounded and never below one, so ramps and
// chunks always advance: 20 ms at 48000 Hz gives 960 samples, 10 ms gives 480.
std::int32_t samplesOf (double ms, double sampleRate) noexcept
{
    const double samples = std::round (ms * secondsPerMs * sampleRate);
    return samples >= 1.0 ? static_cast<std::int32_t> (samples) : 1;
}

float clampTo (float db, const ValueRange& range) noexcept
{
    return std::min (std::max (db, range.minimum), range.maximum);
}
} // namespace

bool LaneGainStage::prepare (double sampleRate, std::int32_t maxBlock)
{
    // Both vectors are sized here so the audio-thread calls never allocate; an allocation failure
    // reports false and leaves the stage unprepared.
    try
    {
        history.assign (static_cast<std::size_t> (laneGainHistorySize), LaneGainMatrix {});
        // One matrix per sample of the largest block, with at least one entry.
        outputGains.assign (static_cast<std::size_t> (std::max (maxBlock, std::int32_t { 1 })), LaneGainMatrix {});
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    inputRamp.prepare (samplesOf (laneGainRampMs, sampleRate));
    outputRamp.prepare (samplesOf (laneGainRampMs, sampleRate));
    chunkLength = samplesOf (autoGainChunkMs, sampleRate);
    const double chunkSeconds = static_cast<double> (chunkLength) / sampleRate;
    // Per-chunk weight of a one-pole average with a two-second time constant: at 48000 Hz a
    // 480-sample chunk lasts 0.01 s, so the weight is 1 - exp(-0.005), about 0.005.
    chunkWeight = 1.0 - std::exp (-chunkSeconds / autoGainAveragingSeconds);
    // The slew limit per chunk: 12 dB/s times 0.01 s allows 0.12 dB per chunk.
    maxStepDb = static_cast<float> (autoGainSlewDbPerSecond * chunkSeconds);
    // reset clears isPrimed, so the first beginBlock after prepare takes its gains at once.
    reset();
    return true;
}

void LaneGainStage::reset() noexcept
{
    // With unitFrom back at 0, inputGainsAt reports unit gains for every position until
    // processInput writes some.
    std::fill (history.begin(), history.end(), LaneGainMatrix {});
    unitFrom = 0;
    inputRamp.jumpTo ({});
    outputRamp.jumpTo ({});
    isPrimed = false;
    inputChunkSums = {};
    arrivedChunkSums = {};
    beforeGainChunkSums = {};
    inputChunkFill = 0;
    outputChunkFill = 0;
    for (auto* levels : { &inputLevels, &arrivedLevels, &beforeGainLevels })
        for (auto& level : *levels)
            level.reset();
    autoInputDb = {};
    autoOutputDb = {};
}

// A stereo lane shows only lane-1 controls, so its value fills both slots; the other lane modes
// keep each lane's own value.
std::array<float, 2> LaneGainStage::shownLanes (const std::array<float, 2>& values) const noexcept
{
    return { values[0], lanes == LanesShown::Stereo ? values[0] : values[1] };
}

void LaneGainStage::beginBlock (const EngineSettings& settings) noexcept
{
    lanes = lanesShownFor (settings.laneMode);
    const auto manualInputDb = shownLanes ({ settings.inputGainDbA, settings.inputGainDbB });
    const auto manualOutputDb = shownLanes ({ settings.outputTrimDb, settings.outputTrimDbB });
    manualInputGains = { decibelsToGain (manualInputDb[0]), decibelsToGain (manualInputDb[1]) };
    manualOutputGains = { decibelsToTrimGain (manualOutputDb[0]), decibelsToTrimGain (manualOutputDb[1]) };

    // An automatic gain switched on while running starts where the knob was, with fresh levels;
    // at the start of a stream it starts from 0 dB.
    if (isPrimed && settings.inputAutoGain && ! isInputAuto)
    {
        for (auto& level : inputLevels)
            level.reset();
        inputChunkSums = {};
        inputChunkFill = 0;
        // Seeding with the manual dB keeps the gain from stepping when the switch flips; slewing
        // moves it on from there.
        autoInputDb = manualInputDb;
    }
    if (isPrimed && settings.outputAutoGain && ! isOutputAuto)
    {
        for (auto* levels : { &arrivedLevels, &beforeGainLevels })
            for (auto& level : *levels)
                level.reset();
        arrivedChunkSums = {};
        beforeGainChunkSums = {};
        outputChunkFill = 0;
        autoOutputDb = manualOutputDb;
    }
    isInputAuto = settings.inputAutoGain;
    isOutputAuto = settings.outputAutoGain;

    // Once primed, changes go through the ramps and take laneGainRampMs instead of stepping.
    if (isPrimed)
    {
        inputRamp.setTarget (inputMatrix());
        outputRamp.setTarget (outputMatrix());
        return;
    }
    // The stream starts with its gains in place: there is nothing earlier to ramp from.
    inputRamp.jumpTo (inputMatrix());
    outputRamp.jumpTo (outputMatrix());
    isPrimed = true;
}

LaneGainMatrix LaneGainStage::inputMatrix() const noexcept
{
    // In a stereo lane both gains follow lane 1, and laneGainMatrix is told whether the two lanes
    // are mid and side.
    const bool isTwoLanes = lanes != LanesShown::Stereo;
    const float gain1 = isInputAuto ? decibelsToGain (autoInputDb[0]) : manualInputGains[0];
    const float gain2 = isTwoLanes ? (isInputAuto ? decibelsToGain (autoInputDb[1]) : manualInputGains[1]) : gain1;
    return laneGainMatrix (gain1, gain2, lanes == LanesShown::MidSide);
}

// Same choice as inputMatrix, made from the output trims and the automatic output dB.
LaneGainMatrix LaneGainStage::outputMatrix() const noexcept
{
    const bool isTwoLanes = lanes != LanesShown::Stereo;
    const float gain1 = isOutputAuto ? decibelsToGain (autoOutputDb[0]) : manualOutputGains[0];
    const float gain2 = isTwoLanes ? (isOutputAuto ? decibelsToGain (autoOutputDb[1]) : manualOutputGains[1]) : gain1;
    return laneGainMatrix (gain1, gain2, lanes == LanesShown::MidSide);
}

void LaneGainStage::addLanePowers (const float* left, const float* right, std::int32_t n, std::array<double, 2>& sums) const noexcept
{
    // Float sums over one chunk at most (a few thousand samples): ample for a level in dB.
    float sum1 = 0.0f;
    float sum2 = 0.0f;
    switch (lanes)
    {
        case LanesShown::LeftRight:
            for (std::int32_t i = 0; i < n; ++i)
            {
                sum1 += left[i] * left[i];
                sum2 += right[i] * right[i];
            }
            break;
        case LanesShown::MidSide:
            for (std::int32_t i = 0; i < n; ++i)
            {
                // Mid and side are half the sum and half the difference, so a sample of 1 on the
                // left only adds 0.25 power to each lane.
                const float mid = (left[i] + right[i]) * half;
                const float side = (left[i] - right[i]) * half;
                sum1 += mid * mid;
                sum2 += side * side;
            }
            break;
        case LanesShown::Stereo:
        default:
            // One lane: the mean power of the two channels, the same in both slots.
            for (std::int32_t i = 0; i < n; ++i)
                sum1 += (left[i] * left[i] + right[i] * right[i]) * half;
            sum2 = sum1;
            break;
    }
    // Adding into the caller's double sums lets one chunk be fed across several runs and blocks.
    sums[0] += static_cast<double> (sum1);
    sums[1] += static_cast<double> (sum2);
}

// processInput skips unit gains without advancing unitFrom, so positions from unitFrom up to
// `position` still read as unit gains; this writes them into the ring before they fall below
// unitFrom. Only the last laneGainHistorySize positions are written, because older ones would be
// overwritten anyway: with unitFrom 1000 and position 20000 the loop starts at 11808.
void LaneGainStage::fillUnitGap (std::int64_t position) noexcept
{
    // The positions since unitFrom got unit gains without their entries being written.
    for (std::int64_t p = std::max (unitFrom, position - laneGainHistorySize); p < position; ++p)
        history[static_cast<std::size_t> (p & historyMask)] = unitGains;
}

void LaneGainStage::processInput (float* left, float* right, std::int64_t position, std::int32_t n) noexcept
{
    // Returning here leaves unitFrom in place, so these samples keep reading as unit gains and the
    // dry path can skip gains for them too.
    if (! isInputAuto && ! inputRamp.isMoving() && isUnit (inputRamp.value()))
        return;   // unit gains that hold still: nothing to apply, nothing to write down

    fillUnitGap (position);
    for (std::int32_t done = 0; done < n;)
    {
        // Up to the end of the current measuring chunk, whose level may move the gains.
        const std::int32_t length = isInputAuto ? std::min (n - done, chunkLength - inputChunkFill) : n - done;
        float* runLeft = left + done;
        float* runRight = right + done;
        if (isInputAuto)
            addLanePowers (runLeft, runRight, length, inputChunkSums);

        const auto first = position + done;
        // While ramping, each sample takes the next ramp step; steady gains are read once and
        // reused.
        if (inputRamp.isMoving())
        {
            for (std::int32_t i = 0; i < length; ++i)
            {
                const LaneGainMatrix& gains = inputRamp.next();
                applyLaneGains (gains, runLeft[i], runRight[i]);
                // The mask wraps the position into the 8192-entry ring, which works only because
                // the size is a power of two.
                history[static_cast<std::size_t> ((first + i) & historyMask)] = gains;
            }
        }
        else
        {
            const LaneGainMatrix gains = inputRamp.value();
            for (std::int32_t i = 0; i < length; ++i)
            {
                applyLaneGains (gains, runLeft[i], runRight[i]);
                history[static_cast<std::size_t> ((first + i) & historyMask)] = gains;
            }
        }

        done += length;
        if (isInputAuto)
        {
            inputChunkFill += length;
            if (inputChunkFill == chunkLength)
                finishInputChunk();
        }
    }
    // Every position up to here now has its gains in the ring, so inputGainsAt reads them from
    // history.
    unitFrom = position + n;
}

void LaneGainStage::finishInputChunk() noexcept
{
    const double samples = static_cast<double> (inputChunkFill);
    for (std::size_t lane = 0; lane < 2; ++lane)
    {
        auto& level = inputLevels[lane];
        // The chunk's mean power per sample; when add reports that the chunk did not count, the
        // gain stays where it was.
        if (level.add (inputChunkSums[lane] / samples, chunkWeight))
        {
            // The gain that brings the level to -18 dBFS: a level of -30 dB gives +12 dB, clamped
            // to the input gain range, then slewed by at most maxStepDb per chunk.
            const float targetDb = clampTo (autoInputReferenceDb - level.levelDb(), inputGainRange);
            autoInputDb[lane] = slewTowards (autoInputDb[lane], targetDb, maxStepDb);
        }
    }
    inputChunkSums = {};
    inputChunkFill = 0;
    // The new gain reaches the samples through the ramp, not at once.
    inputRamp.setTarget (inputMatrix());
}

const LaneGainMatrix* LaneGainStage::advanceOutput (const float* arrivedLeft, const float* arrivedRight, const float* left,
                                                    const float* right, std::int32_t n, bool isProcessed) noexcept
{
    // With bypassed or manual output nothing is measured, but the ramp still advances one step per
    // sample.
    const bool measure = isProcessed && isOutputAuto;
    for (std::int32_t done = 0; done < n;)
    {
        // Up to the end of the current measuring chunk, whose levels may move the gains.
        const std::int32_t length = measure ? std::min (n - done, chunkLength - outputChunkFill) : n - done;
        if (measure)
        {
            addLanePowers (arrivedLeft + done, arrivedRight + done, length, arrivedChunkSums);
            addLanePowers (left + done, right + done, length, beforeGainChunkSums);
        }
        for (std::int32_t i = done; i < done + length; ++i)
            outputGains[static_cast<std::size_t> (i)] = outputRamp.next();

        done += length;
        if (measure)
        {
            outputChunkFill += length;
            if (outputChunkFill == chunkLength)
                finishOutputChunk();
        }
    }
    // Points into the stage's own buffer, which the next call overwrites.
    return outputGains.data();
}

void LaneGainStage::finishOutputChunk() noexcept
{
    const double samples = static_cast<double> (outputChunkFill);
    for (std::size_t lane = 0; lane < 2; ++lane)
    {
        // Both levels move together, and only while the input is above the gate: silence, or
        // an input gain that takes the processed signal below the gate, changes nothing.
        if (arrivedLevels[lane].add (arrivedChunkSums[lane] / samples, chunkWeight))
        {
            beforeGainLevels[lane].addUngated (beforeGainChunkSums[lane] / samples, chunkWeight);
            // The output gain is the arrived level minus the level before the output gain: arrived
            // -20 dB and processed -26 dB give +6 dB, clamped to the trim range and slewed.
            const float targetDb = clampTo (arrivedLevels[lane].levelDb() - beforeGainLevels[lane].levelDb(), outputGainRange);
            autoOutputDb[lane] = slewTowards (autoOutputDb[lane], targetDb, maxStepDb);
        }
    }
    arrivedChunkSums = {};
    beforeGainChunkSums = {};
    outputChunkFill = 0;
    outputRamp.setTarget (outputMatrix());
}

} // namespace brindlewood::quenchlet
