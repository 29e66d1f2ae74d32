/*
 * Runs a sine-windowed short-time transform of one channel with overlap-add resynthesis. prepare
 * checks the geometry, allocates every buffer and the real-input plan, and builds the analysis and
 * synthesis windows. Each forward call shifts one hop into a sliding history of fftSize samples,
 * windows it and transforms it into a SpectrumFrame, keeping the complex spectrum. A following
 * inverseWithGains scales that kept spectrum bin by bin; inverse instead resynthesises from a
 * polar frame and discards it. Either inverse overlap-adds one frame and returns one hop, so calls
 * should alternate one forward with one inverse per hop.
 */
#include "engine/dsp/FftFrame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

namespace brindlewood::quenchlet
{

namespace
{
constexpr float piSingle = 3.1415927f;
constexpr float maxPhaseRad = 3.1415927f;
// The largest transform whose spectrum fits a SpectrumFrame.
constexpr std::int32_t maxFftSize = 2 * (maxBins - 1);
// Overlapping sine-squared frames sum to N / (2 hop); the synthesis scale is its inverse.
constexpr float sineSquaredMean = 0.5f;

bool isPowerOfTwo (std::int32_t value) noexcept
{
    return value > 0 && (value & (value - 1)) == 0;
}
} // namespace

// For example, fftSize 2048 and hop 512 give bins 1025, overlap 4, synthesisScale 1 / (4 * 0.5) =
// 0.5, retained 1536 and warmUpFrames 3.
void FftFrame::prepare (std::uint8_t newKind, float newSampleRate, std::int32_t newFftSize, std::int32_t newHop)
{
    release();

    // An invalid geometry throws after release(), so the frame is left unprepared rather than
    // half-configured.
    if (! isPowerOfTwo (newFftSize) || newFftSize < static_cast<std::int32_t> (RealFft::minSize) || newFftSize > maxFftSize
        || newHop < 1 || newHop > newFftSize || newFftSize % newHop != 0)
        throw std::bad_alloc();

    const auto size = static_cast<std::size_t> (newFftSize);
    // Any failed allocation, or a plan that will not prepare, frees whatever was already allocated
    // before rethrowing, leaving the frame released.
    try
    {
        window.assign (size, 0.0f);
        synthesisWindow.assign (size, 0.0f);
        history.assign (size, 0.0f);
        workReal.assign (size / 2, 0.0f);
        workImag.assign (size / 2, 0.0f);
        spectrumReal.assign (size / 2 + 1, 0.0f);
        spectrumImag.assign (size / 2 + 1, 0.0f);
        overlapAdd.assign (size, 0.0f);
        if (! plan.prepare (static_cast<std::uint64_t> (newFftSize)))
            throw std::bad_alloc();
    }
    catch (...)
    {
        release();
        throw;
    }

    // The geometry fields are set only after every allocation has succeeded.
    kind = newKind;
    sampleRate = newSampleRate;
    fftSize = newFftSize;
    hop = newHop;
    bins = newFftSize / 2 + 1;
    overlap = newFftSize / newHop;
    synthesisScale = 1.0f / (static_cast<float> (overlap) * sineSquaredMean);
    retained = newFftSize - newHop;
    // The first overlap - 1 hops only fill the history. With overlap 4, forward returns false
    // three times and produces frame 0 on the fourth hop, once the history holds 2048 real
    // samples.
    warmUpFrames = overlap - 1;
    warmUpRemaining = warmUpFrames;
    blocksIn = 0;
    framesOut = 0;

    // Periodic sine window, in single precision.
    for (std::size_t i = 0; i < size; ++i)
        window[i] = std::sin (static_cast<float> (i) * piSingle / static_cast<float> (newFftSize));
    // The inverse leaves its output N/2 times too large; the synthesis window takes that out.
    const float inverseScale = synthesisScale / static_cast<float> (newFftSize / 2);
    for (std::size_t i = 0; i < size; ++i)
        synthesisWindow[i] = window[i] * inverseScale;

    prepared = true;
}

bool FftFrame::forward (const float* hopSamples, SpectrumFrame& out, SpectrumParts parts) noexcept
{
    if (! prepared || hopSamples == nullptr)
    {
        clearSpectrumFrame (out);
        return false;
    }

    const auto size = static_cast<std::size_t> (fftSize);
    const auto hopSize = static_cast<std::size_t> (hop);
    float* h = history.data();
    // Slides the history left by one hop and appends the new hop, so it always holds the last
    // fftSize samples, oldest first.
    std::memmove (h, h + hopSize, static_cast<std::size_t> (retained) * sizeof (float));
    std::memcpy (h + retained, hopSamples, hopSize * sizeof (float));
    if (blocksIn < std::numeric_limits<std::int32_t>::max())
        ++blocksIn;

    // Warm-up hops leave framesOut unchanged, so the first real frame has index 0 and startSample
    // 0.
    if (warmUpRemaining > 0)
    {
        --warmUpRemaining;
        clearSpectrumFrame (out);
        return false;
    }

    // Even samples into the real parts, odd ones into the imaginary parts of the half-size transform.
    float* __restrict zr = workReal.data();
    float* __restrict zi = workImag.data();
    const float* __restrict w = window.data();
    // Packs windowed even samples into the real parts and odd samples into the imaginary parts of
    // an N/2-point input, which the plan turns into bins 0..N/2.
    for (std::size_t i = 0; i < size / 2; ++i)
    {
        zr[i] = h[2 * i] * w[2 * i];
        zi[i] = h[2 * i + 1] * w[2 * i + 1];
    }
    // These views are taken before the plan fills the arrays and are read only after it.
    const float* re = spectrumReal.data();
    const float* im = spectrumImag.data();
    plan.forward (zr, zi, spectrumReal.data(), spectrumImag.data());
    // Marks the spectrum arrays as this frame's analysis, for use by the next inverseWithGains.
    keptIsValid = true;

    out.kind = kind;
    out.sampleRate = sampleRate;
    out.fftSize = fftSize;
    out.hop = hop;
    out.bins = bins;
    out.frameIndex = framesOut;
    // Frame k covers input samples hop * k up to hop * k + fftSize - 1.
    out.startSample = static_cast<std::int64_t> (hop) * framesOut;
    out.centreSample = out.startSample + fftSize / 2;

    magnitudesOf (re, im, out.magnitude, static_cast<std::size_t> (bins));
    if (parts == SpectrumParts::magnitudeAndPhase)
    {
        for (std::int32_t k = 0; k < bins; ++k)
        {
            const float phase = std::atan2 (im[k], re[k]);
            out.phase[k] = std::isfinite (phase) ? std::clamp (phase, -maxPhaseRad, maxPhaseRad) : 0.0f;
        }
    }
    else
    {
        std::memset (out.phase, 0, static_cast<std::size_t> (bins) * sizeof (float));
    }
    // Entries beyond bins are zeroed so that a larger frame's leftover values never appear in this
    // one.
    const auto unused = static_cast<std::size_t> (maxBins - bins);
    std::memset (out.magnitude + bins, 0, unused * sizeof (float));
    std::memset (out.phase + bins, 0, unused * sizeof (float));

    ++framesOut;
    return true;
}

// Rectangular bins are built from magnitude and phase in the shared spectrum arrays. This
// overwrites the kept analysis, so a later inverseWithGains yields silence until the next forward.
void FftFrame::inverse (const SpectrumFrame& in, float* outSamples) noexcept
{
    if (! prepared || outSamples == nullptr)
        return;

    // The spectrum arrays take the polar bins; the kept spectrum is given up.
    float* re = spectrumReal.data();
    float* im = spectrumImag.data();
    for (std::int32_t k = 0; k < bins; ++k)
    {
        const float magnitude = in.magnitude[k];
        const float phase = in.phase[k];
        // A non-finite bin would stay in the overlap-add for a whole frame; it contributes nothing.
        if (std::isfinite (magnitude) && std::isfinite (phase))
        {
            re[k] = magnitude * std::cos (phase);
            im[k] = magnitude * std::sin (phase);
        }
        else
        {
            re[k] = 0.0f;
            im[k] = 0.0f;
        }
    }
    keptIsValid = false;

    // A real signal's spectrum is Hermitian: the upper half mirrors the lower one, and bins 0
    // and N/2 are real.
    plan.inverseTimesHalfN (re, im, workReal.data(), workImag.data());
    overlapAddAndOutput (outSamples);
}

// The gains array must hold bins values. A gain of 0.5 halves that bin's complex value, and
// therefore its amplitude. Calling this twice without a forward in between makes the second call
// resynthesise silence.
void FftFrame::inverseWithGains (const float* gains, float* outSamples) noexcept
{
    if (! prepared || outSamples == nullptr || gains == nullptr)
        return;

    // When the kept spectrum was given up (or never produced), the frame resynthesises silence.
    float* __restrict re = spectrumReal.data();
    float* __restrict im = spectrumImag.data();
    const auto count = static_cast<std::size_t> (bins);
    if (keptIsValid)
    {
        constexpr float largest = std::numeric_limits<float>::max();
        for (std::size_t k = 0; k < count; ++k)
        {
            // Written so that infinities and NaN fail the test.
            const bool isFinite = std::abs (re[k]) <= largest && std::abs (im[k]) <= largest;
            re[k] = isFinite ? re[k] * gains[k] : 0.0f;
            im[k] = isFinite ? im[k] * gains[k] : 0.0f;
        }
    }
    else
    {
        std::fill (re, re + count, 0.0f);
        std::fill (im, im + count, 0.0f);
    }
    keptIsValid = false;

    plan.inverseTimesHalfN (re, im, workReal.data(), workImag.data());
    overlapAddAndOutput (outSamples);
}

// The inverse leaves time samples interleaved: even ones in workReal, odd ones in workImag. They
// are windowed and added into the accumulator. Its first hop then has every overlapping frame
// summed (4 frames for 2048/512) and is emitted. The rest shifts down, and the freed tail is
// zeroed for the next frame.
void FftFrame::overlapAddAndOutput (float* outSamples) noexcept
{
    const auto size = static_cast<std::size_t> (fftSize);
    const auto hopSize = static_cast<std::size_t> (hop);
    float* __restrict acc = overlapAdd.data();
    const float* __restrict zr = workReal.data();
    const float* __restrict zi = workImag.data();
    const float* __restrict w = synthesisWindow.data();
    for (std::size_t i = 0; i < size / 2; ++i)
    {
        acc[2 * i] += zr[i] * w[2 * i];
        acc[2 * i + 1] += zi[i] * w[2 * i + 1];
    }

    std::memcpy (outSamples, acc, hopSize * sizeof (float));
    std::memmove (acc, acc + hopSize, static_cast<std::size_t> (retained) * sizeof (float));
    std::memset (acc + retained, 0, hopSize * sizeof (float));
}

// Keeps the allocations and geometry but restarts warm-up, so frame indices begin again at 0.
void FftFrame::reset() noexcept
{
    if (! prepared)
        return;

    std::fill (history.begin(), history.end(), 0.0f);
    std::fill (workReal.begin(), workReal.end(), 0.0f);
    std::fill (workImag.begin(), workImag.end(), 0.0f);
    std::fill (spectrumReal.begin(), spectrumReal.end(), 0.0f);
    std::fill (spectrumImag.begin(), spectrumImag.end(), 0.0f);
    keptIsValid = false;
    std::fill (overlapAdd.begin(), overlapAdd.end(), 0.0f);
    warmUpRemaining = warmUpFrames;
    blocksIn = 0;
    framesOut = 0;
}

// Clears every field and frees every buffer, which leaves the frame unprepared. forward then
// clears its output and returns false, and both inverse calls do nothing.
void FftFrame::release() noexcept
{
    prepared = false;
    kind = 0;
    sampleRate = 0.0f;
    fftSize = 0;
    hop = 0;
    bins = 0;
    overlap = 0;
    synthesisScale = 0.0f;
    retained = 0;
    warmUpFrames = 0;
    warmUpRemaining = 0;
    blocksIn = 0;
    framesOut = 0;
    keptIsValid = false;
    std::vector<float>().swap (window);
    std::vector<float>().swap (synthesisWindow);
    std::vector<float>().swap (spectrumReal);
    std::vector<float>().swap (spectrumImag);
    std::vector<float>().swap (history);
    std::vector<float>().swap (workReal);
    std::vector<float>().swap (workImag);
    std::vector<float>().swap (overlapAdd);
    plan = RealFft {};
}

} // namespace brindlewood::quenchlet
