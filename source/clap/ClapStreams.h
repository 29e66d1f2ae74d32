#pragma once

#include "clap/ClapAbi.h"

#include <juce_core/juce_core.h>

#include <cstddef>

namespace brindlewood::quenchlet::clap
{

/** Writes all size bytes to a host stream, which may take them in pieces; false on an error or
    a stream that stops taking bytes. Main thread. */
bool writeWholeStream (const clap_ostream_t& stream, const void* data, std::size_t size);

/** Reads a host stream to its end into block (replacing its content); false on a read error or
    when the stream holds more than maxBytes. Main thread. */
bool readWholeStream (const clap_istream_t& stream, juce::MemoryBlock& block, std::size_t maxBytes);

} // namespace brindlewood::quenchlet::clap
