/*
 * Checks ResonanceDetector, which turns one spectrum frame's magnitudes into per-bin arrays. These
 * are: magnitudes normalised to the frame's largest valid level, a local mean over neighbouring
 * bins, peakiness against that mean, flux as the rise from the previous frame, attack and release
 * smoothing, and a score built from these. DetectorFixture keeps the detector and frame on the
 * heap, prepares for one mode and rate, and gives the frame that mode's geometry. Its run asserts
 * no allocation and advances the frame index. The tests work values out by hand, then cover
 * continuity breaks, scaling settings, bad input, refused frames, validateState, prepare and
 * reset.
 */
#include "engine/dsp/ResonanceDetector.h"

#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace brindlewood::quenchlet
{
namespace
{

// Rate used by hopMs and by every fixture unless a test passes another.
constexpr float sampleRateHz = 48000.0f;

// Detectors are large records; tests keep them on the heap like the engine does.
struct DetectorFixture
{
    // The frame gets the mode's fftSize, hop and bins and the prepared rate, so it matches the
    // detector's state. RefusesFramesThatDoNotFitTheState alters these one at a time.
    explicit DetectorFixture (std::uint8_t modeToUse, float rate = sampleRateHz)
        : mode (modeToUse), detector (std::make_unique<ResonanceDetector>()), frame (std::make_unique<SpectrumFrame>())
    {
        EXPECT_TRUE (ResonanceDetector::prepare (*detector, mode, rate));
        const ModeGeometry geometry = modeGeometry (mode);
        frame->kind = mode;
        frame->sampleRate = rate;
        frame->fftSize = geometry.fftSize;
        frame->hop = geometry.hop;
        frame->bins = geometry.bins;
    }

    int bins() const { return frame->bins; }

    void setMagnitudes (float value)
    {
        for (int k = 0; k < bins(); ++k)
            frame->magnitude[k] = value;
    }

    // Passing continuous as false tells process that this frame does not follow the previous one
    // (see ABreakInContinuityRestartsRiseAndSmoothing).
    DetectorOutput run (const BandSettings& settings = {}, bool continuous = true)
    {
        test::AllocationCounter guard;
        const DetectorOutput out = ResonanceDetector::process (*detector, settings, mode, *frame, continuous);
        EXPECT_EQ (guard.count(), 0u);
        // frameIndex starts at its default and advances after each call, so the i-th run carries
        // index i, as RandomSpectraKeepTheStateValidAndInRange checks.
        ++frame->frameIndex;
        return out;
    }

    std::uint8_t mode;
    std::unique_ptr<ResonanceDetector> detector;
    std::unique_ptr<SpectrumFrame> frame;
};

// One hop in milliseconds at 48 kHz: the frame period that attack and release times are measured
// against.
double hopMs (std::uint8_t mode)
{
    return modeGeometry (mode).hop * 1000.0 / sampleRateHz;
}

// A single nonzero bin normalises to 1 and all others to 0. The local mean at the peak is then 1
// over its window's bin count, and peakiness equals that count. Windows are 5, 7 and 9 bins for
// modes 0, 1 and 2, that is 2, 3 and 4 bins on each side.
TEST (ResonanceDetectorTest, AnIsolatedPeakStandsOutByTheWidthOfTheLocalWindow)
{
    struct Case
    {
        std::uint8_t mode;
        int peakBin;
        float expectedLocalMean;
        float expectedPeakiness;
    };
    // At bin 0 only one side exists, leaving 3, 4 and 5 bins. Bin 256 in mode 0 and bin 2048 in
    // mode 2 are those modes' last bins, clipped the same way from the other side.
    const Case cases[] = {
        { 0, 100, 1.0f / 5.0f, 5.0f },
        { 1, 100, 1.0f / 7.0f, 7.0f },
        { 2, 100, 1.0f / 9.0f, 9.0f },
        // At the edge the window is clipped and averages only the bins that exist.
        { 0, 0, 1.0f / 3.0f, 3.0f },
        { 1, 0, 1.0f / 4.0f, 4.0f },
        { 2, 0, 1.0f / 5.0f, 5.0f },
        { 0, 256, 1.0f / 3.0f, 3.0f },
        { 2, 2048, 1.0f / 5.0f, 5.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "mode " << int (c.mode) << " bin " << c.peakBin);
        DetectorFixture fixture (c.mode);
        fixture.setMagnitudes (0.0f);
        fixture.frame->magnitude[c.peakBin] = 3.5f;   // any level: the detector normalises

        const DetectorOutput out = fixture.run();
        ASSERT_TRUE (out.valid);
        EXPECT_EQ (out.bins, fixture.bins());
        EXPECT_FLOAT_EQ (out.normalised.data[c.peakBin], 1.0f);
        EXPECT_FLOAT_EQ (out.localMean.data[c.peakBin], c.expectedLocalMean);
        EXPECT_NEAR (out.peakiness.data[c.peakBin], c.expectedPeakiness, 1.0e-5f);
        // Bins beyond the window see nothing of the peak.
        const int far = c.peakBin < 50 ? c.peakBin + 10 : c.peakBin - 10;
        EXPECT_EQ (out.localMean.data[far], 0.0f);
        EXPECT_EQ (out.score.data[far], 0.0f);
    }
}

// At a constant 0.25 every bin normalises to 1 with a local mean of 1, edges included, so
// peakiness is 1 everywhere.
TEST (ResonanceDetectorTest, AFlatSpectrumScoresOnlyItsLevelAndRise)
{
    DetectorFixture fixture (1);
    fixture.setMagnitudes (0.25f);
    const DetectorOutput out = fixture.run();
    ASSERT_TRUE (out.valid);

    // First frame: the whole spectrum rises from nothing, so flux is 1 and smoothing starts at 0.
    const double attackCoefficient = std::exp (-hopMs (1) / BandSettings {}.attackMs);
    // Smoothing starts at 0 with coefficient exp(-hop / attack), so one frame of level 1 reaches 1
    // minus that coefficient.
    const float expectedSmoothed = static_cast<float> (1.0 - attackCoefficient);
    // Bins 0 and 1024 are mode 1's first and last bins, where the windows are clipped.
    for (int k : { 0, 3, 500, 1021, 1024 })
    {
        SCOPED_TRACE (k);
        EXPECT_FLOAT_EQ (out.peakiness.data[k], 1.0f);
        EXPECT_FLOAT_EQ (out.flux.data[k], 1.0f);
        EXPECT_NEAR (out.smoothed.data[k], expectedSmoothed, 1.0e-6f);
        // With flux 1 the expected score is twice the smoothed level. On the next, steady frame
        // flux is 0 and the score equals the smoothed level.
        EXPECT_NEAR (out.score.data[k], expectedSmoothed * 2.0f, 1.0e-6f);
    }

    // Held steady: no more rise, so the score is the smoothed level alone.
    const DetectorOutput steady = fixture.run();
    EXPECT_EQ (steady.flux.data[500], 0.0f);
    EXPECT_FLOAT_EQ (steady.score.data[500], steady.smoothed.data[500]);
}

TEST (ResonanceDetectorTest, SmoothingFollowsAttackAndReleaseTimes)
{
    // Bin 10 holds the frame's largest level throughout; bin 20 steps up to it and back down.
    struct Case
    {
        std::uint8_t mode;
        float attackMs;
        float releaseMs;
    };
    const Case cases[] = { { 0, 8.0f, 80.0f }, { 1, 32.0f, 320.0f }, { 2, 64.0f, 640.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (int (c.mode));
        DetectorFixture fixture (c.mode);
        BandSettings settings;
        settings.attackMs = c.attackMs;
        settings.releaseMs = c.releaseMs;
        fixture.setMagnitudes (0.0f);
        // Bin 10 holds the frame's largest level throughout, so bin 20 normalises to exactly 1
        // while raised and to 0 after it falls.
        fixture.frame->magnitude[10] = 1.0f;
        fixture.frame->magnitude[20] = 1.0f;

        // Whole frames nearest one attack time. The expected value uses those frames' exact
        // elapsed time, so the rounding does not loosen the check.
        const int attackFrames = static_cast<int> (std::lround (c.attackMs / hopMs (c.mode)));
        DetectorOutput out;
        for (int i = 0; i < attackFrames; ++i)
            out = fixture.run (settings);
        const double elapsedMs = attackFrames * hopMs (c.mode);
        // Rising from 0 with c = exp(-hop / attack) per frame gives 1 - c^n after n frames, which
        // equals 1 - exp(-elapsed / attack).
        EXPECT_NEAR (out.smoothed.data[20], 1.0 - std::exp (-elapsedMs / c.attackMs), 1.0e-4);

        const float start = out.smoothed.data[20];
        fixture.frame->magnitude[20] = 0.0f;
        const int releaseFrames = static_cast<int> (std::lround (c.releaseMs / hopMs (c.mode)));
        for (int i = 0; i < releaseFrames; ++i)
            out = fixture.run (settings);
        const double releasedMs = releaseFrames * hopMs (c.mode);
        // A falling level uses the release time: each frame multiplies by exp(-hop / release).
        EXPECT_NEAR (out.smoothed.data[20], start * std::exp (-releasedMs / c.releaseMs), 1.0e-4);
        // A fall is not a rise, so flux stays 0.
        EXPECT_EQ (out.flux.data[20], 0.0f);
    }
}

TEST (ResonanceDetectorTest, ABreakInContinuityRestartsRiseAndSmoothing)
{
    DetectorFixture fixture (1);
    test::NoiseSource noise (7);
    for (int i = 0; i < 20; ++i)
    {
        for (int k = 0; k < fixture.bins(); ++k)
            fixture.frame->magnitude[k] = static_cast<float> (1.0 + noise.nextBipolar());
        // Twenty random frames build up previous levels and smoothing that a break must discard.
        fixture.run();
    }

    const DetectorOutput out = fixture.run ({}, false);
    ASSERT_TRUE (out.valid);
    const float attackGain = static_cast<float> (1.0 - std::exp (-hopMs (1) / BandSettings {}.attackMs));
    for (int k = 0; k < fixture.bins(); ++k)
    {
        // With the previous frame forgotten, the rise is measured from 0 and equals the normalised
        // level.
        ASSERT_EQ (out.flux.data[k], out.normalised.data[k]) << k;
        // Smoothing restarts from 0 with one attack step in every bin, since from 0 every bin is
        // rising.
        ASSERT_NEAR (out.smoothed.data[k], attackGain * out.normalised.data[k], 1.0e-6f) << k;
    }
}

TEST (ResonanceDetectorTest, SensitivityAndFocusScaleTheScore)
{
    struct Case
    {
        float sensitivity;
        float focus;
        float expectedRatio;   // against sensitivity 50, focus 50
    };
    // Ratios against the default score at bin 40: sensitivity 0 removes the score, 100 doubles it,
    // focus 0 halves it, and both at 100 triple it.
    const Case cases[] = { { 0.0f, 50.0f, 0.0f }, { 100.0f, 50.0f, 2.0f }, { 50.0f, 0.0f, 0.5f }, { 100.0f, 100.0f, 3.0f } };

    DetectorFixture reference (0);
    reference.setMagnitudes (0.1f);
    reference.frame->magnitude[40] = 1.0f;
    // Bin 40 at 1 over a floor of 0.1 has a local mean of 0.28 in a 5-bin window, so peakiness is
    // well above 1 and the default score is nonzero.
    const float referenceScore = reference.run().score.data[40];
    ASSERT_GT (referenceScore, 0.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.sensitivity << " " << c.focus);
        DetectorFixture fixture (0);
        fixture.setMagnitudes (0.1f);
        fixture.frame->magnitude[40] = 1.0f;
        BandSettings settings;
        settings.sensitivity = c.sensitivity;
        settings.sharpnessFocus = c.focus;
        // The tolerance is relative to the reference score.
        EXPECT_NEAR (fixture.run (settings).score.data[40], referenceScore * c.expectedRatio, 1.0e-5f * referenceScore);
    }
}

TEST (ResonanceDetectorTest, SilenceAndBadMagnitudesStayFiniteAndValid)
{
    DetectorFixture fixture (2);
    fixture.setMagnitudes (0.0f);
    DetectorOutput out = fixture.run();
    ASSERT_TRUE (out.valid);
    // Silence gives a largest level of 0, yet every score is exactly 0 rather than NaN, and the
    // state stays valid.
    for (int k = 0; k < fixture.bins(); ++k)
        ASSERT_EQ (out.score.data[k], 0.0f) << k;
    EXPECT_TRUE (ResonanceDetector::validateState (*fixture.detector));

    fixture.setMagnitudes (0.5f);
    fixture.frame->magnitude[7] = std::numeric_limits<float>::quiet_NaN();
    fixture.frame->magnitude[8] = std::numeric_limits<float>::infinity();
    fixture.frame->magnitude[9] = -1.0f;
    out = fixture.run();
    ASSERT_TRUE (out.valid);
    // NaN, infinite and negative magnitudes are each stored as 0.
    for (int k : { 7, 8, 9 })
        EXPECT_EQ (out.magnitude.data[k], 0.0f) << k;
    // Bin 100 normalises to 1 against 0.5, so the infinity did not become the frame's largest
    // level.
    EXPECT_FLOAT_EQ (out.normalised.data[100], 1.0f);
    EXPECT_TRUE (ResonanceDetector::validateState (*fixture.detector));
}

TEST (ResonanceDetectorTest, RandomSpectraKeepTheStateValidAndInRange)
{
    for (std::uint8_t mode = 0; mode < 3; ++mode)
    {
        SCOPED_TRACE (int (mode));
        DetectorFixture fixture (mode);
        test::NoiseSource noise (100 + mode);
        for (int i = 0; i < 60; ++i)
        {
            // Noise floor with a few strong peaks at random places; every tenth frame silent.
            const bool isSilentFrame = i % 10 == 9;
            for (int k = 0; k < fixture.bins(); ++k)
                fixture.frame->magnitude[k] = isSilentFrame ? 0.0f : static_cast<float> (0.01 * (1.0 + noise.nextBipolar()));
            for (int p = 0; p < 5 && ! isSilentFrame; ++p)
                fixture.frame->magnitude[noise.nextInt (0, fixture.bins() - 1)] = static_cast<float> (5.0 + 4.0 * noise.nextBipolar());

            BandSettings settings;
            settings.sensitivity = static_cast<float> (50.0 + 50.0 * noise.nextBipolar());
            settings.sharpnessFocus = static_cast<float> (50.0 + 50.0 * noise.nextBipolar());
            // Continuity breaks at frames 16, 33 and 50.
            const DetectorOutput out = fixture.run (settings, i % 17 != 16);
            ASSERT_TRUE (out.valid);
            ASSERT_TRUE (ResonanceDetector::validateState (*fixture.detector)) << "frame " << i;
            // lastFrameIndex follows the frame index through breaks and silent frames alike.
            EXPECT_EQ (fixture.detector->lastFrameIndex, i);
        }
    }
}

TEST (ResonanceDetectorTest, RefusesFramesThatDoNotFitTheState)
{
    struct Case
    {
        const char* name;
        void (*spoil) (ResonanceDetector&, SpectrumFrame&, std::uint8_t&);
    };
    const Case cases[] = {
        { "not prepared", [] (ResonanceDetector& d, SpectrumFrame&, std::uint8_t&) { d.prepared = false; } },
        { "other mode", [] (ResonanceDetector&, SpectrumFrame&, std::uint8_t& m) { m = 2; } },
        { "mode out of range", [] (ResonanceDetector&, SpectrumFrame&, std::uint8_t& m) { m = 3; } },
        { "frame of another kind", [] (ResonanceDetector&, SpectrumFrame& f, std::uint8_t&) { f.kind = 0; } },
        { "frame of another size", [] (ResonanceDetector&, SpectrumFrame& f, std::uint8_t&) { f.fftSize = 4096; } },
        { "frame with other bins", [] (ResonanceDetector&, SpectrumFrame& f, std::uint8_t&) { f.bins = 2049; } },
        { "frame at another rate", [] (ResonanceDetector&, SpectrumFrame& f, std::uint8_t&) { f.sampleRate = 44100.0f; } },
        { "frame with another hop", [] (ResonanceDetector&, SpectrumFrame& f, std::uint8_t&) { f.hop = 256; } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DetectorFixture fixture (1);
        fixture.setMagnitudes (0.5f);
        // The fixture is prepared for mode 1. Each case changes the detector, the frame or the
        // mode passed to process so that they no longer agree.
        std::uint8_t mode = 1;
        c.spoil (*fixture.detector, *fixture.frame, mode);
        test::AllocationCounter guard;
        const DetectorOutput out = ResonanceDetector::process (*fixture.detector, {}, mode, *fixture.frame, true);
        EXPECT_EQ (guard.count(), 0u);
        EXPECT_FALSE (out.valid);
        EXPECT_EQ (out.score.data, nullptr);
        // A refused frame leaves no trace. normalised[5] stays 0, although a frame of constant 0.5
        // would have normalised it to 1.
        EXPECT_EQ (fixture.detector->lastFrameIndex, -1);
        EXPECT_EQ (fixture.detector->normalised[5], 0.0f);
    }
}

TEST (ResonanceDetectorValidateTest, PreparedStatesAreValidAtEveryRate)
{
    // Bin frequencies must match in the highest bins too, at the highest rates.
    for (const float rate : { 8000.0f, 22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 176400.0f, 192000.0f, 384000.0f })
        for (std::uint8_t mode = 0; mode < 3; ++mode)
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, mode " << int (mode));
            DetectorFixture fixture (mode, rate);
            EXPECT_TRUE (ResonanceDetector::validateState (*fixture.detector));
            const int last = fixture.bins() - 1;
            // The last bin lies at half the rate, to within a millionth of the rate.
            EXPECT_NEAR (fixture.detector->binHz[last], rate / 2.0, rate * 1.0e-6);
            fixture.setMagnitudes (0.5f);
            fixture.run();
            EXPECT_TRUE (ResonanceDetector::validateState (*fixture.detector));
        }
}

TEST (ResonanceDetectorValidateTest, CatchesEveryKindOfDamage)
{
    struct Case
    {
        const char* name;
        void (*spoil) (ResonanceDetector&);
        bool expectedValid;
    };
    // A valid state is prepared, has a mode below 3, a rate from 8000 to 384000 Hz, and its mode's
    // fftSize, hop and bins. lastFrameIndex is at most INT64_MAX - 2, values are finite, and
    // normalised, flux, previous and local mean are at most 1. Peakiness and smoothed are not
    // negative, and bin frequencies are exact. The arrays reach index 2048, and entries beyond the
    // bins must be zero, where -0.0 also fails.
    const Case cases[] = {
        { "untouched", [] (ResonanceDetector&) {}, true },
        { "not prepared", [] (ResonanceDetector& d) { d.prepared = false; }, false },
        { "mode 3", [] (ResonanceDetector& d) { d.mode = 3; }, false },
        { "rate below range", [] (ResonanceDetector& d) { d.sampleRate = 7999.0f; }, false },
        { "rate above range", [] (ResonanceDetector& d) { d.sampleRate = 384001.0f; }, false },
        { "fft size of another mode", [] (ResonanceDetector& d) { d.fftSize = 4096; }, false },
        { "hop", [] (ResonanceDetector& d) { d.hop = 256; }, false },
        { "bins", [] (ResonanceDetector& d) { d.bins = 1024; }, false },
        { "last frame at the limit", [] (ResonanceDetector& d) { d.lastFrameIndex = INT64_MAX - 2; }, true },
        { "last frame past the limit", [] (ResonanceDetector& d) { d.lastFrameIndex = INT64_MAX - 1; }, false },
        { "NaN score", [] (ResonanceDetector& d) { d.score[3] = std::numeric_limits<float>::quiet_NaN(); }, false },
        { "negative peakiness", [] (ResonanceDetector& d) { d.peakiness[3] = -0.5f; }, false },
        { "infinite magnitude", [] (ResonanceDetector& d) { d.magnitude[3] = INFINITY; }, false },
        { "normalised above 1", [] (ResonanceDetector& d) { d.normalised[3] = 1.5f; }, false },
        { "smoothed below 0", [] (ResonanceDetector& d) { d.smoothed[1024] = -0.01f; }, false },
        { "flux above 1", [] (ResonanceDetector& d) { d.flux[0] = 1.01f; }, false },
        { "previous above 1", [] (ResonanceDetector& d) { d.previousNormalised[7] = 2.0f; }, false },
        { "local mean above 1", [] (ResonanceDetector& d) { d.localMean[7] = 1.5f; }, false },
        { "bin frequency off", [] (ResonanceDetector& d) { d.binHz[1000] += 0.01f; }, false },
        { "leftover above bins", [] (ResonanceDetector& d) { d.score[1025] = 1.0f; }, false },
        { "leftover at the end", [] (ResonanceDetector& d) { d.binHz[2048] = 24000.0f; }, false },
        { "negative zero above bins", [] (ResonanceDetector& d) { d.flux[1500] = -0.0f; }, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        DetectorFixture fixture (1);
        fixture.setMagnitudes (0.5f);
        // A peak at bin 300 gives the state non-uniform values before each spoil.
        fixture.frame->magnitude[300] = 2.0f;
        fixture.run();
        c.spoil (*fixture.detector);
        EXPECT_EQ (ResonanceDetector::validateState (*fixture.detector), c.expectedValid);
    }
}

TEST (ResonanceDetectorTest, PrepareRefusesBadModesAndRatesAndResetForgetsFrames)
{
    auto detector = std::make_unique<ResonanceDetector>();
    EXPECT_FALSE (ResonanceDetector::prepare (*detector, 3, 48000.0f));
    EXPECT_FALSE (ResonanceDetector::prepare (*detector, 0, 7999.0f));
    // A NaN rate is refused like an out-of-range one.
    EXPECT_FALSE (ResonanceDetector::prepare (*detector, 0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE (detector->prepared);
    // An unprepared detector never validates.
    EXPECT_FALSE (ResonanceDetector::validateState (*detector));

    DetectorFixture fixture (0);
    fixture.setMagnitudes (0.3f);
    fixture.run();
    fixture.run();
    // Reset forgets the frame index, smoothing and previous levels but keeps the prepared
    // geometry. Bin 10 stays at 10 × 48000 / 512 = 937.5 Hz, and the state still validates.
    ResonanceDetector::reset (*fixture.detector);
    EXPECT_EQ (fixture.detector->lastFrameIndex, -1);
    EXPECT_EQ (fixture.detector->smoothed[10], 0.0f);
    EXPECT_EQ (fixture.detector->previousNormalised[10], 0.0f);
    EXPECT_FLOAT_EQ (fixture.detector->binHz[10], 10.0f * 48000.0f / 512.0f);
    EXPECT_TRUE (ResonanceDetector::validateState (*fixture.detector));
}

} // namespace
} // namespace brindlewood::quenchlet
