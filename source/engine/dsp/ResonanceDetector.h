#pragma once

#include "engine/dsp/EngineRecords.h"
#include "engine/dsp/SpectrumFrame.h"

#include <cstdint>

namespace brindlewood::quenchlet
{

/** What one detector run produced. The spans point into the detector's state and hold `bins`
    values each; they stay valid until the state is run, prepared or reset again. */
struct DetectorOutput
{
    bool valid = false;
    std::uint8_t mode = 0;
    float sampleRate = 0.0f;
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int64_t frameIndex = 0;
    std::int64_t startSample = 0;
    std::int64_t centreSample = 0;
    ConstFloatSpan binHz;
    ConstFloatSpan magnitude;
    ConstFloatSpan normalised;       // magnitude / largest magnitude, 0..1
    ConstFloatSpan localMean;        // 0..1
    ConstFloatSpan peakiness;        // >= 0
    ConstFloatSpan flux;             // 0..1
    ConstFloatSpan smoothed;         // 0..1
    ConstFloatSpan score;            // >= 0
};

/** Per-bin resonance scoring of one lane's spectrum for one engine mode and band: how far a bin
    stands out of its neighbours (peakiness), how fast it rises (flux) and how strong it stays
    (attack/release smoothing). The record is the whole state (about 74 KB, fixed arrays sized for
    the largest mode; entries at and above `bins` stay 0), so it needs no external storage. */
struct ResonanceDetector
{
    bool prepared = false;
    std::uint8_t mode = 0;               // engine mode 0..2
    float sampleRate = 0.0f;             // Hz
    std::int32_t fftSize = 0;
    std::int32_t hop = 0;
    std::int32_t bins = 0;
    std::int64_t lastFrameIndex = -1;    // -1 when no frame was analysed
    float binHz[maxBins] {};
    float previousNormalised[maxBins] {};
    float magnitude[maxBins] {};
    float normalised[maxBins] {};
    float localMean[maxBins] {};
    float peakiness[maxBins] {};
    float flux[maxBins] {};
    float smoothed[maxBins] {};
    float score[maxBins] {};

    /** Prepares for engine mode 0..2 at 8000..384000 Hz: geometry of the mode, bin frequencies,
        every other array 0, no frame seen. False (and left not prepared) for a bad mode or rate.
        Audio-thread safe (no allocation), but touches the whole record. */
    static bool prepare (ResonanceDetector& state, std::uint8_t mode, float sampleRate) noexcept;

    /** Forgets every frame (mode reset): arrays 0 except the bin frequencies, no frame seen.
        Keeps mode, rate and geometry. Audio-thread safe. */
    static void reset (ResonanceDetector& state) noexcept;

    /** Scores `frame` with the band's sensitivity, focus (percent) and attack/release (ms).
        `continuous` false restarts the flux and smoothing history. Returns an invalid output and
        leaves the state untouched when the state is not prepared, `mode` is not the state's, or
        the frame's kind, rate or geometry differ from the state's. Settings out of range are
        clamped. Audio-thread safe. */
    static DetectorOutput process (ResonanceDetector& state,
                                   const BandSettings& settings,
                                   std::uint8_t mode,
                                   const SpectrumFrame& frame,
                                   bool continuous) noexcept;

    /** Full consistency check of a state (header, geometry, finite values in their ranges, bin
        frequencies, zeros above `bins`); a state that fails must not be run. Audio-thread safe. */
    static bool validateState (const ResonanceDetector& state) noexcept;
};

/** Centre frequency (Hz) of bin k for a rate and transform size, the one expression every stage
    uses, so stored and recomputed frequencies agree bit for bit. */
inline float binFrequencyHz (float sampleRate, std::int32_t k, std::int32_t fftSize) noexcept
{
    return sampleRate * static_cast<float> (k) / static_cast<float> (fftSize);
}

} // namespace brindlewood::quenchlet
