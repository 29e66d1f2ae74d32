#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace brindlewood::quenchlet
{

/** Longest a state load waits for the audio thread to leave processBlock. */
constexpr auto audioThreadWait = std::chrono::milliseconds (100);

/** Waits until blocksInFlight reads 0 (spinning, then yielding, then sleeping 0.2 ms per pass)
    or the timeout passes; true when it read 0. Not for the audio thread. */
bool waitUntilNoBlockInFlight (const std::atomic<std::int32_t>& blocksInFlight,
                               std::chrono::milliseconds timeout = audioThreadWait);

/** Restores the processor's earlier suspension when a state load is left early (an exception,
    or a wait that timed out), unless dismissed. */
class ScopedSuspendRestore
{
public:
    ScopedSuspendRestore (juce::AudioProcessor& processorToRestore, bool suspendedBefore) noexcept
        : processor (processorToRestore), wasSuspended (suspendedBefore) {}

    ~ScopedSuspendRestore()
    {
        if (! isDismissed)
            processor.suspendProcessing (wasSuspended);
    }

    ScopedSuspendRestore (const ScopedSuspendRestore&) = delete;
    ScopedSuspendRestore& operator= (const ScopedSuspendRestore&) = delete;

    /** Keeps the suspension as it is now. */
    void dismiss() noexcept { isDismissed = true; }

private:
    juce::AudioProcessor& processor;
    bool wasSuspended;
    bool isDismissed = false;
};

} // namespace brindlewood::quenchlet
