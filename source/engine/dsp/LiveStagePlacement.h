#pragma once

#include "engine/dsp/CurveDips.h"
#include "engine/dsp/LiveSliceBank.h"

namespace brindlewood::quenchlet
{

// Stage centres stay at or above two bins (the lowest broad centre), and Q at or above 1/2
// (critically damped): a lower or wider stage has a slow real pole, whose tail would linger for
// tenths of a second after a transient.
constexpr float liveStageMinCentreBins = 2.0f;
constexpr float liveStageMinQ = 0.5f;

/** Sets a stage's centre (Hz, below Nyquist) and Q (> 0) and its filter coefficients. Audio-thread safe. */
void setStageTuning (LiveSliceBank& bank, int stage, float centreHz, float stageQ) noexcept;

/** Recomputes the bank's skirt tables in the rows and columns of the stages marked in
    isRetuned (stageCount flags). Audio-thread safe. */
void updateStageSkirts (LiveSliceBank& bank, const bool* isRetuned) noexcept;

/** Matches the narrow stages with a curve's dips (deepest first, dipCount of them): keeps and
    glides the stages that hold one, tunes free stages to the deepest new ones, starts fading out
    stages (over fadeSamples) to free them for others, and marks the holding stages. Flags the
    stages whose tuning changed in isRetuned; returns whether any did. Audio-thread safe. */
bool placeDipStages (LiveSliceBank& bank, const CurveDip* dips, int dipCount, float binHz, float fadeSamples,
                     bool* isRetuned) noexcept;

} // namespace brindlewood::quenchlet
