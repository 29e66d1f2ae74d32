#include "clap/ClapPlugin.h"

#include "clap/ClapCallbacks.h"
#include "clap/ClapEventSlicer.h"
#include "clap/ClapRuntime.h"
#include "clap/ClapStreams.h"
#include "engine/host/EngineHost.h"
#include "processor/QuenchletProcessor.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>

namespace brindlewood::quenchlet::clap
{

namespace
{
    // How often the host's timer lets JUCE deliver its messages: the processor's own timer
    // runs every 50 ms, so ticking at that rate keeps it on time.
    constexpr uint32_t dispatchPeriodMs = 50;

    // The state is a short text; anything beyond this is not ours and is refused unread.
    constexpr std::size_t maxStateBytes = 1 << 20;

    // A host's name and version are free text; longer ones are cut to keep the report readable.
    constexpr std::size_t maxHostTextBytes = 128;

    static_assert (std::atomic<std::thread::id>::is_always_lock_free, "the audio thread may not wait on a lock");

    /** A host's text as given, cut at maxHostTextBytes (back to a whole character); empty
        for null or text that is not UTF-8. */
    juce::String hostText (const char* text)
    {
        if (text == nullptr)
            return {};

        auto length = static_cast<int> (strnlen (text, maxHostTextBytes));

        while (length > 0 && ! juce::CharPointer_UTF8::isValidString (text, length))
            --length;

        return juce::String::fromUTF8 (text, length).trim();
    }

    /** "<name> <version>" as the host gives them in clap_host, or empty without a name. */
    juce::String describeHost (const clap_host_t& host)
    {
        const auto name = hostText (host.name);

        if (name.isEmpty())
            return {};

        return (name + " " + hostText (host.version)).trim();
    }

    /** Marks the calling thread as the one inside process or flush of an instance until the
        scope ends (a thread id per instance: a thread_local in a dlopen'ed module may allocate
        on its first touch, which the audio thread must not do). */
    class AudioCallScope
    {
    public:
        explicit AudioCallScope (std::atomic<std::thread::id>& threadInsideToUse) noexcept
            : threadInside (threadInsideToUse),
              previous (threadInside.exchange (std::this_thread::get_id(), std::memory_order_relaxed))
        {
        }

        ~AudioCallScope() { threadInside.store (previous, std::memory_order_relaxed); }

        AudioCallScope (const AudioCallScope&) = delete;
        AudioCallScope& operator= (const AudioCallScope&) = delete;

    private:
        std::atomic<std::thread::id>& threadInside;
        std::thread::id previous;
    };
} // namespace

ClapPlugin::ClapPlugin (const clap_host_t& hostToUse, const clap_plugin_descriptor_t& descriptor)
    : clapPlugin (makePluginInterface (descriptor, *this)), host (hostToUse)
{
}

ClapPlugin::~ClapPlugin()
{
    editorHost.reset();

    if (isActive.load())
        deactivate();

    if (hostTimers != nullptr && hostTimers->unregister_timer != nullptr && dispatchTimerId != CLAP_INVALID_ID)
        hostTimers->unregister_timer (&host, dispatchTimerId);

    if (processor != nullptr)
        processor->removeListener (this);

    processor.reset();
    fdBridge.reset();
}

ClapPlugin* ClapPlugin::fromClap (const clap_plugin_t* plugin) noexcept
{
    return plugin != nullptr ? static_cast<ClapPlugin*> (plugin->plugin_data) : nullptr;
}

bool ClapPlugin::init()
{
    if (processor != nullptr)
        return true;

    // The processor starts its timer on the message thread while it is constructed.
    adoptMainThread();

    try
    {
        processor.reset (createPluginFilter());
    }
    catch (...)
    {
        processor.reset();
    }

    if (processor == nullptr)
        return false;

    // The support panel and the diagnostics name the format and the host; JUCE's wrapper
    // types know neither for CLAP.
    if (auto* quenchlet = dynamic_cast<QuenchletProcessor*> (processor.get()))
    {
        quenchlet->setPluginFormatName ("CLAP");
        quenchlet->setHostName (describeHost (host));
    }

    ports.attach (*processor);
    params.build (*processor);
    processor->addListener (this);

    if (host.get_extension != nullptr)
    {
        hostParams = static_cast<const clap_host_params_t*> (host.get_extension (&host, CLAP_EXT_PARAMS));
        hostLatency = static_cast<const clap_host_latency_t*> (host.get_extension (&host, CLAP_EXT_LATENCY));
        hostTimers = static_cast<const clap_host_timer_support_t*> (host.get_extension (&host, CLAP_EXT_TIMER_SUPPORT));
        hostFds = static_cast<const clap_host_posix_fd_support_t*> (host.get_extension (&host, CLAP_EXT_POSIX_FD_SUPPORT));
        hostGui = static_cast<const clap_host_gui_t*> (host.get_extension (&host, CLAP_EXT_GUI));
    }

    editorHost = std::make_unique<ClapEditorHost> (*processor, host, hostGui);

    // JUCE's event loop joins the host's from the callback; editor creation and activation
    // start it too, for a host slow to call back.
    if (host.request_callback != nullptr)
        host.request_callback (&host);

    return true;
}

void ClapPlugin::startEventLoop()
{
    if (processor == nullptr || hasEventLoop)
        return;

    // JUCE's messages, timers and window events all arrive on file descriptors. A host that
    // watches them for us runs them as they come; otherwise its timer polls them.
    if (hostFds != nullptr && hostFds->register_fd != nullptr && hostFds->modify_fd != nullptr
        && hostFds->unregister_fd != nullptr)
    {
        if (fdBridge == nullptr)
        {
            fdBridge = std::make_unique<ClapFdBridge> (host, *hostFds);
            fdBridge->onRefused = [this] { startDispatchTimer(); };
        }

        if (fdBridge->start())
        {
            hasEventLoop = true;
            return;
        }
    }

    startDispatchTimer();
    hasEventLoop = dispatchTimerId != CLAP_INVALID_ID;
}

void ClapPlugin::startDispatchTimer()
{
    if (dispatchTimerId != CLAP_INVALID_ID || hostTimers == nullptr || hostTimers->register_timer == nullptr)
        return;

    if (! hostTimers->register_timer (&host, dispatchPeriodMs, &dispatchTimerId))
        dispatchTimerId = CLAP_INVALID_ID;
}

bool ClapPlugin::activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames)
{
    juce::ignoreUnused (minFrames);

    if (processor == nullptr || isActive.load() || ! (sampleRate > 0.0) || maxFrames == 0)
        return false;

    // The processor's timer reports latency changes and links gains while audio runs.
    startEventLoop();

    const int maxBlock = static_cast<int> (std::min (maxFrames, static_cast<uint32_t> (std::numeric_limits<int>::max())));
    const int channelCount = ports.getChannelCount();

    try
    {
        isActivating.store (true);
        processor->setPlayConfigDetails (channelCount, channelCount, sampleRate, maxBlock);
        processor->prepareToPlay (sampleRate, maxBlock);

        // A processor that cannot run at these settings (its engine refuses the rate) suspends
        // itself and would only ever output silence: the host must hear that activation failed.
        if (processor->isSuspended())
        {
            processor->releaseResources();
            isActivating.store (false);
            return false;
        }

        audio.prepare();
        isActivating.store (false);
    }
    catch (...)
    {
        isActivating.store (false);
        return false;
    }

    isActive.store (true);

    // Activation is the one moment CLAP lets the latency change; tell the host if it did.
    const int latency = std::max (0, processor->getLatencySamples());

    if (reportedLatency.exchange (latency) != latency && hostLatency != nullptr && hostLatency->changed != nullptr)
        hostLatency->changed (&host);

    return true;
}

void ClapPlugin::deactivate()
{
    if (! isActive.load())
        return;

    processor->releaseResources();
    isActive.store (false);
}

bool ClapPlugin::startProcessing() noexcept
{
    // JUCE processors have no separate processing state: prepared (active) means ready.
    return isActive.load();
}

void ClapPlugin::stopProcessing() noexcept
{
}

void ClapPlugin::reset() noexcept
{
    if (processor == nullptr)
        return;

    const juce::ScopedLock lock (processor->getCallbackLock());
    processor->reset();
}

clap_process_status ClapPlugin::process (const clap_process_t& processData) noexcept
{
    const AudioCallScope scope (threadInsideAudioCall);

    if (processor == nullptr || ! isActive.load (std::memory_order_relaxed))
        return CLAP_PROCESS_ERROR;

    const uint32_t frames = processData.frames_count;
    const uint32_t lastEventTime = frames > 0 ? frames - 1 : 0;
    uint32_t outputTime = 0;
    params.pushPendingEvents (processData.out_events, outputTime);

    const bool hasAudio = audio.bind (processData, ports.getChannelCount());

    // Held like JUCE's own clients hold it, so that suspendProcessing (a state load) waits for
    // the block in flight instead of racing it.
    const juce::ScopedLock lock (processor->getCallbackLock());

    sliceBlockAtEvents (
        processData.in_events,
        frames,
        [&] (const clap_event_header_t& header)
        {
            params.applyEvent (header);
            outputTime = std::max (outputTime, std::min (header.time, lastEventTime));
            params.pushPendingEvents (processData.out_events, outputTime);
        },
        [&] (uint32_t start, uint32_t length)
        {
            if (hasAudio)
                audio.processSlice (*processor, start, length);
        });

    params.pushPendingEvents (processData.out_events, outputTime);
    return hasAudio ? CLAP_PROCESS_CONTINUE : CLAP_PROCESS_ERROR;
}

void ClapPlugin::onMainThread()
{
    startEventLoop();

    if (fdBridge != nullptr)
        fdBridge->syncIfChangedElsewhere();

    dispatchPendingMessages();
}

bool ClapPlugin::selectAudioPortsConfig (clap_id configId)
{
    // CLAP lets the ports change only while deactivated.
    return ! isActive.load() && ports.select (configId);
}

void ClapPlugin::flushParams (const clap_input_events_t* in, const clap_output_events_t* out) noexcept
{
    const AudioCallScope scope (threadInsideAudioCall);
    const uint32_t count = in != nullptr && in->size != nullptr && in->get != nullptr ? in->size (in) : 0;

    for (uint32_t i = 0; i < count; ++i)
        if (const auto* header = in->get (in, i); header != nullptr)
            params.applyEvent (*header);

    params.pushPendingEvents (out, 0);
}

bool ClapPlugin::saveState (const clap_ostream_t& stream)
{
    if (processor == nullptr)
        return false;

    try
    {
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return writeWholeStream (stream, state.getData(), state.getSize());
    }
    catch (...)
    {
        return false;
    }
}

bool ClapPlugin::loadState (const clap_istream_t& stream)
{
    if (processor == nullptr)
        return false;

    try
    {
        juce::MemoryBlock state;

        if (! readWholeStream (stream, state, maxStateBytes) || state.getSize() == 0)
            return false;

        // The processor ignores a text it rejects; CLAP wants to hear that nothing was restored.
        if (! EngineHost::isAcceptableState (state.getData(), static_cast<int> (state.getSize())))
            return false;

        // The host reads every value again after a load (rescan below), so the processor's
        // own notifications during it are not echoed as events.
        isLoadingState.store (true);
        processor->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        isLoadingState.store (false);
    }
    catch (...)
    {
        isLoadingState.store (false);
        return false;
    }

    if (hostParams != nullptr && hostParams->rescan != nullptr)
        hostParams->rescan (&host, CLAP_PARAM_RESCAN_VALUES);

    return true;
}

uint32_t ClapPlugin::getLatency() noexcept
{
    if (processor == nullptr)
        return 0;

    const int latency = std::max (0, processor->getLatencySamples());
    reportedLatency.store (latency);
    return static_cast<uint32_t> (latency);
}

void ClapPlugin::onTimer (clap_id timerId)
{
    if (timerId == dispatchTimerId)
        dispatchPendingMessages();
}

void ClapPlugin::onFd (int fd, clap_posix_fd_flags_t flags)
{
    if (fdBridge != nullptr)
        fdBridge->onFd (fd, flags);
}

void ClapPlugin::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue)
{
    if (isLoadingState.load() || params.isBeingSetByHost (processor->getParameters()[parameterIndex]))
        return;

    params.noteValueChange (parameterIndex, newValue);
    requestFlushOutsideProcessing();
}

void ClapPlugin::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    params.noteGesture (parameterIndex, true);
    requestFlushOutsideProcessing();
}

void ClapPlugin::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    params.noteGesture (parameterIndex, false);
    requestFlushOutsideProcessing();
}

void ClapPlugin::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    if (details.latencyChanged)
        latencyMayHaveChanged();

    if (details.parameterInfoChanged && ! isInsideAudioCall() && hostParams != nullptr && hostParams->rescan != nullptr
        && juce::MessageManager::existsAndIsCurrentThread())
        hostParams->rescan (&host, CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_INFO);
}

bool ClapPlugin::isInsideAudioCall() const noexcept
{
    return threadInsideAudioCall.load (std::memory_order_relaxed) == std::this_thread::get_id();
}

void ClapPlugin::requestFlushOutsideProcessing() const
{
    if (! isInsideAudioCall() && hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (&host);
}

void ClapPlugin::latencyMayHaveChanged()
{
    // JUCE also raises the latency flag for a bare updateHostDisplay, so compare the value.
    // During activation the change is reported when activate finishes; while inactive the
    // host reads it at the next activation; while active only a restart may change it.
    if (isActivating.load() || ! isActive.load())
        return;

    if (std::max (0, processor->getLatencySamples()) != reportedLatency.load() && host.request_restart != nullptr)
        host.request_restart (&host);
}

} // namespace brindlewood::quenchlet::clap
