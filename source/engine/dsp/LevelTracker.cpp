/*
 * Keeps a per-bin moving average of one lane's detector score in engine-owned storage and reports
 * how far each new score rises above it. prepare checks mode, sample rate and storage, then
 * resets. process seeds the average on the first frame after a reset, giving excess 0; on later
 * frames it moves the average by the mode's rate, then takes the positive difference. silence
 * writes a zero curve and leaves the average alone. curveOf stamps every result with the tracker's
 * mode, rate, bins and frame index.
 */
#include "engine/dsp/LevelTracker.h"
#include "engine/dsp/VectorTargets.h"

#include <cmath>

namespace brindlewood::quenchlet
{
namespace
{
// Live's rate per 128-sample hop follows the average as fast in time as Quality/Studio's 0.1 per
// 512-sample hop (1 - 0.9^(1/4)): a resonance then stays "excess", and is cut, for as long at its
// onset, instead of being learnt as the norm within about ten milliseconds.
constexpr float liveTrackingRate = 0.026f;
constexpr float qualityTrackingRate = 0.1f;
constexpr float deepTrackingRate = 0.03f;
// trackingRate maps every mode other than 0 and 2 to the Quality rate, but prepare rejects any
// mode of 3 or more.
constexpr std::uint8_t modeCount = 3;
constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;

// Comparisons only (no isfinite), so the bin loops vectorise: NaN, negatives and infinities give 0.
QUENCHLET_VECTOR_INLINE float usableScore (float score) noexcept
{
    constexpr float largestFinite = 3.4028235e38f;
    return (score > 0.0f && score <= largestFinite) ? score : 0.0f;
}

void fill (FloatSpan span, std::int32_t count, float value) noexcept
{
    if (span.data == nullptr)
        return;
    // Writes at most span.count values, so a short span is never overrun; a count of zero or less
    // writes nothing.
    const auto n = count < span.count ? count : span.count;
    for (std::int32_t k = 0; k < n; ++k)
        span.data[k] = value;
}

ExcessCurve curveOf (const LevelTracker& state, std::int64_t frameIndex, FloatSpan excess, bool valid) noexcept
{
    ExcessCurve curve;
    curve.valid = valid;
    curve.mode = state.mode;
    curve.sampleRate = state.sampleRate;
    curve.bins = state.bins;
    curve.frameIndex = frameIndex;
    curve.values = { excess.data, state.bins };
    return curve;
}
} // namespace

float LevelTracker::trackingRate (std::uint8_t mode) noexcept
{
    switch (mode)
    {
        case 0: return liveTrackingRate;
        case 2: return deepTrackingRate;
        default: return qualityTrackingRate;
    }
}

bool LevelTracker::prepare (LevelTracker& state, std::uint8_t mode, float sampleRate, FloatSpan tracked) noexcept
{
    // Clearing the whole state first means a failed prepare leaves prepared false, so process then
    // only writes zeros.
    state = LevelTracker {};
    const auto bins = modeGeometry (mode).bins;
    if (mode >= modeCount || ! std::isfinite (sampleRate) || sampleRate < minSampleRateHz || sampleRate > maxSampleRateHz
        || tracked.data == nullptr || tracked.count < bins)
        return false;

    state.mode = mode;
    state.sampleRate = sampleRate;
    state.bins = bins;
    state.tracked = tracked;
    state.prepared = true;
    reset (state);
    return true;
}

void LevelTracker::reset (LevelTracker& state) noexcept
{
    state.primed = false;
    state.lastFrameIndex = -1;
    // Zeroes the whole tracked span, even past bins.
    fill (state.tracked, state.tracked.count, 0.0f);
}

QUENCHLET_EXACT_VECTOR_CLONES ExcessCurve LevelTracker::process (LevelTracker& state, ConstFloatSpan score, std::int64_t frameIndex, FloatSpan excess) noexcept
{
    const auto n = state.bins;
    if (! state.prepared || score.data == nullptr || score.count < n || excess.data == nullptr || excess.count < n
        || state.tracked.data == nullptr || state.tracked.count < n)
    {
        // When bins is 0, as when the tracker was never prepared, the whole excess span is zeroed
        // instead.
        fill (excess, n > 0 ? n : excess.count, 0.0f);
        return curveOf (state, frameIndex, excess, false);
    }

    float* average = state.tracked.data;
    float* out = excess.data;
    const float* in = score.data;
    if (state.primed)
    {
        const float rate = trackingRate (state.mode);
        for (std::int32_t k = 0; k < n; ++k)
        {
            const float s = usableScore (in[k]);
            // The average moves before the difference is taken, so the excess is (1 - rate) times
            // the score's lead over the old average. For example, rate 0.1, average 2, score 4
            // gives a new average of 2.2 and an excess of 1.8.
            average[k] += rate * (s - average[k]);
            const float difference = s - average[k];
            out[k] = difference > 0.0f ? difference : 0.0f;
        }
    }
    else
    {
        for (std::int32_t k = 0; k < n; ++k)
        {
            // Seeding with the first score means the first frames do not report the whole score as
            // excess, as an average starting at 0 would.
            average[k] = usableScore (in[k]);
            out[k] = 0.0f;
        }
    }

    state.primed = true;
    state.lastFrameIndex = frameIndex;
    return curveOf (state, frameIndex, excess, true);
}

ExcessCurve LevelTracker::silence (const LevelTracker& state, std::int64_t frameIndex, FloatSpan excess) noexcept
{
    // silence never changes primed or the average, so a run of silent frames resumes tracking
    // where it stopped.
    const bool fits = state.prepared && excess.data != nullptr && excess.count >= state.bins;
    fill (excess, fits ? state.bins : excess.count, 0.0f);
    return curveOf (state, frameIndex, excess, fits);
}

} // namespace brindlewood::quenchlet
