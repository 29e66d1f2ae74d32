#pragma once

#include "engine/EngineRecords.h"
#include "engine/EngineSettings.h"

#include <cstdint>
#include <memory>

namespace brindlewood::quenchlet
{

/** The signal path: everything needed to run any of the three engine modes on one or two
    channels, allocated once by create() so that a change of mode never allocates.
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

    bool prepared = false;
    double sampleRate = 48000.0;
    std::int32_t maxBlock = 0;
};

} // namespace brindlewood::quenchlet
