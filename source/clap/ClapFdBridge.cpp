/*
 * Mirrors the set of file descriptors that JUCE's Linux event loop watches into the host's
 * posix-fd registry, and passes the host's readiness reports back to JUCE's callback for each
 * descriptor. start registers the bridge as a JUCE listener and then syncs. A change notice from
 * JUCE either syncs at once on the message thread, or sets a flag and asks the host for a
 * main-thread callback, where syncIfChangedElsewhere consumes the flag. The registered vector is
 * the shared state: sync diffs it against JUCE's list, onFd filters by it, and the destructor
 * unregisters everything left in it.
 */
#include "clap/ClapFdBridge.h"

#include <algorithm>

namespace brindlewood::quenchlet::clap
{

namespace
{
    // JUCE's callbacks read their descriptors; errors are watched too, so that a broken
    // descriptor reaches its callback (which reads and handles it) instead of spinning the host.
    constexpr clap_posix_fd_flags_t watchedEvents = CLAP_POSIX_FD_READ | CLAP_POSIX_FD_ERROR;
} // namespace

ClapFdBridge::ClapFdBridge (const clap_host_t& hostToUse, const clap_host_posix_fd_support_t& hostFdsToUse)
    : host (hostToUse), hostFds (hostFdsToUse)
{
}

ClapFdBridge::~ClapFdBridge()
{
    if (isListening)
        juce::LinuxEventLoopInternal::deregisterLinuxEventLoopListener (*this);

    for (const int fd : registered)
        hostFds.unregister_fd (&host, fd);
}

bool ClapFdBridge::start()
{
    // The flag keeps a repeated start, for example after the host refused a descriptor, from
    // adding the listener twice.
    if (! isListening)
    {
        juce::LinuxEventLoopInternal::registerLinuxEventLoopListener (*this);
        isListening = true;
    }

    return sync();
}

void ClapFdBridge::onFd (int fd, clap_posix_fd_flags_t)
{
    // A descriptor JUCE has just given up may still be reported once by the host.
    if (isRegistered (fd))
        juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
}

void ClapFdBridge::syncIfChangedElsewhere()
{
    // Reading and clearing happen in one atomic step, so a change flagged after the read sets the
    // flag again and is caught by the next call.
    if (changedElsewhere.exchange (false))
        sync();
}

void ClapFdBridge::fdCallbacksChanged()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        sync();
        return;
    }

    changedElsewhere.store (true);

    if (host.request_callback != nullptr)
        host.request_callback (&host);
}

bool ClapFdBridge::sync()
{
    auto wanted = juce::LinuxEventLoopInternal::getRegisteredFds();
    // Sorting serves the binary_search in the removal pass. The registered vector stays unsorted,
    // so isRegistered scans it linearly.
    std::sort (wanted.begin(), wanted.end());

    for (auto it = registered.begin(); it != registered.end();)
    {
        if (std::binary_search (wanted.begin(), wanted.end(), *it))
        {
            ++it;
            continue;
        }

        hostFds.unregister_fd (&host, *it);
        it = registered.erase (it);
    }

    bool allAccepted = true;

    for (const int fd : wanted)
    {
        if (isRegistered (fd))
            continue;

        // A refused descriptor is not recorded, so every later sync offers it to the host again.
        if (hostFds.register_fd (&host, fd, watchedEvents))
            registered.push_back (fd);
        else
            allAccepted = false;
    }

    if (! allAccepted && onRefused != nullptr)
        onRefused();

    return allAccepted;
}

bool ClapFdBridge::isRegistered (int fd) const noexcept
{
    return std::find (registered.begin(), registered.end(), fd) != registered.end();
}

} // namespace brindlewood::quenchlet::clap
