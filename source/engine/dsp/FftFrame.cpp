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

void FftFrame::prepare (std::uint8_t newKind, float newSampleRate, std::int32_t newFftSize, std::int32_t newHop)
{
    release();

    if (! isPowerOfTwo (newFftSize) || newFftSize > maxFftSize
        || newHop < 1 || newHop > newFftSize || newFftSize % newHop != 0)
        throw std::bad_alloc();

    const auto size = static_cast<std::size_t> (newFftSize);
    try
    {
        window.assign (size, 0.0f);
        history.assign (size, 0.0f);
        workReal.assign (size, 0.0f);
        workImag.assign (size, 0.0f);
        overlapAdd.assign (size, 0.0f);
        if (! plan.prepare (static_cast<std::uint64_t> (newFftSize)))
            throw std::bad_alloc();
    }
    catch (...)
    {
        release();
        throw;
    }

    kind = newKind;
    sampleRate = newSampleRate;
    fftSize = newFftSize;
    hop = newHop;
    bins = newFftSize / 2 + 1;
    overlap = newFftSize / newHop;
    synthesisScale = 1.0f / (static_cast<float> (overlap) * sineSquaredMean);
    retained = newFftSize - newHop;
    warmUpFrames = overlap - 1;
    warmUpRemaining = warmUpFrames;
    blocksIn = 0;
    framesOut = 0;

    // Periodic sine window, in single precision.
    for (std::size_t i = 0; i < size; ++i)
        window[i] = std::sin (static_cast<float> (i) * piSingle / static_cast<float> (newFftSize));

    prepared = true;
}

bool FftFrame::forward (const float* hopSamples, SpectrumFrame& out) noexcept
{
    if (! prepared || hopSamples == nullptr)
    {
        clearSpectrumFrame (out);
        return false;
    }

    const auto size = static_cast<std::size_t> (fftSize);
    const auto hopSize = static_cast<std::size_t> (hop);
    float* h = history.data();
    std::memmove (h, h + hopSize, static_cast<std::size_t> (retained) * sizeof (float));
    std::memcpy (h + retained, hopSamples, hopSize * sizeof (float));
    if (blocksIn < std::numeric_limits<std::int32_t>::max())
        ++blocksIn;

    if (warmUpRemaining > 0)
    {
        --warmUpRemaining;
        clearSpectrumFrame (out);
        return false;
    }

    float* re = workReal.data();
    float* im = workImag.data();
    const float* w = window.data();
    for (std::size_t i = 0; i < size; ++i)
    {
        re[i] = h[i] * w[i];
        im[i] = 0.0f;
    }
    plan.forward (re, im);

    out.kind = kind;
    out.sampleRate = sampleRate;
    out.fftSize = fftSize;
    out.hop = hop;
    out.bins = bins;
    out.frameIndex = framesOut;
    out.startSample = static_cast<std::int64_t> (hop) * framesOut;
    out.centreSample = out.startSample + fftSize / 2;

    for (std::int32_t k = 0; k < bins; ++k)
    {
        const float magnitude = std::sqrt (re[k] * re[k] + im[k] * im[k]);
        const float phase = std::atan2 (im[k], re[k]);
        out.magnitude[k] = std::isfinite (magnitude) ? magnitude : 0.0f;
        out.phase[k] = std::isfinite (phase) ? std::clamp (phase, -maxPhaseRad, maxPhaseRad) : 0.0f;
    }
    const auto unused = static_cast<std::size_t> (maxBins - bins);
    std::memset (out.magnitude + bins, 0, unused * sizeof (float));
    std::memset (out.phase + bins, 0, unused * sizeof (float));

    ++framesOut;
    return true;
}

void FftFrame::inverse (const SpectrumFrame& in, float* outSamples) noexcept
{
    if (! prepared || outSamples == nullptr)
        return;

    const auto size = static_cast<std::size_t> (fftSize);
    const auto hopSize = static_cast<std::size_t> (hop);
    float* re = workReal.data();
    float* im = workImag.data();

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

    // A real signal's spectrum is Hermitian: the upper half mirrors the lower one.
    im[0] = 0.0f;
    im[size / 2] = 0.0f;
    for (std::size_t k = static_cast<std::size_t> (bins); k < size; ++k)
    {
        re[k] = re[size - k];
        im[k] = -im[size - k];
    }

    plan.inverse (re, im);

    float* acc = overlapAdd.data();
    const float* w = window.data();
    for (std::size_t i = 0; i < size; ++i)
        acc[i] += re[i] * w[i] * synthesisScale;

    std::memcpy (outSamples, acc, hopSize * sizeof (float));
    std::memmove (acc, acc + hopSize, static_cast<std::size_t> (retained) * sizeof (float));
    std::memset (acc + retained, 0, hopSize * sizeof (float));
}

void FftFrame::reset() noexcept
{
    if (! prepared)
        return;

    std::fill (history.begin(), history.end(), 0.0f);
    std::fill (workReal.begin(), workReal.end(), 0.0f);
    std::fill (workImag.begin(), workImag.end(), 0.0f);
    std::fill (overlapAdd.begin(), overlapAdd.end(), 0.0f);
    warmUpRemaining = warmUpFrames;
    blocksIn = 0;
    framesOut = 0;
}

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
    std::vector<float>().swap (window);
    std::vector<float>().swap (history);
    std::vector<float>().swap (workReal);
    std::vector<float>().swap (workImag);
    std::vector<float>().swap (overlapAdd);
    plan = Radix2Fft {};
}

} // namespace brindlewood::quenchlet
