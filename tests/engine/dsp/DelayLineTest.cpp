/*
 * Checks a DelayLine through its public calls: prepare sets a capacity, setModeDelay stores a
 * delay for a mode index, selectMode picks the mode that applies, and process or processSample
 * then emit the input shifted by that delay. Every expected output comes from delayedSample on the
 * same noise, so a run passes only when each sample equals the input that many samples earlier, or
 * zero before the stream began. Processing loops run under an AllocationCounter and must report no
 * allocation. Further tests cover refused arguments, reset, release and the pass-through of an
 * unprepared line.
 */
#include "engine/dsp/DelayLine.h"

#include "helpers/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

// Draws samples uniformly from [-1, 1) with a Mersenne Twister seeded by seed, so the same seed
// gives the same noise and the expected output can be rebuilt from it.
std::vector<float> makeNoise (std::size_t length, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> distribution (-1.0f, 1.0f);
    std::vector<float> samples (length);
    for (auto& s : samples)
        s = distribution (generator);
    return samples;
}

/** The input delayed by `delay` samples, with silence before the first input sample. */
float delayedSample (const std::vector<float>& input, std::size_t position, std::int32_t delay)
{
    // Example: with delay 3, positions 0 to 2 give 0 and position 5 gives input[2].
    return position >= static_cast<std::size_t> (delay) ? input[position - static_cast<std::size_t> (delay)] : 0.0f;
}

// One configuration for the first test; isInPlace makes the source and the destination the same
// buffer.
struct DelayCase
{
    std::int32_t capacity;
    std::int32_t delay;
    std::int32_t blockSize;   // 0: per-sample processing
    bool isInPlace;
};

TEST (DelayLineTest, OutputIsTheInputDelayedForEveryBlockSize)
{
    // The cases cover capacity 0, delays equal to the capacity, per-sample and single-sample
    // blocks, in-place buffers and blocks longer than the ring.
    const DelayCase cases[] = {
        { 0, 0, 64, false },        // capacity 0: a pass-through that must not divide by zero
        { 0, 0, 0, false },
        { 0, 0, 1, true },
        { 1, 1, 1, false },
        { 10, 3, 7, false },
        { 10, 10, 64, true },
        { 384, 384, 128, false },
        { 2047, 2047, 441, true },
        { 4095, 4095, 1024, false },
        { 4095, 4095, 1, true },
        { 4095, 1000, 0, false },
        { 4095, 0, 1000, true },
        { 100, 37, 5000, false },   // blocks far longer than the ring
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "capacity " << c.capacity << " delay " << c.delay << " block "
                                         << c.blockSize << (c.isInPlace ? " in place" : ""));
        DelayLine line;
        ASSERT_TRUE (line.prepare (c.capacity));
        ASSERT_TRUE (line.setModeDelay (1, c.delay));
        ASSERT_TRUE (line.selectMode (1));
        EXPECT_EQ (line.getCurrentDelay(), c.delay);

        const std::size_t length = 12000;
        const auto input = makeNoise (length, 7u);
        // -9 marks samples never written; for in-place runs the buffer starts as a copy of the
        // input, so each block is read from and overwritten in the same memory.
        std::vector<float> output (length, -9.0f);
        if (c.isInPlace)
            output = input;

        // Only the processing loop is counted, because prepare and setModeDelay have already run.
        test::AllocationCounter guard;
        std::size_t position = 0;
        while (position < length)
        {
            if (c.blockSize == 0)
            {
                output[position] = line.processSample (c.isInPlace ? output[position] : input[position]);
                ++position;
                continue;
            }
            // The last block is cut to what remains: with blocks of 441 and 12000 samples, 27 full
            // blocks cover 11907 samples and the last one has 93.
            const auto n = std::min<std::size_t> (static_cast<std::size_t> (c.blockSize), length - position);
            const float* source = c.isInPlace ? output.data() + position : input.data() + position;
            line.process (source, output.data() + position, static_cast<std::int32_t> (n));
            position += n;
        }
        EXPECT_EQ (guard.count(), 0u);

        // Matches must be exact, with no tolerance.
        std::size_t mismatches = 0;
        for (std::size_t i = 0; i < length; ++i)
            if (output[i] != delayedSample (input, i, c.delay))
                ++mismatches;
        EXPECT_EQ (mismatches, 0u);
    }
}

TEST (DelayLineTest, SwitchingModeReadsTheSameStreamWithTheNewDelay)
{
    DelayLine line;
    ASSERT_TRUE (line.prepare (4095));
    ASSERT_TRUE (line.setModeDelay (0, 384));
    ASSERT_TRUE (line.setModeDelay (1, 2047));
    ASSERT_TRUE (line.setModeDelay (2, 4095));

    const std::size_t length = 20000;
    const auto input = makeNoise (length, 11u);
    std::vector<float> output (length);

    // Mode per 1000-sample stretch; each stretch must already follow its own delay.
    const std::uint8_t modes[] = { 2, 0, 1, 2, 1, 0, 0, 2, 1, 1, 2, 0, 1, 2, 0, 1, 2, 2, 0, 1 };
    const std::int32_t delays[] = { 384, 2047, 4095 };
    test::AllocationCounter guard;
    for (std::size_t stretch = 0; stretch < length / 1000; ++stretch)
    {
        // A switch applies from the first sample of the stretch: after mode 2, mode 0 makes sample
        // 1000 equal input[616], the sample 384 earlier in the same stream.
        ASSERT_TRUE (line.selectMode (modes[stretch]));
        for (std::size_t offset = 0; offset < 1000; offset += 250)
            line.process (input.data() + stretch * 1000 + offset, output.data() + stretch * 1000 + offset, 250);
    }
    EXPECT_EQ (guard.count(), 0u);

    for (std::size_t i = 0; i < length; ++i)
    {
        const auto delay = delays[modes[i / 1000]];
        ASSERT_EQ (output[i], delayedSample (input, i, delay)) << "at sample " << i;
    }
}

TEST (DelayLineTest, RefusesDelaysBeyondItsCapacityAndUnknownModes)
{
    DelayLine line;
    // Before prepare, even a delay of 0 is refused.
    EXPECT_FALSE (line.setModeDelay (0, 0)) << "not prepared";
    EXPECT_FALSE (line.prepare (-1));
    EXPECT_FALSE (line.prepare (DelayLine::maxCapacity + 1));
    EXPECT_FALSE (line.isPrepared());

    ASSERT_TRUE (line.prepare (100));
    EXPECT_FALSE (line.setModeDelay (0, 101));
    EXPECT_FALSE (line.setModeDelay (0, -1));
    // Mode index 3 is refused here, while indexes 0 to 2 are accepted elsewhere.
    EXPECT_FALSE (line.setModeDelay (3, 10));
    EXPECT_FALSE (line.selectMode (3));
    // The refused calls leave the delay and the mode at 0.
    EXPECT_EQ (line.getCurrentDelay(), 0);
    EXPECT_EQ (line.getMode(), 0);

    EXPECT_TRUE (line.setModeDelay (0, 100));
    EXPECT_EQ (line.getCurrentDelay(), 100) << "the selected mode's delay takes effect at once";
}

TEST (DelayLineTest, ResetSilencesTheHistoryAndKeepsTheDelay)
{
    DelayLine line;
    ASSERT_TRUE (line.prepare (64));
    ASSERT_TRUE (line.setModeDelay (0, 50));

    const auto input = makeNoise (200, 3u);
    std::vector<float> output (200);
    line.process (input.data(), output.data(), 200);

    // The second pass must match a fresh start: its first 50 outputs are zero, so nothing from the
    // first pass comes out.
    line.reset();
    EXPECT_EQ (line.getCurrentDelay(), 50);
    line.process (input.data(), output.data(), 200);
    for (std::size_t i = 0; i < 200; ++i)
        ASSERT_EQ (output[i], delayedSample (input, i, 50)) << "at sample " << i;
}

TEST (DelayLineTest, UnpreparedOrReleasedLinePassesInputThrough)
{
    const auto input = makeNoise (300, 5u);
    std::vector<float> output (300, 0.0f);

    DelayLine line;
    line.process (input.data(), output.data(), 300);
    EXPECT_EQ (output, input);
    EXPECT_EQ (line.processSample (0.25f), 0.25f);

    ASSERT_TRUE (line.prepare (10));
    ASSERT_TRUE (line.setModeDelay (0, 10));
    line.release();
    EXPECT_FALSE (line.isPrepared());
    std::fill (output.begin(), output.end(), 0.0f);
    line.process (input.data(), output.data(), 300);
    EXPECT_EQ (output, input);

    // Nothing is written for an empty block or a null pointer.
    std::fill (output.begin(), output.end(), 5.0f);
    line.process (input.data(), output.data(), 0);
    line.process (nullptr, output.data(), 10);
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float s) { return s == 5.0f; }));
}

} // namespace
} // namespace brindlewood::quenchlet
