#include "engine/dsp/ReductionLimiter.h"
#include "engine/dsp/VectorTargets.h"

#include "engine/dsp/GuardCurve.h"
#include "engine/dsp/SpectrumFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace brindlewood::quenchlet
{
namespace
{
constexpr std::uint8_t modeCount = 3;

// Per engine mode (Live, Quality/Studio, Deep), all for character guard 0: the largest gain fall
// from one bin to the next, the largest average reduction of a bin over the history, and the
// history length in frames.
constexpr float slopeStep[modeCount] = { 0.24f, 0.18f, 0.10f };
constexpr float reductionBudget[modeCount] = { 0.28f, 0.20f, 0.12f };
constexpr std::int32_t historyLength[modeCount] = { 8, 16, 32 };

constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;
constexpr float guardToShrink = 0.01f * 0.5f;   // guard 100 % halves step and budget

// Gain may fall by at most g from one bin to the next, in both directions. Only raises. The sweeps
// are serial, but in real curves few neighbours differ by more than g, and a block of bins without
// such a step is left exactly as it is. So the steep steps (a fall of more than g either way) are
// marked in one vectorised pass and the rule runs only on blocks holding a mark. After a block has
// run, the marks of the pairs whose values it may have changed are renewed, so they stay exact
// through both sweeps.
constexpr std::int32_t pairBlock = 16;

// Marks pairs first..last (clipped) where either sweep's rule would raise a value.
QUENCHLET_VECTOR_INLINE void markSteepSteps (const float* p, std::int32_t n, float g, std::int32_t first, std::int32_t last,
                     std::uint8_t* marks) noexcept
{
    const std::int32_t end = std::min (last, n - 2);
    for (std::int32_t k = std::max (first, 0); k <= end; ++k)
        marks[k] = static_cast<std::uint8_t> (p[k] - g > p[k + 1]) | static_cast<std::uint8_t> (p[k + 1] - g > p[k]);
}

QUENCHLET_VECTOR_INLINE bool hasMark (const std::uint8_t* marks) noexcept
{
    static_assert (pairBlock == 2 * sizeof (std::uint64_t), "a block's marks are tested as two words");
    std::uint64_t first, second;
    std::memcpy (&first, marks, sizeof first);
    std::memcpy (&second, marks + sizeof first, sizeof second);
    return (first | second) != 0;
}

// Running pairs lo..hi changes values lo..hi + 1, so pairs lo - 1..hi + 1 are marked afresh.
QUENCHLET_EXACT_VECTOR_CLONES void limitSlope (float* p, std::int32_t n, float g) noexcept
{
    std::uint8_t marks[maxBins];
    markSteepSteps (p, n, g, 0, n - 2, marks);

    std::int32_t k = 0;
    for (; k + pairBlock < n; k += pairBlock)
    {
        if (! hasMark (marks + k))
            continue;
        for (std::int32_t i = k; i < k + pairBlock; ++i)
            p[i + 1] = std::max (p[i + 1], p[i] - g);
        markSteepSteps (p, n, g, k - 1, k + pairBlock, marks);
    }
    for (std::int32_t i = k; i + 1 < n; ++i)
        p[i + 1] = std::max (p[i + 1], p[i] - g);
    markSteepSteps (p, n, g, k - 1, n - 2, marks);

    k = n - 1 - pairBlock;      // lowest pair of the top block
    for (; k >= 0; k -= pairBlock)
    {
        if (! hasMark (marks + k))
            continue;
        for (std::int32_t i = k + pairBlock - 1; i >= k; --i)
            p[i] = std::max (p[i], p[i + 1] - g);
        markSteepSteps (p, n, g, k - 1, k + pairBlock, marks);
    }
    for (std::int32_t i = k + pairBlock - 1; i >= 0; --i)
        p[i] = std::max (p[i], p[i + 1] - g);
}

// Holds the average reduction of each bin over `frames` frames (this one included) within the
// budget, given what the other kept frames already spent: the running sum less the row about to be
// replaced (keepOld 1 once the history is full, else 0; exact, as the history is finite).
QUENCHLET_EXACT_VECTOR_CLONES void applyBudget (float* p, const float* replaced, const float* sum, std::int32_t n, float keepOld, float frames,
                  float budget) noexcept
{
    // Two loops, each simple enough for the compiler to vectorise.
    float spent[maxBins];
    for (std::int32_t k = 0; k < n; ++k)
        spent[k] = std::max (0.0f, sum[k] - replaced[k] * keepOld);

    const float budgetOverFrames = budget * frames;
    for (std::int32_t k = 0; k < n; ++k)
    {
        const float gain = p[k];
        const float already = spent[k];
        const float reduction = 1.0f - gain;
        const float allowed = std::max (0.0f, budgetOverFrames - already);
        const float limited = 1.0f - std::min (reduction, allowed);
        // A 0/1 blend rather than a branch: exact, and it lets the loop vectorise under strict
        // floating-point rules.
        const bool isOverBudget = (already + reduction) / frames > budget;
        p[k] = isOverBudget * limited + (! isOverBudget) * gain;
    }
}

void sumRows (ReductionLimiter& state) noexcept
{
    const std::int32_t n = state.bins;
    std::fill (state.reductionSum, state.reductionSum + maxBins, 0.0f);
    for (std::int32_t r = 0; r < state.fill; ++r)
    {
        const float* const row = state.history.data + r * n;
        for (std::int32_t k = 0; k < n; ++k)
            state.reductionSum[k] += row[k];
    }
}

bool isStateUsable (const ReductionLimiter& state) noexcept
{
    if (! state.prepared || state.mode >= modeCount)
        return false;
    const std::int32_t capacity = historyLength[state.mode];
    return state.bins == modeGeometry (state.mode).bins && state.capacity == capacity && state.writeIndex >= 0
        && state.writeIndex < capacity && state.fill >= 0 && state.fill <= capacity && state.history.data != nullptr
        && state.history.count >= capacity * state.bins;
}

LimiterOutput neutralOutput (FloatSpan output, std::int32_t bins) noexcept
{
    LimiterOutput result;
    if (output.data != nullptr && bins > 0 && bins <= maxBins && output.count >= bins)
    {
        std::fill (output.data, output.data + bins, 1.0f);
        result.bins = bins;
        result.curve = { output.data, bins };
    }
    return result;
}
} // namespace

std::int32_t ReductionLimiter::historyFrames (std::uint8_t mode) noexcept
{
    return mode < modeCount ? historyLength[mode] : 0;
}

std::int32_t ReductionLimiter::historyFloats (std::uint8_t mode) noexcept
{
    return mode < modeCount ? historyLength[mode] * modeGeometry (mode).bins : 0;
}

bool ReductionLimiter::prepare (ReductionLimiter& state, std::uint8_t mode, float sampleRate, FloatSpan history) noexcept
{
    state = ReductionLimiter {};
    if (mode >= modeCount || ! (sampleRate >= minSampleRateHz && sampleRate <= maxSampleRateHz)
        || history.data == nullptr || history.count < historyFloats (mode))
        return false;

    state.mode = mode;
    state.sampleRate = sampleRate;
    state.bins = modeGeometry (mode).bins;
    state.capacity = historyLength[mode];
    state.history = history;
    state.prepared = true;
    reset (state);
    return true;
}

void ReductionLimiter::reset (ReductionLimiter& state) noexcept
{
    state.writeIndex = 0;
    state.fill = 0;
    state.lastFrameIndex = -1;
    if (state.history.data != nullptr && state.history.count > 0)
        std::fill (state.history.data, state.history.data + state.history.count, 0.0f);
    std::fill (state.reductionSum, state.reductionSum + maxBins, 0.0f);
}

LimiterOutput ReductionLimiter::process (ReductionLimiter& state,
                                         const ExcessCurve& input,
                                         const BandSettings& settings,
                                         ConstFloatSpan guardRows,
                                         FloatSpan output) noexcept
{
    if (! isStateUsable (state))
        return neutralOutput (output, input.bins);

    const std::int32_t n = state.bins;

    const bool isInputUsable = input.valid && input.mode == state.mode && input.bins == n && input.frameIndex >= 0
                            && std::isfinite (input.sampleRate);
    const bool areBuffersUsable = guardRows.data != nullptr && guardRows.count >= GuardCurve::rowCount * n
                               && output.data != nullptr && output.count >= n;
    if (! isInputUsable || ! areBuffersUsable)
        return neutralOutput (output, n);

    const float guard = clampSetting (MainParam::CharacterGuard, settings.characterGuard);
    const float a = 1.0f - guard * guardToShrink;
    const float g = a * slopeStep[state.mode];
    const float budget = a * reductionBudget[state.mode];

    float* const p = output.data;
    const float* const guardCurve = guardRows.data + (GuardCurve::rowCount - 1) * n;
    for (std::int32_t k = 0; k < n; ++k)
    {
        // The guard rows are finite gains in [floor, 1]; anything else is treated as no cut.
        const float value = guardCurve[k];
        p[k] = (value >= 0.0f && value <= 1.0f) ? value : 1.0f;
    }

    limitSlope (p, n, g);

    // Budget: the reductions already spent by each bin over the kept frames, from the running
    // sum of the history. When the history is full, the row about to be overwritten leaves the
    // window; before that the row is still 0.
    float* const replaced = state.history.data + state.writeIndex * n;
    const float keepOld = state.fill == state.capacity ? 1.0f : 0.0f;
    const std::int32_t count = std::min (state.fill + 1, state.capacity);
    applyBudget (p, replaced, state.reductionSum, n, keepOld, static_cast<float> (count), budget);

    limitSlope (p, n, g);

    for (std::int32_t k = 0; k < n; ++k)
    {
        const float reduction = 1.0f - p[k];
        state.reductionSum[k] = state.reductionSum[k] - replaced[k] * keepOld + reduction;
        replaced[k] = reduction;
    }
    if (state.fill < state.capacity)
        ++state.fill;
    state.writeIndex = (state.writeIndex + 1) % state.capacity;
    state.lastFrameIndex = input.frameIndex;

    // Once per lap of the history the running sums are rebuilt from the rows, so rounding in
    // the add-and-subtract updates never accumulates over a long session.
    if (state.writeIndex == 0)
        sumRows (state);

    LimiterOutput result;
    result.valid = true;
    result.mode = state.mode;
    result.sampleRate = input.sampleRate;
    result.bins = n;
    result.frameIndex = input.frameIndex;
    result.curve = { p, n };
    return result;
}

} // namespace brindlewood::quenchlet
