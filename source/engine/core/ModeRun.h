#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/settings/EngineSettings.h"

#include <cstdint>

// The processing run of the current engine mode: its hop FIFO, one frame per hop, and the wet
// ring where each processed hop waits at the positions it covers. Audio-thread safe.
namespace brindlewood::quenchlet
{

struct SpectralEngine;

/** Hops a Live run's resynthesis lags behind its analysis: two, so the gains of a hop act on
    audio up to 383 samples before it (the look-ahead the Live latency pays for). */
constexpr std::int32_t liveAudioLagHops = 2;

/** Hops of Live lane signal a run keeps: the one being analysed and the two behind it. */
constexpr std::int32_t liveHistoryHops = liveAudioLagHops + 1;

/** Hops an STFT run needs before its overlap-add is complete (overlap - 1). */
constexpr std::int32_t stftWarmUpHops = 3;

/** Size of the wet ring per channel: a power of two above the largest span between the newest
    processed sample and the oldest one still to be read (a hop plus a block). */
constexpr std::int32_t wetRingSize = 4096;

/** The processing run of the current mode, on a timeline of absolute input positions (samples
    since create or reset). Hop c of the run covers inputs runStart + c * hop ..; the processed
    samples of output position q (the input at q, processed) wait in the wet ring at q. */
struct ModeRun
{
    bool isActive = false;
    std::int32_t engineMode = 1;
    bool isMidSide = false;
    std::int64_t runStart = 0;       // position of the run's first input sample
    std::int64_t hopsFed = 0;        // completed hops of input since runStart
    std::int32_t fifoFill = 0;       // samples of the current hop collected so far
    std::int64_t coverStart = 0;     // first position whose processed sample is complete
    std::int64_t wetEnd = 0;         // one past the last position written to the wet ring
    std::int32_t wetFade = 0;        // 0..fadeLength: progress of the fade from dry to processed
};

/** Starts a fresh run of the engine's current configuration with its first input sample at
    position `start`; whatever the mode held is stale and is reset. */
void startRun (SpectralEngine& engine, std::int64_t start) noexcept;

/** Feeds samples [offset, offset + n) of the block's cleaned input (as mid/side when the run
    is) to the run, running a frame at every full hop; the last correction goes to `result`.
    Each frame links its lanes by how the hop's own two input channels relate, so the output
    does not depend on how the host cuts the audio into blocks. */
void feedRun (SpectralEngine& engine, const EngineSettings& settings, std::int32_t offset, std::int32_t n,
              BlockResult& result) noexcept;

} // namespace brindlewood::quenchlet
