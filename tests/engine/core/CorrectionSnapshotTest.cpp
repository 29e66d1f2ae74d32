/*
 * Tests the publish-and-read path for correction frames. publishCorrection copies a frame's five
 * curves into a PublishedCorrection, readCorrectionSnapshot copies them back out into a
 * CorrectionSnapshot, and resetCorrection empties the record. Its sequence counter is odd while a
 * write is in progress. The tests cover a round trip, the clamping of non-finite and out-of-range
 * values, and frames that are rejected while the earlier snapshot stays. They also check that a
 * reader gives up during a write, that publishing makes no heap allocations, and that a concurrent
 * reader never accepts a copy mixing two frames.
 */
#include "engine/core/CorrectionSnapshot.h"

#include "helpers/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

// Fed into curves to check that the publish path replaces non-finite values.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Owns the five curves a frame points into.
struct FrameData
{
    // All five curves get the same length, so every span a frame takes from them matches the bin
    // count unless a test edits it.
    explicit FrameData (int bins)
        : binHz ((size_t) bins), level1 ((size_t) bins), level2 ((size_t) bins), gain1 ((size_t) bins), gain2 ((size_t) bins) {}

    // The frame's spans point into this object's vectors, so the FrameData must stay alive until
    // every publish of the frame has returned. The bin count comes from binHz, and tests edit
    // single fields afterwards to build unfit frames.
    CorrectionFrame frame (std::int64_t frameIndex, int engineMode = 1, float sampleRate = 48000.0f) const
    {
        CorrectionFrame f;
        f.valid = 1;
        f.sampleRate = sampleRate;
        f.engineMode = engineMode;
        f.binCount = (std::int32_t) binHz.size();
        f.frameIndex = frameIndex;
        f.binHz = { binHz.data(), (std::int32_t) binHz.size() };
        f.levelLane1 = { level1.data(), (std::int32_t) level1.size() };
        f.levelLane2 = { level2.data(), (std::int32_t) level2.size() };
        f.gainLane1 = { gain1.data(), (std::int32_t) gain1.size() };
        f.gainLane2 = { gain2.data(), (std::int32_t) gain2.size() };
        return f;
    }

    std::vector<float> binHz, level1, level2, gain1, gain2;
};

// binHz rises by 10 Hz per bin, so bin 256 reads 2560 Hz. The other four curves hold distinct
// constants, so a copy that swaps lanes fails the checks.
FrameData rampFrame (int bins)
{
    FrameData data (bins);
    for (int i = 0; i < bins; ++i)
    {
        const auto k = (size_t) i;
        data.binHz[k] = 10.0f * (float) i;
        data.level1[k] = 0.25f;
        data.level2[k] = 0.5f;
        data.gain1[k] = 0.75f;
        data.gain2[k] = 0.125f;
    }
    return data;
}

class CorrectionSnapshotTest : public ::testing::Test
{
protected:
    // Reads into a freshly default-constructed snapshot, so any entry the reader leaves unwritten
    // keeps its initial value. The check at bin 257 relies on this.
    CorrectionSnapshot read() const
    {
        auto copy = std::make_unique<CorrectionSnapshot>();
        readCorrectionSnapshot (*published, *copy);
        return *copy;
    }

    // Each test gets a fresh, never-published record. Tests reach its sequence counter directly to
    // imitate a writer.
    std::unique_ptr<PublishedCorrection> published = std::make_unique<PublishedCorrection>();
};

TEST_F (CorrectionSnapshotTest, EmptyRecordReadsInvalid)
{
    const auto copy = read();
    EXPECT_FALSE (copy.valid);
    EXPECT_EQ (copy.binCount, 0);
    EXPECT_EQ (copy.laneCount, 0);
}

TEST_F (CorrectionSnapshotTest, PublishedFrameIsReadBack)
{
    const auto data = rampFrame (257);
    // Mode 0 and 44100 Hz differ from the helper's defaults, so the read-back shows that these
    // fields are copied and not defaulted.
    publishCorrection (*published, data.frame (42, 0, 44100.0f));

    const auto copy = read();
    ASSERT_TRUE (copy.valid);
    EXPECT_EQ (copy.binCount, 257);
    // The frame has no lane count field; two lanes are expected because it carries a level and
    // gain curve for each of two lanes.
    EXPECT_EQ (copy.laneCount, 2);
    EXPECT_EQ (copy.engineMode, 0);
    EXPECT_EQ (copy.sampleRate, 44100.0f);
    EXPECT_EQ (copy.frameIndex, 42);
    EXPECT_EQ (copy.binHz[256], 2560.0f);
    EXPECT_EQ (copy.levelLane2[100], 0.5f);
    EXPECT_EQ (copy.gainLane1[0], 0.75f);
    EXPECT_EQ (copy.gainLane2[256], 0.125f);
    EXPECT_EQ (copy.gainLane1[257], 0.0f) << "entries past the bin count stay zero in the copy";
}

// Traced per entry: binHz NaN and inf become 0. Levels are clamped into 0..1 with NaN and inf
// becoming 0, so 1.7 gives 1 and -0.5 gives 0. Gains are clamped into 0..1 with NaN and inf
// becoming 1 (no cut), so -0.25 gives 0 and 1.5 gives 1.
TEST_F (CorrectionSnapshotTest, OutOfRangeValuesAreMadeSafe)
{
    auto data = rampFrame (4);
    data.binHz = { nan, inf, 100.0f, 200.0f };
    data.level1 = { 1.7f, -0.5f, nan, inf };
    data.gain1 = { nan, inf, -0.25f, 1.5f };

    publishCorrection (*published, data.frame (1));
    const auto copy = read();

    ASSERT_TRUE (copy.valid);
    const float expectedHz[] = { 0.0f, 0.0f, 100.0f, 200.0f };
    const float expectedLevel[] = { 1.0f, 0.0f, 0.0f, 0.0f };
    const float expectedGain[] = { 1.0f, 1.0f, 0.0f, 1.0f };
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (copy.binHz[i], expectedHz[i]);
        EXPECT_EQ (copy.levelLane1[i], expectedLevel[i]);
        EXPECT_EQ (copy.gainLane1[i], expectedGain[i]);
    }
}

// Frame 7 with 257 bins is published first. Every later case must be refused whole, leaving frame
// 7 readable.
TEST_F (CorrectionSnapshotTest, UnfitFramesKeepThePreviousSnapshot)
{
    const auto good = rampFrame (257);
    publishCorrection (*published, good.frame (7));

    // These two are declared outside the case list so the spans in every case still point at live
    // vectors when they are published.
    const auto tooLarge = rampFrame (maxCorrectionBins + 1);
    const auto normal = rampFrame (64);

    struct Case
    {
        const char* name;
        CorrectionFrame frame;
    };
    std::vector<Case> cases;
    cases.push_back ({ "2050 bins", tooLarge.frame (8) });
    auto invalid = normal.frame (8);
    invalid.valid = 0;
    cases.push_back ({ "invalid flag", invalid });
    auto noBins = normal.frame (8);
    // The spans still hold 64 entries; only the declared count is zero.
    noBins.binCount = 0;
    cases.push_back ({ "no bins", noBins });
    auto shortGain = normal.frame (8);
    // One entry short of the 64 bins declared.
    shortGain.gainLane2.count = 63;
    cases.push_back ({ "gain span shorter than the bin count", shortGain });
    auto nullLevel = normal.frame (8);
    nullLevel.levelLane1.data = nullptr;
    cases.push_back ({ "missing level span", nullLevel });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        publishCorrection (*published, c.frame);
        const auto copy = read();
        EXPECT_TRUE (copy.valid);
        EXPECT_EQ (copy.frameIndex, 7);
        EXPECT_EQ (copy.binCount, 257);
    }
}

// After a reset the frame index also returns to 0, not just the valid flag and the counts.
TEST_F (CorrectionSnapshotTest, ResetEmptiesTheRecord)
{
    const auto data = rampFrame (1025);
    publishCorrection (*published, data.frame (3));
    resetCorrection (*published);

    const auto copy = read();
    EXPECT_FALSE (copy.valid);
    EXPECT_EQ (copy.binCount, 0);
    EXPECT_EQ (copy.laneCount, 0);
    EXPECT_EQ (copy.frameIndex, 0);
}

TEST_F (CorrectionSnapshotTest, ReaderGivesUpOnAWriteInProgress)
{
    const auto data = rampFrame (257);
    publishCorrection (*published, data.frame (5));

    // A writer that entered and never left: the count stays odd.
    published->sequence.fetch_add (1);
    // An odd count makes the reader return an invalid, empty snapshot instead of waiting for the
    // write to finish.
    const auto copy = read();
    EXPECT_FALSE (copy.valid);
    EXPECT_EQ (copy.binCount, 0);
    EXPECT_EQ (copy.laneCount, 0);

    // The second increment makes the count even again, and the data from the earlier publish
    // becomes readable unchanged.
    published->sequence.fetch_add (1);
    EXPECT_TRUE (read().valid);
}

// The largest frame allowed is used. The frame is built before the counter starts, so only publish
// and reset are counted.
TEST_F (CorrectionSnapshotTest, PublishingAllocatesNothing)
{
    const auto data = rampFrame (maxCorrectionBins);
    test::AllocationCounter guard;
    publishCorrection (*published, data.frame (1));
    resetCorrection (*published);
    EXPECT_EQ (guard.count(), 0u);
}

// Every curve of frame k carries values derived from k, so a copy mixing two frames shows up as
// a curve whose entries disagree with its own frame index.
float hzFor (std::int64_t k) { return (float) (k % 4096); }
// Levels span 0..1 (k % 89 is at most 88), and gains are likewise at most 1. No value is clamped,
// so a clean copy compares exactly.
float levelFor (std::int64_t k) { return (float) (k % 89) / 88.0f; }
float gainFor (std::int64_t k) { return (float) (k % 97) / 96.0f; }
// Bin counts cycle through three sizes, so consecutive frames differ in length and a copy mixing
// two frames also fails the bin count check.
int binsFor (std::int64_t k) { return k % 3 == 0 ? 1025 : (k % 3 == 1 ? 257 : maxCorrectionBins); }

// The writer overwrites one set of buffers in place and publishes 600 frames while this thread
// reads as fast as it can. Any accepted copy whose curves disagree with its own frame index counts
// as torn.
TEST_F (CorrectionSnapshotTest, ConcurrentReaderNeverAcceptsATornCopy)
{
    constexpr std::int64_t frames = 600;
    std::atomic<bool> isWriting { true };

    std::thread writer ([&]
    {
        FrameData data (maxCorrectionBins);
        for (std::int64_t k = 1; k <= frames; ++k)
        {
            std::fill (data.binHz.begin(), data.binHz.end(), hzFor (k));
            std::fill (data.level1.begin(), data.level1.end(), levelFor (k));
            // Lane 2 uses k + 1, so the two lanes of the same frame differ and a lane swap is
            // caught.
            std::fill (data.level2.begin(), data.level2.end(), levelFor (k + 1));
            std::fill (data.gain1.begin(), data.gain1.end(), gainFor (k));
            std::fill (data.gain2.begin(), data.gain2.end(), gainFor (k + 1));
            auto frame = data.frame (k);
            // The spans stay maxCorrectionBins long. Only the declared count shrinks, which is
            // allowed because spans longer than the count are accepted.
            frame.binCount = binsFor (k);
            publishCorrection (*published, frame);
        }
        isWriting.store (false);
    });

    auto copy = std::make_unique<CorrectionSnapshot>();
    int accepted = 0;
    int torn = 0;
    // Reads stop once the writer finishes, so the number accepted may be small or zero. The torn
    // count is checked either way.
    while (isWriting.load())
    {
        readCorrectionSnapshot (*published, *copy);
        if (! copy->valid)
            continue;

        ++accepted;
        const auto k = copy->frameIndex;
        // The bin count must be the one binsFor gives for the copy's own frame index; a count from
        // a neighbouring frame fails here.
        bool isConsistent = copy->binCount == binsFor (k) && copy->laneCount == 2;
        for (int i = 0; i < copy->binCount && isConsistent; ++i)
        {
            const auto b = (size_t) i;
            isConsistent = copy->binHz[b] == hzFor (k) && copy->levelLane1[b] == levelFor (k)
                           && copy->levelLane2[b] == levelFor (k + 1) && copy->gainLane1[b] == gainFor (k)
                           && copy->gainLane2[b] == gainFor (k + 1);
        }
        torn += isConsistent ? 0 : 1;
    }
    writer.join();

    EXPECT_EQ (torn, 0) << "of " << accepted << " accepted copies";
    // After the join the last publish, frame 600, must be the one read.
    readCorrectionSnapshot (*published, *copy);
    EXPECT_TRUE (copy->valid);
    EXPECT_EQ (copy->frameIndex, frames);
}

} // namespace
} // namespace brindlewood::quenchlet
