#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/settings/EngineSettings.h"

#include <cstdint>

// The engine's block flow on a timeline of absolute input positions: the latency-aligned dry
// path, the run of the current mode (hop FIFO, frames, wet ring), and the crossfaded changes of
// engine mode, mid/side-ness and bypass. Audio-thread safe: no allocation, no locks.
namespace brindlewood::quenchlet
{

struct SpectralEngine;

/** Capacity of the dry delay lines: the largest latency. */
constexpr std::int32_t dryDelayCapacity = 4095;

/** Returns the timeline to its start: position 0, Quality/Studio L/R not bypassed, its run
    started, no transition, dry lines and rings cleared. Resets every mode. */
void resetTimeline (SpectralEngine& engine) noexcept;

/** Processes the block whose cleaned input (both lanes) is in engine.inputCopy and writes the
    output (both lanes, before output clean-up) into engine.finalOut. `settings` are sanitised.
    Frames that ran leave their last correction in `result`. */
void runBlockFlow (SpectralEngine& engine, const EngineSettings& settings, std::int32_t samples,
                   BlockResult& result) noexcept;

} // namespace brindlewood::quenchlet
