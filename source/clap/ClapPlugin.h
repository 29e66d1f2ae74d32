#pragma once

#include "clap/ClapAbi.h"
#include "clap/ClapAudioBridge.h"
#include "clap/ClapAudioPorts.h"
#include "clap/ClapEditorHost.h"
#include "clap/ClapFdBridge.h"
#include "clap/ClapParams.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace brindlewood::quenchlet::clap
{

/** One plug-in instance: the juce::AudioProcessor that createPluginFilter makes, behind the CLAP
    plug-in interface and its extensions (audio ports and their configurations, parameters,
    state, latency, the editor, and timer or file-descriptor support for JUCE's event loop). Each method runs on the thread CLAP names for the call it
    serves: main thread unless marked audio thread. */
class ClapPlugin final : private juce::AudioProcessorListener
{
public:
    /** Prepares the instance for a host; the processor itself is made in init. Main thread. */
    ClapPlugin (const clap_host_t& host, const clap_plugin_descriptor_t& descriptor);
    ~ClapPlugin() override;

    /** The interface handed to the host; its plugin_data points back here. */
    const clap_plugin_t* getClapPlugin() const noexcept { return &clapPlugin; }

    /** The instance behind an interface the host hands back, or nullptr. Any thread. */
    static ClapPlugin* fromClap (const clap_plugin_t* plugin) noexcept;

    /** Makes the processor, looks up the host's extensions and asks for a main-thread callback,
        from which JUCE's event loop is handed to the host; false if no processor could be made.
        Registers nothing with the host: some hosts read the plug-in's extensions only after
        init has returned and treat a descriptor or timer registered before as fatal. */
    bool init();

    /** Prepares the processor for a sample rate and a largest block; false if already active,
        the arguments are unusable or the processor cannot run at them (e.g. a rate outside
        8000..384000 Hz), in which case the instance stays inactive. */
    bool activate (double sampleRate, uint32_t minFrames, uint32_t maxFrames);

    /** Releases the processor's resources. */
    void deactivate();

    /** Start of processing; false while inactive. Audio thread. */
    bool startProcessing() noexcept;

    /** End of processing; nothing to do. Audio thread. */
    void stopProcessing() noexcept;

    /** Clears the processor's signal state, keeping parameters. Audio thread. */
    void reset() noexcept;

    /** Processes one block: host events applied at their sample offsets, the processor run on the
        stretches between them, the plug-in's own parameter changes pushed as events. Audio
        thread; allocates nothing. */
    clap_process_status process (const clap_process_t& processData) noexcept;

    /** Answers a host request made through host->request_callback: starts JUCE's event loop
        if it is not running yet, then catches up with JUCE. */
    void onMainThread();

    /** Hands JUCE's event loop to the host unless that is done: its file descriptors through
        posix-fd-support, else a timer that delivers JUCE's messages. A refusal is tried again
        at the next call. Called after init only (main-thread callback, editor creation, activation). */
    void startEventLoop();

    /** The audio ports and their configurations. */
    const ClapAudioPorts& getAudioPorts() const noexcept { return ports; }

    /** Switches to a port configuration; only while deactivated, and only if the processor accepts it. */
    bool selectAudioPortsConfig (clap_id configId);

    /** The parameter table. */
    ClapParams& getParams() noexcept { return params; }

    /** Applies host parameter events and reports the plug-in's own changes outside processing.
        Audio thread while active, main thread otherwise. */
    void flushParams (const clap_input_events_t* in, const clap_output_events_t* out) noexcept;

    /** Writes exactly the processor's state bytes to the stream. */
    bool saveState (const clap_ostream_t& stream);

    /** Hands the whole stream to the processor; an empty or unreadable stream is refused. */
    bool loadState (const clap_istream_t& stream);

    /** The processor's latency in samples, as now reported to the host. */
    uint32_t getLatency() noexcept;

    /** Host timer tick: delivers JUCE's pending messages (the processor's timers among them). */
    void onTimer (clap_id timerId);

    /** One of JUCE's file descriptors registered with the host is ready. */
    void onFd (int fd, clap_posix_fd_flags_t flags);

    /** The editor as the gui extension sees it; null before init. */
    ClapEditorHost* getEditorHost() noexcept { return editorHost.get(); }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    bool isInsideAudioCall() const noexcept;
    void requestFlushOutsideProcessing() const;
    void latencyMayHaveChanged();
    void startDispatchTimer();

    clap_plugin_t clapPlugin {};
    const clap_host_t& host;
    const clap_host_params_t* hostParams = nullptr;
    const clap_host_latency_t* hostLatency = nullptr;
    const clap_host_timer_support_t* hostTimers = nullptr;
    const clap_host_posix_fd_support_t* hostFds = nullptr;
    const clap_host_gui_t* hostGui = nullptr;
    clap_id dispatchTimerId = CLAP_INVALID_ID;
    bool hasEventLoop = false;

    std::unique_ptr<juce::AudioProcessor> processor;
    // Declared after the processor: the editor goes first, then JUCE's descriptors leave the host.
    std::unique_ptr<ClapFdBridge> fdBridge;
    std::unique_ptr<ClapEditorHost> editorHost;
    ClapAudioPorts ports;
    ClapParams params;

    std::atomic<bool> isActive { false };
    std::atomic<bool> isActivating { false };
    std::atomic<bool> isLoadingState { false };
    std::atomic<int> reportedLatency { 0 };

    // The thread inside process or flush, if any: a change made there reaches the host as an
    // output event of the same call, so no flush needs requesting.
    std::atomic<std::thread::id> threadInsideAudioCall {};

    ClapAudioBridge audio;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClapPlugin)
};

} // namespace brindlewood::quenchlet::clap
