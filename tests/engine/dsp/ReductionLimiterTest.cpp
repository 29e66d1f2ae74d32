/*
 * Checks that ReductionLimiter only raises a guard gain curve, keeping each frame's cut within two
 * limits: a per-mode slope step between neighbouring bins, and a per-bin budget on the average
 * reduction over a window of recent frames. LimiterFixture prepares one limiter over history
 * storage it owns and fills the guard rows with unity gain. Its run passes those rows to process
 * with consecutive frame indices and asserts that nothing is allocated. The tests trace budget and
 * step through hand-worked numbers, check random frames against properties and against a plain
 * per-bin reference, and cover bad input, non-finite guard values, prepare and reset.
 */
#include "engine/dsp/ReductionLimiter.h"

#include "engine/dsp/GuardCurve.h"
#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

struct LimiterFixture
{
    // Rows start at 1.0, a guard result of no cut, so frames run before any setGuardResult add no
    // reduction to the history. Output starts at -1.0, so a bin the limiter never writes would
    // fail every gain check.
    explicit LimiterFixture (std::uint8_t modeToUse)
        : mode (modeToUse),
          bins (modeGeometry (mode).bins),
          history (static_cast<std::size_t> (ReductionLimiter::historyFloats (mode)), 0.0f),
          rows (static_cast<std::size_t> (GuardCurve::rowFloats (mode)), 1.0f),
          output (static_cast<std::size_t> (bins), -1.0f)
    {
        // Every test relies on this succeeding, since an unprepared limiter refuses every frame
        // (see the "not prepared" case below).
        EXPECT_TRUE (ReductionLimiter::prepare (state, mode, 48000.0f, { history.data(), static_cast<std::int32_t> (history.size()) }));
    }

    // The guard result is the block of bins floats starting 4 × bins into the guard rows. The
    // tests change only this block; the rest keeps its initial 1.0.
    float* guardResult() { return rows.data() + 4 * bins; }

    void setGuardResult (float gain) { std::fill (guardResult(), guardResult() + bins, gain); }

    // Only metadata is set and values stay at their default, except in the random test. Everywhere
    // else the expected gains are worked out from the guard rows alone.
    ExcessCurve input() const
    {
        ExcessCurve curve;
        curve.valid = true;
        curve.mode = mode;
        curve.sampleRate = 48000.0f;
        curve.bins = bins;
        curve.frameIndex = frameIndex;
        return curve;
    }

    // characterGuard scales both the budget and the step (see budgetFor and slopeStepFor). The
    // allocation counter covers only the process call, and frameIndex advances afterwards so the
    // next frame follows without a gap.
    LimiterOutput run (float characterGuard)
    {
        BandSettings settings;
        settings.characterGuard = characterGuard;
        const ExcessCurve curve = input();
        test::AllocationCounter guard;
        const LimiterOutput out = ReductionLimiter::process (state, curve, settings,
                                                            { rows.data(), static_cast<std::int32_t> (rows.size()) },
                                                            { output.data(), bins });
        EXPECT_EQ (guard.count(), 0u);
        ++frameIndex;
        return out;
    }

    std::uint8_t mode;
    int bins;
    std::vector<float> history;
    std::vector<float> rows;
    std::vector<float> output;
    ReductionLimiter state;
    std::int64_t frameIndex = 0;
};

// The per-mode base scaled by 1 - guard × 0.005. Mode 1 at guard 60 gives 0.7 × 0.20 = 0.14; mode
// 2 at guard 100 gives 0.5 × 0.12 = 0.06.
float budgetFor (std::uint8_t mode, float guard)
{
    const float budgets[] = { 0.28f, 0.20f, 0.12f };
    return (1.0f - guard * 0.005f) * budgets[mode];
}

// Scaled the same way as the budget: mode 0 at guard 100 gives 0.5 × 0.24 = 0.12, the largest
// allowed gain difference between neighbouring bins.
float slopeStepFor (std::uint8_t mode, float guard)
{
    const float steps[] = { 0.24f, 0.18f, 0.10f };
    return (1.0f - guard * 0.005f) * steps[mode];
}

// With only the current frame in the history, the average is this frame's own cut. A uniform
// request of 0.7 (gain 0.3) is deeper than every budget here, so each bin is raised to exactly 1 -
// budget. A flat curve leaves the slope step nothing to limit.
TEST (ReductionLimiterTest, AFirstFrameMayCutNoDeeperThanTheBudget)
{
    struct Case
    {
        std::uint8_t mode;
        float guard;
        float expectedGain;
    };
    const Case cases[] = {
        { 1, 60.0f, 1.0f - 0.14f },     // a = 0.7, budget 0.7 x 0.20
        { 0, 0.0f, 1.0f - 0.28f },
        { 1, 0.0f, 1.0f - 0.20f },
        { 2, 0.0f, 1.0f - 0.12f },
        { 0, 100.0f, 1.0f - 0.14f },
        { 2, 100.0f, 1.0f - 0.06f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << int (c.mode) << " guard " << c.guard);
        LimiterFixture fixture (c.mode);
        fixture.setGuardResult (0.3f);
        const LimiterOutput out = fixture.run (c.guard);
        ASSERT_TRUE (out.valid);
        EXPECT_EQ (out.bins, fixture.bins);
        EXPECT_EQ (out.frameIndex, 0);
        // The result's curve points into the caller's buffer, which is why the gains are read from
        // fixture.output.
        EXPECT_EQ (out.curve.data, fixture.output.data());
        for (int k = 0; k < fixture.bins; ++k)
            ASSERT_NEAR (fixture.output[static_cast<std::size_t> (k)], c.expectedGain, 1.0e-6f) << k;
    }
}

// Each past frame's own cut of 0.2 or 0.1 is within the 0.20 budget, so the history holds those
// exact values rather than clamped ones.
TEST (ReductionLimiterTest, TheBudgetCountsTheReductionsOfTheKeptFrames)
{
    struct Case
    {
        const char* name;
        float pastGain;         // guard result of the fifteen frames before
        float expectedGain;     // of a frame that asks for a full cut
    };
    // Quality/Studio, guard 0: budget 0.20 over 16 frames.
    const Case cases[] = {
        { "no past reduction: 0.20 x 16 = 3.2 allows a full cut", 1.0f, 0.0f },
        { "past reductions of 0.2 leave 0.2", 0.8f, 0.8f },
        { "past reductions of 0.1 leave 1.7, still a full cut", 0.9f, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LimiterFixture fixture (1);
        fixture.setGuardResult (c.pastGain);
        // Fifteen frames fill the window to one short of its 16, so the last frame is averaged
        // over all 16 and no row is replaced yet.
        for (int i = 0; i < 15; ++i)
            fixture.run (0.0f);
        fixture.setGuardResult (0.0f);
        ASSERT_TRUE (fixture.run (0.0f).valid);
        // Any bin would do because the curve is flat; 300 is an interior bin.
        EXPECT_NEAR (fixture.output[300], c.expectedGain, 1.0e-5f);
    }
}

TEST (ReductionLimiterTest, AHeldFullCutSpendsTheBudgetInEveryFrame)
{
    // Each frame may add what the window's average leaves: exactly the budget, also once the
    // oldest frames start leaving the window. Counting the frame about to be replaced, or the
    // wrong number of frames, would starve or overspend the later frames.
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (int (mode));
        LimiterFixture fixture (mode);
        fixture.setGuardResult (0.0f);
        // Frame n finds (n - 1) × budget already spent and may reach budget × n, which leaves
        // exactly budget. Once the window is full, the overwritten frame also held budget, so the
        // remaining N - 1 frames again leave exactly budget.
        const float expectedGain = 1.0f - budgetFor (mode, 0.0f);
        // Three windows' worth of frames makes the write position wrap twice.
        for (int frame = 0; frame < 3 * ReductionLimiter::historyFrames (mode); ++frame)
        {
            ASSERT_TRUE (fixture.run (0.0f).valid);
            ASSERT_NEAR (fixture.output[100], expectedGain, 1.0e-5f) << frame;
        }
    }
}

// Untouched frames spend nothing, so afterwards a bin may spend budget × historyFrames. That is at
// least 0.5 × 0.28 × 8 = 1.12 (mode 0, guard 100), more than a full cut, so only the slope step
// can bind.
TEST (ReductionLimiterTest, AOneBinCutIsLimitedToOneSlopeStep)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
        for (const float guard : { 0.0f, 60.0f, 100.0f })
        {
            SCOPED_TRACE (testing::Message() << "mode " << int (mode) << " guard " << guard);
            LimiterFixture fixture (mode);
            // Fill the history with untouched frames so the budget allows deep cuts.
            for (int i = 0; i < ReductionLimiter::historyFrames (mode) - 1; ++i)
                fixture.run (guard);
            fixture.guardResult()[120] = 0.0f;
            fixture.run (guard);
            // The neighbours keep gain 1 and are not lowered toward bin 120, so bin 120 is raised
            // to one step below them. For example, mode 0 at guard 0 gives 0.76.
            EXPECT_NEAR (fixture.output[120], 1.0f - slopeStepFor (mode, guard), 1.0e-6f);
            EXPECT_EQ (fixture.output[119], 1.0f);
            EXPECT_EQ (fixture.output[121], 1.0f);
        }
}

TEST (ReductionLimiterTest, RandomGuardCurvesAreOnlyRaisedAndStayWithinStepAndBudget)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (int (mode));
        LimiterFixture fixture (mode);
        test::NoiseSource noise (300 + mode);
        // Three windows plus five frames: the window wraps, and the run ends part-way through a
        // window.
        const int frames = 3 * ReductionLimiter::historyFrames (mode) + 5;
        const int capacity = ReductionLimiter::historyFrames (mode);
        const float guard = 40.0f;
        const float floor = GuardCurve::floorGain (mode, guard);
        const float budget = budgetFor (mode, guard);
        const float step = slopeStepFor (mode, guard);
        // Mirrors the limiter's window: one vector of per-bin reductions for each of the last
        // capacity frames.
        std::deque<std::vector<float>> recentReductions;
        std::vector<float> excess (static_cast<std::size_t> (fixture.bins));

        for (int frame = 0; frame < frames; ++frame)
        {
            SCOPED_TRACE (frame);
            // Real guard curves: sparse, strong excess from the guard stage, some frames calm.
            const bool isCalm = frame % 7 == 3;
            // Excess only where the noise draw exceeds 0.7, so the curves are sparse. Frames 3,
            // 10, 17 and so on have none.
            for (auto& x : excess)
                x = (! isCalm && noise.nextBipolar() > 0.7) ? static_cast<float> (3.0 * (1.0 + noise.nextBipolar())) : 0.0f;
            ExcessCurve curve = fixture.input();
            curve.values = { excess.data(), fixture.bins };
            BandSettings settings;
            settings.characterGuard = guard;
            settings.depth = 100.0f;
            // GuardCurve::process writes its gains into the block the fixture hands to the
            // limiter. The copy taken next is therefore the curve the limiter may only raise.
            ASSERT_TRUE (GuardCurve::process (mode, fixture.bins, curve, settings,
                                              { fixture.rows.data(), static_cast<std::int32_t> (fixture.rows.size()) }));
            const std::vector<float> guardCurve (fixture.guardResult(), fixture.guardResult() + fixture.bins);

            ASSERT_TRUE (fixture.run (guard).valid);
            const std::vector<float>& out = fixture.output;
            std::vector<float> reductions (out.size());
            for (int k = 0; k < fixture.bins; ++k)
            {
                const auto i = static_cast<std::size_t> (k);
                ASSERT_GE (out[i], guardCurve[i]) << k;
                ASSERT_GE (out[i], floor) << k;
                ASSERT_LE (out[i], 1.0f) << k;
                if (k > 0)
                {
                    // Neighbouring output gains may differ by at most one step, plus a small float
                    // allowance.
                    ASSERT_LE (std::fabs (out[i] - out[i - 1]), step + 1.0e-6f) << k;
                }
                reductions[i] = 1.0f - out[i];
            }

            recentReductions.push_back (reductions);
            // Dropping the oldest entry once the deque exceeds capacity keeps the same frames the
            // limiter averages.
            if (static_cast<int> (recentReductions.size()) > capacity)
                recentReductions.pop_front();
            for (int k = 0; k < fixture.bins; ++k)
            {
                double sum = 0.0;
                for (const auto& past : recentReductions)
                    sum += past[static_cast<std::size_t> (k)];
                // Before the window fills, the average is over the frames seen so far, which
                // matches the first-frame budget checked above.
                ASSERT_LE (sum / static_cast<double> (recentReductions.size()), budget + 1.0e-5) << k;
            }
        }
    }
}

// The limiter skips blocks of bins its rules leave alone and keeps a running sum of the history.
// Over the first frames (before any history row is replaced, so the sums are formed in the same
// order) it must give exactly what the plain rules give when applied to every bin.
TEST (ReductionLimiterTest, MatchesThePlainRulesExactly)
{
    // The left-to-right pass raises each bin to at most g below its left neighbour, and the
    // right-to-left pass does the same from the right. A raise in the second pass cannot break
    // what the first pass ensured, so after both every neighbouring pair differs by at most g. No
    // value is ever lowered.
    const auto limitEverySlope = [] (std::vector<float>& p, float g)
    {
        for (std::size_t k = 0; k + 1 < p.size(); ++k)
            p[k + 1] = std::max (p[k + 1], p[k] - g);
        // k-- > 0 tests before decrementing, so the first k is size - 2.
        for (std::size_t k = p.size() - 1; k-- > 0;)
            p[k] = std::max (p[k], p[k + 1] - g);
    };
    for (std::uint8_t mode = 0; mode < 3; ++mode)
        for (const double density : { 0.01, 0.2, 1.0 })
        {
            SCOPED_TRACE (testing::Message() << "mode " << int (mode) << " density " << density);
            LimiterFixture fixture (mode);
            test::NoiseSource noise (700 + mode);
            const float guard = 20.0f;
            // Guard 20 gives a = 0.9, so mode 1 has a step of 0.162 and a budget of 0.18.
            const float a = 1.0f - guard * (0.01f * 0.5f);
            const float g = a * (mode == 0 ? 0.24f : mode == 1 ? 0.18f : 0.10f);
            const float budget = a * (mode == 0 ? 0.28f : mode == 1 ? 0.20f : 0.12f);
            std::vector<std::vector<float>> pastReductions;

            // Exactly historyFrames frames: the window fills but no row is replaced, as the
            // comment above requires.
            for (int frame = 0; frame < ReductionLimiter::historyFrames (mode); ++frame)
            {
                SCOPED_TRACE (frame);
                for (int k = 0; k < fixture.bins; ++k)
                    fixture.guardResult()[k] = (noise.nextBipolar() + 1.0) * 0.5 < density
                                                   ? static_cast<float> (0.5 + 0.5 * noise.nextBipolar())
                                                   : 1.0f;
                std::vector<float> expected (fixture.guardResult(), fixture.guardResult() + fixture.bins);
                limitEverySlope (expected, g);
                const float count = static_cast<float> (pastReductions.size() + 1);
                for (std::size_t k = 0; k < expected.size(); ++k)
                {
                    float spent = 0.0f;
                    for (const auto& past : pastReductions)
                        spent += past[k];
                    const float reduction = 1.0f - expected[k];
                    // Example, mode 1, first frame: count is 1 and nothing is spent. A reduction
                    // of 0.5 exceeds 0.18 and is cut to 0.18 × 1 - 0 = 0.18, giving gain 0.82.
                    if ((spent + reduction) / count > budget)
                        expected[k] = 1.0f - std::min (reduction, std::max (0.0f, budget * count - spent));
                }
                // Budget clamping raises single bins and can leave a step larger than g to a
                // neighbour. This pass only raises gains, so the budget still holds.
                limitEverySlope (expected, g);

                ASSERT_TRUE (fixture.run (guard).valid);
                ASSERT_EQ (fixture.output, expected);
                std::vector<float> reductions (expected.size());
                for (std::size_t k = 0; k < expected.size(); ++k)
                    reductions[k] = 1.0f - expected[k];
                // The reference builds its own history from the expected reductions, so any drift
                // from the limiter shows up in later frames.
                pastReductions.push_back (reductions);
            }
        }
}

// Each case spoils one thing after a good frame. process must then fail, allocate nothing, write
// unity gain everywhere, and leave the history and lastFrameIndex as that frame left them.
TEST (ReductionLimiterTest, BadInputGivesNoCutAndKeepsTheHistory)
{
    struct Case
    {
        const char* name;
        void (*spoil) (ReductionLimiter&, ExcessCurve&, ConstFloatSpan&);
    };
    // Mode 1 keeps 16 frames, so a write index of 16 and a fill of 17 are each one past their
    // range. Mode 0 and 257 bins do not match the prepared state.
    const Case cases[] = {
        { "invalid input", [] (ReductionLimiter&, ExcessCurve& in, ConstFloatSpan&) { in.valid = false; } },
        { "input of another mode", [] (ReductionLimiter&, ExcessCurve& in, ConstFloatSpan&) { in.mode = 0; } },
        { "input with other bins", [] (ReductionLimiter&, ExcessCurve& in, ConstFloatSpan&) { in.bins = 257; } },
        { "negative frame index", [] (ReductionLimiter&, ExcessCurve& in, ConstFloatSpan&) { in.frameIndex = -1; } },
        { "short guard rows", [] (ReductionLimiter&, ExcessCurve&, ConstFloatSpan& rows) { rows.count -= 1; } },
        { "no guard rows", [] (ReductionLimiter&, ExcessCurve&, ConstFloatSpan& rows) { rows.data = nullptr; } },
        { "not prepared", [] (ReductionLimiter& s, ExcessCurve&, ConstFloatSpan&) { s.prepared = false; } },
        { "write index out of range", [] (ReductionLimiter& s, ExcessCurve&, ConstFloatSpan&) { s.writeIndex = 16; } },
        { "fill out of range", [] (ReductionLimiter& s, ExcessCurve&, ConstFloatSpan&) { s.fill = 17; } },
        { "short history", [] (ReductionLimiter& s, ExcessCurve&, ConstFloatSpan&) { s.history.count -= 1; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LimiterFixture fixture (1);
        fixture.setGuardResult (0.5f);
        // This first frame requests a cut of 0.5, which the 0.20 budget limits to gain 0.8. That
        // leaves nonzero rows in the history and 0.8 in the output.
        fixture.run (0.0f);
        const std::vector<float> historyBefore = fixture.history;
        // Spoiling a copy leaves fixture.state alone. The copy's history span still covers
        // fixture.history, which is what the comparison below inspects.
        ReductionLimiter state = fixture.state;
        ExcessCurve input = fixture.input();
        ConstFloatSpan rows { fixture.rows.data(), static_cast<std::int32_t> (fixture.rows.size()) };
        c.spoil (state, input, rows);

        test::AllocationCounter guard;
        const LimiterOutput out = ReductionLimiter::process (state, input, {}, rows, { fixture.output.data(), fixture.bins });
        EXPECT_EQ (guard.count(), 0u);
        EXPECT_FALSE (out.valid);
        for (float gain : fixture.output)
            ASSERT_EQ (gain, 1.0f);
        EXPECT_EQ (fixture.history, historyBefore);
        EXPECT_EQ (state.lastFrameIndex, 0);
    }
}

// In mode 2, 31 untouched frames leave a budget of 0.12 × 32 = 3.84 for the next frame, so the
// budget cannot be what holds back a cut.
TEST (ReductionLimiterTest, NonFiniteGuardValuesCutNothing)
{
    LimiterFixture fixture (2);
    for (int i = 0; i < 31; ++i)
        fixture.run (0.0f);
    fixture.guardResult()[10] = std::numeric_limits<float>::quiet_NaN();
    fixture.guardResult()[20] = -std::numeric_limits<float>::infinity();
    // A gain above 1 requests no cut.
    fixture.guardResult()[30] = 2.0f;
    ASSERT_TRUE (fixture.run (0.0f).valid);
    // Every bin stays at exactly 1, so none of the three values becomes a cut or is spread to
    // neighbours by the slope step.
    for (float gain : fixture.output)
        ASSERT_EQ (gain, 1.0f);
}

TEST (ReductionLimiterTest, PrepareChecksStorageAndResetEmptiesTheHistory)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (int (mode));
        const int expectedFrames[] = { 8, 16, 32 };
        EXPECT_EQ (ReductionLimiter::historyFrames (mode), expectedFrames[mode]);
        // The history holds one row of bins floats for each kept frame.
        EXPECT_EQ (ReductionLimiter::historyFloats (mode), expectedFrames[mode] * modeGeometry (mode).bins);

        std::vector<float> storage (static_cast<std::size_t> (ReductionLimiter::historyFloats (mode)));
        ReductionLimiter state;
        // One float short of historyFloats is refused and leaves the state unprepared.
        EXPECT_FALSE (ReductionLimiter::prepare (state, mode, 48000.0f, { storage.data(), static_cast<std::int32_t> (storage.size()) - 1 }));
        EXPECT_FALSE (state.prepared);
        // 4 kHz is refused even with enough storage.
        EXPECT_FALSE (ReductionLimiter::prepare (state, mode, 4000.0f, { storage.data(), static_cast<std::int32_t> (storage.size()) }));
    }
    ReductionLimiter state;
    // Mode 3 is out of range.
    EXPECT_FALSE (ReductionLimiter::prepare (state, 3, 48000.0f, { nullptr, 0 }));

    LimiterFixture fixture (1);
    fixture.setGuardResult (0.0f);
    // Five full cuts at guard 60 leave spent reductions that reset must forget.
    for (int i = 0; i < 5; ++i)
        fixture.run (60.0f);
    ReductionLimiter::reset (fixture.state);
    EXPECT_EQ (fixture.state.fill, 0);
    EXPECT_EQ (fixture.state.writeIndex, 0);
    EXPECT_EQ (fixture.state.lastFrameIndex, -1);
    // A fresh history: the first frame is back to the single-frame budget.
    fixture.run (60.0f);
    // Guard 60 gives a = 0.7, and the window now holds only this frame, so 1 - 0.7 × 0.20 = 0.86.
    EXPECT_NEAR (fixture.output[0], 0.86f, 1.0e-6f);
}

} // namespace
} // namespace brindlewood::quenchlet
