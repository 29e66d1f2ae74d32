#include "engine/dsp/LaneLink.h"
#include "engine/dsp/VectorTargets.h"

#include "engine/dsp/SpectrumFrame.h"

#include <algorithm>

namespace brindlewood::quenchlet
{
namespace
{
constexpr std::uint8_t modeCount = 3;
constexpr std::uint8_t laneModeCount = 4;
constexpr std::uint8_t laneModeLinkedLR = 0;
constexpr std::uint8_t laneModeLinkedMS = 2;

// Per engine mode (Live, Quality/Studio, Deep): history frames, and the largest difference the
// link lets through, A when the channel relation asks for linking, B in the mid/side lane modes.
constexpr std::int32_t historyLength[modeCount] = { 3, 5, 9 };
constexpr float tolerancesA[modeCount] = { 0.04f, 0.08f, 0.12f };
constexpr float tolerancesB[modeCount] = { 0.06f, 0.10f, 0.16f };

enum class Rule
{
    Untouched,          // both lanes 1
    KeepSecond,         // first lane 1, second keeps its gain
    KeepFirst,          // second lane 1, first keeps its gain
    Linked,             // both lanes get the same curve
    Independent         // each lane keeps its gain, the deeper cut lifted to within the tolerance
};

Rule ruleFor (std::uint8_t laneMode, std::uint8_t matchCode) noexcept
{
    const bool isMidSide = laneMode >= laneModeLinkedMS;
    switch (static_cast<MatchCode> (matchCode))
    {
        case MatchCode::BothSilent: return Rule::Untouched;
        // Both mid/side lanes carry the one live channel; only one curve for both keeps the
        // silent channel silent after the merge (mid + side or mid - side cancels exactly).
        case MatchCode::FirstSilent: return isMidSide ? Rule::Linked : Rule::KeepSecond;
        case MatchCode::SecondSilent: return isMidSide ? Rule::Linked : Rule::KeepFirst;
        // Equal channels leave the side lane (next to) silent: its gain acts on nothing, so
        // linking to it would only cap the mid lane's cut at the tolerance.
        case MatchCode::Identical:
        case MatchCode::NearlyEqual: return isMidSide ? Rule::KeepFirst : Rule::Linked;
        case MatchCode::Different:
        default: break;
    }
    return (laneMode == laneModeLinkedLR || laneMode == laneModeLinkedMS) ? Rule::Linked : Rule::Independent;
}

// The channel relation links with A; the lane mode alone links mid/side lanes with B.
float toleranceFor (std::uint8_t mode, std::uint8_t laneMode, std::uint8_t matchCode) noexcept
{
    const bool isMidSide = laneMode >= laneModeLinkedMS;
    const bool isDrivenByLaneMode = matchCode == static_cast<std::uint8_t> (MatchCode::Different);
    return (isMidSide && isDrivenByLaneMode) ? tolerancesB[mode] : tolerancesA[mode];
}

// Gains are in [0, 1]; a NaN means the stage before had nothing to say, so no cut.
// Written as min then max with this argument order so that a NaN falls out as 1.
QUENCHLET_VECTOR_INLINE float sanitiseGain (float x) noexcept
{
    return std::max (0.0f, std::min (1.0f, x));
}

// The per-bin link of two lanes with the averaged tolerance. `keepOld` is 1 once the history is
// full (the row being replaced leaves the running sum) and 0 before; a 0/1 factor rather than a
// branch is exact, since the history holds finite values. Two passes, the tolerances first, keep
// each loop simple enough for the compiler to vectorise.
template <bool isLinked>
QUENCHLET_EXACT_VECTOR_CLONES void linkBins (const float* f, const float* e, float* newest, float* sum, float* out1, float* out2, std::int32_t n,
               float tolerance, float divisor, float keepOld) noexcept
{
    float averaged[maxBins];
    for (std::int32_t k = 0; k < n; ++k)
    {
        const float gain1 = sanitiseGain (f[k]);
        const float gain2 = sanitiseGain (e[k]);
        const float difference = std::max (gain1, gain2) - std::min (gain1, gain2);

        // The mean difference of the kept frames, this one included, capped by the mode's
        // tolerance. The clamp at 0 guards against rounding in the running sum.
        const float old = newest[k] * keepOld;
        newest[k] = difference;
        const float total = sum[k] - old + difference;
        sum[k] = total;
        averaged[k] = std::max (0.0f, std::min (tolerance, total / divisor));
    }

    // The deeper cut (the lower gain) is the one that moves.
    for (std::int32_t k = 0; k < n; ++k)
    {
        const float gain1 = sanitiseGain (f[k]);
        const float gain2 = sanitiseGain (e[k]);
        const float lifted = std::max (gain1, gain2) - averaged[k];
        const float lower = std::min (gain1, gain2);
        out1[k] = std::max (isLinked ? lower : gain1, lifted);
        out2[k] = std::max (isLinked ? lower : gain2, lifted);
    }
}

// One lane (or neither) keeps its own gain, the other is untouched; the history records no
// difference for this frame.
template <bool isFirstKept, bool isSecondKept>
void keepBins (const float* f, const float* e, float* newest, float* sum, float* out1, float* out2, std::int32_t n,
               float keepOld) noexcept
{
    for (std::int32_t k = 0; k < n; ++k)
    {
        const float old = newest[k] * keepOld;
        newest[k] = 0.0f;
        sum[k] = sum[k] - old;
        out1[k] = isFirstKept ? sanitiseGain (f[k]) : 1.0f;
        out2[k] = isSecondKept ? sanitiseGain (e[k]) : 1.0f;
    }
}

bool isStateUsable (const LaneLink& state) noexcept
{
    if (state.mode >= modeCount)
        return false;
    const std::int32_t capacity = historyLength[state.mode];
    return state.bins == modeGeometry (state.mode).bins && state.capacity == capacity && state.writeIndex >= 0
        && state.writeIndex < capacity && state.fill >= 0 && state.fill <= capacity && state.history.data != nullptr
        && state.history.count >= (capacity + 1) * state.bins;
}

bool isLaneUsable (const LimiterOutput& lane, const LaneLink& state, std::int64_t frameIndex) noexcept
{
    return lane.valid && lane.mode == state.mode && lane.bins == state.bins && lane.frameIndex == frameIndex
        && lane.curve.data != nullptr && lane.curve.count >= state.bins;
}

bool isOutputUsable (FloatSpan out, std::int32_t bins) noexcept
{
    return out.data != nullptr && bins > 0 && bins <= maxBins && out.count >= bins;
}
} // namespace

std::int32_t LaneLink::historyFrames (std::uint8_t mode) noexcept
{
    return mode < modeCount ? historyLength[mode] : 0;
}

std::int32_t LaneLink::historyFloats (std::uint8_t mode) noexcept
{
    return mode < modeCount ? (historyLength[mode] + 1) * modeGeometry (mode).bins : 0;
}

float LaneLink::toleranceA (std::uint8_t mode) noexcept
{
    return tolerancesA[mode < modeCount ? mode : 1];
}

float LaneLink::toleranceB (std::uint8_t mode) noexcept
{
    return tolerancesB[mode < modeCount ? mode : 1];
}

bool LaneLink::prepare (LaneLink& state, std::uint8_t mode, FloatSpan history) noexcept
{
    state = LaneLink {};
    if (mode >= modeCount || history.data == nullptr || history.count < historyFloats (mode))
        return false;

    state.mode = mode;
    state.bins = modeGeometry (mode).bins;
    state.capacity = historyLength[mode];
    state.history = history;
    reset (state);
    return true;
}

void LaneLink::reset (LaneLink& state) noexcept
{
    state.fill = 0;
    state.writeIndex = 0;
    state.lastFrameIndex = -1;
    if (state.history.data != nullptr && state.history.count > 0)
        std::fill (state.history.data, state.history.data + state.history.count, 0.0f);
}

bool LaneLink::process (LaneLink& state,
                        std::uint8_t mode,
                        std::uint8_t laneMode,
                        std::uint8_t matchCode,
                        std::int64_t frameIndex,
                        const LimiterOutput& lane1,
                        const LimiterOutput& lane2,
                        FloatSpan out1,
                        FloatSpan out2) noexcept
{
    // A broken state has no trustworthy size; the neutral answer then covers the mode's bins.
    const bool isStateSound = isStateUsable (state);
    const std::int32_t n = isStateSound ? state.bins : (mode < modeCount ? modeGeometry (mode).bins : 0);
    const bool areOutputsUsable = isOutputUsable (out1, n) && isOutputUsable (out2, n);
    const bool isInputUsable = isStateSound && mode == state.mode && laneMode < laneModeCount
                            && matchCode <= static_cast<std::uint8_t> (MatchCode::Different)
                            && isLaneUsable (lane1, state, frameIndex) && isLaneUsable (lane2, state, frameIndex);
    if (! areOutputsUsable || ! isInputUsable)
    {
        if (areOutputsUsable)
        {
            std::fill (out1.data, out1.data + n, 1.0f);
            std::fill (out2.data, out2.data + n, 1.0f);
        }
        return false;
    }

    const Rule rule = ruleFor (laneMode, matchCode);
    const float tolerance = toleranceFor (mode, laneMode, matchCode);
    const bool isFull = state.fill == state.capacity;
    const float divisor = static_cast<float> (isFull ? state.capacity : state.fill + 1);

    const float* const f = lane1.curve.data;
    const float* const e = lane2.curve.data;
    float* const linked1 = out1.data;
    float* const linked2 = out2.data;
    float* const newest = state.history.data + state.writeIndex * n;
    float* const sum = state.history.data + state.capacity * n;

    const float keepOld = isFull ? 1.0f : 0.0f;
    switch (rule)
    {
        case Rule::Linked: linkBins<true> (f, e, newest, sum, linked1, linked2, n, tolerance, divisor, keepOld); break;
        case Rule::Independent: linkBins<false> (f, e, newest, sum, linked1, linked2, n, tolerance, divisor, keepOld); break;
        case Rule::KeepFirst: keepBins<true, false> (f, e, newest, sum, linked1, linked2, n, keepOld); break;
        case Rule::KeepSecond: keepBins<false, true> (f, e, newest, sum, linked1, linked2, n, keepOld); break;
        case Rule::Untouched: keepBins<false, false> (f, e, newest, sum, linked1, linked2, n, keepOld); break;
    }

    if (state.fill < state.capacity)
        ++state.fill;
    state.writeIndex = (state.writeIndex + 1) % state.capacity;
    state.lastFrameIndex = frameIndex;

    // Once per lap of the history the running sums are rebuilt from the rows, so rounding in
    // the add-and-subtract updates never accumulates over a long session.
    if (state.writeIndex == 0)
    {
        std::fill (sum, sum + n, 0.0f);
        for (std::int32_t r = 0; r < state.capacity; ++r)
        {
            const float* const row = state.history.data + r * n;
            for (std::int32_t k = 0; k < n; ++k)
                sum[k] += row[k];
        }
    }
    return true;
}

} // namespace brindlewood::quenchlet
