#pragma once

#include "engine/dsp/EngineRecords.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** The Live mode's fixed resynthesis parameters. */
constexpr float liveBankAttackMs = 5.0f;
constexpr float liveBankReleaseMs = 50.0f;
constexpr float liveBankAmount = 0.25f;

/** Parameters of one LiveSliceBank::process call. */
struct LiveSliceParams
{
    float attackMs = liveBankAttackMs;    // slice gain smoothing towards a deeper cut, > 0
    float releaseMs = liveBankReleaseMs;  // slice gain smoothing back towards 1, > 0
    float amount = liveBankAmount;        // share of each slice's band removed at full cut, 0..1
};

/** The Live mode's resynthesis path: a bank of band-pass filters, one per slice of the
    512-point Live spectrum (32 slices of 8 or 9 bins), each taking away a share of its band
    as the frame's gain curve asks for a cut in that slice.

    The filters are trapezoidal state-variable filters (A. Simper, "Linear trapezoidal
    integrated state variable filter", Cytomic 2013) with the band-pass normalised to unity
    peak gain. They run in series, each stage y = x - w * bandpass(x) with
    w = amount * (1 - smoothed gain)^2 in 0..1, the smoothed gain following the lowest gain of
    the slice's bins (its target) per sample; such a stage never raises
    the level at any frequency, so the bank only ever removes level. Slice centres are clamped
    to [20 Hz, 0.225 * fs]; slices that clamp to the same centre share one filter (16 filters
    at every rate), which takes their deepest cut. Filter states and smoothed slice gains
    carry over from call to call and are cleared only by setup() and reset().

    The bank owns its coefficient and state arrays (fixed size, about 2 KB inside the struct),
    laid out structure-of-arrays. */
struct LiveSliceBank
{
    static constexpr int sliceCount = 32;
    static constexpr int fftSize = 512;
    static constexpr int hop = 128;
    static constexpr int bins = fftSize / 2 + 1;

    /** Computes the slice filters for mode 0 at sampleRate (finite, 8000..384000 Hz), sets
        every gain to 1 and every state to 0. False (bank left unprepared) otherwise.
        Audio-thread safe but meant for engine creation. */
    bool setup (std::uint8_t mode, float sampleRate) noexcept;

    /** Clears filter states and returns every target and smoothed gain to 1; keeps the
        coefficients. Audio-thread safe. */
    void reset() noexcept;

    /** Filters n samples of both lanes through the cascade (see above); with every gain 1 the
        output equals the input exactly. Targets come from the two gain curves (the lowest gain
        over each filter's bins); smoothed gains follow them per sample with the attack time
        (deeper cut) or the release time and land on them once within 0.001. Nothing is
        written when n <= 0 or a
        pointer is null. When the bank is not prepared, sampleRate or bins do not match setup,
        or the parameters are not finite and positive, the input is copied to the output.
        A gain curve that is invalid or does not fit (mode 0, this rate and geometry, bins
        values in 0..1) counts as all gains 1. Outputs may alias inputs. Audio-thread safe. */
    void process (const LiveSliceParams& params,
                  float sampleRate,
                  std::int32_t curveBins,
                  std::int32_t n,
                  const GainCurve& gainsLane1,
                  const GainCurve& gainsLane2,
                  const float* inputLane1,
                  const float* inputLane2,
                  float* outputLane1,
                  float* outputLane2) noexcept;

    /** Centre frequency (Hz) the slice's filter is tuned to, after clamping. */
    float sliceCentreHz (int slice) const noexcept;
    /** Q of the slice (centre over slice bandwidth, 0.35..8). */
    float sliceQ (int slice) const noexcept;
    /** Index of the filter that acts for the slice. */
    int sliceFilter (int slice) const noexcept;
    /** Smoothed gain of a filter for lane 0 or 1 (1 = no cut). */
    float smoothedGain (int lane, int filter) const noexcept;
    /** Target gain of a filter for lane 0 or 1 from the last processed curve. */
    float targetGain (int lane, int filter) const noexcept;

    bool prepared = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int64_t lastFrameIndex = -1;     // frame index of the last processed curve of lane 1
    std::int32_t filterCount = 0;         // distinct filters (slices sharing a centre count once)
    std::int32_t paddedFilterCount = 0;   // filterCount rounded up to the vector group size

    // Per slice.
    float centreHz[sliceCount] {};
    float q[sliceCount] {};
    std::int32_t filterOfSlice[sliceCount] {};

    // Per filter (entries at and above filterCount are inert: zero coefficients and states).
    std::int32_t firstBin[sliceCount] {};
    std::int32_t lastBin[sliceCount] {};
    alignas (32) float a1[sliceCount] {};
    alignas (32) float a2[sliceCount] {};
    alignas (32) float a3[sliceCount] {};
    alignas (32) float k[sliceCount] {};
    alignas (32) float target1[sliceCount] {};
    alignas (32) float target2[sliceCount] {};
    alignas (32) float smoothed1[sliceCount] {};
    alignas (32) float smoothed2[sliceCount] {};
    alignas (32) float ic1Lane1[sliceCount] {};
    alignas (32) float ic2Lane1[sliceCount] {};
    alignas (32) float ic1Lane2[sliceCount] {};
    alignas (32) float ic2Lane2[sliceCount] {};
};

} // namespace brindlewood::quenchlet
