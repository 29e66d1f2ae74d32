#include "engine/dsp/LiveSliceBank.h"

#include "engine/dsp/Radix2Fft.h"
#include "helpers/AllocationCounter.h"
#include "helpers/Signals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

constexpr int hop = LiveSliceBank::hop;
constexpr int bins = LiveSliceBank::bins;
// The bank may never raise a band's level by more than this.
constexpr double boostToleranceDb = 0.1;

/** A Live gain curve at `rateHz` viewing `gains` (bins values). */
GainCurve liveCurve (const std::vector<float>& gains, float rateHz, std::int64_t frameIndex = 0)
{
    GainCurve curve;
    curve.valid = true;
    curve.mode = 0;
    curve.sampleRate = rateHz;
    curve.fftSize = LiveSliceBank::fftSize;
    curve.hop = hop;
    curve.bins = bins;
    curve.frameIndex = frameIndex;
    curve.gains = { gains.data(), static_cast<std::int32_t> (gains.size()) };
    return curve;
}

/** The curves are drawn in 32 stretches of 8 or 9 bins. */
constexpr int stretchCount = 32;

/** First bin of a stretch. */
int stretchFirstBin (int stretch)
{
    return bins * stretch / stretchCount;
}

/** Ways of drawing a random gain curve: every shape a detector might produce, and the worst case
    (every bin fully cut). */
enum class CurveShape
{
    PerBin,       // every bin uniform in 0..1
    PerStretch,   // each stretch of 8 or 9 bins untouched, fully cut or somewhere between
    Sparse,       // mostly 1 with a few deep notches
    AllCut        // every bin 0
};

void drawCurve (CurveShape shape, test::NoiseSource& random, std::vector<float>& gains)
{
    gains.assign (bins, 1.0f);
    const auto unit = [&random] { return static_cast<float> ((random.nextBipolar() + 1.0) * 0.5); };
    switch (shape)
    {
        case CurveShape::PerBin:
            for (auto& g : gains)
                g = unit();
            break;
        case CurveShape::PerStretch:
            for (int s = 0; s < stretchCount; ++s)
            {
                const int choice = random.nextInt (0, 2);
                const float g = choice == 0 ? 1.0f : (choice == 1 ? 0.0f : unit());
                std::fill (gains.begin() + stretchFirstBin (s), gains.begin() + stretchFirstBin (s + 1), g);
            }
            break;
        case CurveShape::Sparse:
            for (int notch = 0; notch < 4; ++notch)
                gains[static_cast<std::size_t> (random.nextInt (0, bins - 1))] = 0.1f * unit();
            break;
        case CurveShape::AllCut:
            std::fill (gains.begin(), gains.end(), 0.0f);
            break;
    }
}

/** Runs two lanes through the bank hop by hop; curveForHop fills the two lanes' gains for each
    hop. Counts allocations inside process. */
struct BankRun
{
    LiveSliceBank bank;
    float rateHz = 48000.0f;
    std::size_t allocations = 0;

    void run (const std::vector<float>& in1, const std::vector<float>& in2,
              std::vector<float>& out1, std::vector<float>& out2,
              const std::function<void (int hopIndex, std::vector<float>&, std::vector<float>&)>& curveForHop,
              int callSize = hop)
    {
        out1.assign (in1.size(), 0.0f);
        out2.assign (in2.size(), 0.0f);
        std::vector<float> gains1 (bins, 1.0f), gains2 (bins, 1.0f);
        int hopIndex = 0;
        for (std::size_t start = 0; start < in1.size(); start += static_cast<std::size_t> (callSize), ++hopIndex)
        {
            curveForHop (hopIndex, gains1, gains2);
            const auto n = static_cast<std::int32_t> (std::min<std::size_t> (static_cast<std::size_t> (callSize), in1.size() - start));
            const auto curve1 = liveCurve (gains1, rateHz, hopIndex);
            const auto curve2 = liveCurve (gains2, rateHz, hopIndex);
            test::AllocationCounter guard;
            bank.process (LiveSliceParams {}, rateHz, bins, n, curve1, curve2, in1.data() + start, in2.data() + start,
                          out1.data() + start, out2.data() + start);
            allocations += guard.count();
        }
    }
};

double rms (const std::vector<float>& signal, std::size_t begin)
{
    double sum = 0.0;
    for (std::size_t i = begin; i < signal.size(); ++i)
        sum += static_cast<double> (signal[i]) * signal[i];
    return std::sqrt (sum / static_cast<double> (signal.size() - begin));
}

double levelChangeDb (double outLevel, double inLevel)
{
    return 20.0 * std::log10 (outLevel / inLevel);
}

TEST (LiveSliceBankTest, SetupRefusesOtherModesAndRates)
{
    LiveSliceBank bank;
    EXPECT_FALSE (bank.setup (1, 48000.0f));
    EXPECT_FALSE (bank.setup (0, 7999.0f));
    EXPECT_FALSE (bank.setup (0, 384001.0f));
    EXPECT_FALSE (bank.setup (0, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE (bank.prepared);
    EXPECT_TRUE (bank.setup (0, 8000.0f));
    EXPECT_TRUE (bank.setup (0, 384000.0f));
}

TEST (LiveSliceBankTest, UnityGainsPassTheInputExactly)
{
    for (const float rateHz : { 8000.0f, 48000.0f, 384000.0f })
    {
        SCOPED_TRACE (testing::Message() << rateHz << " Hz");
        BankRun r;
        r.rateHz = rateHz;
        ASSERT_TRUE (r.bank.setup (0, rateHz));
        const auto in1 = test::whiteNoise (hop * 40, 0.8, 1);
        const auto in2 = test::sine (1234.5, rateHz, hop * 40, 0.9);
        std::vector<float> out1, out2;
        r.run (in1, in2, out1, out2, [] (int, std::vector<float>&, std::vector<float>&) {}, 77);
        EXPECT_EQ (out1, in1);
        EXPECT_EQ (out2, in2);
        EXPECT_EQ (r.allocations, 0u);
    }

    // Once a cut has been released the output is exact again, not filtered by a trace.
    BankRun r;
    ASSERT_TRUE (r.bank.setup (0, r.rateHz));
    const int length = static_cast<int> (r.rateHz); // one second
    const auto in = test::whiteNoise (length, 0.8, 2);
    std::vector<float> out1, out2;
    r.run (in, in, out1, out2, [] (int hopIndex, std::vector<float>& g1, std::vector<float>& g2) {
        std::fill (g1.begin(), g1.end(), hopIndex < 10 ? 0.0f : 1.0f);
        g2 = g1;
    });
    EXPECT_NE (out1, in);
    // A full cut released with 50 ms takes about 0.6 s to land on 0.
    const std::size_t settled = static_cast<std::size_t> (length * 7 / 10);
    EXPECT_TRUE (std::equal (in.begin() + static_cast<std::ptrdiff_t> (settled), in.end(),
                             out1.begin() + static_cast<std::ptrdiff_t> (settled)));
}

/** Output level over input level (dB) of each lane for a sine, measured once the smoothing
    has settled; lane 2 runs the same sine through its own curve. */
struct SineLevels
{
    double lane1Db;
    double lane2Db;
};

SineLevels sineLevels (BankRun& r, double freqHz, int length,
                       const std::function<void (int, std::vector<float>&, std::vector<float>&)>& curves)
{
    r.bank.reset();
    const auto in = test::sine (freqHz, r.rateHz, length, 0.5);
    std::vector<float> out1, out2;
    r.run (in, in, out1, out2, curves);
    const auto begin = static_cast<std::size_t> (length / 2);
    const double inLevel = rms (in, begin);
    return { levelChangeDb (rms (out1, begin), inLevel), levelChangeDb (rms (out2, begin), inLevel) };
}

TEST (LiveSliceBankTest, NeverRaisesTheLevelOfASineWhateverTheGains)
{
    for (const float rateHz : { 48000.0f, 8000.0f })
    {
        BankRun r;
        r.rateHz = rateHz;
        ASSERT_TRUE (r.bank.setup (0, rateHz));
        // A quarter of a second: the smoothing settles within the first half.
        const int length = static_cast<int> (rateHz / 4);

        struct ShapeCase
        {
            CurveShape shape1, shape2;
            bool isRedrawnEveryHop;
        };
        const ShapeCase shapes[] = {
            { CurveShape::AllCut, CurveShape::PerStretch, false },
            { CurveShape::PerBin, CurveShape::Sparse, false },
            { CurveShape::PerStretch, CurveShape::PerBin, true },
        };

        for (const auto& shape : shapes)
        {
            // Log-spaced sines from 20 Hz to just below Nyquist.
            std::vector<double> freqs;
            for (int i = 0; i < 40; ++i)
                freqs.push_back (20.0 * std::pow (0.49 * rateHz / 20.0, i / 39.0));

            test::NoiseSource random (static_cast<std::uint64_t> (rateHz) + static_cast<std::uint64_t> (shape.shape1));
            double worstDb = -200.0;
            double worstHz = 0.0;
            for (const double freqHz : freqs)
            {
                std::vector<float> static1, static2;
                drawCurve (shape.shape1, random, static1);
                drawCurve (shape.shape2, random, static2);
                const auto levels = sineLevels (r, freqHz, length, [&] (int, std::vector<float>& g1, std::vector<float>& g2) {
                    if (shape.isRedrawnEveryHop)
                    {
                        drawCurve (shape.shape1, random, g1);
                        drawCurve (shape.shape2, random, g2);
                        return;
                    }
                    g1 = static1;
                    g2 = static2;
                });
                for (const double db : { levels.lane1Db, levels.lane2Db })
                    if (db > worstDb)
                    {
                        worstDb = db;
                        worstHz = freqHz;
                    }
            }
            EXPECT_LE (worstDb, boostToleranceDb) << rateHz << " Hz, shape " << static_cast<int> (shape.shape1)
                                                  << ", worst at " << worstHz << " Hz";
        }
        EXPECT_EQ (r.allocations, 0u);
    }
}

/** Energy per band of `signal` (after `skip` samples) from averaged Hann-windowed periodograms;
    band b spans FFT bins edges[b] .. edges[b + 1] - 1. */
std::vector<double> bandEnergies (const std::vector<float>& signal, std::size_t skip, const std::vector<int>& edges)
{
    constexpr int size = 4096;
    Radix2Fft fft;
    EXPECT_TRUE (fft.prepare (size));
    std::vector<float> re (size), im (size);
    std::vector<double> energy (edges.size() - 1, 0.0);
    for (std::size_t start = skip; start + size <= signal.size(); start += size / 2)
    {
        for (int i = 0; i < size; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (test::twoPi * i / size);
            re[static_cast<std::size_t> (i)] = static_cast<float> (window * signal[start + static_cast<std::size_t> (i)]);
            im[static_cast<std::size_t> (i)] = 0.0f;
        }
        fft.forward (re.data(), im.data());
        for (std::size_t b = 0; b + 1 < edges.size(); ++b)
            for (int k = edges[b]; k < edges[b + 1]; ++k)
                energy[b] += static_cast<double> (re[static_cast<std::size_t> (k)]) * re[static_cast<std::size_t> (k)]
                           + static_cast<double> (im[static_cast<std::size_t> (k)]) * im[static_cast<std::size_t> (k)];
    }
    return energy;
}

TEST (LiveSliceBankTest, NeverRaisesTheLevelOfAnyNoiseBand)
{
    // Bands of the 4096-point analysis: third-octave-like widths, at least 4 bins, up to Nyquist.
    std::vector<int> edges { 2 };
    while (edges.back() < 2048)
        edges.push_back (std::min (2049, std::max (edges.back() + 4, static_cast<int> (edges.back() * 1.26))));

    for (const float rateHz : { 48000.0f, 8000.0f })
    {
        for (const auto shape : { CurveShape::AllCut, CurveShape::PerStretch, CurveShape::PerBin })
        {
            for (const bool isRedrawnEveryHop : { false, true })
            {
                SCOPED_TRACE (testing::Message() << rateHz << " Hz, shape " << static_cast<int> (shape)
                                                 << (isRedrawnEveryHop ? ", new curves every hop" : ""));
                BankRun r;
                r.rateHz = rateHz;
                ASSERT_TRUE (r.bank.setup (0, rateHz));
                const int length = 4096 * 24;
                const auto in1 = test::whiteNoise (length, 0.5, 17);
                const auto in2 = test::whiteNoise (length, 0.5, 18);
                test::NoiseSource random (static_cast<std::uint64_t> (shape) * 31 + (isRedrawnEveryHop ? 1 : 0));
                std::vector<float> static1, static2;
                drawCurve (shape, random, static1);
                drawCurve (shape, random, static2);
                std::vector<float> out1, out2;
                r.run (in1, in2, out1, out2, [&] (int, std::vector<float>& g1, std::vector<float>& g2) {
                    if (isRedrawnEveryHop)
                    {
                        drawCurve (shape, random, g1);
                        drawCurve (shape, random, g2);
                        return;
                    }
                    g1 = static1;
                    g2 = static2;
                });
                EXPECT_EQ (r.allocations, 0u);

                const std::size_t skip = 4096;
                for (const auto& [in, out] : { std::pair (&in1, &out1), std::pair (&in2, &out2) })
                {
                    const auto inBands = bandEnergies (*in, skip, edges);
                    const auto outBands = bandEnergies (*out, skip, edges);
                    double worstDb = -200.0;
                    std::size_t worstBand = 0;
                    for (std::size_t b = 0; b < inBands.size(); ++b)
                    {
                        const double db = 10.0 * std::log10 (outBands[b] / inBands[b]);
                        if (db > worstDb)
                        {
                            worstDb = db;
                            worstBand = b;
                        }
                    }
                    EXPECT_LE (worstDb, boostToleranceDb) << "band from bin " << edges[worstBand];
                }
            }
        }
    }
}

TEST (LiveSliceBankTest, CutsBySmoothCurvesGainAtEveryFrequencyUpToNyquist)
{
    // Steady curves of the smoothness a detector produces, in dB over the bin index. At any
    // frequency, between stage centres and up to Nyquist, the bank cuts by about the curve's
    // gain there. Level and sloped curves it follows closely: the broad stages meet the curve
    // at their centres and sag a little between them (by up to a fifth of a deep cut). Wide
    // shaped cuts it only approximates with sixteen stages: a stage's skirts are broader than
    // a bump's, and the flanks of a ripple fall between stages (up to half of the cut, and
    // 0.4 dB of skirt where the curve shows none); a bank that cut nothing somewhere would
    // still miss by all of it.
    struct CurveCase
    {
        const char* name;
        std::function<double (double bin)> gainDb;
        bool isShaped;
    };
    const CurveCase curves[] = {
        { "flat -2 dB", [] (double) { return -2.0; }, false },
        { "flat -6 dB", [] (double) { return -6.0; }, false },
        { "bump of -8 dB", [] (double k) { return -8.0 * std::exp (-0.5 * std::pow ((k - 60.0) / 25.0, 2.0)); }, true },
        { "ramp to -6 dB", [] (double k) { return -6.0 * k / (bins - 1); }, false },
        { "ripple -1 to -5 dB", [] (double k) { return -3.0 - 2.0 * std::cos (test::twoPi * k / 100.0); }, true },
    };
    const auto toleranceDb = [] (const CurveCase& curve, double shownDb)
    { return curve.isShaped ? 0.4 + 0.5 * std::abs (shownDb) : 0.2 + 0.25 * std::abs (shownDb); };
    constexpr int curveCount = static_cast<int> (std::size (curves));

    for (const float rateHz : { 48000.0f, 8000.0f })
    {
        BankRun r;
        r.rateHz = rateHz;
        ASSERT_TRUE (r.bank.setup (0, rateHz));
        const int length = static_cast<int> (rateHz / 4);
        const double binHz = rateHz / LiveSliceBank::fftSize;
        for (int c = 0; c < curveCount; ++c)
        {
            // Lane 2 runs the next curve of the table at the same time.
            const auto& first = curves[c];
            const auto& second = curves[(c + 1) % curveCount];
            SCOPED_TRACE (testing::Message() << rateHz << " Hz, lane 1 " << first.name << ", lane 2 " << second.name);
            std::vector<float> gains1 (bins), gains2 (bins);
            for (int k = 0; k < bins; ++k)
            {
                gains1[static_cast<std::size_t> (k)] = static_cast<float> (std::pow (10.0, first.gainDb (k) / 20.0));
                gains2[static_cast<std::size_t> (k)] = static_cast<float> (std::pow (10.0, second.gainDb (k) / 20.0));
            }
            // Log-spaced from 4 bins to 0.47 fs, most of them between bins.
            for (int i = 0; i < 12; ++i)
            {
                const double freqHz = 4.0 * binHz * std::pow (0.47 * rateHz / (4.0 * binHz), i / 11.0);
                SCOPED_TRACE (testing::Message() << freqHz << " Hz");
                const auto levels = sineLevels (r, freqHz, length, [&] (int, std::vector<float>& g1, std::vector<float>& g2) {
                    g1 = gains1;
                    g2 = gains2;
                });
                const double shown1Db = first.gainDb (freqHz / binHz), shown2Db = second.gainDb (freqHz / binHz);
                EXPECT_NEAR (levels.lane1Db, shown1Db, toleranceDb (first, shown1Db));
                EXPECT_NEAR (levels.lane2Db, shown2Db, toleranceDb (second, shown2Db));
            }
        }
        EXPECT_EQ (r.allocations, 0u);
    }
}

TEST (LiveSliceBankTest, CutsANarrowDipWhereverItIsAndLittleAroundIt)
{
    // A dip of -12 dB three bins wide, anywhere: between bins, and up near Nyquist. A sine at
    // the dip is cut by the depth its bins show; a sine ten bins away keeps nearly all of its
    // level, as does lane 2, whose curve asks for nothing.
    constexpr double depthDb = -12.0;
    BankRun r;
    ASSERT_TRUE (r.bank.setup (0, r.rateHz));
    const int length = static_cast<int> (r.rateHz / 4);
    const double binHz = r.rateHz / LiveSliceBank::fftSize;
    for (const double dipBin : { 21.3, 56.5, 130.0, 160.25, 240.6 })
    {
        SCOPED_TRACE (testing::Message() << "dip at " << dipBin * binHz << " Hz");
        const auto curves = [dipBin] (int, std::vector<float>& g1, std::vector<float>& g2) {
            for (int k = 0; k < bins; ++k)
            {
                const double distance = (k - dipBin) / 1.5;
                g1[static_cast<std::size_t> (k)] = static_cast<float> (std::pow (10.0, depthDb * std::exp (-distance * distance) / 20.0));
            }
            std::fill (g2.begin(), g2.end(), 1.0f);
        };
        std::vector<float> shown (bins), unused (bins);
        curves (0, shown, unused);
        const double shownDb = 20.0 * std::log10 (*std::min_element (shown.begin(), shown.end()));
        const auto atDip = sineLevels (r, dipBin * binHz, length, curves);
        EXPECT_NEAR (atDip.lane1Db, shownDb, 0.5);
        EXPECT_NEAR (atDip.lane2Db, 0.0, 1.0e-3);
        const auto away = sineLevels (r, (dipBin - 10.0) * binHz, length, curves);
        EXPECT_GT (away.lane1Db, -1.0);
        EXPECT_LE (away.lane1Db, 0.0);
    }
    EXPECT_EQ (r.allocations, 0u);
}

TEST (LiveSliceBankTest, StageGainFollowsTheAttackTimeAcrossCalls)
{
    BankRun r;
    ASSERT_TRUE (r.bank.setup (0, r.rateHz));
    const auto in = test::whiteNoise (hop, 0.5, 4);
    std::vector<float> out1, out2;
    constexpr int dipBin = 27;
    const auto halfAtOneBin = [] (int, std::vector<float>& g1, std::vector<float>& g2) {
        std::fill (g1.begin(), g1.end(), 1.0f);
        g1[static_cast<std::size_t> (dipBin)] = 0.5f;
        g2 = g1;
    };

    // A narrow stage takes the dip; its gain moves one hop of a 5 ms one-pole from 1 towards
    // its solved value.
    const double perHop = std::exp (-hop / (liveBankAttackMs * 0.001 * r.rateHz));
    r.run (in, in, out1, out2, halfAtOneBin);
    const int stage = r.bank.holdingStageNear (static_cast<float> (dipBin * r.rateHz / LiveSliceBank::fftSize));
    ASSERT_GE (stage, 0);
    EXPECT_NEAR (r.bank.stageCentreHz (stage), dipBin * r.rateHz / LiveSliceBank::fftSize, 1.0);
    EXPECT_EQ (r.bank.targetGain (0, stage), 0.5f);
    const double solved = r.bank.stageTargetGain (0, stage);
    EXPECT_LT (solved, 0.6);
    EXPECT_NEAR (r.bank.smoothedGain (0, stage), solved + (1.0 - solved) * perHop, 1.0e-4);

    // The next hop carries on from there instead of starting again from 1.
    r.run (in, in, out1, out2, halfAtOneBin);
    EXPECT_EQ (r.bank.holdingStageNear (static_cast<float> (dipBin * r.rateHz / LiveSliceBank::fftSize)), stage);
    EXPECT_NEAR (r.bank.smoothedGain (0, stage), solved + (1.0 - solved) * perHop * perHop, 1.0e-4);

    // Without the dip the stage lets go, and releases with the release time.
    const double releasePerHop = std::exp (-hop / (liveBankReleaseMs * 0.001 * r.rateHz));
    const double before = r.bank.smoothedGain (0, stage);
    r.run (in, in, out1, out2, [] (int, std::vector<float>& g1, std::vector<float>& g2) {
        std::fill (g1.begin(), g1.end(), 1.0f);
        g2 = g1;
    });
    EXPECT_FALSE (r.bank.isStageHolding (stage));
    EXPECT_EQ (r.bank.targetGain (0, stage), 1.0f);
    EXPECT_NEAR (r.bank.smoothedGain (0, stage), 1.0 - (1.0 - before) * releasePerHop, 1.0e-4);
}

TEST (LiveSliceBankTest, MovingAndChangingStagesDoNotClick)
{
    // Dips that jump about every hop (new stages, glides, fades, a full set of stages taken)
    // change the cut only smoothly: the output never steps by much more than the input's own
    // largest step. A low sine steps least, so a click stands out most against it: a stage
    // retuned or dropped while cutting steps by a share of the whole band (twice the input's
    // step and more here), while a 5 ms attack to a deep cut may steepen the wave by a few
    // percent.
    constexpr double allowedStepRatio = 1.25;
    for (const double freqHz : { 100.0, 1000.0 })
    {
        SCOPED_TRACE (testing::Message() << freqHz << " Hz");
        BankRun r;
        ASSERT_TRUE (r.bank.setup (0, r.rateHz));
        const int length = static_cast<int> (r.rateHz * 2);
        const auto in = test::sine (freqHz, r.rateHz, length, 0.5);
        test::NoiseSource random (23);
        const double sineBin = freqHz * LiveSliceBank::fftSize / r.rateHz;
        std::vector<float> out1, out2;
        r.run (in, in, out1, out2, [&] (int, std::vector<float>& g1, std::vector<float>& g2) {
            std::fill (g1.begin(), g1.end(), 1.0f);
            for (int dip = 0; dip < 12; ++dip)
            {
                // Half of the dips land within a few bins of the sine.
                const double centre = dip % 2 == 0 ? sineBin + 4.0 * random.nextBipolar() : random.nextInt (0, bins - 1);
                const double depthDb = -20.0 * (random.nextBipolar() + 1.0) * 0.5;
                const double width = 0.5 + 3.0 * (random.nextBipolar() + 1.0) * 0.5;
                for (int k = 0; k < bins; ++k)
                {
                    const double distance = (k - centre) / width;
                    const auto g = static_cast<float> (std::pow (10.0, depthDb * std::exp (-distance * distance) / 20.0));
                    g1[static_cast<std::size_t> (k)] = std::min (g1[static_cast<std::size_t> (k)], g);
                }
            }
            g2 = g1;
        });
        double inputStep = 0.0, outputStep = 0.0;
        for (std::size_t i = 1; i < in.size(); ++i)
        {
            inputStep = std::max (inputStep, static_cast<double> (std::abs (in[i] - in[i - 1])));
            outputStep = std::max (outputStep, static_cast<double> (std::abs (out1[i] - out1[i - 1])));
        }
        EXPECT_LE (outputStep, allowedStepRatio * inputStep);
        EXPECT_LT (rms (out1, 0), rms (in, 0)) << "the dips near the sine cut it";
        EXPECT_EQ (r.allocations, 0u);
    }
}

TEST (LiveSliceBankTest, OutputDoesNotDependOnHowTheSignalIsSplitIntoCalls)
{
    // Filter states and smoothed gains carry over between calls: splitting one stream into
    // calls of any size gives the same output as one long call.
    const float rateHz = 48000.0f;
    const int length = hop * 60;
    const auto in1 = test::whiteNoise (length, 0.5, 5);
    const auto in2 = test::sine (3000.0, rateHz, length, 0.7);
    const auto curves = [] (int, std::vector<float>& g1, std::vector<float>& g2) {
        for (int k = 0; k < bins; ++k)
        {
            g1[static_cast<std::size_t> (k)] = 0.5f + 0.5f * static_cast<float> (std::cos (0.1 * k));
            g2[static_cast<std::size_t> (k)] = k % 40 < 20 ? 0.2f : 1.0f;
        }
    };

    BankRun whole;
    ASSERT_TRUE (whole.bank.setup (0, rateHz));
    std::vector<float> expected1, expected2;
    whole.run (in1, in2, expected1, expected2, curves, length);

    for (const int callSize : { hop, 1, 7, 1000 })
    {
        SCOPED_TRACE (testing::Message() << "calls of " << callSize);
        BankRun split;
        ASSERT_TRUE (split.bank.setup (0, rateHz));
        std::vector<float> out1, out2;
        split.run (in1, in2, out1, out2, curves, callSize);
        EXPECT_EQ (out1, expected1);
        EXPECT_EQ (out2, expected2);
        EXPECT_EQ (split.allocations, 0u);
    }

    // reset() returns the bank to its state after setup.
    whole.bank.reset();
    std::vector<float> again1, again2;
    whole.run (in1, in2, again1, again2, curves, length);
    EXPECT_EQ (again1, expected1);
    EXPECT_EQ (again2, expected2);
}

TEST (LiveSliceBankTest, ImpulseResponseDecaysWithEveryBinCut)
{
    for (const float rateHz : { 8000.0f, 48000.0f, 384000.0f })
    {
        SCOPED_TRACE (testing::Message() << rateHz << " Hz");
        BankRun r;
        r.rateHz = rateHz;
        ASSERT_TRUE (r.bank.setup (0, rateHz));
        const int settle = static_cast<int> (rateHz / 10);
        const int length = settle + static_cast<int> (rateHz);
        const auto in = test::impulses (length, { settle });
        std::vector<float> out1, out2;
        r.run (in, in, out1, out2, [] (int, std::vector<float>& g1, std::vector<float>& g2) {
            std::fill (g1.begin(), g1.end(), 0.0f);
            std::fill (g2.begin(), g2.end(), 0.0f);
        });

        float peak = 0.0f;
        for (const float s : out1)
        {
            ASSERT_TRUE (std::isfinite (s));
            peak = std::max (peak, std::abs (s));
        }
        EXPECT_LE (peak, 1.0f);
        // A tenth of a second after the impulse the response has died away.
        float tail = 0.0f;
        for (std::size_t i = static_cast<std::size_t> (settle + static_cast<int> (rateHz / 10)); i < out1.size(); ++i)
            tail = std::max (tail, std::abs (out1[i]));
        EXPECT_LT (tail, 1.0e-6f);
        EXPECT_EQ (out1, out2);
    }
}

TEST (LiveSliceBankTest, FallsBackToNeutralOnInputsThatDoNotFit)
{
    const float rateHz = 48000.0f;
    const auto in = test::whiteNoise (hop, 0.5, 6);
    const std::vector<float> cut (bins, 0.0f);
    const std::vector<float> aboveOne (bins, 1.5f);
    std::vector<float> out1 (hop), out2 (hop);
    auto broken = in;
    broken[10] = std::numeric_limits<float>::quiet_NaN();
    broken[11] = std::numeric_limits<float>::infinity();

    LiveSliceBank bank;
    test::AllocationCounter guard;

    // Not prepared: the input is copied.
    bank.process ({}, rateHz, bins, hop, liveCurve (cut, rateHz), liveCurve (cut, rateHz), in.data(), in.data(),
                  out1.data(), out2.data());
    EXPECT_EQ (out1, in);

    ASSERT_TRUE (bank.setup (0, rateHz));
    const auto expectCopied = [&] (const char* what, const LiveSliceParams& params, float rate, std::int32_t curveBins,
                                   const GainCurve& c1) {
        std::fill (out1.begin(), out1.end(), 9.0f);
        bank.process (params, rate, curveBins, hop, c1, c1, in.data(), in.data(), out1.data(), out2.data());
        EXPECT_EQ (out1, in) << what;
    };
    expectCopied ("other rate", {}, 44100.0f, bins, liveCurve (cut, rateHz));
    expectCopied ("other bins", {}, rateHz, 1025, liveCurve (cut, rateHz));
    expectCopied ("NaN attack", { std::numeric_limits<float>::quiet_NaN(), 50.0f }, rateHz, bins, liveCurve (cut, rateHz));
    expectCopied ("zero release", { 5.0f, 0.0f }, rateHz, bins, liveCurve (cut, rateHz));
    expectCopied ("infinite attack", { std::numeric_limits<float>::infinity(), 50.0f }, rateHz, bins, liveCurve (cut, rateHz));

    // Curves that do not fit count as no cut at all.
    auto invalid = liveCurve (cut, rateHz);
    invalid.valid = false;
    auto deep = liveCurve (cut, rateHz);
    deep.mode = 2;
    auto otherRate = liveCurve (cut, 44100.0f);
    expectCopied ("invalid curve", {}, rateHz, bins, invalid);
    expectCopied ("curve of another mode", {}, rateHz, bins, deep);
    expectCopied ("curve of another rate", {}, rateHz, bins, otherRate);
    expectCopied ("gains above 1", {}, rateHz, bins, liveCurve (aboveOne, rateHz));

    // n = 0 writes nothing.
    std::fill (out1.begin(), out1.end(), 9.0f);
    bank.process ({}, rateHz, bins, 0, liveCurve (cut, rateHz), liveCurve (cut, rateHz), in.data(), in.data(),
                  out1.data(), out2.data());
    EXPECT_TRUE (std::all_of (out1.begin(), out1.end(), [] (float s) { return s == 9.0f; }));

    // Non-finite input gives finite output, and the bank recovers on the next call.
    bank.process ({}, rateHz, bins, hop, liveCurve (cut, rateHz), liveCurve (cut, rateHz), broken.data(), broken.data(),
                  out1.data(), out2.data());
    EXPECT_TRUE (std::all_of (out1.begin(), out1.end(), [] (float s) { return std::isfinite (s); }));
    bank.process ({}, rateHz, bins, hop, liveCurve (cut, rateHz), liveCurve (cut, rateHz), in.data(), in.data(),
                  out1.data(), out2.data());
    EXPECT_TRUE (std::all_of (out1.begin(), out1.end(), [] (float s) { return std::isfinite (s) && std::abs (s) < 2.0f; }));
    EXPECT_EQ (guard.count(), 0u);
}

} // namespace
} // namespace brindlewood::quenchlet
