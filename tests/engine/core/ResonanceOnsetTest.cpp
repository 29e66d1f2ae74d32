#include "engine/core/SpectralEngine.h"

#include "engine/core/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cmath>
#include <string>
#include <tuple>

namespace brindlewood::quenchlet
{
namespace
{
using namespace test;

// ---------------------------------------------------------------------------------------------
// A resonance that rises out of pink noise is cut more than the music around it, in every
// engine mode and anywhere in the spectrum: pink noise at -30 dBFS RMS, then a resonance faded
// in over 10 ms, with sensitivity and depth at 100. The "onset margin" is how much more the
// band around the resonance is cut, over the first half second, than the more-cut of two
// reference bands well away from it.

struct OnsetCase
{
    const char* name;
    double sampleRate;
    double resonanceHz;
    bool isNoiseResonance;  // the noise itself through a Q 30 band-pass, added at 9x (+20 dB at its centre)
};

constexpr OnsetCase onsetCases[] = {
    { "sine2k", 48000.0, 2000.0, false },
    { "noise2k", 48000.0, 2000.0, true },
    // Between two of the 750 Hz-spaced centres of a fixed filter bank (5.03 and 5.78 kHz).
    { "sine5k3", 48000.0, 5300.0, false },
    { "noise5k3", 48000.0, 5300.0, true },
    { "sine12k", 48000.0, 12000.0, false },
    { "noise12k", 48000.0, 12000.0, true },
    { "sine15k", 48000.0, 15000.0, false },
    { "noise15k", 48000.0, 15000.0, true },
    { "sine16k_44k1", 44100.0, 16000.0, false },
    { "noise16k_44k1", 44100.0, 16000.0, true },
};

void PrintTo (const OnsetCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr double noiseRmsDb = -30.0;
constexpr double sinePeak = 0.25118864;  // -12 dBFS
constexpr double resonanceQ = 30.0;
constexpr double resonanceShare = 9.0;
constexpr double leadInSeconds = 2.0;
constexpr double fadeInSeconds = 0.01;
constexpr double measuredSeconds = 0.5;
constexpr int blockSize = 512;
constexpr int analysisSize = 4096;
constexpr double resonanceHalfWidthHz = 60.0;
constexpr double thirdOctave = 1.2599210498948732;  // 2^(1/3)
constexpr double minimumMarginDb = 0.5;
constexpr double maximumRaiseDb = 0.5;

/** Pink noise with the case's resonance from the onset on. */
std::vector<float> onsetStimulus (const OnsetCase& c, int samples, int onset)
{
    auto signal = pinkNoise (samples, noiseRmsDb, 41);
    const int fadeSamples = static_cast<int> (fadeInSeconds * c.sampleRate);
    if (! c.isNoiseResonance)
    {
        addToneFrom (signal, c.resonanceHz, c.sampleRate, onset, sinePeak, fadeSamples);
        return signal;
    }
    const auto resonance = bandPassed (signal, c.resonanceHz, resonanceQ, c.sampleRate);
    for (int i = onset; i < samples; ++i)
    {
        const double ramp = std::min (1.0, static_cast<double> (i - onset) / fadeSamples);
        signal[static_cast<std::size_t> (i)] += static_cast<float> (resonanceShare * ramp * resonance[static_cast<std::size_t> (i)]);
    }
    return signal;
}

using OnsetParam = std::tuple<int, OnsetCase>;  // engine mode, resonance

class ResonanceOnset : public ::testing::TestWithParam<OnsetParam> {};

TEST_P (ResonanceOnset, IsCutMoreThanItsSurroundingsAndNoBandIsRaised)
{
    const auto& [engineMode, c] = GetParam();
    const int onset = static_cast<int> (leadInSeconds * c.sampleRate);
    const int measured = static_cast<int> (measuredSeconds * c.sampleRate);
    const int latency = latencies[engineMode];
    const int samples = onset + measured + latency;
    const auto signal = onsetStimulus (c, samples, onset);

    auto settings = defaultSettings();
    settings.engineMode = engineMode;
    settings.sensitivity = 100.0f;
    settings.depth = 100.0f;
    auto engine = makeEngine (c.sampleRate);
    const auto run = runEngine (engine, { signal, signal }, blockSizes (samples, blockSize), settings);
    EXPECT_EQ (run.allocations, 0u);
    EXPECT_EQ (run.output.left, run.output.right);

    const std::vector<float> aligned (run.output.left.begin() + latency, run.output.left.end());
    const auto in = powerSpectrum (signal, onset, onset + measured, analysisSize);
    const auto out = powerSpectrum (aligned, onset, onset + measured, analysisSize);
    const auto reductionDb = [&] (double lowHz, double highHz)
    {
        return ratioDb (bandPower (in, analysisSize, c.sampleRate, lowHz, highHz),
                        bandPower (out, analysisSize, c.sampleRate, lowHz, highHz));
    };
    const auto thirdOctaveReductionDb = [&] (double centreHz)
    {
        const double halfBand = std::sqrt (thirdOctave);
        return reductionDb (centreHz / halfBand, centreHz * halfBand);
    };

    const double resonanceDb = reductionDb (c.resonanceHz - resonanceHalfWidthHz, c.resonanceHz + resonanceHalfWidthHz);
    constexpr double highReferenceAboveHz = 4000.0;
    const double upperReferenceHz = c.resonanceHz > highReferenceAboveHz ? 2000.0 : 8000.0;
    const double referenceDb = std::max (thirdOctaveReductionDb (500.0), thirdOctaveReductionDb (upperReferenceHz));
    RecordProperty ("onsetMarginDb", std::to_string (resonanceDb - referenceDb));
    EXPECT_GE (resonanceDb - referenceDb, minimumMarginDb)
        << "resonance cut " << resonanceDb << " dB, reference bands cut up to " << referenceDb << " dB";

    // No third-octave band comes out louder, before or after the onset.
    const int settled = static_cast<int> (0.5 * c.sampleRate);
    const auto wholeIn = powerSpectrum (signal, settled, onset + measured, analysisSize);
    const auto wholeOut = powerSpectrum (aligned, settled, onset + measured, analysisSize);
    for (double lowHz = 40.0; lowHz * thirdOctave < c.sampleRate / 2.0; lowHz *= thirdOctave)
    {
        SCOPED_TRACE (testing::Message() << "band from " << lowHz << " Hz");
        EXPECT_LE (ratioDb (bandPower (wholeOut, analysisSize, c.sampleRate, lowHz, lowHz * thirdOctave),
                            bandPower (wholeIn, analysisSize, c.sampleRate, lowHz, lowHz * thirdOctave)),
                   maximumRaiseDb);
        EXPECT_LE (-thirdOctaveReductionDb (lowHz * std::sqrt (thirdOctave)), maximumRaiseDb);
    }
}

INSTANTIATE_TEST_SUITE_P (ModesAndResonances, ResonanceOnset,
                          ::testing::Combine (::testing::Values (0, 1, 2), ::testing::ValuesIn (onsetCases)),
                          [] (const ::testing::TestParamInfo<OnsetParam>& info)
                          {
                              return "mode" + std::to_string (std::get<0> (info.param)) + "_"
                                     + std::get<1> (info.param).name;
                          });

} // namespace
} // namespace brindlewood::quenchlet
