#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Small deterministic test signals shared by the engine tests and benchmarks. Everything is
// generated in double precision and stored as float; noise uses its own generator so that a
// seed gives the same samples on every platform and standard library.
namespace brindlewood::quenchlet::test
{

constexpr double twoPi = 6.283185307179586;

/** A fixed-seed uniform generator (xorshift64*), the same sequence everywhere. */
class NoiseSource
{
public:
    /** Any seed; 0 is mapped to a fixed non-zero state. */
    explicit NoiseSource (std::uint64_t seed) noexcept : state (seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}

    /** Uniform in [-1, 1). */
    double nextBipolar() noexcept
    {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const std::uint64_t value = state * 0x2545F4914F6CDD1Dull;
        constexpr double scale = 1.0 / 9007199254740992.0; // 2^-53
        return static_cast<double> (value >> 11) * scale * 2.0 - 1.0;
    }

    /** Uniform integer in [low, high]. */
    int nextInt (int low, int high) noexcept
    {
        const double unit = (nextBipolar() + 1.0) * 0.5;
        const int span = high - low + 1;
        const int offset = static_cast<int> (unit * span);
        return low + (offset < span ? offset : span - 1);
    }

private:
    std::uint64_t state;
};

/** Paul Kellet's economy pink filter (three one-poles plus a direct share, within about
    0.5 dB of -3 dB per octave above 10 Hz at 44.1 and 48 kHz): white in, pink out. */
struct PinkFilter
{
    /** The next pink sample for a white one (about 0.5 of its RMS). */
    double next (double white) noexcept
    {
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        return (b0 + b1 + b2 + white * 0.1848) * 0.25;
    }

    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
};

/** Fixed-seed pink noise scaled to an RMS of rmsDb dBFS over its whole length. */
inline std::vector<float> pinkNoise (int samples, double rmsDb, std::uint64_t seed)
{
    NoiseSource source (seed);
    PinkFilter pink;
    std::vector<double> raw (static_cast<std::size_t> (samples));
    double energy = 0.0;
    for (auto& sample : raw)
    {
        sample = pink.next (source.nextBipolar());
        energy += sample * sample;
    }
    const double rms = samples > 0 ? std::sqrt (energy / samples) : 0.0;
    const double scale = rms > 0.0 ? std::pow (10.0, rmsDb / 20.0) / rms : 0.0;
    std::vector<float> out (raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i)
        out[i] = static_cast<float> (raw[i] * scale);
    return out;
}

/** The signal through a band-pass of peak gain 1 at centreHz with the given Q (the bilinear
    "constant 0 dB peak" band-pass of R. Bristow-Johnson's Audio EQ Cookbook). */
inline std::vector<double> bandPassed (const std::vector<float>& signal, double centreHz, double q, double sampleRate)
{
    const double w0 = twoPi * centreHz / sampleRate;
    const double alpha = std::sin (w0) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2.0 * std::cos (w0) / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> out (signal.size());
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i)
    {
        const double x = signal[i];
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        out[i] = y;
    }
    return out;
}

/** A sine of `amplitude` at freqHz, starting at phase 0. */
inline std::vector<float> sine (double freqHz, double sampleRate, int samples, double amplitude = 0.5)
{
    std::vector<float> out (static_cast<std::size_t> (samples));
    for (int i = 0; i < samples; ++i)
        out[static_cast<std::size_t> (i)] = static_cast<float> (amplitude * std::sin (twoPi * freqHz * i / sampleRate));
    return out;
}

/** White noise, uniform within +-amplitude. */
inline std::vector<float> whiteNoise (int samples, double amplitude, std::uint64_t seed)
{
    NoiseSource source (seed);
    std::vector<float> out (static_cast<std::size_t> (samples));
    for (auto& sample : out)
        sample = static_cast<float> (amplitude * source.nextBipolar());
    return out;
}

/** Adds a sine at freqHz that fades in over rampSamples from onsetSample on (before: nothing). */
inline void addToneFrom (std::vector<float>& signal, double freqHz, double sampleRate, int onsetSample,
                         double amplitude, int rampSamples)
{
    for (std::size_t i = static_cast<std::size_t> (onsetSample > 0 ? onsetSample : 0); i < signal.size(); ++i)
    {
        const double t = static_cast<double> (i) - onsetSample;
        const double ramp = rampSamples > 0 && t < rampSamples ? t / rampSamples : 1.0;
        signal[i] += static_cast<float> (ramp * amplitude * std::sin (twoPi * freqHz * t / sampleRate));
    }
}

/** A steady noise bed (uniform, +-noiseAmplitude) with a narrow resonance: a sine at
    resonanceHz that starts at onsetSample with a 5 ms fade-in. */
inline std::vector<float> noiseWithResonance (int samples, double sampleRate, double resonanceHz, int onsetSample,
                                              double noiseAmplitude, double resonanceAmplitude, std::uint64_t seed)
{
    auto out = whiteNoise (samples, noiseAmplitude, seed);
    constexpr double fadeInSeconds = 0.005;
    addToneFrom (out, resonanceHz, sampleRate, onsetSample, resonanceAmplitude,
                 static_cast<int> (fadeInSeconds * sampleRate));
    return out;
}

/** Unit-free impulses of `amplitude` at the given positions, zero elsewhere. */
inline std::vector<float> impulses (int samples, const std::vector<int>& positions, double amplitude = 1.0)
{
    std::vector<float> out (static_cast<std::size_t> (samples), 0.0f);
    for (const int position : positions)
        if (position >= 0 && position < samples)
            out[static_cast<std::size_t> (position)] = static_cast<float> (amplitude);
    return out;
}

/** Energy (sum of squares) of signal[begin, end) in a frequency band, measured by correlating
    with complex exponentials on a grid of `probes` frequencies from lowHz to highHz under a Hann
    window; a plain, independent yardstick for band levels of short stretches. */
inline double bandEnergy (const std::vector<float>& signal, int begin, int end, double sampleRate,
                          double lowHz, double highHz, int probes = 24)
{
    const int length = end - begin;
    if (length <= 0 || probes <= 0)
        return 0.0;
    double total = 0.0;
    for (int p = 0; p < probes; ++p)
    {
        const double freqHz = probes == 1 ? lowHz : lowHz + (highHz - lowHz) * p / (probes - 1);
        double re = 0.0, im = 0.0;
        for (int i = 0; i < length; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (twoPi * i / length);
            const double x = window * signal[static_cast<std::size_t> (begin + i)];
            re += x * std::cos (twoPi * freqHz * i / sampleRate);
            im -= x * std::sin (twoPi * freqHz * i / sampleRate);
        }
        total += re * re + im * im;
    }
    return total;
}

/** Averaged power spectrum (Welch: Hann-windowed frames of fftSize, half overlapped) of
    signal[begin, end), fftSize / 2 + 1 bins. A plain double-precision radix-2 transform with
    directly computed twiddles: an independent yardstick for the engine's own transforms. */
inline std::vector<double> powerSpectrum (const std::vector<float>& signal, int begin, int end, int fftSize)
{
    const auto n = static_cast<std::size_t> (fftSize);
    std::vector<double> power (n / 2 + 1, 0.0);
    std::vector<double> re (n), im (n);
    int frames = 0;
    for (int start = begin; start + fftSize <= end; start += fftSize / 2, ++frames)
    {
        for (std::size_t i = 0; i < n; ++i)
        {
            const double window = 0.5 - 0.5 * std::cos (twoPi * static_cast<double> (i) / static_cast<double> (n));
            re[i] = window * signal[static_cast<std::size_t> (start) + i];
            im[i] = 0.0;
        }
        for (std::size_t i = 1, j = 0; i < n; ++i)
        {
            std::size_t bit = n >> 1;
            for (; (j & bit) != 0; bit >>= 1)
                j ^= bit;
            j |= bit;
            if (i < j)
            {
                std::swap (re[i], re[j]);
                std::swap (im[i], im[j]);
            }
        }
        for (std::size_t length = 2; length <= n; length <<= 1)
        {
            for (std::size_t group = 0; group < n; group += length)
            {
                for (std::size_t k = 0; k < length / 2; ++k)
                {
                    const double angle = -twoPi * static_cast<double> (k) / static_cast<double> (length);
                    const double wr = std::cos (angle), wi = std::sin (angle);
                    const std::size_t a = group + k, b = a + length / 2;
                    const double tr = wr * re[b] - wi * im[b];
                    const double ti = wr * im[b] + wi * re[b];
                    re[b] = re[a] - tr;
                    im[b] = im[a] - ti;
                    re[a] += tr;
                    im[a] += ti;
                }
            }
        }
        for (std::size_t k = 0; k <= n / 2; ++k)
            power[k] += re[k] * re[k] + im[k] * im[k];
    }
    for (auto& value : power)
        value /= frames > 0 ? frames : 1;
    return power;
}

/** Sum of a power spectrum's bins from lowHz to highHz. */
inline double bandPower (const std::vector<double>& power, int fftSize, double sampleRate, double lowHz, double highHz)
{
    double total = 0.0;
    for (std::size_t k = 0; k < power.size(); ++k)
    {
        const double freqHz = sampleRate * static_cast<double> (k) / fftSize;
        if (freqHz >= lowHz && freqHz <= highHz)
            total += power[k];
    }
    return total;
}

/** 10 log10 (a / b), with a floor for silence. */
inline double ratioDb (double a, double b)
{
    constexpr double tiny = 1e-30;
    return 10.0 * std::log10 ((a + tiny) / (b + tiny));
}

} // namespace brindlewood::quenchlet::test
