/*
 * Checks LaneLink, which merges two lanes' per-bin gain requests into linked or independently
 * lifted output curves, and keeps a ring of recent per-bin differences whose average, capped by a
 * per-mode tolerance, sets how far below the shallower request a lifted cut lands. Each test
 * builds a LinkFixture, which owns the history storage, both request curves and both output
 * curves, prepares the state once and then calls run once per frame. run stamps both lanes with
 * the fixture's frame index and then advances it, so the lane headers and the index passed to
 * process stay in step. The tests cover first-frame results, the sliding window, exact unity,
 * bounds under random input, ring bookkeeping, in-place output, refused input, and prepare and
 * reset.
 */
#include "engine/dsp/LaneLink.h"

#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

// Lane-mode codes: the first two are left/right and the last two are mid/side. The random test
// relies on this order when it checks laneMode >= linkedMS.
constexpr std::uint8_t linkedLR = 0, independentLR = 1, linkedMS = 2, independentMS = 3;
// Codes for how the two input channels relate. The bad-input test shows that 6 is refused, so 0 to
// 5 is the accepted range.
constexpr std::uint8_t bothSilent = 0, firstSilent = 1, secondSilent = 2, identical = 3, nearlyEqual = 4, different = 5;

// One LaneLink with its own history storage and curves. Each case builds a fresh fixture, so no
// history carries over from one case to the next.
struct LinkFixture
{
    // Outputs start at -1, so a bin that process never writes fails every check against 1 or
    // against a gain in 0..1. The bin count comes from modeGeometry, so every buffer matches the
    // mode the state is prepared for.
    explicit LinkFixture (std::uint8_t modeToUse)
        : mode (modeToUse),
          bins (modeGeometry (mode).bins),
          history (static_cast<std::size_t> (LaneLink::historyFloats (mode)), 0.0f),
          gains1 (static_cast<std::size_t> (bins), 1.0f),
          gains2 (static_cast<std::size_t> (bins), 1.0f),
          out1 (static_cast<std::size_t> (bins), -1.0f),
          out2 (static_cast<std::size_t> (bins), -1.0f)
    {
        // The span is exactly historyFloats long; the prepare test shows that one float fewer is
        // refused.
        EXPECT_TRUE (LaneLink::prepare (state, mode, { history.data(), static_cast<std::int32_t> (history.size()) }));
    }

    // Points the lane's curve at the given vector, which must outlive the result, and stamps it
    // with the fixture's mode, bin count and current frameIndex. The bad-input cases show that
    // process checks each of these against its own arguments.
    LimiterOutput lane (const std::vector<float>& gains) const
    {
        LimiterOutput out;
        out.valid = true;
        out.mode = mode;
        out.sampleRate = 48000.0f;
        out.bins = bins;
        out.frameIndex = frameIndex;
        out.curve = { gains.data(), bins };
        return out;
    }

    // Every bin of lane 1 gets f and every bin of lane 2 gets e, so each sampled bin sees the same
    // case.
    void setGains (float f, float e)
    {
        std::fill (gains1.begin(), gains1.end(), f);
        std::fill (gains2.begin(), gains2.end(), e);
    }

    // The lanes are built before the allocation counter starts, so only process itself must not
    // allocate. frameIndex advances after every call, refused or not, so the next lane headers
    // carry the next frame.
    bool run (std::uint8_t laneMode, std::uint8_t matchCode)
    {
        const LimiterOutput lane1 = lane (gains1);
        const LimiterOutput lane2 = lane (gains2);
        test::AllocationCounter guard;
        const bool isLinked = LaneLink::process (state, mode, laneMode, matchCode, frameIndex, lane1, lane2,
                                                 { out1.data(), bins }, { out2.data(), bins });
        EXPECT_EQ (guard.count(), 0u);
        ++frameIndex;
        return isLinked;
    }

    std::uint8_t mode;
    int bins;
    std::vector<float> history;
    std::vector<float> gains1, gains2, out1, out2;
    LaneLink state;
    std::int64_t frameIndex = 0;
};

TEST (LaneLinkTest, FirstFrameCases)
{
    // Quality/Studio: tolerance A 0.08, B 0.10. On a first frame the averaged difference is the
    // difference itself, so a wide gap is capped by the tolerance.
    struct Case
    {
        const char* name;
        std::uint8_t laneMode;
        std::uint8_t matchCode;
        float f, e;
        float expected1, expected2;
    };
    // Worked case: linked L/R with 0.6 and 1.0 has a gap of 0.4, which is above A, so both lanes
    // land at 1 - 0.08 = 0.92. Independent lifts only the 0.6 lane and leaves the other at 1. With
    // 0.9 and 0.5 the shallower request is 0.9, so the deeper lane lands at 0.82. M/S with
    // different channels uses B and gives 0.9, while one silent channel in M/S uses A.
    const Case cases[] = {
        { "L/R Linked pulls both to 1 - A", linkedLR, different, 0.6f, 1.0f, 0.92f, 0.92f },
        { "L/R Independent lifts only the deeper cut", independentLR, different, 0.6f, 1.0f, 0.92f, 1.0f },
        { "L/R Independent, the other lane deeper", independentLR, different, 0.9f, 0.5f, 0.9f, 0.82f },
        { "M/S Linked uses B", linkedMS, different, 0.6f, 1.0f, 0.9f, 0.9f },
        { "M/S Independent uses B", independentMS, different, 0.6f, 1.0f, 0.9f, 1.0f },
        { "M/S Independent, side deeper", independentMS, different, 1.0f, 0.5f, 1.0f, 0.9f },
        { "a gap within the tolerance stays", independentLR, different, 0.95f, 1.0f, 0.95f, 1.0f },
        { "linked gap within the tolerance", linkedLR, different, 0.95f, 1.0f, 0.95f, 0.95f },
        { "both silent: untouched", linkedLR, bothSilent, 0.3f, 0.4f, 1.0f, 1.0f },
        { "both silent in M/S", independentMS, bothSilent, 0.3f, 0.4f, 1.0f, 1.0f },
        { "first silent: it stays 1", linkedLR, firstSilent, 0.3f, 0.4f, 1.0f, 0.4f },
        { "second silent: it stays 1", independentLR, secondSilent, 0.3f, 0.4f, 0.3f, 1.0f },
        { "identical channels link even in L/R Independent", independentLR, identical, 0.6f, 1.0f, 0.92f, 0.92f },
        { "equal channels in M/S keep the mid lane's cut", linkedMS, identical, 0.6f, 1.0f, 0.6f, 1.0f },
        { "nearly equal channels in M/S keep the mid lane's cut", independentMS, nearlyEqual, 0.6f, 0.9f, 0.6f, 1.0f },
        { "first silent in M/S links both lanes", linkedMS, firstSilent, 0.6f, 1.0f, 0.92f, 0.92f },
        { "second silent in M/S links both lanes", independentMS, secondSilent, 1.0f, 0.6f, 0.92f, 0.92f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Mode 1 is the mode whose tolerances this table uses. Bins 0, 500 and 1024 sample low,
        // middle and high positions.
        LinkFixture fixture (1);
        fixture.setGains (c.f, c.e);
        // A refused frame fills the outputs with 1, so the return value is checked first;
        // otherwise a refusal could pass as one of the cases that expect 1.
        ASSERT_TRUE (fixture.run (c.laneMode, c.matchCode));
        for (int k : { 0, 500, 1024 })
        {
            EXPECT_NEAR (fixture.out1[static_cast<std::size_t> (k)], c.expected1, 1.0e-6f) << k;
            EXPECT_NEAR (fixture.out2[static_cast<std::size_t> (k)], c.expected2, 1.0e-6f) << k;
        }
    }
}

TEST (LaneLinkTest, TheToleranceIsTheRecentAverageDifference)
{
    struct Case
    {
        const char* name;
        std::vector<float> pastLane1Gains;    // lane 2 is 1 throughout; one entry per earlier frame
        float f;                              // lane 1 gain of the tested frame
        float expectedLinked;                 // L/R Linked, Quality/Studio (5 frames, A = 0.08)
    };
    const Case cases[] = {
        // Four calm frames: the average of 0, 0, 0, 0, 0.2 is 0.04.
        { "a new gap is diluted by calm frames", { 1.0f, 1.0f, 1.0f, 1.0f }, 0.8f, 0.96f },
        // A full gap five frames ago has left the window: 0.1 / 5.
        { "an old gap leaves the window", { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f }, 0.9f, 0.98f },
        // Still inside the window: (1 + 0.1) / 5 exceeds A.
        { "a recent gap still counts", { 1.0f, 0.0f, 1.0f, 1.0f, 1.0f }, 0.9f, 0.92f },
        // Two frames: (0.3 + 0.2) / 2 = 0.25 exceeds A.
        { "a growing window divides by the frames seen", { 0.7f }, 0.8f, 0.92f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkFixture fixture (1);
        // Each earlier frame goes through the same linked rule, so every one of them records its
        // difference in the history.
        for (float past : c.pastLane1Gains)
        {
            fixture.setGains (past, 1.0f);
            fixture.run (linkedLR, different);
        }
        // The tested frame's own difference joins the window before the average is taken. This is
        // why a first frame sees its full gap.
        fixture.setGains (c.f, 1.0f);
        ASSERT_TRUE (fixture.run (linkedLR, different));
        EXPECT_NEAR (fixture.out1[300], c.expectedLinked, 1.0e-6f);
        EXPECT_NEAR (fixture.out2[300], c.expectedLinked, 1.0e-6f);
    }
}

TEST (LaneLinkTest, UntouchedGainsStayExactlyOneInEveryCase)
{
    // Modes 0 to 2 are the ones prepare accepts. laneMode and matchCode run over every accepted
    // code, including pairings that are otherwise unusual.
    for (std::uint8_t mode = 0; mode < 3; ++mode)
        for (std::uint8_t laneMode = 0; laneMode < 4; ++laneMode)
            for (std::uint8_t matchCode = 0; matchCode <= 5; ++matchCode)
            {
                SCOPED_TRACE (testing::Message() << int (mode) << " " << int (laneMode) << " " << int (matchCode));
                LinkFixture fixture (mode);
                // Some history with gaps first, so the averaged tolerance is not zero.
                fixture.setGains (0.5f, 1.0f);
                // This seeding run's result is not asserted; only the unity frames that follow
                // are.
                fixture.run (laneMode, matchCode);
                fixture.setGains (1.0f, 1.0f);
                // The averaged difference is still nonzero here, so this shows that requests of
                // exactly 1 come back as exactly 1 and not as 1 minus a rounded average.
                for (int i = 0; i < 3; ++i)
                {
                    ASSERT_TRUE (fixture.run (laneMode, matchCode));
                    for (int k = 0; k < fixture.bins; ++k)
                    {
                        ASSERT_EQ (fixture.out1[static_cast<std::size_t> (k)], 1.0f) << k;
                        ASSERT_EQ (fixture.out2[static_cast<std::size_t> (k)], 1.0f) << k;
                    }
                }
            }
}

TEST (LaneLinkTest, RandomGainsStayBetweenTheLanesAndWithinTheTolerance)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
        for (std::uint8_t laneMode = 0; laneMode < 4; ++laneMode)
            for (std::uint8_t matchCode = 0; matchCode <= 5; ++matchCode)
            {
                SCOPED_TRACE (testing::Message() << "mode " << int (mode) << " lanes " << int (laneMode) << " code " << int (matchCode));
                LinkFixture fixture (mode);
                // A distinct seed per combination makes each case reproducible and different from
                // the others.
                test::NoiseSource noise (1000u + 100u * mode + 10u * laneMode + matchCode);
                const bool isMidSide = laneMode >= linkedMS;
                const bool isOneSilent = matchCode == firstSilent || matchCode == secondSilent;
                const bool isEqualMidSide = isMidSide && (matchCode == identical || matchCode == nearlyEqual);
                const bool isIndependent = matchCode == different && (laneMode == independentLR || laneMode == independentMS);
                // B is used only for mid/side with different channels. Every other code, including
                // one silent channel in mid/side, uses A, matching the first-frame table.
                const float tolerance = (isMidSide && matchCode == different) ? LaneLink::toleranceB (mode) : LaneLink::toleranceA (mode);
                // Twice the window plus three frames makes the ring wrap at least twice, so frames
                // leave the average while the bounds are checked.
                for (int frame = 0; frame < 2 * LaneLink::historyFrames (mode) + 3; ++frame)
                {
                    for (int k = 0; k < fixture.bins; ++k)
                    {
                        const auto i = static_cast<std::size_t> (k);
                        // Each bin is either left at 1 or given a random cut, so untouched bins
                        // and cuts mix within and across the lanes.
                        fixture.gains1[i] = noise.nextBipolar() > 0.5 ? static_cast<float> (0.5 + 0.5 * noise.nextBipolar()) : 1.0f;
                        fixture.gains2[i] = noise.nextBipolar() > 0.5 ? static_cast<float> (0.5 + 0.5 * noise.nextBipolar()) : 1.0f;
                    }
                    ASSERT_TRUE (fixture.run (laneMode, matchCode));
                    for (int k = 0; k < fixture.bins; ++k)
                    {
                        const auto i = static_cast<std::size_t> (k);
                        const float g1 = fixture.gains1[i], g2 = fixture.gains2[i];
                        const float o1 = fixture.out1[i], o2 = fixture.out2[i];

                        if (matchCode == bothSilent)
                        {
                            ASSERT_EQ (o1, 1.0f) << k;
                            ASSERT_EQ (o2, 1.0f) << k;
                        }
                        else if (isOneSilent && ! isMidSide)
                        {
                            // The silent channel's lane is untouched, the other keeps its own gain.
                            ASSERT_EQ (matchCode == firstSilent ? o1 : o2, 1.0f) << k;
                            // For firstSilent this compares out2 with g2, and for secondSilent it
                            // compares g1 with out1. Either way, the sounding lane passes through
                            // exactly.
                            ASSERT_EQ (matchCode == firstSilent ? o2 : g1, matchCode == firstSilent ? g2 : o1) << k;
                        }
                        else if (isEqualMidSide)
                        {
                            // Equal channels give a silent side: the mid lane keeps its own cut.
                            ASSERT_EQ (o1, g1) << k;
                            ASSERT_EQ (o2, 1.0f) << k;
                        }
                        else if (isIndependent)
                        {
                            // Only the deeper cut moves, and only up.
                            ASSERT_GE (o1, g1) << k;
                            ASSERT_GE (o2, g2) << k;
                            // The shallower request is never moved, so the larger output equals
                            // the larger input exactly.
                            ASSERT_EQ (std::max (o1, o2), std::max (g1, g2)) << k;
                            // After the lift the lanes differ by at most the tolerance; the 1e-6
                            // covers float rounding in the subtraction.
                            ASSERT_LE (std::fabs (o1 - o2), tolerance + 1.0e-6f) << k;
                        }
                        else
                        {
                            // One curve for both lanes, between the two requests and no further
                            // than the tolerance below the shallower one. In the mid/side modes
                            // this is what keeps a silent channel silent after the merge.
                            ASSERT_EQ (o1, o2) << k;
                            ASSERT_GE (o1, std::min (g1, g2)) << k;
                            ASSERT_LE (o1, std::max (g1, g2)) << k;
                            // A lifted linked cut sits at most the tolerance below the shallower
                            // request, again with 1e-6 of rounding slack.
                            ASSERT_GE (o1, std::max (g1, g2) - tolerance - 1.0e-6f) << k;
                        }
                    }
                }
            }
}

TEST (LaneLinkTest, ASilentChannelStaysSilentThroughTheMidSideMerge)
{
    // Left silent, right carrying signal: mid = R / 2, side = -R / 2. After each lane's gain the
    // merge gives L = mid' + side', which must stay exactly 0 for any gains the lanes asked for.
    for (std::uint8_t laneMode : { linkedMS, independentMS })
    {
        SCOPED_TRACE (int (laneMode));
        // Mode 0 has the shortest window, three frames, so six frames wrap the ring twice.
        LinkFixture fixture (0);
        test::NoiseSource noise (77);
        for (int frame = 0; frame < 6; ++frame)
        {
            for (int k = 0; k < fixture.bins; ++k)
            {
                fixture.gains1[static_cast<std::size_t> (k)] = static_cast<float> (0.75 + 0.25 * noise.nextBipolar());
                fixture.gains2[static_cast<std::size_t> (k)] = static_cast<float> (0.75 + 0.25 * noise.nextBipolar());
            }
            // The lanes get different random requests, yet mid + side is exactly 0 only if both
            // outputs are bit-identical. This checks that the link is exact, not merely close.
            ASSERT_TRUE (fixture.run (laneMode, firstSilent));
            for (int k = 0; k < fixture.bins; ++k)
            {
                const float right = 0.8f;
                const float mid = right * 0.5f * fixture.out1[static_cast<std::size_t> (k)];
                const float side = -right * 0.5f * fixture.out2[static_cast<std::size_t> (k)];
                ASSERT_EQ (mid + side, 0.0f) << k;
            }
        }
    }
}

TEST (LaneLinkTest, EveryFrameAdvancesTheHistoryOnceAndTheSumsMatchTheRows)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (int (mode));
        LinkFixture fixture (mode);
        test::NoiseSource noise (5 + mode);
        const int capacity = LaneLink::historyFrames (mode);
        // The history holds capacity rows of bins floats, one row per frame, followed by one row
        // of per-bin running sums.
        EXPECT_EQ (LaneLink::historyFloats (mode), (capacity + 1) * fixture.bins);
        for (int frame = 0; frame < 4 * capacity + 1; ++frame)
        {
            for (auto& g : fixture.gains1)
                g = static_cast<float> (0.5 + 0.5 * noise.nextBipolar());
            // Cycle through every rule, including those that record no difference.
            const std::uint8_t laneMode = static_cast<std::uint8_t> (frame % 4);
            // frame % 4 and frame % 6 pair up differently over twelve frames, so the window holds
            // frames recorded under different rules.
            const std::uint8_t matchCode = static_cast<std::uint8_t> (frame % 6);
            ASSERT_TRUE (fixture.run (laneMode, matchCode));
            // fill grows by one per frame until it reaches capacity, writeIndex is the next row to
            // overwrite, and lastFrameIndex is the index just processed, which here equals the
            // loop counter.
            EXPECT_EQ (fixture.state.fill, std::min (frame + 1, capacity));
            EXPECT_EQ (fixture.state.writeIndex, (frame + 1) % capacity);
            EXPECT_EQ (fixture.state.lastFrameIndex, frame);

            // Every 97th bin is sampled. Across 4 * capacity + 1 frames of adds and evictions, the
            // sum row must stay within 1e-5 of a fresh sum of the rows.
            for (int k = 0; k < fixture.bins; k += 97)
            {
                // The reference sum is accumulated in double, so it adds little rounding of its
                // own.
                double rows = 0.0;
                for (int r = 0; r < capacity; ++r)
                    rows += fixture.history[static_cast<std::size_t> (r * fixture.bins + k)];
                ASSERT_NEAR (fixture.history[static_cast<std::size_t> (capacity * fixture.bins + k)], rows, 1.0e-5) << k;
            }
        }
    }
}

TEST (LaneLinkTest, OutputsMayReplaceTheLaneCurves)
{
    // Mode 2 has the longest window, nine frames.
    LinkFixture separate (2);
    LinkFixture inPlace (2);
    test::NoiseSource noise (9);
    for (int k = 0; k < separate.bins; ++k)
    {
        const auto i = static_cast<std::size_t> (k);
        separate.gains1[i] = inPlace.gains1[i] = static_cast<float> (0.6 + 0.4 * noise.nextBipolar());
        separate.gains2[i] = inPlace.gains2[i] = static_cast<float> (0.6 + 0.4 * noise.nextBipolar());
    }
    ASSERT_TRUE (separate.run (independentLR, different));

    const LimiterOutput lane1 = inPlace.lane (inPlace.gains1);
    const LimiterOutput lane2 = inPlace.lane (inPlace.gains2);
    // Same inputs as the reference run, but the outputs are the request vectors themselves. Frame
    // 0 matches the lanes' stamp because inPlace has not run yet.
    ASSERT_TRUE (LaneLink::process (inPlace.state, 2, independentLR, different, 0, lane1, lane2,
                                    { inPlace.gains1.data(), inPlace.bins }, { inPlace.gains2.data(), inPlace.bins }));
    // Exact equality shows that writing an output bin changes no input value that process still
    // reads.
    EXPECT_EQ (inPlace.gains1, separate.out1);
    EXPECT_EQ (inPlace.gains2, separate.out2);
}

TEST (LaneLinkTest, NonFiniteGainsCountAsUntouched)
{
    LinkFixture fixture (1);
    fixture.setGains (1.0f, 1.0f);
    fixture.gains1[10] = std::numeric_limits<float>::quiet_NaN();
    fixture.gains2[20] = std::numeric_limits<float>::infinity();
    fixture.gains1[30] = -0.5f;     // clamped to a full cut, then lifted by the link
    ASSERT_TRUE (fixture.run (linkedLR, different));
    // A NaN or infinite request counts as 1. The other lane is also 1 in these bins, so there is
    // no gap to link and both outputs stay 1.
    EXPECT_EQ (fixture.out1[10], 1.0f);
    EXPECT_EQ (fixture.out2[20], 1.0f);
    // After clamping, the gap is 1, which is above A, so the lane lands at 1 - 0.08.
    EXPECT_NEAR (fixture.out1[30], 0.92f, 1.0e-6f);
}

TEST (LaneLinkTest, BadInputGivesNoCutAndKeepsTheHistory)
{
    struct Inputs
    {
        LaneLink state;
        // The defaults match the fixture after one run: mode 1, linked L/R, different channels,
        // and frame index 1, the index its lane headers carry.
        std::uint8_t mode = 1, laneMode = 0, matchCode = 5;
        std::int64_t frameIndex = 1;
        LimiterOutput lane1, lane2;
    };
    struct Case
    {
        const char* name;
        void (*spoil) (Inputs&);
    };
    const Case cases[] = {
        { "lane 1 invalid", [] (Inputs& in) { in.lane1.valid = false; } },
        { "lane 2 of another mode", [] (Inputs& in) { in.lane2.mode = 2; } },
        { "lane 1 with other bins", [] (Inputs& in) { in.lane1.bins = 257; } },
        { "lane 2 of another frame", [] (Inputs& in) { in.lane2.frameIndex = 0; } },
        { "short lane curve", [] (Inputs& in) { in.lane1.curve.count = 100; } },
        { "mode not the state's", [] (Inputs& in) { in.mode = 0; } },
        { "lane mode 4", [] (Inputs& in) { in.laneMode = 4; } },
        { "match code 6", [] (Inputs& in) { in.matchCode = 6; } },
        { "unprepared state", [] (Inputs& in) { in.state = LaneLink {}; } },
        { "short history", [] (Inputs& in) { in.state.history.count -= 1; } },
        { "write index out of range", [] (Inputs& in) { in.state.writeIndex = 5; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LinkFixture fixture (1);
        fixture.setGains (0.5f, 0.9f);
        // One good frame first, so the history holds data and the outputs hold 0.82 (0.9 - 0.08).
        // The later check for 1 therefore shows that the refused call writes 1 itself.
        fixture.run (linkedLR, different);
        const std::vector<float> historyBefore = fixture.history;

        Inputs in;
        in.state = fixture.state;
        in.lane1 = fixture.lane (fixture.gains1);
        in.lane2 = fixture.lane (fixture.gains2);
        // Each case spoils exactly one field, so each refusal is traced to a single check.
        c.spoil (in);
        test::AllocationCounter guard;
        EXPECT_FALSE (LaneLink::process (in.state, in.mode, in.laneMode, in.matchCode, in.frameIndex, in.lane1, in.lane2,
                                         { fixture.out1.data(), fixture.bins }, { fixture.out2.data(), fixture.bins }));
        EXPECT_EQ (guard.count(), 0u);
        for (int k = 0; k < fixture.bins; ++k)
        {
            ASSERT_EQ (fixture.out1[static_cast<std::size_t> (k)], 1.0f);
            ASSERT_EQ (fixture.out2[static_cast<std::size_t> (k)], 1.0f);
        }
        // The history must be bit-identical, so a refused frame records nothing.
        EXPECT_EQ (fixture.history, historyBefore);
    }
}

TEST (LaneLinkTest, PrepareChecksStorageAndResetEmptiesTheHistory)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        // Window lengths grow with the mode: 3, 5 and 9 frames.
        const int expectedFrames[] = { 3, 5, 9 };
        EXPECT_EQ (LaneLink::historyFrames (mode), expectedFrames[mode]);
        std::vector<float> storage (static_cast<std::size_t> (LaneLink::historyFloats (mode)));
        LaneLink state;
        EXPECT_FALSE (LaneLink::prepare (state, mode, { storage.data(), static_cast<std::int32_t> (storage.size()) - 1 }));
    }
    LaneLink state;
    EXPECT_FALSE (LaneLink::prepare (state, 3, { nullptr, 0 }));

    LinkFixture fixture (1);
    // Full cuts against 1 record gaps of 1 in every bin for three frames, so the all-zero check
    // after reset is meaningful.
    fixture.setGains (0.0f, 1.0f);
    for (int i = 0; i < 3; ++i)
        fixture.run (linkedLR, different);
    LaneLink::reset (fixture.state);
    EXPECT_EQ (fixture.state.fill, 0);
    EXPECT_EQ (fixture.state.writeIndex, 0);
    // -1 is below any frame index that run passes.
    EXPECT_EQ (fixture.state.lastFrameIndex, -1);
    for (float value : fixture.history)
        ASSERT_EQ (value, 0.0f);
}

} // namespace
} // namespace brindlewood::quenchlet
