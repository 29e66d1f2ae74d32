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

/** The Live mode's resynthesis path: a bank of band-cut stages that follows the frame's gain
    curve, so that the audio is cut by the gain the curve shows where it shows it, anywhere up to
    Nyquist. Eight broad stages, equally spaced in prewarped frequency from two bins up to
    0.48 fs, carry the cut common to their bands (the curve's mean there, with its dips raised
    to that mean); eight narrow stages sit on the deepest dips of what the broad ones leave and
    add the rest.

    Each stage is a trapezoidal state-variable filter (A. Simper, "Linear trapezoidal integrated
    state variable filter", Cytomic 2013) whose band-pass BP is normalised to unity peak gain,
    used as y = x - w * BP(x) with 0 <= w <= 1. The design prewarps its centre with tan(pi f / fs),
    so it is exact in frequency and stable up to Nyquist. The stages run in series; such a stage
    never raises the level at any frequency (BP lies on the circle |BP - 1/2| = 1/2), so the bank
    only ever removes level. Because |1 - w BP|^2 = 1 - (1 - (1 - w)^2) |BP|^2 on that circle,
    the cascade's power gain at every stage's centre is a product of the stages' own centre power
    gains, which a few Gauss-Seidel sweeps solve for so that the cascade meets every stage's
    target at its centre; where the others alone already cut deeper, that stage stays open.

    Per call, the deepest dips of the two lanes' curves (their lower envelope, over the broad
    stages' cut) are matched with the narrow stages: a stage whose band holds a dip keeps it, takes the curve's gain at its
    centre as its target and glides towards the dip's centre and width by a small step per call
    (a sliver of its band, so the output never steps); one of the deepest dips that no stage
    holds gets a free stage, tuned to the dip's centre with a width from the dip's half-depth
    width, or takes over the stage of a clearly shallower held dip; a stage that holds no dip
    releases. A stage is tuned afresh only while its weight is 0: when no stage is
    free, the released stage that cuts least fades out (linearly, over 3 ms) and is free once
    it has. Each stage's weight follows its solved value per sample with the attack time (deeper
    cut) or the release time. Filter states and weights carry over from call to call and are
    cleared only by setup() and reset().

    The bank owns its coefficient and state arrays (fixed size, inside the struct), laid out
    structure-of-arrays. */
struct LiveSliceBank
{
    // Stages 0..broadStageCount-1 are broad and fixed; the others follow the curve's dips.
    static constexpr int broadStageCount = 8;
    static constexpr int dipStageCount = 8;
    static constexpr int stageCount = broadStageCount + dipStageCount;
    // A dip among this many of the deepest keeps the narrow stage that holds it.
    static constexpr int maxDipCandidates = 2 * dipStageCount;
    static constexpr int fftSize = 512;
    static constexpr int hop = 128;
    static constexpr int bins = fftSize / 2 + 1;

    /** Prepares mode 0 at sampleRate (finite, 8000..384000 Hz): every stage free, every gain 1
        and every state 0. False (bank left unprepared) otherwise. Audio-thread safe but meant for
        engine creation. */
    bool setup (std::uint8_t mode, float sampleRate) noexcept;

    /** Frees every stage and clears its weights and states. Audio-thread safe. */
    void reset() noexcept;

    /** Filters n samples of both lanes through the cascade (see above); with every gain 1 the
        output equals the input exactly. Stages are placed and their targets set from the two
        gain curves; the stage weights that meet them are solved once per call (when targets or
        tuning changed), and the weights follow them per sample with the attack time (deeper
        cut) or the release time and land on them once within 1e-5. Nothing is written when
        n <= 0 or a pointer is null. When the bank is not prepared, sampleRate or bins do not
        match setup, or the times are not finite and positive, the input is copied to the
        output. A gain curve that is invalid or does not fit (mode 0, this rate and geometry,
        bins values in 0..1) counts as all gains 1. Outputs may alias inputs. Audio-thread safe. */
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

    /** Centre frequency (Hz) of a stage (0 for a narrow stage never tuned). */
    float stageCentreHz (int stage) const noexcept;
    /** Q of a stage (centre over its band-pass's -3 dB bandwidth). */
    float stageQ (int stage) const noexcept;
    /** Whether a narrow stage held a dip of the last processed curves. */
    bool isStageHolding (int stage) const noexcept;
    /** The narrow holding stage whose centre lies nearest freqHz, or -1 when none holds a dip. */
    int holdingStageNear (float freqHz) const noexcept;
    /** Smoothed gain of a stage alone at its centre for lane 0 or 1 (1 = no cut). */
    float smoothedGain (int lane, int stage) const noexcept;
    /** Gain at its centre that a stage moves towards for lane 0 or 1, solved from the last
        processed curves together with the other stages. */
    float stageTargetGain (int lane, int stage) const noexcept;
    /** Target of a stage for lane 0 or 1 from the last processed curves: a broad stage's
        common gain over its band (the mean with dips below it raised to it); a narrow stage's gain at its centre, or 1 when it holds no dip. */
    float targetGain (int lane, int stage) const noexcept;

    bool prepared = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int64_t lastFrameIndex = -1;     // frame index of the last processed curve of lane 1

    // Per broad stage: the bins whose common gain is its target.
    std::int32_t broadFirstBin[broadStageCount] {};
    std::int32_t broadLastBin[broadStageCount] {};

    // Per stage.
    float centreHz[stageCount] {};
    float q[stageCount] {};
    float tangent[stageCount] {};          // tan (pi centre / fs)
    bool isHolding[stageCount] {};         // holds a dip of the last curves
    alignas (32) float a1[stageCount] {};
    alignas (32) float a2[stageCount] {};
    alignas (32) float a3[stageCount] {};
    alignas (32) float k[stageCount] {};
    alignas (32) float target1[stageCount] {};
    alignas (32) float target2[stageCount] {};
    alignas (32) float stageTarget1[stageCount] {};  // solved stage weights w, 0..1
    alignas (32) float stageTarget2[stageCount] {};
    alignas (32) float solvedFor1[stageCount] {};    // the targets stageTarget1/2 were solved for
    alignas (32) float solvedFor2[stageCount] {};
    bool hasSolved = false;                          // false: stageTarget1/2 need solving afresh
    alignas (32) float releaseStep[stageCount] {};   // per-sample release share of this call
    bool isFading[stageCount] {};                    // fading out to be tuned to another dip
    alignas (32) float fadeStep1[stageCount] {};     // per-sample weight decrement while fading
    alignas (32) float fadeStep2[stageCount] {};
    alignas (32) float weight1[stageCount] {};       // smoothed stage weights w, 0..1
    alignas (32) float weight2[stageCount] {};
    alignas (32) float ic1Lane1[stageCount] {};
    alignas (32) float ic2Lane1[stageCount] {};
    alignas (32) float ic1Lane2[stageCount] {};
    alignas (32) float ic2Lane2[stageCount] {};

    // Stage i's centre as stage j's band-pass sees it: skirt[i][j] = |BP_j|^2 at stage i's
    // centre (0 on the diagonal), skirtRest[i][j] = 1 - skirt[i][j].
    float skirt[stageCount][stageCount] {};
    float skirtRest[stageCount][stageCount] {};
};

} // namespace brindlewood::quenchlet
