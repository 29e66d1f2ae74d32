#include "clap/ClapRuntime.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <mutex>

namespace juce
{
// Defined by juce_events on Linux but not declared in its public headers; JUCE's own plug-in
// clients declare it the same way to pump the message queue from a host's callback.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace brindlewood::quenchlet::clap
{

namespace
{
    // One pump may meet messages that post further messages; stop after this many rounds so
    // that a busy queue cannot hold the host's main thread.
    constexpr int maxDispatchRounds = 64;

    std::mutex runtimeMutex;
    int moduleCount = 0;
    int instanceCount = 0;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceRuntime;

    void shutDownIfIdle()
    {
        if (moduleCount == 0 && instanceCount == 0)
            juceRuntime.reset();
    }
} // namespace

void retainModule()
{
    const std::lock_guard<std::mutex> lock (runtimeMutex);
    ++moduleCount;
}

void releaseModule()
{
    const std::lock_guard<std::mutex> lock (runtimeMutex);

    if (moduleCount > 0)
        --moduleCount;

    shutDownIfIdle();
}

void retainInstance()
{
    const std::lock_guard<std::mutex> lock (runtimeMutex);

    if (juceRuntime == nullptr)
        juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();

    ++instanceCount;
}

void adoptMainThread()
{
    if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
        messageManager != nullptr && ! messageManager->isThisTheMessageThread())
        messageManager->setCurrentThreadAsMessageThread();
}

void releaseInstance()
{
    const std::lock_guard<std::mutex> lock (runtimeMutex);

    if (instanceCount > 0)
        --instanceCount;

    // Normally the module outlives its instances; this covers a host that deinitialised first.
    shutDownIfIdle();
}

void dispatchPendingMessages()
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
        return;

    for (int round = 0; round < maxDispatchRounds; ++round)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
}

} // namespace brindlewood::quenchlet::clap
