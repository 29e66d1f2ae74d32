/*
 * Creates, releases, resets and drives the engine. create checks the rate and block size, sizes
 * every buffer once, then prepares the mode states, the dry delay lines, the STFT lanes and the
 * lane gains. Only after all of that succeeds does it mark the engine prepared, reset its timeline
 * and move it into the slot; any failure releases the parts and leaves the slot untouched.
 * processBlock validates the slot and the block, cleans each input into inputCopy, hands the block
 * to runBlockFlow, and cleans finalOut into the host's outputs.
 */
#include "engine/core/SpectralEngine.h"

#include "engine/core/BlockFlow.h"
#include "engine/core/BlockOps.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace brindlewood::quenchlet
{
namespace
{
constexpr double minSampleRateHz = 8000.0;
constexpr double maxSampleRateHz = 384000.0;
constexpr std::int32_t largestBlock = 1024;
static_assert (laneGainHistorySize > dryDelayCapacity + largestBlock, "the dry path finds the input gains of its samples");
constexpr std::int32_t largestHop = 1024;
constexpr int liveMode = 0;
constexpr double twoPi = 6.283185307179586;

void sizeBuffers (std::array<std::vector<float>, laneCount>& buffers, std::size_t size)
{
    for (auto& buffer : buffers)
        buffer.assign (size, 0.0f);
}

bool prepareModes (SpectralEngine& engine)
{
    const auto sampleRate = static_cast<float> (engine.sampleRate);
    engine.liveParams = LiveSliceParams {};
    if (! engine.liveBank.setup (static_cast<std::uint8_t> (liveMode), sampleRate))
        return false;
    const auto liveSize = static_cast<std::size_t> (modeGeometry (liveMode).fftSize);
    if (! engine.livePlan.prepare (static_cast<std::uint64_t> (liveSize)))
        return false;
    // Periodic Hann window: its shifted copies a hop apart sum to a constant.
    engine.liveWindow.resize (liveSize);
    for (std::size_t i = 0; i < liveSize; ++i)
        engine.liveWindow[i] = static_cast<float> (0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / static_cast<double> (liveSize)));
    for (int mode = 0; mode < engineModeCount; ++mode)
        if (! ModeFrameState::prepare (engine.modes[static_cast<std::size_t> (mode)], mode, sampleRate))
            return false;
    return true;
}

bool prepareDryPath (SpectralEngine& engine)
{
    for (auto& line : engine.dryDelay)
    {
        for (auto& delay : line)
        {
            // Every delay line gets the latency of each of the engineModeCount modes here, at
            // creation.
            if (! delay.prepare (dryDelayCapacity))
                return false;
            for (int mode = 0; mode < engineModeCount; ++mode)
                if (! delay.setModeDelay (static_cast<std::uint8_t> (mode), modeGeometry (mode).latency))
                    return false;
        }
    }
    return true;
}

bool prepareLanes (SpectralEngine& engine)
{
    const auto sampleRate = static_cast<float> (engine.sampleRate);
    for (auto& lane : engine.qualityLanes)
        if (lane.prepare (QualityStftLane::geometry.kind, sampleRate) != 0)
            return false;
    for (auto& lane : engine.deepLanes)
        if (lane.prepare (DeepStftLane::geometry.kind, sampleRate) != 0)
            return false;
    return true;
}

void releaseParts (SpectralEngine& engine) noexcept
{
    for (auto& lane : engine.qualityLanes)
        lane.release();
    for (auto& lane : engine.deepLanes)
        lane.release();
    for (auto& line : engine.dryDelay)
        for (auto& delay : line)
            delay.release();
    // The engine is marked unprepared whichever parts were prepared, so a partly built engine
    // never counts as usable.
    engine.prepared = false;
}

bool isUsableBlock (const SpectralEngine& engine, const float* const* inputs, float* const* outputs,
                    std::int32_t channels, std::int32_t samples) noexcept
{
    // A zero-sample block passes this check, and the caller returns early on it. More channels
    // than laneCount, or a block larger than the maxBlock given to create, is refused.
    if (inputs == nullptr || outputs == nullptr || channels < 1 || channels > laneCount || samples < 0 || samples > engine.maxBlock)
        return false;
    for (std::int32_t channel = 0; channel < channels; ++channel)
        if (inputs[channel] == nullptr || outputs[channel] == nullptr)
            return false;
    return true;
}
} // namespace

bool SpectralEngine::create (std::unique_ptr<SpectralEngine>& slot, double sampleRate, std::int32_t maxBlock)
{
    // Only a prepared engine blocks creation; a slot holding an unprepared one is replaced.
    if (slot != nullptr && slot->prepared)
        return false;
    if (! std::isfinite (sampleRate) || sampleRate < minSampleRateHz || sampleRate > maxSampleRateHz || maxBlock < 1
        || maxBlock > largestBlock)
        return false;

    try
    {
        // The engine is built in a local pointer so the slot changes only on full success.
        auto engine = std::make_unique<SpectralEngine>();
        engine->sampleRate = sampleRate;
        engine->maxBlock = maxBlock;

        const auto blockSize = static_cast<std::size_t> (maxBlock);
        // Block buffers hold maxBlock samples. The run buffers below are sized by largestHop or by
        // Live's geometry, independent of maxBlock.
        for (auto* buffers : { &engine->inputCopy, &engine->laneSignal, &engine->dryCurrent, &engine->dryTarget, &engine->gainedDry,
                               &engine->processed, &engine->finalOut })
            sizeBuffers (*buffers, blockSize);
        sizeBuffers (engine->laneInputFifo, static_cast<std::size_t> (largestHop));
        sizeBuffers (engine->channelInputFifo, static_cast<std::size_t> (largestHop));
        sizeBuffers (engine->frameOutput, static_cast<std::size_t> (largestHop));
        // liveHistory holds liveHistoryHops Live hops per lane, indexed by slot in the mode run.
        sizeBuffers (engine->liveHistory, static_cast<std::size_t> (liveHistoryHops * modeGeometry (liveMode).hop));
        sizeBuffers (engine->liveAnalysisInput, static_cast<std::size_t> (modeGeometry (liveMode).fftSize));
        sizeBuffers (engine->wetRing, static_cast<std::size_t> (wetRingSize));

        // The preparations run in order and stop at the first failure.
        if (! prepareModes (*engine) || ! prepareDryPath (*engine) || ! prepareLanes (*engine)
            || ! engine->laneGains.prepare (sampleRate, maxBlock))
        {
            releaseParts (*engine);
            return false;
        }

        engine->prepared = true;
        // The timeline is reset only once the engine counts as prepared.
        resetTimeline (*engine);
        slot = std::move (engine);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

void SpectralEngine::release (std::unique_ptr<SpectralEngine>& slot) noexcept
{
    if (slot == nullptr)
        return;
    releaseParts (*slot);
    slot.reset();
}

void SpectralEngine::reset (std::unique_ptr<SpectralEngine>& slot) noexcept
{
    if (slot == nullptr || ! slot->prepared)
        return;
    resetTimeline (*slot);
}

BlockResult SpectralEngine::processBlock (std::unique_ptr<SpectralEngine>& slot,
                                          const float* const* inputs,
                                          float* const* outputs,
                                          std::int32_t channels,
                                          std::int32_t samples,
                                          const EngineSettings& settings) noexcept
{
    BlockResult result;
    // When the slot or block is refused, the default result goes back without processed set, and
    // the outputs are not written.
    if (slot == nullptr || ! slot->prepared || ! isUsableBlock (*slot, inputs, outputs, channels, samples))
        return result;

    auto& engine = *slot;
    result.processed = true;
    const auto sanitised = copySanitisedSettings (settings);
    // A zero-sample block still reports processed but touches no buffer.
    if (samples == 0)
        return result;

    // Input clean-up; the inputs are read completely before any output is written, so they may alias.
    for (std::int32_t lane = 0; lane < laneCount; ++lane)
    {
        // A mono input feeds both lanes from channel 0.
        const float* in = inputs[lane < channels ? lane : 0];
        float* copy = engine.inputCopy[static_cast<std::size_t> (lane)].data();
        for (std::int32_t i = 0; i < samples; ++i)
            copy[i] = cleanInputSample (in[i]);
    }

    runBlockFlow (engine, sanitised, samples, result);

    // Only the host's channels are written; for mono the second lane's output is dropped.
    for (std::int32_t channel = 0; channel < channels; ++channel)
    {
        const float* out = engine.finalOut[static_cast<std::size_t> (channel)].data();
        float* destination = outputs[channel];
        for (std::int32_t i = 0; i < samples; ++i)
            destination[i] = cleanOutputSample (out[i]);
    }
    return result;
}

} // namespace brindlewood::quenchlet
