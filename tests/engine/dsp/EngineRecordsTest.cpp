/*
 * Checks three engine record helpers. modeGeometry maps a mode number to transform size, hop, bin
 * count and latency. bandSettingsFor picks one band's values out of EngineSettings, and
 * classifyBufferMatch sorts a pair of float spans into a MatchCode. Each test walks a table of
 * cases under SCOPED_TRACE, so a failure names its case. The match classifier runs under an
 * AllocationCounter, with each input copied by OwnedSpan into its own heap block of exactly its
 * size.
 */
#include "engine/dsp/EngineRecords.h"

#include "helpers/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace brindlewood::quenchlet
{
namespace
{

TEST (ModeGeometryTest, EachModeHasItsTransformAndConstantLatency)
{
    struct Case
    {
        int mode;
        ModeGeometry expected;
    };
    // Bins are N / 2 + 1, e.g. 2048 / 2 + 1 = 1025; modes -1 and 3 are pinned to the same numbers
    // as mode 1.
    const Case cases[] = {
        { 0, { 512, 128, 257, 384 } },
        { 1, { 2048, 512, 1025, 2047 } },
        { 2, { 4096, 1024, 2049, 4095 } },
        // Settings are sanitised before they reach the engine; anything else reads as the default mode.
        { -1, { 2048, 512, 1025, 2047 } },
        { 3, { 2048, 512, 1025, 2047 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.mode);
        const ModeGeometry geometry = modeGeometry (c.mode);
        EXPECT_EQ (geometry.fftSize, c.expected.fftSize);
        EXPECT_EQ (geometry.hop, c.expected.hop);
        EXPECT_EQ (geometry.bins, c.expected.bins);
        EXPECT_EQ (geometry.latency, c.expected.latency);
        // These two checks hold for every row: the bin count of a real transform, and a hop that
        // divides the size so the overlap N / hop is whole (2048 / 512 = 4).
        EXPECT_EQ (geometry.bins, geometry.fftSize / 2 + 1);
        EXPECT_EQ (geometry.fftSize % geometry.hop, 0);
    }
}

TEST (BandSettingsTest, EachBandReadsItsOwnValuesAndSharesTheModes)
{
    EngineSettings settings;
    settings.sensitivity = 11.0f;
    settings.depth = 12.0f;
    settings.characterGuard = 13.0f;
    settings.sharpnessFocus = 14.0f;
    settings.attackMs = 15.0f;
    settings.releaseMs = 16.0f;
    settings.sensitivityLo = 21.0f;
    settings.depthLo = 22.0f;
    settings.characterGuardLo = 23.0f;
    settings.sharpnessFocusLo = 24.0f;
    settings.attackMsLo = 25.0f;
    settings.releaseMsLo = 26.0f;
    settings.sensitivityHi = 31.0f;
    settings.depthHi = 32.0f;
    settings.characterGuardHi = 33.0f;
    settings.sharpnessFocusHi = 34.0f;
    settings.attackMsHi = 35.0f;
    settings.releaseMsHi = 36.0f;
    // Set so that every band can be checked to carry these two shared values unchanged.
    settings.laneMode = 3;
    settings.engineMode = 2;

    struct Case
    {
        int band;
        float base;     // the band's values are base + 1 .. base + 6 in MainParam order
    };
    // Band 0 reads the Lo fields (base 20), band 1 the unsuffixed ones (base 10) and band 2 the Hi
    // fields (base 30).
    const Case cases[] = { { 0, 20.0f }, { 1, 10.0f }, { 2, 30.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.band);
        const BandSettings band = bandSettingsFor (settings, c.band);
        EXPECT_EQ (band.sensitivity, c.base + 1.0f);
        EXPECT_EQ (band.depth, c.base + 2.0f);
        EXPECT_EQ (band.characterGuard, c.base + 3.0f);
        EXPECT_EQ (band.sharpnessFocus, c.base + 4.0f);
        EXPECT_EQ (band.attackMs, c.base + 5.0f);
        EXPECT_EQ (band.releaseMs, c.base + 6.0f);
        EXPECT_EQ (band.laneMode, 3);
        EXPECT_EQ (band.engineMode, 2);
    }
}

// Spans are copied into exactly-sized heap blocks so that AddressSanitizer catches any read past
// the end of either one.
struct OwnedSpan
{
    // An empty vector gives a null pointer with count 0, so the empty cases below reach the
    // classifier as a null span.
    explicit OwnedSpan (const std::vector<float>& values)
        : storage (values.empty() ? nullptr : new float[values.size()]), count (static_cast<std::int32_t> (values.size()))
    {
        for (std::size_t i = 0; i < values.size(); ++i)
            storage[i] = values[i];
    }
    ConstFloatSpan span() const { return { storage.get(), count }; }

    std::unique_ptr<float[]> storage;
    std::int32_t count;
};

TEST (ClassifyBufferMatchTest, CodesFollowTheRelationOfTheTwoChannels)
{
    const std::vector<float> loud { 0.5f, -0.25f, 0.125f, 0.75f, -0.5f, 0.0f, 0.3f, -0.1f };
    std::vector<float> nudged = loud;
    // 5e-7 sits inside the 1e-6 tolerance and gives NearlyEqual, while the 1e-3 step in the moved
    // copy gives Different.
    nudged[3] += 5.0e-7f;
    std::vector<float> moved = loud;
    moved[3] += 1.0e-3f;
    // -0.0 == 0.0 holds, yet this pair must give NearlyEqual and not Identical, so Identical asks
    // for more than == on each sample.
    std::vector<float> signFlippedZero = loud;
    signFlippedZero[5] = -0.0f;     // equal in value, not in bits
    const std::vector<float> silent (8, 0.0f);
    // RMS 0.9e-5 is silent, RMS 1.1e-5 is not (threshold: mean square 1e-10).
    const std::vector<float> justSilent (8, 0.9e-5f);
    // Worked: 0.9e-5 squared is 8.1e-11, under 1e-10, so silent; 1.1e-5 squared is 1.21e-10, over
    // it, so audible.
    const std::vector<float> justAudible (8, 1.1e-5f);
    const std::vector<float> shorter (loud.begin(), loud.begin() + 5);
    const std::vector<float> empty;

    struct Case
    {
        const char* name;
        const std::vector<float>& first;
        const std::vector<float>& second;
        MatchCode expected;
    };
    // The empty cases are pinned asymmetrically: an empty first span gives BothSilent whatever the
    // second holds, while an empty second beside a loud first gives SecondSilent.
    const Case cases[] = {
        { "both silent", silent, silent, MatchCode::BothSilent },
        { "below the silence threshold", justSilent, silent, MatchCode::BothSilent },
        { "first silent", silent, loud, MatchCode::FirstSilent },
        { "second silent", loud, silent, MatchCode::SecondSilent },
        { "just above the threshold", justAudible, silent, MatchCode::SecondSilent },
        { "identical", loud, loud, MatchCode::Identical },
        { "within 1e-6", loud, nudged, MatchCode::NearlyEqual },
        { "signed zero", loud, signFlippedZero, MatchCode::NearlyEqual },
        { "different", loud, moved, MatchCode::Different },
        { "empty first", empty, loud, MatchCode::BothSilent },
        { "empty second", loud, empty, MatchCode::SecondSilent },
        { "both empty", empty, empty, MatchCode::BothSilent },
        // A shorter second span is never read past its end and cannot be the same signal.
        { "shorter second", loud, shorter, MatchCode::Different },
        { "shorter first", shorter, loud, MatchCode::Different },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const OwnedSpan first (c.first);
        const OwnedSpan second (c.second);
        // Created after both copies so that only the classifier's own allocations are counted.
        test::AllocationCounter guard;
        const auto code = classifyBufferMatch (first.span(), second.span());
        EXPECT_EQ (guard.count(), 0u);
        // The classifier returns a raw byte, so the expected enum is cast to match.
        EXPECT_EQ (code, static_cast<std::uint8_t> (c.expected));
    }
}

TEST (ClassifyBufferMatchTest, NullOrNegativeSpansCountAsEmpty)
{
    const std::vector<float> loud { 0.5f, -0.5f, 0.25f };
    const ConstFloatSpan loudSpan { loud.data(), 3 };
    // A null pointer or a negative count reads like an empty span: BothSilent in the first place,
    // SecondSilent in the second, as in the table above.
    EXPECT_EQ (classifyBufferMatch ({ nullptr, 3 }, loudSpan), static_cast<std::uint8_t> (MatchCode::BothSilent));
    EXPECT_EQ (classifyBufferMatch ({ loud.data(), -3 }, loudSpan), static_cast<std::uint8_t> (MatchCode::BothSilent));
    EXPECT_EQ (classifyBufferMatch (loudSpan, { nullptr, 3 }), static_cast<std::uint8_t> (MatchCode::SecondSilent));
}

TEST (ClassifyBufferMatchTest, NonFiniteSamplesAreNeverSilentOrEqual)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> withNaN { 0.5f, nan, 0.25f };
    const std::vector<float> loud { 0.5f, 0.5f, 0.25f };
    // A NaN against finite samples must give Different, so it neither counts towards silence nor
    // passes as equal.
    EXPECT_EQ (classifyBufferMatch ({ withNaN.data(), 3 }, { loud.data(), 3 }),
               static_cast<std::uint8_t> (MatchCode::Different));
}

} // namespace
} // namespace brindlewood::quenchlet
