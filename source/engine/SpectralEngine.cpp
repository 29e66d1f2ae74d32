/*
 * Creates and destroys the engine through its owning unique_ptr slot, and processBlock checks the
 * slot's prepared flag, so a null or unprepared slot returns a BlockResult left at its defaults.
 */
#include "engine/SpectralEngine.h"

#include <cmath>
#include <new>

// Placeholder until the spectral path lands: a prepared engine passes its input through.
namespace brindlewood::quenchlet
{

bool SpectralEngine::create (std::unique_ptr<SpectralEngine>& slot, double sampleRate, std::int32_t maxBlock)
{
    // An unprepared engine in the slot may be replaced; a prepared one is kept.
    if (slot != nullptr && slot->prepared)
        return false;
    if (! std::isfinite (sampleRate) || sampleRate < 8000.0 || sampleRate > 384000.0 || maxBlock < 1 || maxBlock > 1024)
        return false;

    // With nothrow new, an allocation failure returns false and leaves the slot untouched.
    std::unique_ptr<SpectralEngine> engine (new (std::nothrow) SpectralEngine());
    if (engine == nullptr)
        return false;

    engine->sampleRate = sampleRate;
    engine->maxBlock = maxBlock;
    engine->prepared = true;
    slot = std::move (engine);
    return true;
}

void SpectralEngine::release (std::unique_ptr<SpectralEngine>& slot) noexcept
{
    slot.reset();
}

void SpectralEngine::reset (std::unique_ptr<SpectralEngine>&) noexcept {}

BlockResult SpectralEngine::processBlock (std::unique_ptr<SpectralEngine>& slot,
                                          const float* const* inputs,
                                          float* const* outputs,
                                          std::int32_t channels,
                                          std::int32_t samples,
                                          const EngineSettings&) noexcept
{
    BlockResult result;
    if (slot == nullptr || ! slot->prepared)
        return result;

    // A channel whose input and output pointers are equal is already in place, so only distinct
    // buffers are copied.
    for (std::int32_t ch = 0; ch < channels; ++ch)
        if (inputs[ch] != outputs[ch])
            for (std::int32_t i = 0; i < samples; ++i)
                outputs[ch][i] = inputs[ch][i];

    result.processed = true;
    return result;
}

} // namespace brindlewood::quenchlet
