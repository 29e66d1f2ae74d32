/*
 * Builds the static extension tables and the per-instance clap_plugin_t whose C-callable lambdas
 * turn a host call into a ClapPlugin method call. Each lambda gets the instance through self, and
 * most then pass the call to a helper that the instance exposes (audio ports, params, editor
 * host). Null output pointers from the host are rejected here, so the helpers can take references.
 * The extension tables are shared by all instances and hold no state; findExtension serves them by
 * id. makePluginInterface fills the function table that the factory hands out for one instance.
 */
#include "clap/ClapCallbacks.h"

#include "clap/ClapPlugin.h"
#include "clap/ClapRuntime.h"

#include <cstring>

// C entry points the host calls through function pointers. Each one finds the instance from
// plugin_data and forwards; a null instance (a host error) gets a neutral answer.
namespace brindlewood::quenchlet::clap
{

namespace
{
    // Every entry point goes through this lookup, so a null result is the single case each lambda
    // guards against.
    ClapPlugin* self (const clap_plugin_t* plugin) noexcept
    {
        return ClapPlugin::fromClap (plugin);
    }

    //==========================================================================
    // Audio ports
    const clap_plugin_audio_ports_t audioPortsExtension {
        [] (const clap_plugin_t* plugin, bool isInput) -> uint32_t
        {
            auto* p = self (plugin);
            return p != nullptr ? p->getAudioPorts().count (isInput) : 0;
        },
        [] (const clap_plugin_t* plugin, uint32_t index, bool isInput, clap_audio_port_info_t* info) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && info != nullptr && p->getAudioPorts().info (index, isInput, *info);
        },
    };

    const clap_plugin_audio_ports_config_t audioPortsConfigExtension {
        [] (const clap_plugin_t* plugin) -> uint32_t
        {
            auto* p = self (plugin);
            return p != nullptr ? p->getAudioPorts().configCount() : 0;
        },
        [] (const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && config != nullptr && p->getAudioPorts().config (index, *config);
        },
        [] (const clap_plugin_t* plugin, clap_id configId) -> bool
        {
            auto* p = self (plugin);
            // Routed through the plug-in rather than straight to the audio ports, unlike the other
            // port calls.
            return p != nullptr && p->selectAudioPortsConfig (configId);
        },
    };

    //==========================================================================
    // Parameters
    const clap_plugin_params_t paramsExtension {
        [] (const clap_plugin_t* plugin) -> uint32_t
        {
            auto* p = self (plugin);
            return p != nullptr ? p->getParams().count() : 0;
        },
        [] (const clap_plugin_t* plugin, uint32_t index, clap_param_info_t* info) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && info != nullptr && p->getParams().getInfo (index, *info);
        },
        [] (const clap_plugin_t* plugin, clap_id id, double* value) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && value != nullptr && p->getParams().getValue (id, *value);
        },
        [] (const clap_plugin_t* plugin, clap_id id, double value, char* buffer, uint32_t capacity) -> bool
        {
            auto* p = self (plugin);
            // The buffer is passed on unchecked; valueToText receives it as a pointer with its
            // capacity.
            return p != nullptr && p->getParams().valueToText (id, value, buffer, capacity);
        },
        [] (const clap_plugin_t* plugin, clap_id id, const char* text, double* value) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && value != nullptr && p->getParams().textToValue (id, text, *value);
        },
        [] (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out)
        {
            // flush has no return value, so a null instance just does nothing.
            if (auto* p = self (plugin))
                p->flushParams (in, out);
        },
    };

    //==========================================================================
    // State, latency, timer support
    const clap_plugin_state_t stateExtension {
        [] (const clap_plugin_t* plugin, const clap_ostream_t* stream) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && stream != nullptr && p->saveState (*stream);
        },
        [] (const clap_plugin_t* plugin, const clap_istream_t* stream) -> bool
        {
            auto* p = self (plugin);
            return p != nullptr && stream != nullptr && p->loadState (*stream);
        },
    };

    const clap_plugin_latency_t latencyExtension {
        [] (const clap_plugin_t* plugin) -> uint32_t
        {
            auto* p = self (plugin);
            return p != nullptr ? p->getLatency() : 0;
        },
    };

    const clap_plugin_timer_support_t timerSupportExtension {
        [] (const clap_plugin_t* plugin, clap_id timerId)
        {
            if (auto* p = self (plugin))
                p->onTimer (timerId);
        },
    };

    //==========================================================================
    // Editor and JUCE's event loop
    ClapEditorHost* editorOf (const clap_plugin_t* plugin) noexcept
    {
        auto* p = self (plugin);
        return p != nullptr ? p->getEditorHost() : nullptr;
    }

    const clap_plugin_gui_t guiExtension {
        [] (const clap_plugin_t*, const char* api, bool isFloating) -> bool
        {
            // Needs no instance: the answer depends only on the API and floating flag.
            return ClapEditorHost::isApiSupported (api, isFloating);
        },
        [] (const clap_plugin_t*, const char** api, bool* isFloating) -> bool
        {
            // A null output pointer gets false and nothing is written.
            if (api == nullptr || isFloating == nullptr)
                return false;

            ClapEditorHost::getPreferredApi (*api, *isFloating);
            return true;
        },
        [] (const clap_plugin_t* plugin, const char* api, bool isFloating) -> bool
        {
            // An editor needs JUCE's event loop, even in a host that has not called back yet.
            if (auto* p = self (plugin))
                p->startEventLoop();

            auto* editor = editorOf (plugin);
            // create returns false when an editor already exists, so a second create leaves the
            // first editor in place.
            return editor != nullptr && editor->create (api, isFloating);
        },
        [] (const clap_plugin_t* plugin)
        {
            if (auto* editor = editorOf (plugin))
                editor->destroy();
        },
        // Scale requests are for APIs in physical pixels; on X11 the editor follows the
        // display's own scale, so the request is declined.
        [] (const clap_plugin_t*, double) -> bool { return false; },
        [] (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) -> bool
        {
            // Both out-pointers are checked before the editor writes through them.
            auto* editor = editorOf (plugin);
            return editor != nullptr && width != nullptr && height != nullptr && editor->getSize (*width, *height);
        },
        [] (const clap_plugin_t* plugin) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && editor->canResize();
        },
        [] (const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && hints != nullptr && editor->getResizeHints (*hints);
        },
        [] (const clap_plugin_t* plugin, uint32_t* width, uint32_t* height) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && width != nullptr && height != nullptr && editor->adjustSize (*width, *height);
        },
        [] (const clap_plugin_t* plugin, uint32_t width, uint32_t height) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && editor->setSize (width, height);
        },
        [] (const clap_plugin_t* plugin, const clap_window_t* window) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && window != nullptr && editor->setParent (*window);
        },
        // No floating window, so nothing to keep above the host's.
        [] (const clap_plugin_t*, const clap_window_t*) -> bool { return false; },
        [] (const clap_plugin_t*, const char*) {},
        [] (const clap_plugin_t* plugin) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && editor->show();
        },
        [] (const clap_plugin_t* plugin) -> bool
        {
            auto* editor = editorOf (plugin);
            return editor != nullptr && editor->hide();
        },
    };

    const clap_plugin_posix_fd_support_t posixFdSupportExtension {
        [] (const clap_plugin_t* plugin, int fd, clap_posix_fd_flags_t flags)
        {
            if (auto* p = self (plugin))
                p->onFd (fd, flags);
        },
    };

    struct NamedExtension
    {
        const char* id;
        const void* extension;
    };

    // Looked up by exact string match in order. The table holds only addresses of the const
    // structs above, so every instance gets the same pointers.
    const NamedExtension extensions[] {
        { CLAP_EXT_AUDIO_PORTS, &audioPortsExtension },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, &audioPortsConfigExtension },
        { CLAP_EXT_PARAMS, &paramsExtension },
        { CLAP_EXT_STATE, &stateExtension },
        { CLAP_EXT_LATENCY, &latencyExtension },
        { CLAP_EXT_TIMER_SUPPORT, &timerSupportExtension },
        { CLAP_EXT_GUI, &guiExtension },
        { CLAP_EXT_POSIX_FD_SUPPORT, &posixFdSupportExtension },
    };
} // namespace

// A linear scan over eight entries. An unknown or null id gives nullptr, and the host then treats
// that extension as absent.
const void* findExtension (const char* extensionId) noexcept
{
    if (extensionId == nullptr)
        return nullptr;

    for (const auto& named : extensions)
        if (std::strcmp (named.id, extensionId) == 0)
            return named.extension;

    return nullptr;
}

clap_plugin_t makePluginInterface (const clap_plugin_descriptor_t& descriptor, ClapPlugin& plugin) noexcept
{
    // Zero-initialized, so any field not set below stays null.
    clap_plugin_t result {};
    // The clap_plugin_t keeps only a pointer, so the descriptor must outlive the instance.
    result.desc = &descriptor;
    // self reads this pointer back to find the instance, so it must point at the ClapPlugin the
    // table was made for.
    result.plugin_data = &plugin;

    result.init = [] (const clap_plugin_t* p) -> bool
    {
        auto* instance = self (p);
        return instance != nullptr && instance->init();
    };

    // The instance was counted when the factory made it; the count keeps JUCE alive.
    result.destroy = [] (const clap_plugin_t* p)
    {
        if (auto* instance = self (p))
        {
            // The instance is deleted before the count is released, so JUCE is still alive while
            // its destructor runs.
            delete instance;
            releaseInstance();
        }
    };

    result.activate = [] (const clap_plugin_t* p, double sampleRate, uint32_t minFrames, uint32_t maxFrames) -> bool
    {
        auto* instance = self (p);
        return instance != nullptr && instance->activate (sampleRate, minFrames, maxFrames);
    };

    result.deactivate = [] (const clap_plugin_t* p)
    {
        if (auto* instance = self (p))
            instance->deactivate();
    };

    result.start_processing = [] (const clap_plugin_t* p) -> bool
    {
        auto* instance = self (p);
        return instance != nullptr && instance->startProcessing();
    };

    result.stop_processing = [] (const clap_plugin_t* p)
    {
        if (auto* instance = self (p))
            instance->stopProcessing();
    };

    result.reset = [] (const clap_plugin_t* p)
    {
        if (auto* instance = self (p))
            instance->reset();
    };

    result.process = [] (const clap_plugin_t* p, const clap_process_t* processData) -> clap_process_status
    {
        auto* instance = self (p);
        // A null instance or null process data reports CLAP_PROCESS_ERROR instead of processing.
        return instance != nullptr && processData != nullptr ? instance->process (*processData) : CLAP_PROCESS_ERROR;
    };

    // Ignores the plugin argument, so it answers the same way before init and for every instance.
    result.get_extension = [] (const clap_plugin_t*, const char* id) -> const void* { return findExtension (id); };

    result.on_main_thread = [] (const clap_plugin_t* p)
    {
        if (auto* instance = self (p))
            instance->onMainThread();
    };

    // Returned by value; the caller keeps the copy whose address the host is given.
    return result;
}

} // namespace brindlewood::quenchlet::clap
