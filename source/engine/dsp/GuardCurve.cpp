#include "engine/dsp/GuardCurve.h"
#include "engine/dsp/VectorTargets.h"

#include "engine/dsp/SpectrumFrame.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

namespace brindlewood::quenchlet
{
namespace
{
constexpr std::uint8_t modeCount = 3;

// Per engine mode (Live, Quality/Studio, Deep): the gain floor with character guard at 0, and the
// largest bin-to-bin gain step the slope passes leave alone with guard at 0.
constexpr float floorAtNoGuard[modeCount] = { 0.45f, 0.6f, 0.74f };
constexpr float slopeStep[modeCount] = { 0.24f, 0.18f, 0.10f };

constexpr std::int32_t slopePasses = GuardCurve::rowCount - 1;
constexpr float percentToUnit = 0.01f;
constexpr float guardToBlend = 0.5f;            // guard 100 % moves the floor half way to 1
constexpr float sensitivityReference = 50.0f;
constexpr float halfExcess = 0.5f;              // a steep step's lower side rises by half the excess

float guardBlend (float characterGuard) noexcept
{
    return clampSetting (MainParam::CharacterGuard, characterGuard) * percentToUnit * guardToBlend;
}

// The sweeps are serial (each pair sees its neighbour's update), but in real curves few neighbour
// steps exceed g, and a block of pairs with none is left exactly as it is by the rule. So the steep
// pairs are marked once, in one vectorised pass over row 0, and the rule runs only on blocks that
// hold a mark. After a block has run, the marks of the pairs whose values it may have changed are
// renewed, so they stay exact through all sweeps and passes (a row starts as a copy of the one
// before). The step test is symmetric, so one set of marks serves both sweep directions.
constexpr std::int32_t pairBlock = 16;

QUENCHLET_VECTOR_INLINE void softenPair (float* row, std::int32_t j, float g) noexcept
{
    const float diff = row[j] - row[j + 1];
    if (diff > g)
        row[j + 1] += (diff - g) * halfExcess;
    else if (diff < -g)
        row[j] += (-g - diff) * halfExcess;
}

// Marks pairs first..last (clipped to the row) whose step exceeds g.
QUENCHLET_VECTOR_INLINE void markSteepPairs (const float* row, std::int32_t n, float g, std::int32_t first, std::int32_t last,
                     std::uint8_t* marks) noexcept
{
    const std::int32_t end = std::min (last, n - 2);
    for (std::int32_t j = std::max (first, 0); j <= end; ++j)
        marks[j] = static_cast<std::uint8_t> (std::fabs (row[j] - row[j + 1]) > g);
}

QUENCHLET_VECTOR_INLINE bool hasMark (const std::uint8_t* marks) noexcept
{
    static_assert (pairBlock == 2 * sizeof (std::uint64_t), "a block's marks are tested as two words");
    std::uint64_t first, second;
    std::memcpy (&first, marks, sizeof first);
    std::memcpy (&second, marks + sizeof first, sizeof second);
    return (first | second) != 0;
}

// One softening pass in place: a step steeper than g between neighbours lifts its lower side by
// half the excess, first sweeping up the spectrum, then down. Only ever raises values. Running
// pairs lo..hi changes values lo..hi + 1, so pairs lo - 1..hi + 1 are marked afresh.
QUENCHLET_VECTOR_INLINE void softenSteps (float* row, std::int32_t n, float g, std::uint8_t* marks) noexcept
{
    std::int32_t j = 0;
    for (; j + pairBlock < n; j += pairBlock)
    {
        if (! hasMark (marks + j))
            continue;
        for (std::int32_t i = j; i < j + pairBlock; ++i)
            softenPair (row, i, g);
        markSteepPairs (row, n, g, j - 1, j + pairBlock, marks);
    }
    for (std::int32_t i = j; i + 1 < n; ++i)
        softenPair (row, i, g);
    markSteepPairs (row, n, g, j - 1, n - 2, marks);

    j = n - 1 - pairBlock;      // lowest pair of the top block
    for (; j >= 0; j -= pairBlock)
    {
        if (! hasMark (marks + j))
            continue;
        for (std::int32_t i = j + pairBlock - 1; i >= j; --i)
            softenPair (row, i, g);
        markSteepPairs (row, n, g, j - 1, j + pairBlock, marks);
    }
    for (std::int32_t i = j + pairBlock - 1; i >= 0; --i)
        softenPair (row, i, g);
    markSteepPairs (row, n, g, 0, j + pairBlock, marks);
}
} // namespace

std::int32_t GuardCurve::rowFloats (std::uint8_t mode) noexcept
{
    return mode < modeCount ? rowCount * modeGeometry (mode).bins : 0;
}

float GuardCurve::floorGain (std::uint8_t mode, float characterGuard) noexcept
{
    // Like modeGeometry, an unknown mode reads as Quality/Studio.
    const float c = floorAtNoGuard[mode < modeCount ? mode : 1];
    return (1.0f - c) * guardBlend (characterGuard) + c;
}

QUENCHLET_EXACT_VECTOR_CLONES bool GuardCurve::process (std::uint8_t mode,
                          std::int32_t bins,
                          const ExcessCurve& input,
                          const BandSettings& settings,
                          FloatSpan rows) noexcept
{
    const bool areRowsUsable = rows.data != nullptr && bins > 0 && bins <= maxBins && rows.count >= rowCount * bins;
    const bool isInputUsable = mode < modeCount && bins == modeGeometry (mode).bins && input.valid && input.mode == mode
                            && input.bins == bins && input.values.data != nullptr && input.values.count >= bins;
    if (! areRowsUsable)
        return false;
    if (! isInputUsable)
    {
        std::fill (rows.data, rows.data + rowCount * bins, 1.0f);
        return false;
    }

    const std::int32_t n = bins;
    const float e = guardBlend (settings.characterGuard);
    const float depth = clampSetting (MainParam::Depth, settings.depth);
    const float sensitivity = clampSetting (MainParam::Sensitivity, settings.sensitivity);
    const float cutPerExcess = depth * percentToUnit * (sensitivity / sensitivityReference);
    const float floor = floorGain (mode, settings.characterGuard);
    const float g = slopeStep[mode] * (1.0f - e);

    const float* const excess = input.values.data;
    float* const row0 = rows.data;
    for (std::int32_t k = 0; k < n; ++k)
    {
        const float x = excess[k];
        const float usable = (x >= 0.0f && x <= FLT_MAX) ? x : 0.0f;
        const float gain = std::min (std::max (1.0f - cutPerExcess * usable, 0.0f), 1.0f);
        row0[k] = std::max (gain, floor);
    }

    std::uint8_t marks[maxBins];
    markSteepPairs (row0, n, g, 0, n - 2, marks);
    for (std::int32_t p = 0; p < slopePasses; ++p)
    {
        const float* const source = rows.data + p * n;
        float* const target = rows.data + (p + 1) * n;
        std::copy (source, source + n, target);
        softenSteps (target, n, g, marks);
    }
    return true;
}

} // namespace brindlewood::quenchlet
