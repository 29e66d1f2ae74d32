#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/dsp/SpectrumFrame.h"

#include <cstdint>
#include <memory>

namespace brindlewood::quenchlet
{

class FftFrame;

/** Result of StftLane::analyse. On a refusal ok is false and every other field is zero. */
struct LaneAnalysis
{
    bool ok = false;
    bool produced = false;             // false while the lane warms up
    std::uint8_t mode = 0;             // engine mode of the lane (1 or 2)
    float sampleRate = 0.0f;           // Hz
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int64_t frameIndex = 0;       // index of the produced frame; 0 while warming up
    std::int32_t pendingSamples = 0;   // input samples taken since the last produced frame
};

/** Result of StftLane::resynthesise. On a refusal ok is false, mode is the lane's kind and
    every other field is zero; the output and the lane are then left untouched. */
struct LaneResynthesis
{
    bool ok = false;
    bool produced = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int64_t frameIndex = 0;
    std::int32_t samplesWritten = 0;   // hop on success
};

/** The constants that tell the two lane types apart. */
struct StftLaneConstants
{
    std::uint8_t kind = 0;             // engine mode: 1 Quality/Studio, 2 Deep
    std::int32_t fftSize = 0;          // N
    std::int32_t hop = 0;              // samples per analyse/resynthesise call
};

/** One lane of an STFT engine mode: an FftFrame with the mode's geometry that checks every
    frame passing through it, applies a gain curve to the magnitudes and writes one hop of
    output by windowed overlap-add.

    Timing: the hop written by the resynthesis that follows analyse call c (counted from 0
    after prepare or reset) holds input samples (c - 3) * hop .. (c - 2) * hop - 1, i.e. the
    input delayed by exactly N - hop samples. The first three produced hops are partial
    (the sine-window overlap-add is not yet full); from frame index 3 on, a unit gain curve
    reconstructs the input to single-precision rounding.

    Resynthesis is strictly sequential: each call must carry the next frame index, and a
    refused call leaves the lane expecting the same index, so every later call is refused as
    well. The owner detects a refusal by `LaneResynthesis::ok == false` and recovers with
    reset(), after which the lane warms up again and its frames restart at index 0. */
class StftLane
{
public:
    explicit StftLane (StftLaneConstants constantsOfType) noexcept;
    ~StftLane();
    StftLane (const StftLane&) = delete;
    StftLane& operator= (const StftLane&) = delete;

    /** 0 on success; 1 (lane unchanged) when kind is not this lane's or sampleRate is not finite
        or outside 8000..384000 Hz. A new frame engine is fully prepared before the old one is
        given up; allocation failure throws std::bad_alloc and leaves the lane as it was.
        Not audio-thread safe. */
    std::int32_t prepare (std::uint8_t kind, float sampleRate);

    /** Takes exactly hop finite samples and writes a spectrum frame into `out` when one is
        produced (the first three calls after prepare or reset only warm up). Refuses (ok false,
        frame engine and `out` untouched) when not prepared, for a null or wrongly sized input,
        or for any non-finite sample. The phases are filled only with
        SpectrumParts::magnitudeAndPhase (0 otherwise). Audio-thread safe. */
    LaneAnalysis analyse (ConstFloatSpan input, SpectrumFrame& out,
                          SpectrumParts parts = SpectrumParts::magnitudeAndPhase) noexcept;

    /** Multiplies the magnitudes of `analysed` (the frame analyse produced, carrying the next
        expected index) by `gains` (this lane's mode, rate and geometry, the same frame index,
        bins values in 0..1) and writes exactly hop samples to `output`. Any failed check
        refuses: ok false, output and lane unchanged. When `analysed` is the record this lane's
        analyse has just filled (and left unchanged), the gains scale the lane's own complex
        spectrum of that frame; any other record is resynthesised from its magnitudes and
        phases. Audio-thread safe. */
    LaneResynthesis resynthesise (const SpectrumFrame& analysed, const GainCurve& gains, FloatSpan output) noexcept;

    /** Returns a prepared lane to its state just after prepare (warm-up restarts, next frame
        index 0, unit gains); clears a refusal. Nothing happens when not prepared. Audio-thread
        safe (no allocation). */
    void reset() noexcept;

    /** Frees the frame engine; the lane is no longer prepared. Not audio-thread safe. */
    void release() noexcept;

    bool isPrepared() const noexcept { return prepared; }
    const StftLaneConstants& constants() const noexcept { return laneConstants; }
    std::int32_t bins() const noexcept { return laneConstants.fftSize / 2 + 1; }
    float getSampleRate() const noexcept { return sampleRate; }
    /** Frame index the next resynthesis must carry. */
    std::int64_t getExpectedIndex() const noexcept { return expectedIndex; }
    /** Index of the last resynthesised frame, -1 when none. */
    std::int64_t getLastSynthesised() const noexcept { return lastSynthesised; }
    /** The last applied gain curve (maxBins entries, 1 above the lane's bins). */
    const float* getGains() const noexcept { return gains; }

private:
    void initialiseWork() noexcept;
    void clearProgress() noexcept;
    bool isCurveAcceptable (const GainCurve& curve, std::int64_t frameIndex) const noexcept;

    StftLaneConstants laneConstants;
    bool prepared = false;
    float sampleRate = 0.0f;
    std::unique_ptr<FftFrame> frameEngine;
    float gains[maxBins];
    SpectrumFrame work;
    const SpectrumFrame* lastAnalysed = nullptr;   // the record the last produced frame went to
    std::int64_t lastSynthesised = -1;
    std::int64_t expectedIndex = 0;
    std::int32_t pendingSamples = 0;
};

/** Quality/Studio lane: 2048-point frames, hop 512, 1025 bins, kind 1. */
class QualityStftLane : public StftLane
{
public:
    static constexpr StftLaneConstants geometry { 1, 2048, 512 };
    QualityStftLane() noexcept : StftLane (geometry) {}
};

/** Deep lane: 4096-point frames, hop 1024, 2049 bins, kind 2. */
class DeepStftLane : public StftLane
{
public:
    static constexpr StftLaneConstants geometry { 2, 4096, 1024 };
    DeepStftLane() noexcept : StftLane (geometry) {}
};

} // namespace brindlewood::quenchlet
