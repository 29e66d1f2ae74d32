#pragma once

#include "clap/ClapAbi.h"

#include <algorithm>
#include <cstdint>

namespace brindlewood::quenchlet::clap
{

/** Cuts a block of `frames` samples at the times of its input events: calls processSlice (start,
    length) for each stretch between events and applyEvent (header) for each event at its place, so
    a parameter change takes effect at its own sample. Events later than the block (or given out of
    order) are applied at the latest position reached; no slice is empty. Audio-thread safe if the
    two callables are. */
template <typename ApplyEvent, typename ProcessSlice>
void sliceBlockAtEvents (const clap_input_events_t* events,
                         uint32_t frames,
                         ApplyEvent&& applyEvent,
                         ProcessSlice&& processSlice)
{
    uint32_t position = 0;
    const uint32_t eventCount =
        events != nullptr && events->size != nullptr && events->get != nullptr ? events->size (events) : 0;

    for (uint32_t i = 0; i < eventCount; ++i)
    {
        const clap_event_header_t* header = events->get (events, i);

        if (header == nullptr)
            continue;

        const uint32_t eventTime = std::min (header->time, frames);

        if (eventTime > position)
        {
            processSlice (position, eventTime - position);
            position = eventTime;
        }

        applyEvent (*header);
    }

    if (position < frames)
        processSlice (position, frames - position);
}

} // namespace brindlewood::quenchlet::clap
