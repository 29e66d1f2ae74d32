/*
 * Stands in for a CLAP host in tests. It opens the built module once per program, hands the
 * plug-in a clap_host_t whose callbacks count and record every request, and builds the event lists
 * used for parameter flushes and process calls. Each callback is a captureless lambda that finds
 * its TestHost through host_data, so one TestHost serves every instance created with it. Timer and
 * descriptor calls are refused while isPluginInitialising is set, and their names collect in
 * callsDuringInit for PluginInstance to check after init.
 */
#include "host/clap/ClapTestHost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace brindlewood::quenchlet::test
{

namespace
{
    constexpr uint32_t stringHashMultiplier = 31;
    constexpr uint32_t topBitClearMask = 0x7fffffffu;

    // The module stays mapped for the whole program, as in a host that keeps its plug-ins
    // loaded; each test initialises and deinitialises the entry itself.
    void* openModuleOnce (std::string& error)
    {
        // Function-local statics run dlopen at most once, however many ClapModule objects are
        // built, and the handle is never closed. RTLD_NOW resolves every symbol up front.
        static void* handle = dlopen (QUENCHLET_CLAP_PATH, RTLD_NOW | RTLD_LOCAL);
        // dlerror is read once, right after the failed dlopen, and cached, because the next dl
        // call clears its message. Every later caller gets the same text.
        static const std::string openError = handle == nullptr ? std::string (dlerror()) : std::string();
        error = openError;
        return handle;
    }
} // namespace

clap_id expectedParamId (std::string_view idString)
{
    uint32_t hash = 0;

    // Each byte is widened through unsigned char so high bytes do not sign-extend, and uint32_t
    // arithmetic wraps modulo 2^32. For "ab": 0, then 97, then 31*97 + 98 = 3105, which the mask
    // leaves unchanged.
    for (const char c : idString)
        hash = stringHashMultiplier * hash + static_cast<uint32_t> (static_cast<unsigned char> (c));

    return hash & topBitClearMask;
}

//==============================================================================
ClapModule::ClapModule()
{
    void* handle = openModuleOnce (loadError);

    if (handle == nullptr)
        return;

    entryPoint = static_cast<const clap_plugin_entry_t*> (dlsym (handle, "clap_entry"));

    if (entryPoint == nullptr)
    {
        loadError = "no clap_entry symbol";
        return;
    }

    // isInitialised records success, so the destructor calls deinit only for an entry that was
    // initialised, and factory() refuses an entry whose init failed.
    isInitialised = entryPoint->init (QUENCHLET_CLAP_PATH);

    if (! isInitialised)
        loadError = "clap_entry.init failed";
}

ClapModule::~ClapModule()
{
    if (isInitialised)
        entryPoint->deinit();
}

const clap_plugin_factory_t* ClapModule::factory() const noexcept
{
    if (entryPoint == nullptr || ! isInitialised)
        return nullptr;

    return static_cast<const clap_plugin_factory_t*> (entryPoint->get_factory (CLAP_PLUGIN_FACTORY_ID));
}

//==============================================================================
TestHost::TestHost (HostFeatures featuresToOffer) : features (featuresToOffer)
{
    host.clap_version = CLAP_VERSION;
    // host_data lets every callback below recover this object through from(), so the TestHost must
    // stay at this address while the plug-in holds the pointer.
    host.host_data = this;
    host.name = "Quenchlet test host";
    host.vendor = "Brindlewood";
    host.url = "";
    host.version = "1.0.0";
    host.get_extension = getExtension;
    host.request_restart = [] (const clap_host_t* h) { ++from (h).restartRequests; };
    host.request_process = [] (const clap_host_t*) {};
    // The count records every request, while the flag merges repeats: two requests before
    // takeCallbackRequest still lead to a single on_main_thread call.
    host.request_callback = [] (const clap_host_t* h)
    {
        ++from (h).mainThreadCallbackRequests;
        from (h).isCallbackRequested.store (true);
    };

    params.rescan = [] (const clap_host_t* h, clap_param_rescan_flags flags)
    {
        ++from (h).rescans;
        // Flags accumulate by bitwise OR, so a test sees every kind of rescan asked for since the
        // host was built, not only the last.
        from (h).rescanFlags |= flags;
    };
    params.clear = [] (const clap_host_t*, clap_id, clap_param_clear_flags) {};
    params.request_flush = [] (const clap_host_t* h) { ++from (h).flushRequests; };

    latency.changed = [] (const clap_host_t* h) { ++from (h).latencyChanges; };

    timerSupport.register_timer = [] (const clap_host_t* h, uint32_t periodMs, clap_id* timerId) -> bool
    {
        auto& self = from (h);

        if (self.refusesDuringInit ("register_timer"))
            return false;

        *timerId = self.nextTimerId++;
        // Ids start at 1 and only grow, so an id freed by unregister_timer is never handed out
        // again; a refused call leaves nextTimerId untouched.
        self.timers.emplace_back (*timerId, periodMs);
        return true;
    };
    timerSupport.unregister_timer = [] (const clap_host_t* h, clap_id timerId) -> bool
    {
        if (from (h).refusesDuringInit ("unregister_timer"))
            return false;

        auto& timers = from (h).timers;
        const auto found = std::find_if (timers.begin(), timers.end(), [timerId] (const auto& t) { return t.first == timerId; });

        if (found == timers.end())
            return false;

        timers.erase (found);
        return true;
    };

    fdSupport.register_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags) -> bool
    {
        auto& self = from (h);

        if (self.refusesDuringInit ("register_fd"))
            return false;

        // The counter moves for every attempt after init, even for a negative or duplicate
        // descriptor. Emplace keeps an existing entry and its flags and reports false.
        ++self.fdRegistrations;
        return fd >= 0 && self.fds.emplace (fd, flags).second;
    };
    fdSupport.modify_fd = [] (const clap_host_t* h, int fd, clap_posix_fd_flags_t flags) -> bool
    {
        if (from (h).refusesDuringInit ("modify_fd"))
            return false;

        auto& fds = from (h).fds;
        const auto found = fds.find (fd);

        if (found == fds.end())
            return false;

        found->second = flags;
        return true;
    };
    fdSupport.unregister_fd = [] (const clap_host_t* h, int fd) -> bool
    {
        auto& self = from (h);

        if (self.refusesDuringInit ("unregister_fd"))
            return false;

        // Counted even for an unknown descriptor; the result is true only when exactly one entry
        // was removed.
        ++self.fdUnregistrations;
        return self.fds.erase (fd) == 1;
    };

    gui.resize_hints_changed = [] (const clap_host_t*) {};
    gui.request_resize = [] (const clap_host_t* h, uint32_t width, uint32_t height) -> bool
    {
        // Every resize is accepted and logged in request order, while show and hide requests are
        // always declined.
        from (h).resizeRequests.emplace_back (width, height);
        return true;
    };
    gui.request_show = [] (const clap_host_t*) -> bool { return false; };
    gui.request_hide = [] (const clap_host_t*) -> bool { return false; };
    gui.closed = [] (const clap_host_t*, bool) {};
}

bool TestHost::refusesDuringInit (const char* call)
{
    if (! isPluginInitialising.load())
        return false;

    callsDuringInit.emplace_back (call);
    return true;
}

TestHost& TestHost::from (const clap_host_t* h)
{
    return *static_cast<TestHost*> (h->host_data);
}

const void* TestHost::getExtension (const clap_host_t* h, const char* id)
{
    auto& self = from (h);

    // An extension is handed out only when its feature flag is set; otherwise the plug-in gets
    // nullptr, which lets a test remove, say, latency support.
    if (self.features.offersParams && std::strcmp (id, CLAP_EXT_PARAMS) == 0)
        return &self.params;

    if (self.features.offersLatency && std::strcmp (id, CLAP_EXT_LATENCY) == 0)
        return &self.latency;

    if (self.features.offersTimerSupport && std::strcmp (id, CLAP_EXT_TIMER_SUPPORT) == 0)
        return &self.timerSupport;

    if (self.features.offersPosixFdSupport && std::strcmp (id, CLAP_EXT_POSIX_FD_SUPPORT) == 0)
        return &self.fdSupport;

    if (self.features.offersGui && std::strcmp (id, CLAP_EXT_GUI) == 0)
        return &self.gui;

    return nullptr;
}

//==============================================================================
EventLists::EventLists()
{
    // Room reserved up front, so that capturing the plug-in's events does not allocate while
    // a test counts the allocations of a process call.
    constexpr std::size_t reservedEvents = 256;
    captured.reserve (reservedEvents);
    values.reserve (reservedEvents);

    inputs.ctx = this;
    inputs.size = [] (const clap_input_events_t* list) -> uint32_t
    {
        return static_cast<uint32_t> (static_cast<EventLists*> (list->ctx)->values.size());
    };
    inputs.get = [] (const clap_input_events_t* list, uint32_t index) -> const clap_event_header_t*
    {
        auto& values = static_cast<EventLists*> (list->ctx)->values;
        return index < values.size() ? &values[index].header : nullptr;
    };

    outputs.ctx = this;
    outputs.try_push = [] (const clap_output_events_t* list, const clap_event_header_t* header) -> bool
    {
        // Only the type and time, plus the id and value of the three parameter event kinds, are
        // kept. Other types keep paramId at CLAP_INVALID_ID and value 0.
        OutputEvent event;
        event.type = header->type;
        event.time = header->time;

        if (header->type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto* valueEvent = reinterpret_cast<const clap_event_param_value_t*> (header);
            event.paramId = valueEvent->param_id;
            event.value = valueEvent->value;
        }
        else if (header->type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header->type == CLAP_EVENT_PARAM_GESTURE_END)
        {
            event.paramId = reinterpret_cast<const clap_event_param_gesture_t*> (header)->param_id;
        }

        static_cast<EventLists*> (list->ctx)->captured.push_back (event);
        return true;
    };
}

void EventLists::addParamValue (clap_id paramId, double plainValue, uint32_t time)
{
    clap_event_param_value_t event {};
    event.header = { sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = paramId;
    event.cookie = nullptr;
    // Note id, port, channel and key of -1 make the value apply to the parameter as a whole, not
    // to one note or channel.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = plainValue;
    values.push_back (event);
}

} // namespace brindlewood::quenchlet::test
