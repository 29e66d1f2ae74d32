#include "engine/dsp/DelayLine.h"

#include <algorithm>
#include <iterator>

namespace brindlewood::quenchlet
{

bool DelayLine::prepare (std::int32_t capacitySamples)
{
    if (capacitySamples < 0 || capacitySamples > maxCapacity)
        return false;

    // At least one slot more than the capacity, so the ring is never empty (capacity 0 still
    // wraps modulo a positive size). The slack keeps the block copy in long runs even when the
    // delay equals the capacity.
    std::vector<float> fresh (static_cast<std::size_t> (capacitySamples) + 1 + runSlack, 0.0f);
    buffer.swap (fresh);
    capacity = capacitySamples;
    writeIndex = 0;
    mode = 0;
    std::fill (std::begin (delayPerMode), std::end (delayPerMode), 0);
    currentDelay = 0;
    prepared = true;
    return true;
}

void DelayLine::release() noexcept
{
    std::vector<float>().swap (buffer);
    capacity = 0;
    writeIndex = 0;
    mode = 0;
    std::fill (std::begin (delayPerMode), std::end (delayPerMode), 0);
    currentDelay = 0;
    prepared = false;
}

void DelayLine::reset() noexcept
{
    std::fill (buffer.begin(), buffer.end(), 0.0f);
    writeIndex = 0;
}

bool DelayLine::setModeDelay (std::uint8_t engineMode, std::int32_t delaySamples) noexcept
{
    if (! prepared || engineMode >= modeCount || delaySamples < 0 || delaySamples > capacity)
        return false;

    delayPerMode[engineMode] = delaySamples;
    if (engineMode == mode)
        currentDelay = delaySamples;
    return true;
}

bool DelayLine::selectMode (std::uint8_t engineMode) noexcept
{
    if (! prepared || engineMode >= modeCount)
        return false;

    mode = engineMode;
    currentDelay = delayPerMode[engineMode];
    return true;
}

float DelayLine::processSample (float input) noexcept
{
    const auto size = static_cast<std::int32_t> (buffer.size());
    if (! prepared || size <= capacity)
        return input;

    buffer[static_cast<std::size_t> (writeIndex)] = input;
    auto readIndex = writeIndex - currentDelay;
    if (readIndex < 0)
        readIndex += size;
    const auto output = buffer[static_cast<std::size_t> (readIndex)];
    if (++writeIndex == size)
        writeIndex = 0;
    return output;
}

void DelayLine::process (const float* input, float* output, std::int32_t n) noexcept
{
    if (input == nullptr || output == nullptr || n <= 0)
        return;

    const auto size = static_cast<std::int32_t> (buffer.size());
    if (! prepared || size <= capacity)
    {
        if (input != output)
            std::copy (input, input + n, output);
        return;
    }

    // Copy in runs where neither position wraps and, when the read position lies ahead of the
    // write position, the run does not reach it. Within a run the input then goes into the ring
    // before the delayed run is read out: a delay shorter than the run reads this run's own
    // samples, nothing still to be read is overwritten, and an output aliasing the input is safe.
    auto readIndex = writeIndex - currentDelay;
    if (readIndex < 0)
        readIndex += size;

    std::int32_t done = 0;
    while (done < n)
    {
        auto run = std::min ({ n - done, size - writeIndex, size - readIndex });
        if (readIndex > writeIndex)
            run = std::min (run, readIndex - writeIndex);
        float* ring = buffer.data();
        std::copy (input + done, input + done + run, ring + writeIndex);
        std::copy (ring + readIndex, ring + readIndex + run, output + done);

        done += run;
        writeIndex += run;
        if (writeIndex == size)
            writeIndex = 0;
        readIndex += run;
        if (readIndex == size)
            readIndex = 0;
    }
}

} // namespace brindlewood::quenchlet
