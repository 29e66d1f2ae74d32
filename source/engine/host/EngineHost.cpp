/*
 * Wraps the spectral engine for the audio processor. prepare checks the rate, block size and
 * channel count, caches the raw value pointers of the parameter tree and creates the engine, and
 * only then marks the host prepared. process reads one settings snapshot per host block from those
 * cached pointers, runs it in slices no longer than the prepared size and republishes the latency
 * of the snapshot's engine mode. release and reset undo or restart that state. saveState,
 * loadState and isAcceptableState carry the parameters as state text, and a loaded engine mode
 * updates the latency.
 */
#include "engine/host/EngineHost.h"

#include "engine/dsp/EngineRecords.h"
#include "engine/host/SettingsGather.h"
#include "engine/host/StateApply.h"
#include "engine/settings/StateText.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace brindlewood::quenchlet
{

namespace
{
// The bounds are inclusive: a rate exactly at either end is accepted.
constexpr double minSampleRateHz = 8000.0;
constexpr double maxSampleRateHz = 384000.0;
constexpr int maxChannels = 2;

void clearAndMark (juce::AudioBuffer<float>& buffer) noexcept
{
    // AudioBuffer::clear skips a buffer already marked clear and marks it otherwise.
    buffer.clear();
}
} // namespace

EngineHost::EngineHost (juce::AudioProcessorValueTreeState& parameterTree)
    : tree (&parameterTree)
{
    // Starts the published correction in its reset state, so readCorrectionSnapshot has defined
    // contents before any block runs.
    resetCorrection (published);
}

EngineHost::~EngineHost()
{
    release();
}

std::int32_t EngineHost::latencyFor (int engineMode) noexcept
{
    return modeGeometry (engineMode).latency;
}

bool EngineHost::prepare (double sampleRate, int maxBlock, int channels)
{
    // An already prepared host is refused rather than re-prepared; release must come first.
    if (prepared || ! std::isfinite (sampleRate) || sampleRate < minSampleRateHz || sampleRate > maxSampleRateHz)
        return false;
    if (maxBlock < 1 || maxBlock > maxEngineBlock || channels < 1 || channels > maxChannels)
        return false;

    std::array<std::atomic<float>*, MainParam::Count> mainFound {};
    std::array<std::atomic<float>*, BandParam::Count> bandFound {};

    for (int index = 0; index < MainParam::Count; ++index)
    {
        // Mix is not looked up, so its slot stays null; gatherParameterValues never reads it and
        // uses its default instead.
        if (index == MainParam::Mix)
            continue;
        mainFound[(size_t) index] = tree->getRawParameterValue (paramIdFor (index));
        // A missing parameter refuses before the engine is created and before any member changes,
        // because the lookups fill local tables.
        if (mainFound[(size_t) index] == nullptr)
            return false;
    }

    for (int index = 0; index < BandParam::Count; ++index)
    {
        bandFound[(size_t) index] = tree->getRawParameterValue (bandParamIds[(size_t) index]);
        if (bandFound[(size_t) index] == nullptr)
            return false;
    }

    if (! SpectralEngine::create (engine, sampleRate, maxBlock))
    {
        clearPointerTables();
        return false;
    }

    bool ok = true;
    // This strict gather from the pointers just found only supplies the engine mode for the first
    // latency. ok is not checked, since every pointer it reads was found above.
    const auto settings = gatherSettings (mainFound, bandFound, nullptr, true, ok);

    // The tables are installed only after every step that can fail has passed.
    mainValues = mainFound;
    bandValues = bandFound;
    // The lane gains are optional: without them the gains stay neutral.
    for (std::size_t slot = 0; slot < laneGainParamIds.size(); ++slot)
        laneGainValues[slot] = tree->getRawParameterValue (laneGainParamIds[slot]);
    preparedChannels = channels;
    preparedMaxBlock = maxBlock;
    latencySamples.store (latencyFor (settings.engineMode), std::memory_order_relaxed);
    prepared = true;
    return true;
}

bool EngineHost::process (juce::AudioBuffer<float>& buffer, bool hostBypassed) noexcept
{
    const auto channelCount = buffer.getNumChannels();
    const auto samples = buffer.getNumSamples();

    // A buffer whose channel count differs from the prepared one is silenced rather than
    // processed, and the caller sees false.
    if (! prepared || channelCount != preparedChannels || channelCount < 1 || channelCount > maxChannels)
    {
        clearAndMark (buffer);
        return false;
    }

    // An empty block returns true without reading settings or touching the latency.
    if (samples == 0)
        return true;

    std::array<float*, maxChannels> channels { buffer.getWritePointer (0),
                                               channelCount > 1 ? buffer.getWritePointer (1) : nullptr };

    // The engine reads its input before writing, but aliased stereo channels would make the two
    // lanes one buffer, so the block cannot be processed meaningfully.
    if (channelCount == maxChannels && channels[0] == channels[1])
    {
        clearAndMark (buffer);
        return false;
    }

    bool ok = true;
    // One snapshot serves every slice of the block, so a parameter change takes effect only at
    // block boundaries.
    auto settings = gatherSettings (mainValues, bandValues, nullptr, true, ok);
    if (! ok)
    {
        clearAndMark (buffer);
        return false;
    }
    gatherLaneGains (laneGainValues, settings);
    // Host bypass can only force the flag on; a bypass parameter that is already on stays on
    // either way.
    if (hostBypassed)
        settings.bypass = true;

    bool processed = true;
    // Example: 2500 samples with a prepared size of 1024 run as slices of 1024, 1024 and 452 at
    // offsets 0, 1024 and 2048.
    for (std::int32_t offset = 0; offset < samples; offset += preparedMaxBlock)
    {
        const auto length = std::min (preparedMaxBlock, samples - offset);
        std::array<float*, maxChannels> slice { channels[0] + offset,
                                                channels[1] != nullptr ? channels[1] + offset : nullptr };
        // processSlice is called before the &&, so a failed slice does not skip the later ones;
        // the block reports false if any slice failed.
        processed = processSlice (slice.data(), channelCount, length, settings) && processed;
    }

    // A mode change shows up in the latency of the very block that made it.
    latencySamples.store (latencyFor (settings.engineMode), std::memory_order_relaxed);
    return processed;
}

bool EngineHost::processSlice (float* const* channels, std::int32_t channelCount, std::int32_t samples,
                               const EngineSettings& settings) noexcept
{
    // Input and output are the same channel pointers, so the engine processes in place.
    const std::array<const float*, maxChannels> inputs { channels[0], channelCount > 1 ? channels[1] : nullptr };
    const std::array<float*, maxChannels> outputs { channels[0], channelCount > 1 ? channels[1] : nullptr };

    const auto result = SpectralEngine::processBlock (engine, inputs.data(), outputs.data(), channelCount, samples, settings);

    // The frame's spans point into engine arrays that the next slice may overwrite.
    if (result.correction.valid != 0)
        publishCorrection (published, result.correction);

    return result.processed;
}

void EngineHost::release() noexcept
{
    // The engine is handed to release only when prepare created it.
    if (prepared)
        SpectralEngine::release (engine);

    clearPointerTables();
    latencySamples.store (0, std::memory_order_relaxed);
    preparedMaxBlock = 0;
    preparedChannels = 0;
    prepared = false;
    resetCorrection (published);
}

void EngineHost::reset() noexcept
{
    if (! prepared)
        return;

    // The cached pointers and the preparation are kept; only signal state and the published
    // correction restart.
    SpectralEngine::reset (engine);
    resetCorrection (published);

    // The gatherer rounds and sanitises the engine mode exactly as a block would.
    bool ok = true;
    // Non-strict with no tree: a null cached pointer yields the default instead of failing. ok is
    // ignored because only the engine mode is needed.
    const auto settings = gatherSettings (mainValues, bandValues, nullptr, false, ok);
    latencySamples.store (latencyFor (settings.engineMode), std::memory_order_relaxed);
}

std::int32_t EngineHost::getLatencySamples() const noexcept
{
    return latencySamples.load (std::memory_order_relaxed);
}

void EngineHost::saveState (juce::MemoryBlock& block) const
{
    writeStateBlock (*tree, block);
}

bool EngineHost::loadState (const void* data, int sizeInBytes)
{
    EngineSettings parsed;
    if (! applyStateBlock (*tree, data, sizeInBytes, parsed))
        return false;

    // Before prepare the latency stays 0. Once prepared it follows the loaded engine mode,
    // sanitised the same way gatherSettings does.
    if (prepared)
        latencySamples.store (latencyFor (sanitiseSettings (parsed).engineMode), std::memory_order_relaxed);
    return true;
}

bool EngineHost::isAcceptableState (const void* data, int sizeInBytes)
{
    // Null data or a non-positive size is refused before the bytes are viewed as text.
    if (data == nullptr || sizeInBytes <= 0)
        return false;

    const std::string_view text { static_cast<const char*> (data), (size_t) sizeInBytes };
    return parseStateText (text).code == StateParseCode::Accepted;
}

CorrectionSnapshot& EngineHost::readCorrectionSnapshot (CorrectionSnapshot& snapshot) const noexcept
{
    // The qualified name calls the free function; an unqualified call would find this member
    // again.
    return brindlewood::quenchlet::readCorrectionSnapshot (published, snapshot);
}

void EngineHost::clearPointerTables() noexcept
{
    mainValues.fill (nullptr);
    bandValues.fill (nullptr);
    laneGainValues.fill (nullptr);
}

} // namespace brindlewood::quenchlet
