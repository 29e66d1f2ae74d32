/*
 * Carries each block along the engine's output timeline: it splits the block into segments, delays
 * the dry input, feeds the processing run and renders the final output. Two dry delay lines are
 * kept, one at the current engine mode's latency and one set to the target mode during a
 * configuration change. A change crossfades from the current output to the target's dry output and
 * then swaps the lines. position counts samples since resetTimeline and is the clock for run
 * coverage, gain histories and the wet ring.
 */
#include "engine/core/BlockFlow.h"

#include "engine/core/BlockOps.h"
#include "engine/core/SpectralEngine.h"

#include <algorithm>

namespace brindlewood::quenchlet
{
namespace
{
// Used as outputPosition & wetRingMask, which acts as a modulo only when wetRingSize is a power of
// two.
constexpr std::int64_t wetRingMask = wetRingSize - 1;


// Compares the three fields that decide the output path, so beginChange skips requests that would
// change nothing.
bool operator== (const OutputConfig& a, const OutputConfig& b) noexcept
{
    return a.engineMode == b.engineMode && a.isMidSide == b.isMidSide && a.isBypassed == b.isBypassed;
}

OutputConfig desiredConfig (const EngineSettings& settings) noexcept
{
    OutputConfig config;
    config.engineMode = settings.engineMode;
    config.isMidSide = isMidSideLaneMode (settings.laneMode);
    // Only the Bypass reason counts as bypassed; any other result of passThroughReason keeps the
    // output path processing.
    config.isBypassed = passThroughReason (settings.bypass, settings.mix) == static_cast<std::uint8_t> (PassThrough::Bypass);
    return config;
}

std::int32_t hopOf (int engineMode) noexcept { return modeGeometry (engineMode).hop; }
std::int32_t latencyOf (int engineMode) noexcept { return modeGeometry (engineMode).latency; }

// Sets the mode of every lane's delay on one of the two dry lines.
void selectDryMode (SpectralEngine& engine, int line, int engineMode) noexcept
{
    for (auto& delay : engine.dryDelay[static_cast<std::size_t> (line)])
        delay.selectMode (static_cast<std::uint8_t> (engineMode));
}

// Drops any active run, then starts a new one at the current position unless the configuration is
// bypassed, so a bypassed engine never has a run.
void adoptConfig (SpectralEngine& engine, const OutputConfig& config) noexcept
{
    engine.current = config;
    selectDryMode (engine, engine.currentDryLine, config.engineMode);
    engine.run.isActive = false;
    if (! config.isBypassed)
        startRun (engine, engine.position);
}

/** Starts a crossfade to `desired` when it differs from the current configuration. Before any
    output (position 0) the change needs no fade and is adopted at once. */
void beginChange (SpectralEngine& engine, const OutputConfig& desired) noexcept
{
    // Further changes wait while a transition runs; runBlockFlow calls this for each segment, so a
    // pending change starts once the current one finishes.
    if (engine.transition.isActive || desired == engine.current)
        return;
    if (engine.position == 0)
    {
        adoptConfig (engine, desired);
        return;
    }

    engine.transition.isActive = true;
    engine.transition.target = desired;
    // The fade length comes from the outgoing mode's hop; the other dry line switches to the
    // target mode now, so it has the target latency from the first faded sample.
    engine.transition.length = fadeLength (hopOf (engine.current.engineMode), engine.sampleRate);
    engine.transition.elapsed = 0;
    selectDryMode (engine, 1 - engine.currentDryLine, desired.engineMode);
}

void finishChange (SpectralEngine& engine) noexcept
{
    // Swaps the lines before adopting, so the line that carried the target becomes current and
    // adoptConfig selects its mode again.
    engine.currentDryLine = 1 - engine.currentDryLine;
    engine.transition.isActive = false;
    adoptConfig (engine, engine.transition.target);
}

/** Output of n samples at the current latency: the processed sample of each position where the
    run covers it (faded in over fadeLength), the dry sample elsewhere, both with the input gains
    the sample got when it entered; mix and output gains unless bypassed; during a transition,
    crossfaded towards the target's dry output at its own latency. */
void renderOutput (SpectralEngine& engine, const EngineSettings& settings, std::int32_t offset, std::int32_t n) noexcept
{
    auto& run = engine.run;
    auto& gains = engine.laneGains;
    const bool isBypassed = engine.current.isBypassed;
    const bool hasWet = run.isActive && ! isBypassed;
    const std::int64_t latency = latencyOf (engine.current.engineMode);
    const auto start = static_cast<std::size_t> (offset);

    if (isBypassed)
    {
        run.wetFade = 0;
    }
    else
    {
        // The dry path with the input gains each sample got when it entered; none to apply where
        // every one of them was a unit gain.
        const bool isDryGained = ! gains.hasUnitInputGainsFrom (engine.position - latency);
        // When every input gain from the first output position onward is unity, the dry samples
        // are used as they are and gainedDry is not written.
        auto& dry = isDryGained ? engine.gainedDry : engine.dryCurrent;
        const std::int32_t wetFadeLength = fadeLength (hopOf (run.engineMode), engine.sampleRate);
        const float wetFadeStep = 1.0f / static_cast<float> (wetFadeLength);
        for (std::int32_t i = 0; i < n; ++i)
        {
            const auto index = start + static_cast<std::size_t> (i);
            // position still points at this segment's first sample, since runSegment advances it
            // only after rendering; during the first latency samples after a reset this value is
            // negative.
            const std::int64_t outputPosition = engine.position + i - latency;
            if (isDryGained)
            {
                float dryLeft = engine.dryCurrent[0][index];
                float dryRight = engine.dryCurrent[1][index];
                applyLaneGains (gains.inputGainsAt (outputPosition), dryLeft, dryRight);
                engine.gainedDry[0][index] = dryLeft;
                engine.gainedDry[1][index] = dryRight;
            }

            float wetShare = 0.0f;
            if (hasWet && outputPosition >= run.coverStart && outputPosition < run.wetEnd)
            {
                // wetFade counts covered samples up to the fade length, so a length of 4 gives
                // shares of 0.25, 0.5, 0.75, then 1; any uncovered sample resets it, so coverage
                // that starts again fades in again.
                run.wetFade = std::min (run.wetFade + 1, wetFadeLength);
                wetShare = run.wetFade == wetFadeLength ? 1.0f : static_cast<float> (run.wetFade) * wetFadeStep;
            }
            else
            {
                run.wetFade = 0;
            }
            // The wet ring is addressed by output position, not by the sample's index in the
            // block.
            const auto wetIndex = static_cast<std::size_t> (outputPosition & wetRingMask);
            for (std::size_t lane = 0; lane < laneCount; ++lane)
            {
                const float drySample = dry[lane][index];
                float processed = drySample;
                if (wetShare > 0.0f)
                {
                    const float wet = engine.wetRing[lane][wetIndex];
                    processed = wetShare == 1.0f ? wet : drySample * (1.0f - wetShare) + wet * wetShare;
                }
                engine.processed[lane][index] = processed;
            }
        }
        // blendByPercent gets the dry lane and the processed lane, with processed also as
        // destination, and settings.mix.
        for (std::size_t lane = 0; lane < laneCount; ++lane)
            blendByPercent (dry[lane].data() + offset, engine.processed[lane].data() + offset,
                            engine.processed[lane].data() + offset, n, settings.mix);
    }

    const bool isOutputSteady = gains.isOutputSteady();
    const LaneGainMatrix steadyGains = gains.steadyOutputGains();
    // A steady output uses one matrix for every sample; otherwise advanceOutput supplies one
    // matrix per sample of this segment, indexed by i.
    const LaneGainMatrix* outputGains = isOutputSteady ? nullptr
                                                       : gains.advanceOutput (engine.dryCurrent[0].data() + offset, engine.dryCurrent[1].data() + offset,
                                                                              engine.processed[0].data() + offset, engine.processed[1].data() + offset,
                                                                              n, ! isBypassed);

    auto& transition = engine.transition;
    const float transitionStep = transition.isActive ? 1.0f / static_cast<float> (transition.length) : 0.0f;
    const std::int64_t targetLatency = latencyOf (transition.target.engineMode);
    for (std::int32_t i = 0; i < n; ++i)
    {
        const auto index = start + static_cast<std::size_t> (i);
        const LaneGainMatrix& outputGain = isOutputSteady ? steadyGains : outputGains[i];
        float left = engine.dryCurrent[0][index];
        float right = engine.dryCurrent[1][index];
        // Bypass outputs the delayed dry input with no output gains applied.
        if (! isBypassed)
        {
            left = engine.processed[0][index];
            right = engine.processed[1][index];
            applyLaneGains (outputGain, left, right);
        }

        if (transition.isActive)
        {
            // elapsed advances once per sample, so a length of 4 gives fades of 0.25, 0.5, 0.75,
            // 1; runBlockFlow caps segments so elapsed never passes length within one.
            ++transition.elapsed;
            const float fade = transition.elapsed >= transition.length ? 1.0f : static_cast<float> (transition.elapsed) * transitionStep;
            float targetLeft = engine.dryTarget[0][index];
            float targetRight = engine.dryTarget[1][index];
            if (! transition.target.isBypassed)
            {
                // The target dry gets the input gain of the sample it carries, taken at the
                // target's own latency, plus the shared output gain; a bypassed target stays
                // ungained.
                applyLaneGains (gains.inputGainsAt (engine.position + i - targetLatency), targetLeft, targetRight);
                applyLaneGains (outputGain, targetLeft, targetRight);
            }
            left = fade == 1.0f ? targetLeft : left * (1.0f - fade) + targetLeft * fade;
            right = fade == 1.0f ? targetRight : right * (1.0f - fade) + targetRight * fade;
        }
        engine.finalOut[0][index] = left;
        engine.finalOut[1][index] = right;
    }
}

// Feeds both dry lines every segment, the inactive one included, so that line keeps up with the
// input before a transition selects it.
void runSegment (SpectralEngine& engine, const EngineSettings& settings, std::int32_t offset, std::int32_t n,
                 BlockResult& result) noexcept
{
    const int other = 1 - engine.currentDryLine;
    for (std::size_t lane = 0; lane < laneCount; ++lane)
    {
        const float* in = engine.inputCopy[lane].data() + offset;
        engine.dryDelay[static_cast<std::size_t> (engine.currentDryLine)][lane].process (in, engine.dryCurrent[lane].data() + offset, n);
        engine.dryDelay[static_cast<std::size_t> (other)][lane].process (in, engine.dryTarget[lane].data() + offset, n);
    }

    // The dry lines keep the input as it arrived (bypass passes it on untouched); the run gets it
    // with the input gains, which the dry path applies again at its output.
    engine.laneGains.processInput (engine.inputCopy[0].data() + offset, engine.inputCopy[1].data() + offset, engine.position, n);

    // feedRun reads inputCopy after processInput has gained it, so this call must stay after
    // processInput.
    if (engine.run.isActive)
        feedRun (engine, settings, offset, n, result);

    renderOutput (engine, settings, offset, n);
    // Advancing position last keeps every position in renderOutput relative to this segment's
    // first sample.
    engine.position += n;
}
} // namespace

void resetTimeline (SpectralEngine& engine) noexcept
{
    for (auto& line : engine.dryDelay)
        for (auto& delay : line)
            delay.reset();
    for (auto* buffers : { &engine.inputCopy, &engine.laneSignal, &engine.dryCurrent, &engine.dryTarget, &engine.gainedDry,
                           &engine.processed, &engine.finalOut, &engine.laneInputFifo, &engine.channelInputFifo, &engine.liveHistory, &engine.wetRing,
                           &engine.frameOutput })
        for (auto& buffer : *buffers)
            std::fill (buffer.begin(), buffer.end(), 0.0f);

    for (int mode = 0; mode < engineModeCount; ++mode)
        SpectralEngine::resetMode (engine, mode);

    engine.laneGains.reset();
    engine.position = 0;
    engine.transition = OutputTransition {};
    engine.currentDryLine = 0;
    selectDryMode (engine, 1, OutputConfig {}.engineMode);
    adoptConfig (engine, OutputConfig {});
}

// Lane gains are prepared once per block; segments then run until the whole block is covered.
void runBlockFlow (SpectralEngine& engine, const EngineSettings& settings, std::int32_t samples,
                   BlockResult& result) noexcept
{
    const auto desired = desiredConfig (settings);
    engine.laneGains.beginBlock (settings);
    for (std::int32_t offset = 0; offset < samples;)
    {
        beginChange (engine, desired);
        std::int32_t n = samples - offset;
        // Caps the segment at the transition's remaining samples so the change ends exactly on a
        // segment boundary: with 512 samples, length 300 and elapsed 100, segments of 200 and then
        // 312 samples run, and the change finishes between them.
        if (engine.transition.isActive)
            n = std::min (n, engine.transition.length - engine.transition.elapsed);

        runSegment (engine, settings, offset, n, result);
        offset += n;

        if (engine.transition.isActive && engine.transition.elapsed >= engine.transition.length)
            finishChange (engine);
    }
}

} // namespace brindlewood::quenchlet
