/*
 * Checks the validity rules of a spectrum frame record and what clearing leaves behind. Each case
 * starts from one consistent frame, applies a single labelled change, and expects isValid to
 * accept or refuse it, so a failure points at exactly one rule. Accepted cases sit on each limit
 * and refused ones just past it. The rules shown cover value ranges, the N/2 + 1 bin count, the
 * centre at start plus N/2, finite non-negative magnitudes, phases within plus or minus pi, and
 * zero in every entry from bins upward.
 */
#include "engine/dsp/SpectrumFrame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace brindlewood::quenchlet
{
namespace
{

constexpr float pi = 3.1415927f;

/** A consistent 2048-point Quality/Studio frame with a little content in every bin. */
SpectrumFrame validFrame()
{
    SpectrumFrame frame;
    frame.kind = 1;
    frame.sampleRate = 48000.0f;
    frame.fftSize = 2048;
    frame.hop = 512;
    frame.bins = 1025;
    frame.frameIndex = 10;
    // startSample is frameIndex times hop (10 x 512) and centreSample is start plus fftSize / 2
    // (5120 + 1024). isValid checks the centre but, as the hop 4096 and last start sample cases
    // show, it does not check where the start falls on the hop grid.
    frame.startSample = 5120;
    frame.centreSample = 6144;
    for (int k = 0; k < frame.bins; ++k)
    {
        // Magnitudes run from 0 to 0.06, all finite and non-negative.
        frame.magnitude[k] = 0.01f * static_cast<float> (k % 7);
        // k % 11 = 0 gives -pi and k % 11 = 10 gives pi * (10 / 5 - 1) = pi, so both ends of the
        // phase range already appear in the base frame.
        frame.phase[k] = pi * (static_cast<float> (k % 11) / 5.0f - 1.0f);
    }
    return frame;
}

// Pairs a trace label with one mutation, so each row of the tables below tests one rule.
struct Change
{
    const char* what;
    std::function<void (SpectrumFrame&)> apply;
};

TEST (SpectrumFrameTest, AcceptsConsistentFramesUpToTheirLimits)
{
    // The largest start accepted, 2^63 - 1 - 4096; the refusing table uses one more.
    constexpr std::int64_t maxStart = std::numeric_limits<std::int64_t>::max() - 4096;
    const Change cases[] = {
        { "unchanged", [] (SpectrumFrame&) {} },
        { "8000 Hz", [] (SpectrumFrame& f) { f.sampleRate = 8000.0f; } },
        { "384000 Hz", [] (SpectrumFrame& f) { f.sampleRate = 384000.0f; } },
        { "Live kind", [] (SpectrumFrame& f) { f.kind = 0; } },
        { "Deep kind", [] (SpectrumFrame& f) { f.kind = 2; } },
        { "hop 4096", [] (SpectrumFrame& f) { f.hop = 4096; } },
        { "16 points", [] (SpectrumFrame& f) { f.fftSize = 16; f.bins = 9; f.centreSample = f.startSample + 8;
                                               // validFrame filled 1025 bins, so the entries from
                                               // the new bin count of 9 upward are zeroed to keep
                                               // everything past bins at zero.
                                               for (int k = 9; k < 1025; ++k) f.magnitude[k] = f.phase[k] = 0.0f; } },
        { "4096 points", [] (SpectrumFrame& f) { f.fftSize = 4096; f.bins = 2049; f.centreSample = f.startSample + 2048; } },
        { "last frame index", [] (SpectrumFrame& f) { f.frameIndex = (std::int64_t { 1 } << 52) - 1; } },
        { "last start sample", [=] (SpectrumFrame& f) { f.startSample = maxStart; f.centreSample = maxStart + 1024; } },
        { "phase at +-pi", [] (SpectrumFrame& f) { f.phase[0] = pi; f.phase[1] = -pi; } },
        { "negative zero above bins", [] (SpectrumFrame& f) { f.magnitude[2048] = -0.0f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SpectrumFrame frame = validFrame();
        c.apply (frame);
        // Each case mutates a fresh copy, so changes never accumulate between rows.
        EXPECT_TRUE (SpectrumFrame::isValid (frame));
    }
}

TEST (SpectrumFrameTest, RefusesEachInconsistency)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const Change cases[] = {
        { "kind 3", [] (SpectrumFrame& f) { f.kind = 3; } },
        { "7999 Hz", [] (SpectrumFrame& f) { f.sampleRate = 7999.0f; } },
        { "384001 Hz", [] (SpectrumFrame& f) { f.sampleRate = 384001.0f; } },
        { "NaN sample rate", [=] (SpectrumFrame& f) { f.sampleRate = nan; } },
        { "8 points", [] (SpectrumFrame& f) { f.fftSize = 8; f.bins = 5; f.centreSample = f.startSample + 4; } },
        { "8192 points", [] (SpectrumFrame& f) { f.fftSize = 8192; f.bins = 4097; f.centreSample = f.startSample + 4096; } },
        { "1000 points", [] (SpectrumFrame& f) { f.fftSize = 1000; f.bins = 501; f.centreSample = f.startSample + 500; } },
        { "hop 0", [] (SpectrumFrame& f) { f.hop = 0; } },
        { "hop 4097", [] (SpectrumFrame& f) { f.hop = 4097; } },
        { "bins not N/2 + 1", [] (SpectrumFrame& f) { f.bins = 1024; } },
        { "frame index 2^52", [] (SpectrumFrame& f) { f.frameIndex = std::int64_t { 1 } << 52; } },
        { "negative frame index", [] (SpectrumFrame& f) { f.frameIndex = -1; } },
        { "start sample past 2^63 - 4097", [] (SpectrumFrame& f) {
              // One past the largest accepted start; the centre moves with it so that only the
              // start limit is broken.
              f.startSample = std::numeric_limits<std::int64_t>::max() - 4095;
              f.centreSample = f.startSample + 1024; } },
        { "negative start sample", [] (SpectrumFrame& f) { f.startSample = -512; f.centreSample = 512; } },
        { "centre off by one", [] (SpectrumFrame& f) { f.centreSample += 1; } },
        { "NaN magnitude", [=] (SpectrumFrame& f) { f.magnitude[3] = nan; } },
        { "infinite magnitude", [=] (SpectrumFrame& f) { f.magnitude[1024] = infinity; } },
        { "negative magnitude", [] (SpectrumFrame& f) { f.magnitude[0] = -0.001f; } },
        { "phase above pi", [] (SpectrumFrame& f) { f.phase[5] = 3.1416f; } },
        { "phase below -pi", [] (SpectrumFrame& f) { f.phase[5] = -3.1416f; } },
        { "NaN phase", [=] (SpectrumFrame& f) { f.phase[7] = nan; } },
        { "magnitude at bins", [] (SpectrumFrame& f) { f.magnitude[1025] = 1e-30f; } },
        { "phase in the last entry", [] (SpectrumFrame& f) { f.phase[2048] = 0.5f; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        SpectrumFrame frame = validFrame();
        c.apply (frame);
        EXPECT_FALSE (SpectrumFrame::isValid (frame));
    }
}

TEST (SpectrumFrameTest, ClearingLeavesAnEmptyRecord)
{
    SpectrumFrame frame = validFrame();
    // Setting the very last entry shows that clearing reaches past bins to the end of the array.
    frame.magnitude[2048] = 3.0f;
    clearSpectrumFrame (frame);

    const SpectrumFrame empty {};
    // memcmp compares bit patterns, so a cleared -0.0f would fail here even though it compares
    // equal to 0.
    EXPECT_EQ (std::memcmp (&frame.magnitude, &empty.magnitude, sizeof (empty.magnitude)), 0);
    EXPECT_EQ (std::memcmp (&frame.phase, &empty.phase, sizeof (empty.phase)), 0);
    EXPECT_EQ (frame.kind, 0);
    EXPECT_EQ (frame.fftSize, 0);
    EXPECT_EQ (frame.frameIndex, 0);
    EXPECT_EQ (frame.centreSample, 0);
    // With fftSize 0 the cleared record fails isValid, so it cannot pass for a real frame.
    EXPECT_FALSE (SpectrumFrame::isValid (frame));
}

} // namespace
} // namespace brindlewood::quenchlet
