#pragma once

#include "clap/ClapAbi.h"

#include <juce_events/juce_events.h>
// Not part of the module header: the hooks plug-in clients use to hand JUCE's file descriptors
// to a host's run loop.
#include <juce_events/native/juce_linux_EventLoopInternal.h>

#include <atomic>
#include <functional>
#include <vector>

namespace brindlewood::quenchlet::clap
{

/** Runs JUCE's Linux event loop from the host's main loop: every file descriptor JUCE watches
    (its message queue, the X display connection) is registered with the host's
    posix-fd-support, kept in step as JUCE adds and removes descriptors, and dispatched when
    the host reports it ready. JUCE's messages, timers, window events and repaints then run on
    the host's main thread as they arrive. Main thread only, except where noted. */
class ClapFdBridge final : private juce::LinuxEventLoopInternal::Listener
{
public:
    ClapFdBridge (const clap_host_t& host, const clap_host_posix_fd_support_t& hostFds);

    /** Unregisters every descriptor from the host and stops listening to JUCE. */
    ~ClapFdBridge() override;

    /** Registers JUCE's present descriptors and listens for changes; false if the host refused
        one (the caller then keeps JUCE running another way). */
    bool start();

    /** The host found fd ready: runs JUCE's callback for it, if it is one of ours. */
    void onFd (int fd, clap_posix_fd_flags_t flags);

    /** Catches up with a change JUCE reported away from the main thread (see fdCallbacksChanged). */
    void syncIfChangedElsewhere();

    /** Called on the main thread whenever the host refuses a descriptor, so that the caller can
        keep JUCE running another way. */
    std::function<void()> onRefused;

    /** The descriptors registered with the host now. */
    const std::vector<int>& getRegisteredFds() const noexcept { return registered; }

private:
    /** JUCE added or removed a descriptor. On the main thread the host hears at once; from any
        other thread the change waits for the host's main-thread callback. Any thread. */
    void fdCallbacksChanged() override;

    bool sync();
    bool isRegistered (int fd) const noexcept;

    const clap_host_t& host;
    const clap_host_posix_fd_support_t& hostFds;
    std::vector<int> registered;
    std::atomic<bool> changedElsewhere { false };
    bool isListening = false;
};

} // namespace brindlewood::quenchlet::clap
