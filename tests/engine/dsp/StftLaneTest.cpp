/*
 * Exercises the Quality and Deep STFT lanes through one typed fixture that prepares each at 48 kHz
 * and feeds a seeded test signal one hop at a time. analyse takes exactly one hop of finite
 * samples, warms up for three hops and then fills a SpectrumFrame on every hop. resynthesise takes
 * that frame plus a GainCurve with the same geometry and frame index, and writes one hop of
 * output. Frames must be resynthesised strictly in analysis order, and any refusal leaves the
 * output and the expected index as they were until reset. AllocationCounter guards check that the
 * per-hop calls never allocate.
 */
#include "engine/dsp/StftLane.h"

#include "helpers/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

constexpr float testRateHz = 48000.0f;

// The mt19937 generator is seeded, so the same seed gives the same signal on every run. Peaks stay
// within 0.3 + 0.4 + 0.2 = 0.9.
std::vector<float> makeTestSignal (std::size_t length, unsigned seed)
{
    // Noise plus two sines: broadband, so a wrong delay or gain cannot hide.
    std::mt19937 generator (seed);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    std::vector<float> samples (length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto t = static_cast<double> (i) / static_cast<double> (testRateHz);
        samples[i] = noise (generator) + static_cast<float> (0.4 * std::sin (2.0 * 3.14159265358979 * 441.0 * t)
                                                             + 0.2 * std::sin (2.0 * 3.14159265358979 * 9876.5 * t));
    }
    return samples;
}

/** A gain curve for the lane's next frame, viewing `values`. */
GainCurve curveFor (const StftLane& lane, const std::vector<float>& values, std::int64_t frameIndex)
{
    // Every geometry field is copied from the lane, so the curve matches unless a test changes a
    // field. gains only views values, which must outlive the curve.
    GainCurve curve;
    curve.valid = true;
    curve.mode = lane.constants().kind;
    curve.sampleRate = lane.getSampleRate();
    curve.fftSize = lane.constants().fftSize;
    curve.hop = lane.constants().hop;
    curve.bins = lane.bins();
    curve.frameIndex = frameIndex;
    curve.gains = { values.data(), static_cast<std::int32_t> (values.size()) };
    return curve;
}

template <typename Lane>
class StftLaneTest : public testing::Test
{
protected:
    // The geometry is a compile-time constant of each lane type; bins follows from it as fftSize /
    // 2 + 1.
    static constexpr StftLaneConstants geometry = Lane::geometry;
    static constexpr std::int32_t hop = Lane::geometry.hop;
    static constexpr std::int32_t fftSize = Lane::geometry.fftSize;
    static constexpr std::int32_t bins = fftSize / 2 + 1;

    void SetUp() override
    {
        lane = std::make_unique<Lane>();
        frame = std::make_unique<SpectrumFrame>();
        // 0 means accepted. The ASSERT stops the test here rather than let it run on an unprepared
        // lane.
        ASSERT_EQ (lane->prepare (geometry.kind, testRateHz), 0);
    }

    /** Runs `input` hop by hop through analyse and, for every produced frame, resynthesise with
        a constant gain. Output hops line up with input hops; warm-up hops stay 0. */
    std::vector<float> runConstantGain (const std::vector<float>& input, float gain)
    {
        std::vector<float> output (input.size(), 0.0f);
        // The gains are allocated before the guard, so only the lane's own work is counted.
        const std::vector<float> gains (static_cast<std::size_t> (bins), gain);
        test::AllocationCounter guard;
        // A trailing partial hop is skipped, because analyse accepts exactly hop samples.
        for (std::size_t start = 0; start + hop <= input.size(); start += hop)
        {
            const auto analysis = lane->analyse ({ input.data() + start, hop }, *frame);
            EXPECT_TRUE (analysis.ok);
            // Warm-up hops leave their output slice at 0.
            if (! analysis.produced)
                continue;
            // Taking analysis.frameIndex keeps the curve matched to the frame the lane expects
            // next.
            const auto result = lane->resynthesise (*frame, curveFor (*lane, gains, analysis.frameIndex),
                                                    { output.data() + start, hop });
            EXPECT_TRUE (result.ok);
            EXPECT_EQ (result.samplesWritten, hop);
        }
        EXPECT_EQ (guard.count(), 0u);
        return output;
    }

    /** Analyses hops of `input` until a frame is produced; returns its analysis. */
    LaneAnalysis analyseUntilProduced (const std::vector<float>& input, std::size_t& start)
    {
        LaneAnalysis analysis;
        // Advances start past every consumed hop, including the one that produced, so the caller
        // can continue from there. If the input runs out first, a default analysis with produced
        // false is returned.
        while (! analysis.produced && start + hop <= input.size())
        {
            analysis = lane->analyse ({ input.data() + start, hop }, *frame);
            start += hop;
        }
        return analysis;
    }

    std::unique_ptr<Lane> lane;
    std::unique_ptr<SpectrumFrame> frame;
};

using LaneTypes = testing::Types<QualityStftLane, DeepStftLane>;
TYPED_TEST_SUITE (StftLaneTest, LaneTypes);

TYPED_TEST (StftLaneTest, PrepareAcceptsOnlyItsOwnKindAndSupportedRates)
{
    struct PrepareCase
    {
        // Added after casting to uint8_t, so -1 and +1 give the neighbouring kinds, which the lane
        // must refuse.
        int kindOffset;   // added to the lane's kind
        float rateHz;
        // 0 for accepted, 1 for refused.
        std::int32_t expected;
    };
    const PrepareCase cases[] = {
        { 0, 8000.0f, 0 },
        { 0, 384000.0f, 0 },
        { 0, 44100.0f, 0 },
        { 1, 48000.0f, 1 },
        { -1, 48000.0f, 1 },
        { 0, 7999.0f, 1 },
        { 0, 384001.0f, 1 },
        { 0, std::numeric_limits<float>::quiet_NaN(), 1 },
        { 0, std::numeric_limits<float>::infinity(), 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "kind offset " << c.kindOffset << " rate " << c.rateHz);
        // A fresh lane for each case, so an earlier acceptance cannot mask a later refusal.
        TypeParam fresh;
        const auto kind = static_cast<std::uint8_t> (this->geometry.kind + c.kindOffset);
        EXPECT_EQ (fresh.prepare (kind, c.rateHz), c.expected);
        EXPECT_EQ (fresh.isPrepared(), c.expected == 0);
    }

    // A refused re-prepare leaves a prepared lane as it was.
    EXPECT_EQ (this->lane->prepare (this->geometry.kind, 1.0f), 1);
    EXPECT_TRUE (this->lane->isPrepared());
    EXPECT_EQ (this->lane->getSampleRate(), testRateHz);
}

TYPED_TEST (StftLaneTest, WarmsUpForThreeHopsThenProducesConsecutiveFrames)
{
    const auto hop = this->hop;
    const auto input = makeTestSignal (static_cast<std::size_t> (hop) * 6, 1u);

    for (int call = 0; call < 6; ++call)
    {
        SCOPED_TRACE (testing::Message() << "call " << call);
        LaneAnalysis analysis;
        {
            test::AllocationCounter guard;
            analysis = this->lane->analyse ({ input.data() + call * hop, hop }, *this->frame);
            EXPECT_EQ (guard.count(), 0u);
        }
        EXPECT_TRUE (analysis.ok);
        EXPECT_EQ (analysis.mode, this->geometry.kind);
        EXPECT_EQ (analysis.fftSize, this->fftSize);
        EXPECT_EQ (analysis.hop, hop);
        EXPECT_EQ (analysis.bins, this->bins);
        EXPECT_EQ (analysis.sampleRate, testRateHz);
        // With a hop of 512, for example, pendingSamples reads 512, 1024 and 1536 over the three
        // warm-up calls. The fourth call produces frame 0 starting at sample 0 and clears the
        // count.
        if (call < 3)
        {
            EXPECT_FALSE (analysis.produced);
            EXPECT_EQ (analysis.pendingSamples, (call + 1) * hop);
            EXPECT_EQ (analysis.frameIndex, 0);
        }
        else
        {
            EXPECT_TRUE (analysis.produced);
            EXPECT_EQ (analysis.pendingSamples, 0);
            EXPECT_EQ (analysis.frameIndex, call - 3);
            // Frame k starts at sample k * hop of the input.
            EXPECT_EQ (this->frame->startSample, static_cast<std::int64_t> (call - 3) * hop);
            EXPECT_TRUE (SpectrumFrame::isValid (*this->frame));
        }
    }
}

TYPED_TEST (StftLaneTest, AnalyseRefusesBadInputWithoutTouchingTheFrameEngine)
{
    const auto hop = this->hop;
    // One sample more than a hop, so the hop + 1 case still reads valid memory.
    auto input = makeTestSignal (static_cast<std::size_t> (hop) + 1, 2u);

    // A sentinel value that a refused call must not overwrite.
    this->frame->magnitude[0] = 123.0f;
    const auto expectRefused = [this] (const LaneAnalysis& a) {
        EXPECT_FALSE (a.ok);
        EXPECT_FALSE (a.produced);
        // A refused analysis reports mode 0 and no pending samples, not the lane's own values.
        EXPECT_EQ (a.mode, 0);
        EXPECT_EQ (a.pendingSamples, 0);
        EXPECT_EQ (this->frame->magnitude[0], 123.0f) << "output frame untouched";
    };

    test::AllocationCounter guard;
    expectRefused (this->lane->analyse ({ input.data(), hop - 1 }, *this->frame));
    expectRefused (this->lane->analyse ({ input.data(), hop + 1 }, *this->frame));
    expectRefused (this->lane->analyse ({ nullptr, hop }, *this->frame));
    // A single non-finite sample refuses the whole hop.
    input[5] = std::numeric_limits<float>::quiet_NaN();
    expectRefused (this->lane->analyse ({ input.data(), hop }, *this->frame));
    input[5] = std::numeric_limits<float>::infinity();
    expectRefused (this->lane->analyse ({ input.data(), hop }, *this->frame));
    EXPECT_EQ (guard.count(), 0u);

    // None of the refusals counted towards the warm-up.
    input[5] = 0.0f;
    // Exactly one hop pending shows that none of the refusals advanced the warm-up.
    EXPECT_EQ (this->lane->analyse ({ input.data(), hop }, *this->frame).pendingSamples, hop);

    TypeParam unprepared;
    this->frame->magnitude[0] = 123.0f;
    expectRefused (unprepared.analyse ({ input.data(), hop }, *this->frame));
}

TYPED_TEST (StftLaneTest, UnitGainReconstructsTheInputDelayedByFftSizeMinusHop)
{
    const auto hop = static_cast<std::size_t> (this->hop);
    // For example, fftSize 2048 and hop 512 give a delay of 1536, so output[3072] is compared with
    // input[1536].
    const auto delay = static_cast<std::size_t> (this->fftSize - this->hop);
    const auto input = makeTestSignal (hop * 24, 3u);
    const auto output = this->runConstantGain (input, 1.0f);

    // Hops 3..5 hold the first frames, whose overlap-add is not yet full; from hop 6 on the
    // output is the input delayed by N - hop.
    float worstError = 0.0f;
    for (std::size_t i = 6 * hop; i < output.size(); ++i)
        worstError = std::max (worstError, std::abs (output[i] - input[i - delay]));
    // Measured: 3e-7 (inputs within about +-1).
    EXPECT_LT (worstError, 1.0e-6f);

    // The first produced hop is the start of the input faded in by the partial overlap-add.
    float firstHopError = 0.0f;
    for (std::size_t i = 3 * hop; i < 4 * hop; ++i)
        firstHopError = std::max (firstHopError, std::abs (output[i] - input[i - delay]));
    // Requiring a visible error here shows that the first hops really are incomplete, which is why
    // the exact check starts at hop 6.
    EXPECT_GT (firstHopError, 1.0e-2f);

    // Any other delay is clearly wrong.
    for (const auto otherDelay : { delay - 1, delay + 1, delay + hop, delay - hop })
    {
        float error = 0.0f;
        for (std::size_t i = 6 * hop; i < output.size(); ++i)
            error = std::max (error, std::abs (output[i] - input[i - otherDelay]));
        // Each wrong alignment must miss by far more than the 1e-6 tolerance, so the delay check
        // above cannot pass by chance on this broadband signal.
        EXPECT_GT (error, 0.05f) << "delay " << otherDelay;
    }
}

// A lane resynthesises the record its own analysis filled by scaling its complex spectrum; any
// other record (here a copy of the same frames) through magnitudes and phases. Both give the
// same output.
TYPED_TEST (StftLaneTest, ItsOwnFrameAndACopyResynthesiseAlike)
{
    const auto hop = static_cast<std::size_t> (this->hop);
    const auto input = makeTestSignal (hop * 16, 6u);
    // The second lane analyses the same input in lockstep, so its frames carry the same indices as
    // this lane's.
    TypeParam other;
    ASSERT_EQ (other.prepare (this->geometry.kind, testRateHz), 0);
    auto copy = std::make_unique<SpectrumFrame>();
    std::vector<float> gains (static_cast<std::size_t> (this->bins));
    for (std::size_t k = 0; k < gains.size(); ++k)
        gains[k] = 0.2f + 0.8f * static_cast<float> (k % 5) / 4.0f;
    std::vector<float> own (input.size(), 0.0f), copied (input.size(), 0.0f);

    for (std::size_t start = 0; start + hop <= input.size(); start += hop)
    {
        const auto analysis = this->lane->analyse ({ input.data() + start, this->hop }, *this->frame);
        ASSERT_TRUE (other.analyse ({ input.data() + start, this->hop }, *copy).ok);
        if (! analysis.produced)
            continue;
        const auto spare = *copy;   // the other lane resynthesises a record it did not fill
        ASSERT_TRUE (this->lane->resynthesise (*this->frame, curveFor (*this->lane, gains, analysis.frameIndex),
                                               { own.data() + start, this->hop }).ok);
        ASSERT_TRUE (other.resynthesise (spare, curveFor (other, gains, analysis.frameIndex),
                                         { copied.data() + start, this->hop }).ok);
    }

    float worstError = 0.0f;
    for (std::size_t i = 0; i < input.size(); ++i)
        worstError = std::max (worstError, std::abs (own[i] - copied[i]));
    // Measured: 1.2e-7.
    EXPECT_LT (worstError, 5e-7f);
}

TYPED_TEST (StftLaneTest, HalfGainHalvesTheDelayedInput)
{
    const auto hop = static_cast<std::size_t> (this->hop);
    const auto delay = static_cast<std::size_t> (this->fftSize - this->hop);
    const auto input = makeTestSignal (hop * 16, 4u);
    // A constant gain of 0.5 must scale the delayed input exactly and change nothing else.
    const auto output = this->runConstantGain (input, 0.5f);

    float worstError = 0.0f;
    for (std::size_t i = 6 * hop; i < output.size(); ++i)
        worstError = std::max (worstError, std::abs (output[i] - 0.5f * input[i - delay]));
    // Measured: 1.2e-7.
    EXPECT_LT (worstError, 1.0e-6f);
}

TYPED_TEST (StftLaneTest, RefusedCurvesLeaveOutputAndLaneUntouchedUntilReset)
{
    const auto hop = this->hop;
    const auto input = makeTestSignal (static_cast<std::size_t> (hop) * 12, 5u);
    std::size_t start = 0;
    auto analysis = this->analyseUntilProduced (input, start);
    ASSERT_TRUE (analysis.produced);
    ASSERT_EQ (analysis.frameIndex, 0);

    const std::vector<float> unity (static_cast<std::size_t> (this->bins), 1.0f);
    auto aboveOne = unity;
    // A single bin at 1.0001 is enough to push the curve above the limit of 1.
    aboveOne[7] = 1.0001f;
    auto withNan = unity;
    withNan[this->bins - 1] = std::numeric_limits<float>::quiet_NaN();
    auto negative = unity;
    negative[0] = -0.1f;
    // One entry shorter than bins.
    const std::vector<float> tooShort (static_cast<std::size_t> (this->bins - 1), 1.0f);

    struct CurveCase
    {
        const char* name;
        GainCurve curve;
    };
    // Every case matches frame 0 in all but one field, so each row tests a single check.
    auto wrongIndex = curveFor (*this->lane, unity, 1);
    auto invalid = curveFor (*this->lane, unity, 0);
    invalid.valid = false;
    auto wrongMode = curveFor (*this->lane, unity, 0);
    // 3 - kind turns 1 into 2 and 2 into 1, giving the other lane's kind.
    wrongMode.mode = static_cast<std::uint8_t> (3 - this->geometry.kind);
    auto wrongRate = curveFor (*this->lane, unity, 0);
    wrongRate.sampleRate = 44100.0f;
    auto wrongBins = curveFor (*this->lane, unity, 0);
    // bins is lowered while the span keeps its full length, so the count field itself is checked.
    wrongBins.bins = this->bins - 1;
    auto nullSpan = curveFor (*this->lane, unity, 0);
    nullSpan.gains.data = nullptr;
    const CurveCase cases[] = {
        { "frame index differs", wrongIndex },
        { "gain above 1", curveFor (*this->lane, aboveOne, 0) },
        { "NaN gain", curveFor (*this->lane, withNan, 0) },
        { "negative gain", curveFor (*this->lane, negative, 0) },
        { "span too short", curveFor (*this->lane, tooShort, 0) },
        { "not valid", invalid },
        { "other mode", wrongMode },
        { "other rate", wrongRate },
        { "other bins", wrongBins },
        { "null span", nullSpan },
    };

    // Any write to the output would replace this value.
    constexpr float sentinel = 7.0f;
    std::vector<float> output (static_cast<std::size_t> (hop), sentinel);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneResynthesis result;
        {
            test::AllocationCounter guard;
            result = this->lane->resynthesise (*this->frame, c.curve, { output.data(), hop });
            EXPECT_EQ (guard.count(), 0u);
        }
        EXPECT_FALSE (result.ok);
        EXPECT_FALSE (result.produced);
        // Unlike a refused analysis, a refused resynthesis still reports the lane's own kind.
        EXPECT_EQ (result.mode, this->geometry.kind);
        EXPECT_EQ (result.samplesWritten, 0);
        EXPECT_EQ (this->lane->getExpectedIndex(), 0);
        EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float s) { return s == sentinel; }));
    }

    // Frame 0 was never resynthesised, so frame 1 is refused even with a perfect curve.
    analysis = this->lane->analyse ({ input.data() + start, hop }, *this->frame);
    start += static_cast<std::size_t> (hop);
    ASSERT_EQ (analysis.frameIndex, 1);
    EXPECT_FALSE (this->lane->resynthesise (*this->frame, curveFor (*this->lane, unity, 1), { output.data(), hop }).ok);
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (float s) { return s == sentinel; }));

    // Reset recovers fully: warm-up again, frames restart at index 0 and resynthesise.
    test::AllocationCounter guard;
    // The guard also covers reset, so resetting must not allocate either.
    this->lane->reset();
    EXPECT_EQ (this->lane->getExpectedIndex(), 0);
    // -1 means no frame has been synthesised yet.
    EXPECT_EQ (this->lane->getLastSynthesised(), -1);
    // Continues from where the input was left off; the warm-up takes three hops again before frame
    // 0.
    analysis = this->analyseUntilProduced (input, start);
    ASSERT_TRUE (analysis.produced);
    EXPECT_EQ (analysis.frameIndex, 0);
    EXPECT_TRUE (this->lane->resynthesise (*this->frame, curveFor (*this->lane, unity, 0), { output.data(), hop }).ok);
    EXPECT_EQ (this->lane->getExpectedIndex(), 1);
    EXPECT_EQ (guard.count(), 0u);
}

TYPED_TEST (StftLaneTest, RefusesFramesThatAreNotTheNextAnalysedFrame)
{
    const auto hop = this->hop;
    const auto input = makeTestSignal (static_cast<std::size_t> (hop) * 8, 6u);
    std::size_t start = 0;
    ASSERT_TRUE (this->analyseUntilProduced (input, start).produced);

    const std::vector<float> unity (static_cast<std::size_t> (this->bins), 1.0f);
    const auto curve = curveFor (*this->lane, unity, 0);
    std::vector<float> output (static_cast<std::size_t> (hop), 7.0f);

    struct FrameCase
    {
        const char* name;
        // A plain function pointer is enough because the tampering lambdas capture nothing.
        void (*tamper) (SpectrumFrame&);
    };
    // Each row breaks one property of a frame the lane would otherwise accept. The off-grid row
    // moves start and centre together, so the frame still passes isValid and only the lane's
    // hop-grid check refuses it. The skips-ahead row is a self-consistent frame 1, refused only
    // because it comes out of order.
    const FrameCase cases[] = {
        { "other kind", [] (SpectrumFrame& f) { f.kind = static_cast<std::uint8_t> (3 - f.kind); } },
        { "other rate", [] (SpectrumFrame& f) { f.sampleRate = 44100.0f; } },
        { "start sample off the hop grid", [] (SpectrumFrame& f) { f.startSample += 1; f.centreSample += 1; } },
        { "negative magnitude", [] (SpectrumFrame& f) { f.magnitude[3] = -1.0f; } },
        { "NaN phase", [] (SpectrumFrame& f) { f.phase[3] = std::numeric_limits<float>::quiet_NaN(); } },
        { "skips ahead", [] (SpectrumFrame& f) { f.frameIndex = 1; f.startSample = f.hop; f.centreSample = f.hop + f.fftSize / 2; } },
    };
    auto tampered = std::make_unique<SpectrumFrame>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        *tampered = *this->frame;
        c.tamper (*tampered);
        auto tamperedCurve = curve;
        // The curve follows the tampered index, so only the fault in the frame can cause the
        // refusal.
        tamperedCurve.frameIndex = tampered->frameIndex;
        EXPECT_FALSE (this->lane->resynthesise (*tampered, tamperedCurve, { output.data(), hop }).ok);
        EXPECT_EQ (output[0], 7.0f);
    }

    // A wrongly sized output is refused too; the untampered frame still goes through after all that.
    EXPECT_FALSE (this->lane->resynthesise (*this->frame, curve, { output.data(), hop - 1 }).ok);
    EXPECT_FALSE (this->lane->resynthesise (*this->frame, curve, { nullptr, hop }).ok);
    // Success after all those refusals shows that none of them moved the expected index.
    const auto result = this->lane->resynthesise (*this->frame, curve, { output.data(), hop });
    EXPECT_TRUE (result.ok);
    EXPECT_EQ (result.frameIndex, 0);
    EXPECT_EQ (result.samplesWritten, hop);

    // The same frame twice is refused: the lane now expects index 1.
    EXPECT_FALSE (this->lane->resynthesise (*this->frame, curve, { output.data(), hop }).ok);
}

TYPED_TEST (StftLaneTest, ResetAndRePrepareGiveTheSameOutputAsAFreshLane)
{
    const auto hop = static_cast<std::size_t> (this->hop);
    const auto input = makeTestSignal (hop * 10, 8u);
    // Run on the freshly prepared lane; this is the reference the later runs must match bit for
    // bit.
    const auto first = this->runConstantGain (input, 0.8f);

    this->lane->reset();
    // Exact vector equality, so reset must clear every piece of history that affects the output.
    EXPECT_EQ (this->runConstantGain (input, 0.8f), first);

    // Preparing an already prepared lane again with the same kind and rate is accepted and gives
    // the same output as a fresh lane.
    ASSERT_EQ (this->lane->prepare (this->geometry.kind, testRateHz), 0);
    EXPECT_EQ (this->runConstantGain (input, 0.8f), first);

    this->lane->release();
    EXPECT_FALSE (this->lane->isPrepared());
    EXPECT_FALSE (this->lane->analyse ({ input.data(), this->hop }, *this->frame).ok);
    this->lane->reset();   // no effect on a released lane
    EXPECT_FALSE (this->lane->isPrepared());
    ASSERT_EQ (this->lane->prepare (this->geometry.kind, testRateHz), 0);
    EXPECT_EQ (this->runConstantGain (input, 0.8f), first);
}

TYPED_TEST (StftLaneTest, AppliedGainsAreKeptForInspection)
{
    const auto hop = this->hop;
    const auto input = makeTestSignal (static_cast<std::size_t> (hop) * 4, 9u);
    std::size_t start = 0;
    ASSERT_TRUE (this->analyseUntilProduced (input, start).produced);

    std::vector<float> ramp (static_cast<std::size_t> (this->bins));
    for (std::size_t k = 0; k < ramp.size(); ++k)
        ramp[k] = static_cast<float> (k) / static_cast<float> (ramp.size() - 1);
    std::vector<float> output (static_cast<std::size_t> (hop));
    ASSERT_TRUE (this->lane->resynthesise (*this->frame, curveFor (*this->lane, ramp, 0), { output.data(), hop }).ok);

    // getGains points at maxBins entries, and the same pointer is read again after reset.
    const float* gains = this->lane->getGains();
    EXPECT_TRUE (std::equal (ramp.begin(), ramp.end(), gains));
    // Entries from bins up to maxBins stay at unity gain.
    EXPECT_TRUE (std::all_of (gains + this->bins, gains + maxBins, [] (float g) { return g == 1.0f; }));

    this->lane->reset();
    // Reset restores unity gain in every entry.
    EXPECT_TRUE (std::all_of (gains, gains + maxBins, [] (float g) { return g == 1.0f; }));
}

} // namespace
} // namespace brindlewood::quenchlet
