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

/** First bin of a slice. */
int sliceFirstBin (int slice)
{
    return (bins * slice) >> 5;
}

/** Centre bin of a slice: the bin whose gain a slice below the centre clamp is cut by. */
int sliceCentreBin (int slice)
{
    return (sliceFirstBin (slice) + sliceFirstBin (slice + 1) - 1) / 2;
}

/** Slices whose centres lie below the clamp at 0.225 fs, each with a filter of its own. */
constexpr int unclampedSlices = 15;

/** Ways of drawing a random gain curve: every shape a detector might produce, and the worst case
    (every slice fully cut). */
enum class CurveShape
{
    PerBin,       // every bin uniform in 0..1
    PerSlice,     // each slice untouched, fully cut or somewhere between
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
        case CurveShape::PerSlice:
            for (int s = 0; s < LiveSliceBank::sliceCount; ++s)
            {
                const int choice = random.nextInt (0, 2);
                const float g = choice == 0 ? 1.0f : (choice == 1 ? 0.0f : unit());
                std::fill (gains.begin() + sliceFirstBin (s), gains.begin() + sliceFirstBin (s + 1), g);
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

TEST (LiveSliceBankTest, SliceLayoutFollowsTheLiveSpectrum)
{
    struct LayoutCase
    {
        float rateHz;
        int slice;
        float centreHz;
        float q;
    };
    const LayoutCase cases[] = {
        { 48000.0f, 0, 281.25f, 0.375f },
        { 48000.0f, 1, 1031.25f, 1.375f },
        { 48000.0f, 2, 1781.25f, 2.375f },
        { 48000.0f, 7, 5531.25f, 7.375f },
        { 48000.0f, 8, 6281.25f, 8.0f },
        { 48000.0f, 14, 10781.25f, 8.0f },
        { 48000.0f, 15, 10800.0f, 8.0f },
        { 48000.0f, 31, 10800.0f, 8.0f },
        { 8000.0f, 0, 46.875f, 0.375f },
        { 8000.0f, 14, 1796.875f, 8.0f },
        { 8000.0f, 15, 1800.0f, 8.0f },
        { 8000.0f, 31, 1800.0f, 8.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.rateHz << " Hz, slice " << c.slice);
        LiveSliceBank bank;
        ASSERT_TRUE (bank.setup (0, c.rateHz));
        EXPECT_NEAR (bank.sliceCentreHz (c.slice), c.centreHz, 1.0e-3f);
        EXPECT_NEAR (bank.sliceQ (c.slice), c.q, 1.0e-5f);
    }

    // Each slice below the clamp has a filter of its own, cut by the gain at its centre bin.
    // The slices clamped to the top centre, which lies within a fraction of a bandwidth of slice
    // 14's centre, act through slice 14's filter, cut by the lowest gain from there upwards.
    for (const float rateHz : { 8000.0f, 48000.0f, 384000.0f })
    {
        SCOPED_TRACE (testing::Message() << rateHz << " Hz");
        LiveSliceBank bank;
        ASSERT_TRUE (bank.setup (0, rateHz));
        EXPECT_EQ (bank.filterCount, unclampedSlices);
        for (int s = 0; s < unclampedSlices; ++s)
        {
            EXPECT_EQ (bank.sliceFilter (s), s);
            EXPECT_EQ (bank.filterCentreHz (s), bank.sliceCentreHz (s));
        }
        for (int s = unclampedSlices; s < LiveSliceBank::sliceCount; ++s)
            EXPECT_EQ (bank.sliceFilter (s), unclampedSlices - 1);
        EXPECT_EQ (bank.targetFirstBin[0], 3);
        EXPECT_EQ (bank.targetLastBin[0], 3);
        EXPECT_EQ (bank.targetFirstBin[3], 27);
        EXPECT_EQ (bank.targetLastBin[3], 27);
        EXPECT_EQ (bank.targetFirstBin[14], 115);
        EXPECT_EQ (bank.targetLastBin[14], 256);
    }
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
            { CurveShape::AllCut, CurveShape::PerSlice, false },
            { CurveShape::PerBin, CurveShape::Sparse, false },
            { CurveShape::PerSlice, CurveShape::PerBin, true },
        };

        for (const auto& shape : shapes)
        {
            // Log-spaced sines from 20 Hz to just below Nyquist, plus the frequency where the
            // slices' tails meet above the top filter.
            std::vector<double> freqs;
            for (int i = 0; i < 40; ++i)
                freqs.push_back (20.0 * std::pow (0.49 * rateHz / 20.0, i / 39.0));
            freqs.push_back (0.262 * rateHz);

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
        for (const auto shape : { CurveShape::AllCut, CurveShape::PerSlice, CurveShape::PerBin })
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

TEST (LiveSliceBankTest, CutsEachSliceCentreByTheGainTheCurveShowsThere)
{
    // Steady curves of the smoothness a detector produces, in dB over the bin index. At every
    // slice centre the bank must cut by the curve's gain there, although the neighbouring
    // filters' skirts reach into it (a tenth to a third of each neighbour's cut in dB).
    struct CurveCase
    {
        const char* name;
        std::function<double (int bin)> gainDb;
    };
    const CurveCase curves[] = {
        { "flat -2 dB", [] (int) { return -2.0; } },
        { "flat -6 dB", [] (int) { return -6.0; } },
        { "flat -20 dB", [] (int) { return -20.0; } },
        { "bump of -8 dB", [] (int k) { return -8.0 * std::exp (-0.5 * std::pow ((k - 60.0) / 25.0, 2.0)); } },
        { "ramp to -6 dB", [] (int k) { return -6.0 * k / (bins - 1); } },
        { "ripple -1 to -5 dB", [] (int k) { return -3.0 - 2.0 * std::cos (test::twoPi * k / 100.0); } },
    };
    constexpr int curveCount = static_cast<int> (std::size (curves));
    constexpr double toleranceDb = 0.1;

    for (const float rateHz : { 48000.0f, 8000.0f })
    {
        BankRun r;
        r.rateHz = rateHz;
        ASSERT_TRUE (r.bank.setup (0, rateHz));
        const int length = static_cast<int> (rateHz / 4);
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
            for (int slice = 0; slice < unclampedSlices; ++slice)
            {
                SCOPED_TRACE (testing::Message() << "slice " << slice);
                const auto levels = sineLevels (r, r.bank.sliceCentreHz (slice), length,
                                                [&] (int, std::vector<float>& g1, std::vector<float>& g2) {
                                                    g1 = gains1;
                                                    g2 = gains2;
                                                });
                // The top filter also stands for the slices above the clamp: the lowest gain
                // from its centre up.
                const int centre = sliceCentreBin (slice);
                const int last = slice == unclampedSlices - 1 ? bins - 1 : centre;
                const auto shownDb = [centre, last] (const CurveCase& curve) {
                    double lowest = 0.0;
                    for (int k = centre; k <= last; ++k)
                        lowest = std::min (lowest, curve.gainDb (k));
                    return lowest;
                };
                EXPECT_NEAR (levels.lane1Db, shownDb (first), toleranceDb);
                EXPECT_NEAR (levels.lane2Db, shownDb (second), toleranceDb);
            }
        }
        EXPECT_EQ (r.allocations, 0u);
    }
}

TEST (LiveSliceBankTest, CutsOnlyAroundTheSliceThatAsksForIt)
{
    BankRun r;
    ASSERT_TRUE (r.bank.setup (0, r.rateHz));
    const int length = static_cast<int> (r.rateHz / 4);
    // Lane 1 cuts slice 3; lane 2 cuts every slice that clamps to the top centre, which must
    // act once (one filter's worth), not once per slice.
    constexpr float cut = 0.25f;
    const auto curves = [cut] (int, std::vector<float>& g1, std::vector<float>& g2) {
        std::fill (g1.begin(), g1.end(), 1.0f);
        std::fill (g1.begin() + sliceFirstBin (3), g1.begin() + sliceFirstBin (4), cut);
        std::fill (g2.begin(), g2.end(), 1.0f);
        std::fill (g2.begin() + sliceFirstBin (unclampedSlices), g2.end(), cut);
    };
    const double cutDb = 20.0 * std::log10 (cut);

    const auto atSlice3 = sineLevels (r, r.bank.sliceCentreHz (3), length, curves);
    EXPECT_NEAR (atSlice3.lane1Db, cutDb, 0.1);
    EXPECT_NEAR (atSlice3.lane2Db, 0.0, 0.05);

    const auto atTop = sineLevels (r, r.bank.filterCentreHz (r.bank.sliceFilter (20)), length, curves);
    EXPECT_NEAR (atTop.lane2Db, cutDb, 0.1);
    EXPECT_NEAR (atTop.lane1Db, 0.0, 0.05);

    // The neighbours' centres keep only what the cut slice's skirt takes (the bank never boosts
    // to make up for it); far away nothing is cut.
    const auto nextTo = sineLevels (r, r.bank.sliceCentreHz (4), length, curves);
    EXPECT_LT (nextTo.lane1Db, 0.0);
    EXPECT_GT (nextTo.lane1Db, cutDb / 3.0);
    const auto farAway = sineLevels (r, r.bank.sliceCentreHz (10), length, curves);
    EXPECT_NEAR (farAway.lane1Db, 0.0, 0.1);
    EXPECT_NEAR (farAway.lane2Db, 0.0, 0.2);
    EXPECT_EQ (r.allocations, 0u);
}

TEST (LiveSliceBankTest, SliceGainFollowsTheAttackTimeAcrossCalls)
{
    BankRun r;
    ASSERT_TRUE (r.bank.setup (0, r.rateHz));
    const auto in = test::whiteNoise (hop, 0.5, 4);
    std::vector<float> out1, out2;
    const auto halfInSlice3 = [] (int, std::vector<float>& g1, std::vector<float>& g2) {
        std::fill (g1.begin(), g1.end(), 1.0f);
        g1[static_cast<std::size_t> (sliceCentreBin (3))] = 0.5f;
        g2 = g1;
    };
    const int filter = r.bank.sliceFilter (3);

    // One hop of a 5 ms one-pole towards 0.5: 0.5 + 0.5 * exp(-128 / 240). The other stages
    // need no cut of their own, so slice 3's stage alone meets its target.
    const double perHop = std::exp (-hop / (liveBankAttackMs * 0.001 * r.rateHz));
    r.run (in, in, out1, out2, halfInSlice3);
    EXPECT_EQ (r.bank.targetGain (0, filter), 0.5f);
    EXPECT_EQ (r.bank.stageTargetGain (0, filter), 0.5f);
    EXPECT_NEAR (r.bank.smoothedGain (0, filter), 0.5 + 0.5 * perHop, 1.0e-4);

    // The next hop carries on from there instead of starting again from 1.
    r.run (in, in, out1, out2, halfInSlice3);
    EXPECT_NEAR (r.bank.smoothedGain (0, filter), 0.5 + 0.5 * perHop * perHop, 1.0e-4);
    EXPECT_EQ (r.bank.smoothedGain (0, r.bank.sliceFilter (4)), 1.0f) << "other slices untouched";

    // A gain anywhere but at the centre bin of a slice below the clamp sets no target.
    const auto offCentre = [] (int, std::vector<float>& g1, std::vector<float>& g2) {
        std::fill (g1.begin(), g1.end(), 1.0f);
        g1[static_cast<std::size_t> (sliceCentreBin (3) + 1)] = 0.5f;
        g2 = g1;
    };
    r.run (in, in, out1, out2, offCentre);
    EXPECT_EQ (r.bank.targetGain (0, filter), 1.0f);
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

TEST (LiveSliceBankTest, ImpulseResponseDecaysWithEverySliceCut)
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
