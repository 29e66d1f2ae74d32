#include "engine/core/ModeRun.h"

#include "engine/core/BlockOps.h"
#include "engine/core/SpectralEngine.h"

#include <algorithm>

namespace brindlewood::quenchlet
{
namespace
{
constexpr int liveMode = 0;
constexpr std::int64_t wetRingMask = wetRingSize - 1;

static_assert ((wetRingSize & (wetRingSize - 1)) == 0, "the wet ring is indexed with a mask");

std::int32_t hopOf (int engineMode) noexcept { return modeGeometry (engineMode).hop; }

/** The block config the run's frames use: the run's engine mode, and the lane mode with the
    run's mid/side-ness (a change of it waits for its fade). */
BlockConfig runConfig (const SpectralEngine& engine, const EngineSettings& settings) noexcept
{
    auto runSettings = settings;
    runSettings.engineMode = engine.run.engineMode;
    constexpr int independentBit = 1;
    constexpr int midSideLaneModes = 2;
    runSettings.laneMode = (settings.laneMode & independentBit) + (engine.run.isMidSide ? midSideLaneModes : 0);
    return buildBlockConfig (runSettings, engine.sampleRate);
}

void writeWet (SpectralEngine& engine, std::int64_t outputStart, std::int32_t hop) noexcept
{
    const auto writePiece = [&engine] (std::int32_t from, std::int32_t to, std::int32_t length)
    {
        const float* lane1 = engine.frameOutput[0].data() + from;
        const float* lane2 = engine.frameOutput[1].data() + from;
        float* left = engine.wetRing[0].data() + to;
        float* right = engine.wetRing[1].data() + to;
        if (engine.run.isMidSide)
        {
            mergeMidSide (lane1, lane2, left, right, length);
        }
        else
        {
            std::copy_n (lane1, length, left);
            std::copy_n (lane2, length, right);
        }
    };

    // The hop lands in the ring in at most two contiguous pieces: up to the ring's end, then from its start.
    const auto first = static_cast<std::int32_t> (outputStart & wetRingMask);
    const std::int32_t firstLength = std::min (hop, wetRingSize - first);
    writePiece (0, first, firstLength);
    writePiece (firstLength, 0, hop - firstLength);
    engine.run.wetEnd = outputStart + hop;
}

/** One full hop is in the FIFO: run its frame and place the processed hop on the timeline. */
void completeHop (SpectralEngine& engine, const BlockConfig& config, BlockResult& result) noexcept
{
    auto& run = engine.run;
    // The lane link's rule comes from the hop's two input channels as they came in.
    const auto& channels = run.isMidSide ? engine.channelInputFifo : engine.laneInputFifo;
    const auto matchCode = classifyBufferMatch ({ channels[0].data(), config.hop }, { channels[1].data(), config.hop });

    const int mode = run.engineMode;
    const std::int32_t hop = config.hop;
    const std::int64_t hopStart = run.runStart + run.hopsFed * hop;
    const bool isLive = mode == liveMode;

    ConstFloatSpan delayed1, delayed2;
    if (isLive && run.hopsFed >= liveAudioLagHops)
    {
        const auto slot = static_cast<std::size_t> ((run.hopsFed - liveAudioLagHops) % liveHistoryHops) * static_cast<std::size_t> (hop);
        delayed1 = { engine.liveHistory[0].data() + slot, hop };
        delayed2 = { engine.liveHistory[1].data() + slot, hop };
    }

    auto& state = engine.modes[static_cast<std::size_t> (mode)];
    const auto step = SpectralEngine::processFrame (engine, config, matchCode, { engine.laneInputFifo[0].data(), hop },
                                                    { engine.laneInputFifo[1].data(), hop }, delayed1, delayed2,
                                                    state.frameCounter);
    if (step.result.valid)
    {
        ++state.frameCounter;
        result.correction = step.result.correction;
    }
    if (step.wroteOutput && ! step.sequenceBroken)
        writeWet (engine, hopStart - static_cast<std::int64_t> (isLive ? liveAudioLagHops : stftWarmUpHops) * hop, hop);

    if (isLive)
    {
        const auto slot = static_cast<std::size_t> (run.hopsFed % liveHistoryHops) * static_cast<std::size_t> (hop);
        for (int lane = 0; lane < laneCount; ++lane)
            std::copy_n (engine.laneInputFifo[static_cast<std::size_t> (lane)].data(), hop,
                         engine.liveHistory[static_cast<std::size_t> (lane)].data() + slot);
    }
    ++run.hopsFed;

    // A lane left the frame sequence: start the mode afresh after this hop; the positions it
    // would have covered fall back to the dry path until the new run has warmed up.
    if (step.sequenceBroken)
        startRun (engine, hopStart + hop);
}

} // namespace

void startRun (SpectralEngine& engine, std::int64_t start) noexcept
{
    const int mode = engine.current.engineMode;
    SpectralEngine::resetMode (engine, mode);
    const std::int64_t hop = hopOf (mode);
    auto& run = engine.run;
    run.isActive = true;
    run.engineMode = mode;
    run.isMidSide = engine.current.isMidSide;
    run.runStart = start;
    run.hopsFed = 0;
    run.fifoFill = 0;
    run.coverStart = start + (mode == liveMode ? 0 : stftWarmUpHops * hop);
    run.wetEnd = start;
    run.wetFade = 0;
}

void feedRun (SpectralEngine& engine, const EngineSettings& settings, std::int32_t offset, std::int32_t n,
              BlockResult& result) noexcept
{
    const auto config = runConfig (engine, settings);
    const float* inputs[laneCount] = { engine.inputCopy[0].data() + offset, engine.inputCopy[1].data() + offset };
    const float* lanes[laneCount] = { inputs[0], inputs[1] };
    if (engine.run.isMidSide)
    {
        splitMidSide (inputs[0], inputs[1], engine.laneSignal[0].data() + offset, engine.laneSignal[1].data() + offset, n);
        lanes[0] = engine.laneSignal[0].data() + offset;
        lanes[1] = engine.laneSignal[1].data() + offset;
    }

    const std::int32_t hop = config.hop;
    for (std::int32_t done = 0; done < n;)
    {
        auto& run = engine.run;
        const std::int32_t take = std::min (n - done, hop - run.fifoFill);
        for (int lane = 0; lane < laneCount; ++lane)
        {
            const auto index = static_cast<std::size_t> (lane);
            std::copy_n (lanes[lane] + done, take, engine.laneInputFifo[index].data() + run.fifoFill);
            if (run.isMidSide)
                std::copy_n (inputs[lane] + done, take, engine.channelInputFifo[index].data() + run.fifoFill);
        }
        run.fifoFill += take;
        done += take;
        if (run.fifoFill == hop)
        {
            run.fifoFill = 0;
            completeHop (engine, config, result);
        }
    }
}


} // namespace brindlewood::quenchlet
