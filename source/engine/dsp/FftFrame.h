#pragma once

#include "engine/dsp/Radix2Fft.h"
#include "engine/dsp/SpectrumFrame.h"

#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{

/** A windowed short-time analysis and resynthesis frame: sliding input history, periodic
    sine window, forward transform to magnitude and phase, inverse with overlap-add. */
class FftFrame
{
public:
    FftFrame() = default;
    ~FftFrame() { release(); }
    FftFrame (const FftFrame&) = delete;
    FftFrame& operator= (const FftFrame&) = delete;

    /** Allocates and prepares for a power-of-two fftSize of 1..4096 (what a SpectrumFrame holds)
        and a hop that divides it. Throws std::bad_alloc on failure or on any other geometry (left
        not prepared). Not audio-thread safe. */
    void prepare (std::uint8_t kind, float sampleRate, std::int32_t fftSize, std::int32_t hop);

    /** Takes exactly `hop` samples; true when a frame was produced into `out`. Audio-thread safe. */
    bool forward (const float* hopSamples, SpectrumFrame& out) noexcept;

    /** Resynthesises `in` (its first `bins` bins; a non-finite bin counts as 0) and writes exactly
        `hop` samples. Does nothing when not prepared. Audio-thread safe. */
    void inverse (const SpectrumFrame& in, float* outSamples) noexcept;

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
    std::vector<float> window, history, workReal, workImag, overlapAdd;
    Radix2Fft plan;
};

} // namespace brindlewood::quenchlet
