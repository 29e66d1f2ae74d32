// Our own transforms on the engine's sizes, with FFTW's single-precision complex transform of
// the same size as the yardstick (benchmark only; the engine never links FFTW).

#include "engine/dsp/DirectSpectrum.h"
#include "engine/dsp/FftFrame.h"
#include "engine/dsp/Radix2Fft.h"
#include "engine/dsp/RealFft.h"
#include "engine/dsp/SpectrumFrame.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#if QUENCHLET_HAVE_FFTW
 #include <fftw3.h>
#endif

namespace
{
using namespace brindlewood::quenchlet;

constexpr float sampleRateHz = 48000.0f;

/** A fixed pseudo-random signal in [-1, 1), the same on every run. */
std::vector<float> fixedNoise (std::size_t count, std::uint32_t seed)
{
    std::vector<float> out (count);
    std::uint32_t state = seed;
    constexpr float scale = 1.0f / 2147483648.0f; // 2^-31
    for (auto& sample : out)
    {
        state = state * 1664525u + 1013904223u;
        sample = static_cast<float> (static_cast<std::int32_t> (state)) * scale;
    }
    return out;
}

// One forward and one inverse (scaled) transform of N complex values, split arrays, in place.
void radix2ForwardInverse (benchmark::State& state)
{
    const auto n = static_cast<std::size_t> (state.range (0));
    Radix2Fft plan;
    plan.prepare (n);
    auto re = fixedNoise (n, 1);
    auto im = fixedNoise (n, 2);

    for (auto _ : state)
    {
        plan.forward (re.data(), im.data());
        plan.inverse (re.data(), im.data());
        benchmark::DoNotOptimize (re.data());
        benchmark::DoNotOptimize (im.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (radix2ForwardInverse)->Arg (512)->Arg (2048)->Arg (4096);

#if QUENCHLET_HAVE_FFTW
// The same work with FFTW: interleaved complex data, in place, planned with FFTW_MEASURE; the
// 1/N scaling that our inverse includes is done here by a separate pass.
void fftwForwardInverse (benchmark::State& state)
{
    const auto n = static_cast<int> (state.range (0));
    auto* data = static_cast<fftwf_complex*> (fftwf_malloc (sizeof (fftwf_complex) * static_cast<std::size_t> (n)));
    const fftwf_plan forwardPlan = fftwf_plan_dft_1d (n, data, data, FFTW_FORWARD, FFTW_MEASURE);
    const fftwf_plan backwardPlan = fftwf_plan_dft_1d (n, data, data, FFTW_BACKWARD, FFTW_MEASURE);

    // Planning with FFTW_MEASURE overwrites the array: fill it afterwards.
    const auto re = fixedNoise (static_cast<std::size_t> (n), 1);
    const auto im = fixedNoise (static_cast<std::size_t> (n), 2);
    for (int i = 0; i < n; ++i)
    {
        data[i][0] = re[static_cast<std::size_t> (i)];
        data[i][1] = im[static_cast<std::size_t> (i)];
    }

    const float scale = 1.0f / static_cast<float> (n);
    for (auto _ : state)
    {
        fftwf_execute (forwardPlan);
        fftwf_execute (backwardPlan);
        for (int i = 0; i < n; ++i)
        {
            data[i][0] *= scale;
            data[i][1] *= scale;
        }
        benchmark::DoNotOptimize (data);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());

    fftwf_destroy_plan (forwardPlan);
    fftwf_destroy_plan (backwardPlan);
    fftwf_free (data);
}
BENCHMARK (fftwForwardInverse)->Arg (512)->Arg (2048)->Arg (4096);
#endif

// One hop of a short-time lane: windowed analysis to magnitude and phase, then resynthesis
// of the unchanged spectrum with overlap-add. Arguments: fftSize, hop.
void fftFrameHop (benchmark::State& state)
{
    const auto fftSize = static_cast<std::int32_t> (state.range (0));
    const auto hop = static_cast<std::int32_t> (state.range (1));
    FftFrame frame;
    frame.prepare (1, sampleRateHz, fftSize, hop);
    const auto input = fixedNoise (static_cast<std::size_t> (hop), 3);
    std::vector<float> output (static_cast<std::size_t> (hop));
    SpectrumFrame spectrum;

    // Past the warm-up, every hop produces a frame.
    while (! frame.forward (input.data(), spectrum)) {}

    for (auto _ : state)
    {
        frame.forward (input.data(), spectrum);
        frame.inverse (spectrum, output.data());
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (fftFrameHop)->Args ({ 2048, 512 })->Args ({ 4096, 1024 });

// One hop the way the engine's lanes run it: analysis to magnitudes only, then resynthesis of
// the kept complex spectrum scaled by real gains (here all 0.5). Arguments: fftSize, hop.
void fftFrameHopWithGains (benchmark::State& state)
{
    const auto fftSize = static_cast<std::int32_t> (state.range (0));
    const auto hop = static_cast<std::int32_t> (state.range (1));
    FftFrame frame;
    frame.prepare (1, sampleRateHz, fftSize, hop);
    const auto input = fixedNoise (static_cast<std::size_t> (hop), 3);
    std::vector<float> output (static_cast<std::size_t> (hop));
    const std::vector<float> gains (static_cast<std::size_t> (fftSize / 2 + 1), 0.5f);
    SpectrumFrame spectrum;

    while (! frame.forward (input.data(), spectrum, SpectrumParts::magnitudeOnly)) {}
    frame.inverseWithGains (gains.data(), output.data());

    for (auto _ : state)
    {
        frame.forward (input.data(), spectrum, SpectrumParts::magnitudeOnly);
        frame.inverseWithGains (gains.data(), output.data());
        benchmark::DoNotOptimize (output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (fftFrameHopWithGains)->Args ({ 2048, 512 })->Args ({ 4096, 1024 });

// The Live mode's analysis of one 128-sample hop as a 512-point spectrum (the self-contained
// transform with twiddles computed per call).
void directSpectrumHop (benchmark::State& state)
{
    constexpr std::int32_t fftSize = 512;
    constexpr std::int32_t hop = 128;
    const auto input = fixedNoise (hop, 4);
    SpectrumFrame spectrum;
    spectrum.sampleRate = sampleRateHz;
    spectrum.fftSize = fftSize;
    spectrum.hop = hop;
    spectrum.bins = fftSize / 2 + 1;

    for (auto _ : state)
    {
        analyseSpectrumDirect (input.data(), spectrum);
        benchmark::DoNotOptimize (spectrum.magnitude);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (directSpectrumHop);

// The same analysis as the engine runs it: a stored real-input plan, magnitudes only.
void plannedSpectrumHop (benchmark::State& state)
{
    constexpr std::int32_t fftSize = 512;
    constexpr std::int32_t hop = 128;
    const auto input = fixedNoise (hop, 4);
    RealFft plan;
    plan.prepare (fftSize);
    SpectrumFrame spectrum;
    spectrum.sampleRate = sampleRateHz;
    spectrum.fftSize = fftSize;
    spectrum.hop = hop;
    spectrum.bins = fftSize / 2 + 1;

    for (auto _ : state)
    {
        analyseSpectrumDirect (input.data(), spectrum, plan, SpectrumParts::magnitudeOnly);
        benchmark::DoNotOptimize (spectrum.magnitude);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed (state.iterations());
}
BENCHMARK (plannedSpectrumHop);

} // namespace
