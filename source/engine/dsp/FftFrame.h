#pragma once

#include "engine/dsp/RealFft.h"
#include "engine/dsp/SpectrumFrame.h"

#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{

/** A windowed short-time analysis and resynthesis frame: sliding input history, periodic
    sine window, real-input forward transform to magnitude (and phase), inverse with overlap-add.
    The complex spectrum of the last produced frame is kept, so that a resynthesis with real
    per-bin gains can scale it directly instead of going back through magnitude and phase. */
class FftFrame
{
public:
    FftFrame() = default;
    ~FftFrame() { release(); }
    FftFrame (const FftFrame&) = delete;
    FftFrame& operator= (const FftFrame&) = delete;

    /** Allocates and prepares for a power-of-two fftSize of 4..4096 (what a SpectrumFrame holds)
        and a hop that divides it. Throws std::bad_alloc on failure or on any other geometry (left
        not prepared). Not audio-thread safe. */
    void prepare (std::uint8_t kind, float sampleRate, std::int32_t fftSize, std::int32_t hop);

    /** Takes exactly `hop` samples; true when a frame was produced into `out` (its phases only
        with SpectrumParts::magnitudeAndPhase; otherwise they are 0). Audio-thread safe. */
    bool forward (const float* hopSamples, SpectrumFrame& out,
                  SpectrumParts parts = SpectrumParts::magnitudeAndPhase) noexcept;

    /** Resynthesises `in` (its first `bins` bins as magnitude and phase; a non-finite bin counts
        as 0) and writes exactly `hop` samples. Does nothing when not prepared. Audio-thread safe. */
    void inverse (const SpectrumFrame& in, float* outSamples) noexcept;

    /** Resynthesises the kept spectrum of the last produced frame with every bin k < bins
        multiplied by gains[k] (a non-finite bin counts as 0) and writes exactly `hop` samples.
        The same as inverse() of that frame with its magnitudes multiplied by the gains, without
        the detour through magnitude and phase. Does nothing when not prepared. Audio-thread safe. */
    void inverseWithGains (const float* gains, float* outSamples) noexcept;

    /** Index of the frame whose spectrum is kept (the last produced and not yet resynthesised),
        -1 when none. */
    std::int64_t getKeptFrameIndex() const noexcept { return keptIsValid ? framesOut - 1 : -1; }

    /** Clears buffers and counters, restarts the warm-up; keeps allocations. */
    void reset() noexcept;

    /** Frees everything; may be prepared again. */
    void release() noexcept;

    bool isPrepared() const noexcept { return prepared; }
    std::int32_t getFftSize() const noexcept { return fftSize; }
    std::int32_t getHop() const noexcept { return hop; }
    std::int32_t getBins() const noexcept { return bins; }
    std::int32_t getWarmUpRemaining() const noexcept { return warmUpRemaining; }
    std::int64_t getFramesOut() const noexcept { return framesOut; }

private:
    bool prepared = false;
    std::uint8_t kind = 0;
    float sampleRate = 0.0f;
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int32_t overlap = 0;
    float synthesisScale = 0.0f;
    std::int32_t retained = 0;
    std::int32_t warmUpFrames = 0;
    std::int32_t warmUpRemaining = 0;
    std::int32_t blocksIn = 0;
    std::int64_t framesOut = 0;
    bool keptIsValid = false;   // the spectrum arrays hold the last produced frame's spectrum
    void overlapAddAndOutput (float* outSamples) noexcept;

    // window, history, overlapAdd: N each. workReal/workImag: N/2 each, the even and odd samples
    // of the transform. spectrumReal/spectrumImag: bins each, the kept spectrum.
    // synthesisWindow: window * synthesisScale / (N/2), the inverse's scaling folded in.
    std::vector<float> window, synthesisWindow, history, workReal, workImag, spectrumReal, spectrumImag, overlapAdd;
    RealFft plan;
};

} // namespace brindlewood::quenchlet
