/*
 * Tests GuardCurve::process, which turns one excess value per bin into rows of gains. The first
 * row is the cut itself, held at a floor set by mode and character guard. Each later row is a
 * smoothing pass over the one before, and the last row is the result. GuardFixture owns the excess
 * values and rowFloats(mode) floats of rows, prefilled with -1 so unwritten floats show, and run
 * counts allocations around each call. The tests pin the floor, the slope step, depth and
 * sensitivity scaling, bounds and rising rows under random input, agreement with a plain
 * pair-by-pair reference, and refusal of bad input.
 */
#include "engine/dsp/GuardCurve.h"

#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

// An excess this large drives any bin to the floor at depth and sensitivity 50.
constexpr float fullCut = 1000.0f;

struct GuardFixture
{
    // bins comes from the mode's geometry, e.g. 1025 for mode 1, so the excess curve and the five
    // rows all match the mode.
    explicit GuardFixture (std::uint8_t modeToUse)
        : mode (modeToUse),
          bins (modeGeometry (mode).bins),
          excess (static_cast<std::size_t> (bins), 0.0f),
          rows (static_cast<std::size_t> (GuardCurve::rowFloats (mode)), -1.0f)
    {
    }

    // Wraps the excess vector as a valid curve of this fixture's mode and bin count; tests that
    // want bad input spoil a copy.
    ExcessCurve curve() const
    {
        ExcessCurve input;
        input.valid = true;
        input.mode = mode;
        input.sampleRate = 48000.0f;
        input.bins = bins;
        input.values = { excess.data(), bins };
        return input;
    }

    bool run (const BandSettings& settings = {})
    {
        const ExcessCurve input = curve();
        test::AllocationCounter guard;
        const bool isComputed = GuardCurve::process (mode, bins, input, settings, { rows.data(), static_cast<std::int32_t> (rows.size()) });
        EXPECT_EQ (guard.count(), 0u);
        return isComputed;
    }

    // Row r starts r x bins floats into the storage; result is the last row.
    const float* row (int r) const { return rows.data() + r * bins; }
    const float* result() const { return row (GuardCurve::rowCount - 1); }

    std::uint8_t mode;
    int bins;
    std::vector<float> excess;
    std::vector<float> rows;
};

BandSettings withGuard (float characterGuard)
{
    BandSettings settings;
    settings.characterGuard = characterGuard;
    return settings;
}

TEST (GuardCurveTest, NoExcessLeavesEveryBinUntouched)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (int (mode));
        GuardFixture fixture (mode);
        ASSERT_TRUE (fixture.run());
        EXPECT_EQ (fixture.rows.size(), static_cast<std::size_t> (5 * fixture.bins));
        for (float gain : fixture.rows)
            ASSERT_EQ (gain, 1.0f);
    }
}

TEST (GuardCurveTest, AFullCutStopsAtTheFloorOfModeAndGuard)
{
    struct Case
    {
        std::uint8_t mode;
        float guard;
        float expectedFloor;
    };
    // The floor moves linearly from its guard-0 value halfway to 1 at guard 100: mode 0 goes from
    // 0.45 to 0.725, and guard 60 gives 0.45 + 0.55 x 0.3 = 0.615.
    const Case cases[] = {
        { 0, 0.0f, 0.45f }, { 1, 0.0f, 0.6f }, { 2, 0.0f, 0.74f },
        { 0, 60.0f, 0.615f }, { 1, 60.0f, 0.72f }, { 2, 60.0f, 0.818f },
        { 0, 100.0f, 0.725f }, { 1, 100.0f, 0.8f }, { 2, 100.0f, 0.87f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << int (c.mode) << " guard " << c.guard);
        GuardFixture fixture (c.mode);
        std::fill (fixture.excess.begin(), fixture.excess.end(), fullCut);
        ASSERT_TRUE (fixture.run (withGuard (c.guard)));
        EXPECT_NEAR (GuardCurve::floorGain (c.mode, c.guard), c.expectedFloor, 1.0e-6f);
        for (int k = 0; k < fixture.bins; ++k)
            ASSERT_NEAR (fixture.result()[k], c.expectedFloor, 1.0e-6f) << k;
    }
}

TEST (GuardCurveTest, ANarrowCutIsSoftenedToTheSlopeStep)
{
    // One bin at the floor between untouched bins ends one slope step g = d x (1 - guard / 200)
    // below 1; guard 100 halves the step of guard 0.
    struct Case
    {
        std::uint8_t mode;
        float guard;
        float expectedNotch;
    };
    // Mode steps at guard 0 are 0.24, 0.18 and 0.10; at guard 60, mode 1 gives 0.18 x 0.7 = 0.126,
    // so the notch ends at 0.874 although row 0 held it at the floor of 0.72.
    const Case cases[] = {
        { 0, 0.0f, 1.0f - 0.24f }, { 1, 0.0f, 1.0f - 0.18f }, { 2, 0.0f, 1.0f - 0.10f },
        { 0, 60.0f, 1.0f - 0.168f }, { 1, 60.0f, 0.874f }, { 2, 60.0f, 1.0f - 0.07f },
        { 0, 100.0f, 1.0f - 0.12f }, { 1, 100.0f, 1.0f - 0.09f }, { 2, 100.0f, 1.0f - 0.05f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << int (c.mode) << " guard " << c.guard);
        GuardFixture fixture (c.mode);
        fixture.excess[100] = fullCut;
        ASSERT_TRUE (fixture.run (withGuard (c.guard)));
        EXPECT_NEAR (fixture.row (0)[100], GuardCurve::floorGain (c.mode, c.guard), 1.0e-6f);
        EXPECT_NEAR (fixture.result()[100], c.expectedNotch, 1.0e-3f);
        // The neighbours stay at 1: smoothing lifts the notch rather than lowering the bins beside
        // it.
        EXPECT_EQ (fixture.result()[99], 1.0f);
        EXPECT_EQ (fixture.result()[101], 1.0f);
    }
}

TEST (GuardCurveTest, AThreeBinCutKeepsItsCentre)
{
    // Mode 1 at guard 60 has a step of 0.126: the edges end one step below 1 (about 0.873) and the
    // centre about two steps below (0.747).
    GuardFixture fixture (1);
    fixture.excess[400] = fixture.excess[401] = fixture.excess[402] = fullCut;
    ASSERT_TRUE (fixture.run (withGuard (60.0f)));
    EXPECT_NEAR (fixture.result()[400], 0.873f, 1.0e-3f);
    EXPECT_NEAR (fixture.result()[401], 0.747f, 1.0e-3f);
    EXPECT_NEAR (fixture.result()[402], 0.873f, 1.0e-3f);
    EXPECT_EQ (fixture.result()[399], 1.0f);
    EXPECT_EQ (fixture.result()[403], 1.0f);
}

TEST (GuardCurveTest, DepthAndSensitivityScaleTheCut)
{
    struct Case
    {
        float depth;
        float sensitivity;
        float excess;
        float expectedGain;
    };
    // The cut is 1 - (depth / 100) x (sensitivity / 50) x excess, held at the floor; every bin
    // gets the same excess, so smoothing has no difference to act on and bin 500 shows the raw
    // cut.
    const Case cases[] = {
        { 0.0f, 50.0f, fullCut, 1.0f },       // no depth, no cut
        { 50.0f, 0.0f, fullCut, 1.0f },       // no sensitivity, no cut
        { 50.0f, 50.0f, 0.1f, 0.95f },        // 1 - 0.5 x 1 x 0.1
        { 100.0f, 100.0f, 0.1f, 0.8f },       // 1 - 1 x 2 x 0.1
        { 100.0f, 100.0f, 0.5f, 0.6f },       // would be 0, held at the guard-0 floor
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.depth << " " << c.sensitivity << " " << c.excess);
        GuardFixture fixture (1);
        std::fill (fixture.excess.begin(), fixture.excess.end(), c.excess);
        BandSettings settings = withGuard (0.0f);
        settings.depth = c.depth;
        settings.sensitivity = c.sensitivity;
        ASSERT_TRUE (fixture.run (settings));
        EXPECT_NEAR (fixture.result()[500], c.expectedGain, 1.0e-6f);
    }
}

TEST (GuardCurveTest, RandomExcessGivesGainsBetweenFloorAndOneThatOnlyRise)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        test::NoiseSource noise (40 + mode);
        for (int trial = 0; trial < 20; ++trial)
        {
            SCOPED_TRACE (testing::Message() << "mode " << int (mode) << " trial " << trial);
            GuardFixture fixture (mode);
            // Most bins get no excess; the rest get 5 x (1 + draw), and the guard and depth are
            // also drawn anew for each trial.
            for (auto& x : fixture.excess)
                x = noise.nextBipolar() > 0.8 ? static_cast<float> (5.0 * (1.0 + noise.nextBipolar())) : 0.0f;
            BandSettings settings;
            settings.characterGuard = static_cast<float> (50.0 + 50.0 * noise.nextBipolar());
            settings.depth = static_cast<float> (50.0 + 50.0 * noise.nextBipolar());
            ASSERT_TRUE (fixture.run (settings));

            const float floor = GuardCurve::floorGain (mode, settings.characterGuard);
            // Every row must lie between the floor and 1, and no pass may lower any bin, so
            // smoothing only ever raises gains.
            for (int r = 0; r < GuardCurve::rowCount; ++r)
                for (int k = 0; k < fixture.bins; ++k)
                {
                    ASSERT_GE (fixture.row (r)[k], floor) << r << " " << k;
                    ASSERT_LE (fixture.row (r)[k], 1.0f) << r << " " << k;
                    if (r > 0)
                    {
                        ASSERT_GE (fixture.row (r)[k], fixture.row (r - 1)[k]) << r << " " << k;
                    }
                }
        }
    }
}

// The passes skip blocks of bins the rule leaves alone. Compared here with the rule applied to
// every pair in turn, which must give the very same values.
void softenEveryPair (std::vector<float>& row, float g)
{
    const int n = static_cast<int> (row.size());
    // If the left gain exceeds the right by more than g, the right rises by half the surplus, and
    // the mirror case raises the left: with g = 0.18, 1 beside 0.6 lifts the 0.6 to 0.71.
    const auto pair = [&row, g] (int j)
    {
        const float diff = row[static_cast<std::size_t> (j)] - row[static_cast<std::size_t> (j + 1)];
        if (diff > g)
            row[static_cast<std::size_t> (j + 1)] += (diff - g) * 0.5f;
        else if (diff < -g)
            row[static_cast<std::size_t> (j)] += (-g - diff) * 0.5f;
    };
    // One pass is a forward sweep then a backward sweep, so a raised bin can pass its change on in
    // both directions.
    for (int j = 0; j + 1 < n; ++j)
        pair (j);
    for (int j = n - 2; j >= 0; --j)
        pair (j);
}

TEST (GuardCurveTest, SkippingQuietBlocksChangesNothing)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
        for (const double density : { 0.002, 0.03, 0.3, 1.0 })
        {
            SCOPED_TRACE (testing::Message() << "mode " << int (mode) << " density " << density);
            GuardFixture fixture (mode);
            test::NoiseSource noise (500 + mode);
            // Densities from 0.002 to 1 cover both long untouched stretches, where blocks can be
            // skipped, and rows cut at nearly every bin.
            for (auto& x : fixture.excess)
                x = (noise.nextBipolar() + 1.0) * 0.5 < density ? static_cast<float> (0.6 + 0.6 * noise.nextBipolar()) : 0.0f;
            BandSettings settings = withGuard (30.0f);
            settings.depth = 100.0f;
            ASSERT_TRUE (fixture.run (settings));

            const float slopeSteps[] = { 0.24f, 0.18f, 0.10f };
            // Guard 30 gives 0.24 x 0.85 = 0.204 in mode 0; the comparison below is exact, so this
            // step must come out bit for bit as GuardCurve's does.
            const float g = slopeSteps[mode] * (1.0f - 30.0f * 0.01f * 0.5f);
            // The reference starts from the code's own first row and advances one pass per later
            // row, so each pass is checked on its own.
            std::vector<float> row (fixture.row (0), fixture.row (0) + fixture.bins);
            for (int pass = 1; pass < GuardCurve::rowCount; ++pass)
            {
                softenEveryPair (row, g);
                for (int k = 0; k < fixture.bins; ++k)
                    ASSERT_EQ (fixture.row (pass)[k], row[static_cast<std::size_t> (k)]) << "pass " << pass << " bin " << k;
            }
        }
}

TEST (GuardCurveTest, NonFiniteOrNegativeExcessCutsNothing)
{
    GuardFixture fixture (0);
    fixture.excess[50] = std::numeric_limits<float>::quiet_NaN();
    fixture.excess[150] = std::numeric_limits<float>::infinity();
    fixture.excess[200] = -3.0f;
    ASSERT_TRUE (fixture.run());
    // NaN, infinity and a negative excess all leave the gain at 1.
    for (int k = 0; k < fixture.bins; ++k)
        ASSERT_EQ (fixture.result()[k], 1.0f) << k;
}

TEST (GuardCurveTest, BadInputGivesNoCut)
{
    struct Case
    {
        const char* name;
        void (*spoil) (std::uint8_t& mode, std::int32_t& bins, ExcessCurve& input);
    };
    // Each case spoils one thing: the curve's flag, mode or bin count, its values span, or the
    // mode and bins handed to process.
    const Case cases[] = {
        { "invalid curve", [] (std::uint8_t&, std::int32_t&, ExcessCurve& in) { in.valid = false; } },
        { "curve of another mode", [] (std::uint8_t&, std::int32_t&, ExcessCurve& in) { in.mode = 2; } },
        { "curve with other bins", [] (std::uint8_t&, std::int32_t&, ExcessCurve& in) { in.bins = 257; } },
        { "short values", [] (std::uint8_t&, std::int32_t&, ExcessCurve& in) { in.values.count = 1000; } },
        { "no values", [] (std::uint8_t&, std::int32_t&, ExcessCurve& in) { in.values.data = nullptr; } },
        { "mode out of range", [] (std::uint8_t& m, std::int32_t&, ExcessCurve& in) { m = in.mode = 3; } },
        { "bins not the mode's", [] (std::uint8_t&, std::int32_t& b, ExcessCurve& in) { b = in.bins = 1000; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        GuardFixture fixture (1);
        std::fill (fixture.excess.begin(), fixture.excess.end(), fullCut);
        ExcessCurve input = fixture.curve();
        std::uint8_t mode = 1;
        std::int32_t bins = fixture.bins;
        c.spoil (mode, bins, input);
        test::AllocationCounter guard;
        EXPECT_FALSE (GuardCurve::process (mode, bins, input, {}, { fixture.rows.data(), static_cast<std::int32_t> (fixture.rows.size()) }));
        EXPECT_EQ (guard.count(), 0u);
        // A refused call still fills 5 x bins floats with 1, so a caller reading them applies no
        // cut; in the bins case that is 5 x 1000 floats.
        for (int i = 0; i < 5 * bins; ++i)
            ASSERT_EQ (fixture.rows[static_cast<std::size_t> (i)], 1.0f) << i;
    }

    // Rows too small for the curve are not touched at all.
    GuardFixture fixture (1);
    // Storage one float short of five rows is refused without writing, so the -1 prefill survives;
    // a null row pointer is refused too.
    EXPECT_FALSE (GuardCurve::process (1, fixture.bins, fixture.curve(), {}, { fixture.rows.data(), 5 * fixture.bins - 1 }));
    EXPECT_EQ (fixture.rows.front(), -1.0f);
    EXPECT_FALSE (GuardCurve::process (1, fixture.bins, fixture.curve(), {}, { nullptr, 5 * fixture.bins }));
}

TEST (GuardCurveTest, RowStorageIsFiveRowsOfTheModesBins)
{
    EXPECT_EQ (GuardCurve::rowFloats (0), 5 * 257);
    EXPECT_EQ (GuardCurve::rowFloats (1), 5 * 1025);
    EXPECT_EQ (GuardCurve::rowFloats (2), 5 * 2049);
    // A mode outside 0 to 2 needs no storage.
    EXPECT_EQ (GuardCurve::rowFloats (3), 0);
}

} // namespace
} // namespace brindlewood::quenchlet
