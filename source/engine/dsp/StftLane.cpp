/*
 * Runs one mode's STFT lane around an FftFrame engine with the lane's fixed size and hop. prepare
 * builds the engine, analyse feeds it one hop of samples and may complete a SpectrumFrame, and
 * resynthesise applies a checked gain curve to a frame and writes one hop of output. The calls
 * share the `gains` buffer, the `work` frame and the progress fields `lastAnalysed`,
 * `lastSynthesised`, `expectedIndex` and `pendingSamples`. prepare must come first, and frames
 * must be resynthesised in strict index order starting at 0 after each prepare or reset.
 */
#include "engine/dsp/StftLane.h"

#include "engine/dsp/FftFrame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace brindlewood::quenchlet
{

namespace
{
constexpr float minSampleRateHz = 8000.0f;
constexpr float maxSampleRateHz = 384000.0f;
// Gain curves carry frame indices below 2^63 - 2 so that index + 1 never overflows.
constexpr std::int64_t maxCurveFrameIndex = std::numeric_limits<std::int64_t>::max() - 2;

bool isSampleRateAcceptable (float sampleRateHz) noexcept
{
    return std::isfinite (sampleRateHz) && sampleRateHz >= minSampleRateHz && sampleRateHz <= maxSampleRateHz;
}
} // namespace

StftLane::StftLane (StftLaneConstants constantsOfType) noexcept
    : laneConstants (constantsOfType)
{
    // Unity gains, so an untouched buffer means no cut.
    std::fill (std::begin (gains), std::end (gains), 1.0f);
}

StftLane::~StftLane() = default;

// Returns 0 on success and 1 for a kind other than the lane's or an unusable rate, leaving the
// lane unchanged. It can throw while allocating, so it is not noexcept.
std::int32_t StftLane::prepare (std::uint8_t kind, float sampleRateHz)
{
    if (kind != laneConstants.kind || ! isSampleRateAcceptable (sampleRateHz))
        return 1;

    // The new frame engine is complete before the old one goes, so a throw leaves the lane as it was.
    auto fresh = std::make_unique<FftFrame>();
    fresh->prepare (kind, sampleRateHz, laneConstants.fftSize, laneConstants.hop);
    frameEngine = std::move (fresh);

    sampleRate = sampleRateHz;
    prepared = true;
    // The new rate is in place before initialiseWork copies it into the work header.
    std::fill (std::begin (gains), std::end (gains), 1.0f);
    initialiseWork();
    clearProgress();
    return 0;
}

LaneAnalysis StftLane::analyse (ConstFloatSpan input, SpectrumFrame& out, SpectrumParts parts) noexcept
{
    // Any failure returns a default LaneAnalysis, which is not ok. The input must be exactly one
    // hop.
    if (! prepared || frameEngine == nullptr || input.data == nullptr || input.count != laneConstants.hop)
        return {};

    // One non-finite sample rejects the whole block before the engine sees any of it.
    for (std::int32_t i = 0; i < input.count; ++i)
        if (! std::isfinite (input.data[i]))
            return {};

    LaneAnalysis result;
    result.ok = true;

    if (frameEngine->forward (input.data, out, parts))
    {
        // Remembered so resynthesise can take the fast path for this very frame.
        lastAnalysed = &out;
        pendingSamples = 0;
        result.produced = true;
        result.mode = out.kind;
        result.sampleRate = out.sampleRate;
        result.fftSize = out.fftSize;
        result.hop = out.hop;
        result.bins = out.bins;
        result.frameIndex = out.frameIndex;
        return result;
    }

    // Saturate rather than overflow should frames ever stop coming.
    pendingSamples = std::min (pendingSamples, std::numeric_limits<std::int32_t>::max() - laneConstants.hop)
                   + laneConstants.hop;
    // No frame completed yet: ok is still true but produced is false, and the lane's own geometry
    // is reported. For example, with hop 512 two such calls leave pendingSamples at 1024.
    result.mode = laneConstants.kind;
    result.sampleRate = sampleRate;
    result.fftSize = laneConstants.fftSize;
    result.hop = laneConstants.hop;
    result.bins = bins();
    result.pendingSamples = pendingSamples;
    return result;
}

bool StftLane::isCurveAcceptable (const GainCurve& curve, std::int64_t frameIndex) const noexcept
{
    // The curve must belong to this lane's mode, rate and geometry; the geometry of any other
    // mode can never match, so checking against the lane's constants also checks the mode's.
    if (! curve.valid || curve.mode != laneConstants.kind || ! isSampleRateAcceptable (curve.sampleRate)
        || curve.sampleRate != sampleRate)
        return false;
    if (curve.fftSize != laneConstants.fftSize || curve.hop != laneConstants.hop || curve.bins != bins())
        return false;
    // Must be the frame being resynthesised; the upper bound keeps `frameIndex + 1` in
    // resynthesise from overflowing.
    if (curve.frameIndex < 0 || curve.frameIndex >= maxCurveFrameIndex || curve.frameIndex != frameIndex)
        return false;
    if (curve.gains.data == nullptr || curve.gains.count != curve.bins)
        return false;

    for (std::int32_t k = 0; k < curve.bins; ++k)
    {
        const auto g = curve.gains.data[k];
        // Written so that NaN fails too.
        if (! (g >= 0.0f && g <= 1.0f))
            return false;
    }
    return true;
}

LaneResynthesis StftLane::resynthesise (const SpectrumFrame& analysed, const GainCurve& curve, FloatSpan output) noexcept
{
    // Every refusal returns this: the lane's mode, not ok, nothing produced, output left
    // unwritten.
    LaneResynthesis refused;
    refused.mode = laneConstants.kind;

    const auto n = laneConstants.fftSize;
    const auto hop = laneConstants.hop;
    const auto binCount = bins();

    if (! prepared || frameEngine == nullptr || output.data == nullptr || output.count != hop)
        return refused;

    if (! SpectrumFrame::isValid (analysed) || analysed.kind != laneConstants.kind || analysed.sampleRate != sampleRate
        || analysed.fftSize != n || analysed.hop != hop || analysed.bins != binCount)
        return refused;

    // isValid bounds frameIndex to 2^52, so the product cannot overflow.
    if (analysed.startSample != analysed.frameIndex * hop || analysed.frameIndex != expectedIndex)
        return refused;

    // -1 means nothing has been resynthesised yet; after that, indices must follow one another
    // without gaps.
    if (lastSynthesised != -1 && analysed.frameIndex != lastSynthesised + 1)
        return refused;

    // work keeps the header from initialiseWork or from the last resynthesis and zeros above
    // binCount, so a damaged work frame is caught here.
    if (! SpectrumFrame::isValid (work) || work.fftSize != n || work.bins != binCount)
        return refused;

    if (! isCurveAcceptable (curve, analysed.frameIndex))
        return refused;

    // Refilled with 1 first, so entries above binCount stay at unity.
    std::fill (std::begin (gains), std::end (gains), 1.0f);
    std::copy (curve.gains.data, curve.gains.data + binCount, gains);

    work.kind = analysed.kind;
    work.sampleRate = analysed.sampleRate;
    work.fftSize = analysed.fftSize;
    work.hop = analysed.hop;
    work.bins = analysed.bins;
    work.frameIndex = analysed.frameIndex;
    work.startSample = analysed.startSample;
    work.centreSample = analysed.centreSample;
    // Both conditions are needed: the same object as the last analysis, and the engine still
    // holding that frame's spectrum.
    if (&analysed == lastAnalysed && frameEngine->getKeptFrameIndex() == analysed.frameIndex)
    {
        // The frame this lane just analysed: its complex spectrum is still in the frame engine,
        // and real gains scale it directly (the same as scaling the magnitudes, without going
        // through magnitude and phase). Nothing reads work's bins then; they are left as they are.
        frameEngine->inverseWithGains (gains, output.data);
    }
    else
    {
        for (std::int32_t k = 0; k < binCount; ++k)
        {
            // Gains in 0..1 times non-negative finite magnitudes keep work valid for the next
            // isValid check. Only the first binCount entries are written, so its zero tail
            // survives.
            work.magnitude[k] = gains[k] * analysed.magnitude[k];
            work.phase[k] = analysed.phase[k];
        }
        frameEngine->inverse (work, output.data);
    }

    // From here the next call must carry frameIndex + 1.
    lastSynthesised = analysed.frameIndex;
    expectedIndex = analysed.frameIndex + 1;

    LaneResynthesis result;
    result.ok = true;
    result.produced = true;
    result.mode = analysed.kind;
    result.sampleRate = analysed.sampleRate;
    result.fftSize = analysed.fftSize;
    result.hop = analysed.hop;
    result.bins = analysed.bins;
    result.frameIndex = analysed.frameIndex;
    result.samplesWritten = hop;
    return result;
}

void StftLane::reset() noexcept
{
    // A lane that was never prepared or has been released stays as it is.
    if (! prepared || frameEngine == nullptr)
        return;

    frameEngine->reset();
    std::fill (std::begin (gains), std::end (gains), 1.0f);
    initialiseWork();
    clearProgress();
}

void StftLane::release() noexcept
{
    if (frameEngine != nullptr)
        frameEngine->release();
    // With the engine gone and prepared false, analyse and resynthesise refuse until prepare runs
    // again.
    frameEngine.reset();
    clearSpectrumFrame (work);
    std::fill (std::begin (gains), std::end (gains), 1.0f);
    clearProgress();
    sampleRate = 0.0f;
    prepared = false;
}

// Writes a header that passes isValid: start 0 and centre at half the transform size.
void StftLane::initialiseWork() noexcept
{
    clearSpectrumFrame (work);
    work.kind = laneConstants.kind;
    work.sampleRate = sampleRate;
    work.fftSize = laneConstants.fftSize;
    work.hop = laneConstants.hop;
    work.bins = bins();
    work.frameIndex = 0;
    work.startSample = 0;
    work.centreSample = laneConstants.fftSize / 2;
}

void StftLane::clearProgress() noexcept
{
    lastAnalysed = nullptr;
    // Together with expectedIndex 0, the next resynthesised frame must have index 0.
    lastSynthesised = -1;
    expectedIndex = 0;
    pendingSamples = 0;
}

} // namespace brindlewood::quenchlet
