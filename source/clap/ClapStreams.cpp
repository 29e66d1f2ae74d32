/*
 * Moves state bytes to and from host streams: a write loops until the host has taken every byte,
 * and a read pulls fixed chunks until the stream reports its end, appending them to one block
 * capped at maxBytes.
 */
#include "clap/ClapStreams.h"

#include <array>
#include <cstdint>

namespace brindlewood::quenchlet::clap
{

namespace
{
    constexpr std::size_t readChunkBytes = 4096;
} // namespace

bool writeWholeStream (const clap_ostream_t& stream, const void* data, std::size_t size)
{
    if (stream.write == nullptr)
        return false;

    const auto* bytes = static_cast<const char*> (data);
    std::size_t written = 0;

    while (written < size)
    {
        const int64_t result = stream.write (&stream, bytes + written, static_cast<uint64_t> (size - written));

        // Zero bytes taken would loop for ever; the host cannot take the state.
        if (result <= 0)
            return false;

        written += static_cast<std::size_t> (result);
    }

    return true;
}

bool readWholeStream (const clap_istream_t& stream, juce::MemoryBlock& block, std::size_t maxBytes)
{
    // Cleared first so the block never mixes earlier content with this stream's bytes.
    block.reset();

    if (stream.read == nullptr)
        return false;

    std::array<char, readChunkBytes> chunk {};

    for (;;)
    {
        const int64_t result = stream.read (&stream, chunk.data(), static_cast<uint64_t> (chunk.size()));

        if (result == 0)
            return true;

        // A count above the chunk size would read past the buffer, so it fails like a negative
        // count.
        if (result < 0 || static_cast<uint64_t> (result) > chunk.size())
            return false;

        const auto count = static_cast<std::size_t> (result);

        // For example, a 5000-byte stream with maxBytes 4096 fails on its second chunk.
        if (block.getSize() + count > maxBytes)
            return false;

        block.append (chunk.data(), count);
    }
}

} // namespace brindlewood::quenchlet::clap
