#pragma once

#include "engine/dsp/EngineRecords.h"

#include <array>
#include <atomic>
#include <cstdint>

// The per-bin correction of the latest analysed frame, handed from the audio thread to the
// editor through a sequence lock: one writer (the audio thread), any number of readers that
// never block it. Every shared field is an atomic (stored with release, loaded with acquire
// ordering), so a reader that overlaps a write sees mixed values and discards them, but never
// races in the sense of the C++ memory model.
namespace brindlewood::quenchlet
{

/** Bin count of the largest engine mode (4096-point FFT); the size of every per-bin array. */
constexpr std::int32_t maxCorrectionBins = 2049;

/** Attempts a reader makes before it gives up on a writer that keeps overlapping it. */
constexpr int correctionReadAttempts = 3;

/** The reader's copy of the published correction. Plain values, owned by the caller. */
struct CorrectionSnapshot
{
    bool valid = false;
    std::int32_t binCount = 0;      // meaningful entries of each array, 0..2049
    std::int32_t laneCount = 0;     // 2 when valid
    std::int32_t engineMode = 1;    // EngineMode of the frame
    float sampleRate = 0.0f;        // Hz
    std::int64_t frameIndex = 0;
    std::array<float, maxCorrectionBins> binHz {};      // Hz
    std::array<float, maxCorrectionBins> levelLane1 {}; // 0..1
    std::array<float, maxCorrectionBins> levelLane2 {}; // 0..1
    std::array<float, maxCorrectionBins> gainLane1 {};  // 0..1, 1 = no reduction
    std::array<float, maxCorrectionBins> gainLane2 {};  // 0..1, 1 = no reduction
};

/** The published record the writer fills in place. Fixed size: publishing never allocates. */
struct PublishedCorrection
{
    PublishedCorrection() noexcept;
    PublishedCorrection (const PublishedCorrection&) = delete;
    PublishedCorrection& operator= (const PublishedCorrection&) = delete;

    std::atomic<std::int32_t> sequence { 0 };  // odd while a write is in progress
    std::atomic<std::int32_t> valid { 0 };
    std::atomic<std::int32_t> binCount { 0 };
    std::atomic<std::int32_t> laneCount { 0 };
    std::atomic<std::int32_t> engineMode { 1 };
    std::atomic<float> sampleRate { 0.0f };
    std::atomic<std::int64_t> frameIndex { 0 };
    std::array<std::atomic<float>, maxCorrectionBins> binHz;
    std::array<std::atomic<float>, maxCorrectionBins> levelLane1;
    std::array<std::atomic<float>, maxCorrectionBins> levelLane2;
    std::array<std::atomic<float>, maxCorrectionBins> gainLane1;
    std::array<std::atomic<float>, maxCorrectionBins> gainLane2;
};

/** Publishes a valid frame of 1..2049 bins whose five spans each hold at least binCount values;
    anything else publishes nothing. Non-finite frequencies and levels become 0, non-finite
    gains 1; levels and gains are clamped to 0..1. Single writer; audio-thread safe. */
void publishCorrection (PublishedCorrection& published, const CorrectionFrame& frame) noexcept;

/** Returns the record to its empty state (invalid, gains 1, everything else 0, mode 1).
    Single writer; no allocation. */
void resetCorrection (PublishedCorrection& published) noexcept;

/** Copies the published record into the caller's snapshot. Makes up to three attempts and
    returns an invalid, empty copy when a writer overlapped every one of them. Never blocks
    the writer; any thread. Returns the snapshot. */
CorrectionSnapshot& readCorrectionSnapshot (const PublishedCorrection& published, CorrectionSnapshot& snapshot) noexcept;

} // namespace brindlewood::quenchlet
