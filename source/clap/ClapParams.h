#pragma once

#include "clap/ClapAbi.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace brindlewood::quenchlet::clap
{

/** The id a host sees for a parameter id string: juce::String::hashCode with the top bit cleared,
    the value JUCE's VST3 client gives the same parameter (so both modules' ids agree). */
clap_id parameterIdFor (const juce::String& parameterId) noexcept;

/** The processor's parameters seen as CLAP parameters: their descriptions, plain values and
    texts; host value events in; changes the plug-in makes itself out, as events. */
class ClapParams
{
public:
    /** Builds the table from the processor's parameters. Main thread, before any processing. */
    void build (juce::AudioProcessor& processor);

    /** Number of parameters. Any thread. */
    uint32_t count() const noexcept { return static_cast<uint32_t> (entries.size()); }

    /** Fills the host's description of the parameter at index; false past the end. Main thread. */
    bool getInfo (uint32_t index, clap_param_info_t& info) const;

    /** Current plain value of a parameter; false for an unknown id. Main thread. */
    bool getValue (clap_id id, double& plainValue) const;

    /** The parameter's text (with its unit) for a plain value; false for an unknown id or no room. Main thread. */
    bool valueToText (clap_id id, double plainValue, char* buffer, uint32_t capacity) const;

    /** Parses a text (with or without the unit) into a plain value; false if it is not a value of the parameter. Main thread. */
    bool textToValue (clap_id id, const char* text, double& plainValue) const;

    /** Applies a host parameter-value event; other events are ignored. Audio thread (main thread
        while inactive); no allocation. */
    void applyEvent (const clap_event_header_t& header) noexcept;

    /** True while applyEvent is setting this parameter on the calling thread, i.e. the change is the host's own. Any thread. */
    bool isBeingSetByHost (const juce::AudioProcessorParameter* parameter) const noexcept;

    /** Remembers a value the plug-in set itself, to be reported to the host. Any thread; lock-free. */
    void noteValueChange (int parameterIndex, float normalisedValue) noexcept;

    /** Remembers the start or end of a user gesture on a parameter. Any thread; lock-free. */
    void noteGesture (int parameterIndex, bool isStarting) noexcept;

    /** True if remembered changes wait to be pushed. Any thread. */
    bool hasPendingEvents() const noexcept { return hasPending.load (std::memory_order_acquire); }

    /** Pushes the remembered changes as output events stamped with time. Audio thread (main thread while inactive); no allocation. */
    void pushPendingEvents (const clap_output_events_t* out, uint32_t time) noexcept;

private:
    struct Entry
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        juce::RangedAudioParameter* ranged = nullptr;
        clap_id id = CLAP_INVALID_ID;
        bool isStepped = false;
    };

    const Entry* find (clap_id id) const noexcept;
    const Entry* findForEvent (const clap_event_param_value_t& event) const noexcept;
    static double toPlain (const Entry& entry, float normalisedValue) noexcept;
    static float toNormalised (const Entry& entry, double plainValue) noexcept;
    juce::String textFor (const Entry& entry, float normalisedValue) const;

    std::vector<Entry> entries;
    const juce::AudioProcessorParameter* bypassParameter = nullptr;
    std::vector<std::pair<clap_id, uint32_t>> indexById;
    std::unique_ptr<std::atomic<uint32_t>[]> pendingFlags;
    std::unique_ptr<std::atomic<float>[]> pendingValues;
    std::atomic<bool> hasPending { false };

    // The parameter applyEvent is setting and the thread it runs on, so that the listener can
    // tell the host's own changes (not echoed back) from the plug-in's. Kept per instance: a
    // thread_local in a dlopen'ed module may allocate on its first touch on the audio thread.
    std::atomic<const juce::AudioProcessorParameter*> parameterSetByHost { nullptr };
    std::atomic<std::thread::id> threadSettingForHost {};
};

} // namespace brindlewood::quenchlet::clap
