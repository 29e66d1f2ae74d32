#pragma once

namespace brindlewood::quenchlet::clap
{

/** Counts one more initialisation of the module (clap_entry init); thread-safe. */
void retainModule();

/** Undoes one retainModule; the last one shuts JUCE down if no instance is left. Thread-safe. */
void releaseModule();

/** Starts JUCE on the calling thread (the host's main thread, which becomes JUCE's message
    thread) if it is not running, and counts one more live plug-in instance. Main thread only. */
void retainInstance();

/** Makes the calling thread JUCE's message thread if it is not already. CLAP allows a host to
    create instances on any thread but calls init, timers and state on its main thread, which is
    where JUCE's timers and messages must run. Main thread only. */
void adoptMainThread();

/** Counts one instance fewer. JUCE keeps running until the module is released. Main thread only. */
void releaseInstance();

/** Delivers the JUCE messages that are waiting (timer callbacks, async updates), so that the
    processor's timers run inside the host's main-thread timer. Main thread only, never audio. */
void dispatchPendingMessages();

} // namespace brindlewood::quenchlet::clap
