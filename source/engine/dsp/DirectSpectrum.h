#pragma once

#include "engine/dsp/RealFft.h"
#include "engine/dsp/SpectrumFrame.h"

namespace brindlewood::quenchlet
{

/** Transforms one block of `frame.hop` input samples (zero-padded to frame.fftSize, no window)
    to magnitude and phase for frame.bins bins and sets centreSample. The frame's fftSize must be
    a power of two up to 4096, its hop 1..fftSize and its bins fftSize / 2 + 1, and input non-null,
    or the frame's arrays are zeroed and nothing else happens. Audio-thread safe (stack buffers). */
void analyseSpectrumDirect (const float* input, SpectrumFrame& frame) noexcept;

/** The same analysis through a prepared real-input plan of frame.fftSize points (stored
    twiddles, rounded once from double precision): magnitudes for frame.bins bins, the phases
    only with SpectrumParts::magnitudeAndPhase (entries below bins are 0 otherwise). With a plan
    of another size, or an invalid geometry or null input, the frame's arrays are zeroed.
    Audio-thread safe (stack buffers; the plan is written, so it belongs to one thread). */
void analyseSpectrumDirect (const float* input, SpectrumFrame& frame, RealFft& plan, SpectrumParts parts) noexcept;

} // namespace brindlewood::quenchlet
