#pragma once

#include <cstdint>
#include <vector>

namespace brindlewood::quenchlet
{

/** One channel of the dry path: a sample delay of up to `capacity` samples with one delay per
    engine mode. Each sample out is the sample written currentDelay samples earlier (the input
    itself when the delay is 0). prepare allocates; everything else is noexcept and
    allocation-free. */
struct DelayLine
{
    static constexpr int modeCount = 3;
    /** Largest capacity prepare accepts (samples). */
    static constexpr std::int32_t maxCapacity = 1 << 20;
    /** Ring slots beyond capacity + 1, so block copies run long even at the largest delay. */
    static constexpr std::int32_t runSlack = 1024;

    /** Allocates a zeroed ring of capacitySamples + 1 + runSlack samples (capacity 0 is a plain
        pass-through), every
        mode's delay 0, mode 0 selected. False (line unchanged) for a capacity outside
        0..maxCapacity; allocation failure throws std::bad_alloc and leaves the line unchanged.
        Not audio-thread safe. */
    bool prepare (std::int32_t capacitySamples);

    /** Frees the buffer; the line is no longer prepared. Not audio-thread safe. */
    void release() noexcept;

    /** Zeroes the stored history, keeps the delays and the selected mode. Audio-thread safe. */
    void reset() noexcept;

    /** Sets the delay of engine mode 0..2 to 0..capacity samples; false (nothing changed)
        otherwise. Takes effect at once when that mode is selected. Audio-thread safe. */
    bool setModeDelay (std::uint8_t engineMode, std::int32_t delaySamples) noexcept;

    /** Selects engine mode 0..2 and its delay; false (nothing changed) otherwise. The history
        is kept, so switching reads older or newer samples of the same stream. Audio-thread safe. */
    bool selectMode (std::uint8_t engineMode) noexcept;

    /** Delays one sample. An unprepared line returns the input. Audio-thread safe. */
    float processSample (float input) noexcept;

    /** Delays n samples; output may alias input. An unprepared line copies input to output.
        Nothing happens for n <= 0 or a null pointer. Audio-thread safe. */
    void process (const float* input, float* output, std::int32_t n) noexcept;

    std::int32_t getCurrentDelay() const noexcept { return currentDelay; }
    std::uint8_t getMode() const noexcept { return mode; }
    bool isPrepared() const noexcept { return prepared; }

    std::vector<float> buffer;          // capacity + 1 + runSlack samples once prepared
    std::int32_t capacity = 0;
    std::int32_t writeIndex = 0;        // 0..buffer size - 1
    std::uint8_t mode = 0;
    std::int32_t delayPerMode[modeCount] {};
    std::int32_t currentDelay = 0;
    bool prepared = false;
};

} // namespace brindlewood::quenchlet
