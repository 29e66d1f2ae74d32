#pragma once

#include "engine/dsp/EngineRecords.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** The Live mode's fixed resynthesis parameters. */
constexpr float liveBankAttackMs = 5.0f;
constexpr float liveBankReleaseMs = 50.0f;

/** Parameters of one LiveSliceBank::process call. */
struct LiveSliceParams
{
    float attackMs = liveBankAttackMs;    // stage gain smoothing towards a deeper cut, > 0
    float releaseMs = liveBankReleaseMs;  // stage gain smoothing back towards 1, > 0
};

/** The Live mode's resynthesis path: a bank of band-pass filters, one per slice of the
    512-point Live spectrum (32 slices of 8 or 9 bins), which together cut each slice's centre
    by the gain the frame's curve shows there.

    The filters are trapezoidal state-variable filters (A. Simper, "Linear trapezoidal
    integrated state variable filter", Cytomic 2013) with the band-pass BP normalised to unity
    peak gain. They run in series, each stage y = x - w * BP(x) with 0 <= w <= 1; such a stage
    never raises the level at any frequency (BP lies on the circle |BP - 1/2| = 1/2), so the
    bank only ever removes level. A stage alone has the gain 1 - w at its centre, but the
    neighbouring stages' skirts cut there too. Because |1 - w BP|^2 = 1 - (1 - (1 - w)^2) |BP|^2
    on that circle, the cascade's power gain at every centre is a product of the stages' own
    centre power gains, which a few Gauss-Seidel sweeps per call solve for so that the cascade
    meets every filter's target at its centre. Where the neighbours alone already cut deeper
    than a target, that stage stays open (nothing is ever boosted) and the centre is cut by the
    neighbours' skirts. Each stage's weight follows its solved value per sample with the attack
    time (deeper cut) or the release time.

    A filter's target is the curve's gain at its centre bin. Slice centres are clamped to
    [20 Hz, 0.225 * fs]; the slices above that clamp, and the slice whose centre lies within a
    small fraction of a bandwidth below it, share one filter at that slice's centre, which takes
    the lowest gain from its centre bin up to the top of the spectrum (15 filters at every
    rate). Filter states and smoothed stage weights carry over from call to call and are cleared
    only by setup() and reset().

    The bank owns its coefficient and state arrays (fixed size, about 5 KB inside the struct),
    laid out structure-of-arrays. */
struct LiveSliceBank
{
    static constexpr int sliceCount = 32;
    static constexpr int fftSize = 512;
    static constexpr int hop = 128;
    static constexpr int bins = fftSize / 2 + 1;
    // Slices 0..14 have centres below the clamp at every rate; all the others share one filter.
    static constexpr int maxFilterCount = 16;

    /** Computes the slice filters for mode 0 at sampleRate (finite, 8000..384000 Hz), sets
        every gain to 1 and every state to 0. False (bank left unprepared) otherwise.
        Audio-thread safe but meant for engine creation. */
    bool setup (std::uint8_t mode, float sampleRate) noexcept;

    /** Clears filter states and returns every target and smoothed gain to 1; keeps the
        coefficients. Audio-thread safe. */
    void reset() noexcept;

    /** Filters n samples of both lanes through the cascade (see above); with every gain 1 the
        output equals the input exactly. Targets come from the two gain curves; the stage gains
        that meet them are solved once per call (and only when the targets changed), and the stages' weights follow them per sample
        with the attack time (deeper cut) or the release time and land on them once within
        1e-5. Nothing is written when n <= 0 or a pointer is null. When the bank is not
        prepared, sampleRate or bins do not match setup, or the times are not finite and
        positive, the input is copied to the output. A gain curve that is invalid or does not
        fit (mode 0, this rate and geometry, bins values in 0..1) counts as all gains 1.
        Outputs may alias inputs. Audio-thread safe. */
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

    /** Centre frequency (Hz) of the slice, after clamping. */
    float sliceCentreHz (int slice) const noexcept;
    /** Q of the slice (centre over slice bandwidth, 0.35..8). */
    float sliceQ (int slice) const noexcept;
    /** Index of the filter that acts for the slice. */
    int sliceFilter (int slice) const noexcept;
    /** Centre frequency (Hz) of a filter. */
    float filterCentreHz (int filter) const noexcept;
    /** Smoothed gain of a filter's own stage at its centre for lane 0 or 1 (1 = no cut). */
    float smoothedGain (int lane, int filter) const noexcept;
    /** Gain at its centre that a filter's stage moves towards for lane 0 or 1, solved from the
        last processed curve together with the other stages. */
    float stageTargetGain (int lane, int filter) const noexcept;
    /** Target gain of a filter (the curve's gain at its centre) for lane 0 or 1 from the last
        processed curve. */
    float targetGain (int lane, int filter) const noexcept;

    bool prepared = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int64_t lastFrameIndex = -1;     // frame index of the last processed curve of lane 1
    std::int32_t filterCount = 0;         // distinct filters (slices sharing a filter count once)
    std::int32_t paddedFilterCount = 0;   // filterCount rounded up to the vector group size

    // Per slice.
    float centreHz[sliceCount] {};
    float q[sliceCount] {};
    std::int32_t filterOfSlice[sliceCount] {};

    // Per filter (entries at and above filterCount are inert: zero coefficients and states).
    std::int32_t targetFirstBin[sliceCount] {};  // the lowest gain over these bins is the target
    std::int32_t targetLastBin[sliceCount] {};
    float filterHz[sliceCount] {};
    alignas (32) float a1[sliceCount] {};
    alignas (32) float a2[sliceCount] {};
    alignas (32) float a3[sliceCount] {};
    alignas (32) float k[sliceCount] {};
    alignas (32) float target1[sliceCount] {};
    alignas (32) float target2[sliceCount] {};
    alignas (32) float stageTarget1[sliceCount] {};  // solved stage weights w, 0..1
    alignas (32) float stageTarget2[sliceCount] {};
    alignas (32) float solvedFor1[sliceCount] {};    // the targets stageTarget1/2 were solved for
    alignas (32) float solvedFor2[sliceCount] {};
    bool hasSolved = false;                          // false: stageTarget1/2 need solving afresh
    alignas (32) float weight1[sliceCount] {};       // smoothed stage weights w, 0..1
    alignas (32) float weight2[sliceCount] {};
    alignas (32) float ic1Lane1[sliceCount] {};
    alignas (32) float ic2Lane1[sliceCount] {};
    alignas (32) float ic1Lane2[sliceCount] {};
    alignas (32) float ic2Lane2[sliceCount] {};

    // Filter i's centre as filter j's band-pass sees it: skirt[i][j] = |BP_j|^2 at filter i's
    // centre (0 on the diagonal), skirtRest[i][j] = 1 - skirt[i][j].
    float skirt[maxFilterCount][maxFilterCount] {};
    float skirtRest[maxFilterCount][maxFilterCount] {};
};

} // namespace brindlewood::quenchlet
