#pragma once

#include "clap/ClapAbi.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A minimal CLAP host for tests: loads Quenchlet.clap with dlopen, implements the host side of
// the extensions the plug-in asks for, and drives instances through the C ABI only (no JUCE).
namespace brindlewood::quenchlet::test
{

/** The parameter id a host expects for an id string: the 32-bit string hash (h = 31 h + code
    point) with the top bit cleared, computed here independently of the plug-in. ASCII ids only. */
clap_id expectedParamId (std::string_view idString);

/** The built module, opened once per test program; its entry is initialised while this lives. */
class ClapModule
{
public:
    ClapModule();
    ~ClapModule();
    ClapModule (const ClapModule&) = delete;
    ClapModule& operator= (const ClapModule&) = delete;

    /** The exported clap_entry, or nullptr if the module could not be opened. */
    const clap_plugin_entry_t* entry() const noexcept { return entryPoint; }

    /** The plug-in factory, or nullptr. */
    const clap_plugin_factory_t* factory() const noexcept;

    /** Why opening failed (empty on success). */
    const std::string& error() const noexcept { return loadError; }

private:
    const clap_plugin_entry_t* entryPoint = nullptr;
    bool isInitialised = false;
    std::string loadError;
};

/** Which host extensions a TestHost offers. */
struct HostFeatures
{
    bool offersTimerSupport = true;
    bool offersParams = true;
    bool offersLatency = true;
    bool offersGui = false;
    bool offersPosixFdSupport = false;
};

/** The host side: records every request the plug-in makes. */
class TestHost
{
public:
    explicit TestHost (HostFeatures features = {});
    TestHost (const TestHost&) = delete;
    TestHost& operator= (const TestHost&) = delete;

    /** The clap_host_t handed to the factory. */
    const clap_host_t* get() const noexcept { return &host; }

    /** The host's structs as the plug-in sees them, for tests that take callbacks away. */
    clap_host_t& hostFunctions() noexcept { return host; }
    clap_host_params_t& paramsFunctions() noexcept { return params; }
    clap_host_latency_t& latencyFunctions() noexcept { return latency; }
    clap_host_timer_support_t& timerFunctions() noexcept { return timerSupport; }
    clap_host_posix_fd_support_t& fdFunctions() noexcept { return fdSupport; }

    std::atomic<int> restartRequests { 0 };
    std::atomic<int> flushRequests { 0 };
    std::atomic<int> latencyChanges { 0 };
    std::atomic<int> rescans { 0 };
    std::atomic<uint32_t> rescanFlags { 0 };

    /** Timers the plug-in registered and has not unregistered: (id, period in ms). */
    std::vector<std::pair<clap_id, uint32_t>> timers;

    /** File descriptors the plug-in registered and has not unregistered, with their flags. */
    std::map<int, clap_posix_fd_flags_t> fds;
    std::atomic<int> fdRegistrations { 0 };
    std::atomic<int> fdUnregistrations { 0 };

    /** The editor's requests: sizes it asked for (the host accepts them), shows, hides. */
    std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
    std::atomic<int> mainThreadCallbackRequests { 0 };

    /** Set by whoever calls the plug-in's init while the call lasts. Like the hosts built on
        the CLAP helper library, this host has not yet read the plug-in's extensions then, so
        it refuses any descriptor or timer (un)registration and records the call as a failure
        of the plug-in. */
    std::atomic<bool> isPluginInitialising { false };
    std::vector<std::string> callsDuringInit;

    /** Takes the plug-in's pending request for on_main_thread, if any. Any thread. */
    bool takeCallbackRequest() noexcept { return isCallbackRequested.exchange (false); }

private:
    static const void* getExtension (const clap_host_t* host, const char* id);
    static TestHost& from (const clap_host_t* host);

    /** True (and the call recorded) if the plug-in is inside init. */
    bool refusesDuringInit (const char* call);

    HostFeatures features;
    std::atomic<bool> isCallbackRequested { false };
    clap_host_t host {};
    clap_host_params_t params {};
    clap_host_latency_t latency {};
    clap_host_timer_support_t timerSupport {};
    clap_host_posix_fd_support_t fdSupport {};
    clap_host_gui_t gui {};
    clap_id nextTimerId = 1;
};

/** A captured output event. */
struct OutputEvent
{
    uint16_t type = 0;
    uint32_t time = 0;
    clap_id paramId = CLAP_INVALID_ID;
    double value = 0.0;
};

/** Input event list of parameter values, plus an output list that records what the plug-in pushes. */
class EventLists
{
public:
    EventLists();
    EventLists (const EventLists&) = delete;
    EventLists& operator= (const EventLists&) = delete;

    /** Adds a parameter value event; add them in time order. */
    void addParamValue (clap_id paramId, double plainValue, uint32_t time = 0);

    const clap_input_events_t* in() const noexcept { return &inputs; }
    const clap_output_events_t* out() const noexcept { return &outputs; }

    /** Events the plug-in pushed so far. */
    const std::vector<OutputEvent>& pushed() const noexcept { return captured; }

private:
    std::vector<clap_event_param_value_t> values;
    std::vector<OutputEvent> captured;
    clap_input_events_t inputs {};
    clap_output_events_t outputs {};
};

} // namespace brindlewood::quenchlet::test
