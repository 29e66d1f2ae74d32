#pragma once

#include "engine/dsp/SpectrumFrame.h"

namespace brindlewood::quenchlet
{

/** Transforms one block of `frame.hop` input samples (zero-padded to frame.fftSize, no window)
    to magnitude and phase for frame.bins bins and sets centreSample. The frame's fftSize must be
    a power of two up to 4096, its hop 1..fftSize and its bins fftSize / 2 + 1, and input non-null,
    or the frame's arrays are zeroed and nothing else happens. Audio-thread safe (stack buffers). */
void analyseSpectrumDirect (const float* input, SpectrumFrame& frame) noexcept;

} // namespace brindlewood::quenchlet
