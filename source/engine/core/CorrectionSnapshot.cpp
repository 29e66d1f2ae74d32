#include "engine/core/CorrectionSnapshot.h"

#include <algorithm>
#include <cmath>

namespace brindlewood::quenchlet
{

namespace
{
// The sequence lock orders its data accesses by themselves instead of by fences (which
// ThreadSanitizer does not model): every data store releases and every data load acquires,
// which costs nothing extra on x86 and ARMv8. If a reader's load sees a value stored after a
// writer's odd increment, that increment happens before the reader's second count load, which
// then cannot equal the first (Boehm, "Can seqlocks get along with programming language
// memory models?", 2012).
constexpr auto dataStore = std::memory_order_release;
constexpr auto dataLoad = std::memory_order_acquire;
constexpr auto relaxed = std::memory_order_relaxed;
constexpr float neutralGain = 1.0f;
constexpr std::int32_t bothLanes = 2;
constexpr std::int32_t defaultEngineMode = 1;

float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

float unitClamped (float value) noexcept
{
    return std::clamp (value, 0.0f, 1.0f);
}

bool spanHolds (const ConstFloatSpan& span, std::int32_t count) noexcept
{
    return span.data != nullptr && span.count >= count;
}

// The writer brackets its stores by two increments: odd while it writes, even when done.
void beginWrite (PublishedCorrection& published) noexcept
{
    published.sequence.fetch_add (1, relaxed);
}

void endWrite (PublishedCorrection& published) noexcept
{
    published.sequence.fetch_add (1, std::memory_order_release);
}

void storeEmpty (PublishedCorrection& published) noexcept
{
    published.valid.store (0, dataStore);
    published.binCount.store (0, dataStore);
    published.laneCount.store (0, dataStore);
    published.engineMode.store (defaultEngineMode, dataStore);
    published.sampleRate.store (0.0f, dataStore);
    published.frameIndex.store (0, dataStore);

    for (std::int32_t i = 0; i < maxCorrectionBins; ++i)
    {
        published.binHz[(size_t) i].store (0.0f, dataStore);
        published.levelLane1[(size_t) i].store (0.0f, dataStore);
        published.levelLane2[(size_t) i].store (0.0f, dataStore);
        published.gainLane1[(size_t) i].store (neutralGain, dataStore);
        published.gainLane2[(size_t) i].store (neutralGain, dataStore);
    }
}
} // namespace

PublishedCorrection::PublishedCorrection() noexcept
{
    // std::atomic's default constructor leaves the value uninitialised before C++20.
    storeEmpty (*this);
}

void publishCorrection (PublishedCorrection& published, const CorrectionFrame& frame) noexcept
{
    const auto n = frame.binCount;
    if (frame.valid == 0 || n < 1 || n > maxCorrectionBins)
        return;
    if (! spanHolds (frame.binHz, n) || ! spanHolds (frame.levelLane1, n) || ! spanHolds (frame.levelLane2, n)
        || ! spanHolds (frame.gainLane1, n) || ! spanHolds (frame.gainLane2, n))
        return;

    beginWrite (published);

    for (std::int32_t i = 0; i < n; ++i)
    {
        const auto k = (size_t) i;
        published.binHz[k].store (finiteOr (frame.binHz.data[i], 0.0f), dataStore);
        published.levelLane1[k].store (unitClamped (finiteOr (frame.levelLane1.data[i], 0.0f)), dataStore);
        published.levelLane2[k].store (unitClamped (finiteOr (frame.levelLane2.data[i], 0.0f)), dataStore);
        published.gainLane1[k].store (unitClamped (finiteOr (frame.gainLane1.data[i], neutralGain)), dataStore);
        published.gainLane2[k].store (unitClamped (finiteOr (frame.gainLane2.data[i], neutralGain)), dataStore);
    }

    published.binCount.store (n, dataStore);
    published.laneCount.store (bothLanes, dataStore);
    published.engineMode.store (frame.engineMode, dataStore);
    published.sampleRate.store (frame.sampleRate, dataStore);
    published.frameIndex.store (frame.frameIndex, dataStore);
    published.valid.store (1, dataStore);

    endWrite (published);
}

void resetCorrection (PublishedCorrection& published) noexcept
{
    beginWrite (published);
    storeEmpty (published);
    endWrite (published);
}

CorrectionSnapshot& readCorrectionSnapshot (const PublishedCorrection& published, CorrectionSnapshot& snapshot) noexcept
{
    snapshot = CorrectionSnapshot {};
    snapshot.engineMode = 0;

    for (int attempt = 0; attempt < correctionReadAttempts; ++attempt)
    {
        const auto before = published.sequence.load (std::memory_order_acquire);

        const bool wasValid = published.valid.load (dataLoad) != 0;
        const auto n = std::clamp (published.binCount.load (dataLoad), 0, maxCorrectionBins);
        const auto lanes = published.laneCount.load (dataLoad);
        snapshot.laneCount = lanes;
        snapshot.engineMode = published.engineMode.load (dataLoad);
        snapshot.sampleRate = published.sampleRate.load (dataLoad);
        snapshot.frameIndex = published.frameIndex.load (dataLoad);

        for (std::int32_t i = 0; i < n; ++i)
        {
            const auto k = (size_t) i;
            snapshot.binHz[k] = published.binHz[k].load (dataLoad);
            snapshot.levelLane1[k] = published.levelLane1[k].load (dataLoad);
            snapshot.levelLane2[k] = published.levelLane2[k].load (dataLoad);
            snapshot.gainLane1[k] = published.gainLane1[k].load (dataLoad);
            snapshot.gainLane2[k] = published.gainLane2[k].load (dataLoad);
        }

        // The acquiring data loads keep this load after the copy: if any copied value came from
        // a write that began after the first count, this load sees that write's odd count or later.
        const auto after = published.sequence.load (relaxed);

        if (before == after && (after % 2) == 0)
        {
            snapshot.binCount = n;
            snapshot.valid = wasValid && n >= 1 && lanes >= 1;
            return snapshot;
        }
    }

    snapshot.binCount = 0;
    snapshot.laneCount = 0;
    snapshot.valid = false;
    return snapshot;
}

} // namespace brindlewood::quenchlet
