/*
 * Exports the module's CLAP entry point and a factory offering a single plug-in. initModule and
 * deinitModule balance a module count. createPlugin checks the host and id, counts the instance,
 * and builds a ClapPlugin. The instance count it takes here is released by the instance's destroy
 * callback, or at once if allocation fails.
 */
#include "clap/ClapAbi.h"
#include "clap/ClapPlugin.h"
#include "clap/ClapRuntime.h"

#include <cstring>
#include <new>

// The module's entry point: clap_entry, and the factory of its one plug-in. The descriptor's
// name, vendor and version come from the same project settings as the VST3 module's.
namespace brindlewood::quenchlet::clap
{

namespace
{
    // CLAP reads the features list up to the nullptr at its end.
    const char* const pluginFeatures[] {
        CLAP_PLUGIN_FEATURE_AUDIO_EFFECT,
        CLAP_PLUGIN_FEATURE_STEREO,
        CLAP_PLUGIN_FEATURE_MONO,
        nullptr,
    };

    // Fields follow the descriptor's struct order; the three empty strings are its url, manual url
    // and support url.
    const clap_plugin_descriptor_t pluginDescriptor {
        CLAP_VERSION,
        "com.brindlewood.quenchlet",
        JucePlugin_Name,
        JucePlugin_Manufacturer,
        "",
        "",
        "",
        JucePlugin_VersionString,
        "Multiband harsh resonance suppressor",
        pluginFeatures,
    };

    uint32_t getPluginCount (const clap_plugin_factory_t*)
    {
        return 1;
    }

    const clap_plugin_descriptor_t* getPluginDescriptor (const clap_plugin_factory_t*, uint32_t index)
    {
        return index == 0 ? &pluginDescriptor : nullptr;
    }

    const clap_plugin_t* createPlugin (const clap_plugin_factory_t*, const clap_host_t* host, const char* pluginId)
    {
        // Refuses hosts older than CLAP major version 1 and any id other than the descriptor's.
        if (host == nullptr || pluginId == nullptr || std::strcmp (pluginId, pluginDescriptor.id) != 0
            || host->clap_version.major < 1)
            return nullptr;

        // The count is taken before construction, so JUCE is already alive while the ClapPlugin is
        // built.
        retainInstance();
        // nothrow new returns null instead of throwing, and no exception may cross this C
        // boundary.
        auto* plugin = new (std::nothrow) ClapPlugin (*host, pluginDescriptor);

        if (plugin == nullptr)
        {
            // Balances the retain above, since no destroy callback will ever come for an instance
            // that was never made.
            releaseInstance();
            return nullptr;
        }

        return plugin->getClapPlugin();
    }

    const clap_plugin_factory_t pluginFactory { getPluginCount, getPluginDescriptor, createPlugin };

    bool initModule (const char*)
    {
        // The path argument is not used.
        retainModule();
        return true;
    }

    void deinitModule()
    {
        releaseModule();
    }

    const void* getFactory (const char* factoryId)
    {
        if (factoryId != nullptr && std::strcmp (factoryId, CLAP_PLUGIN_FACTORY_ID) == 0)
            return &pluginFactory;

        return nullptr;
    }
} // namespace

} // namespace brindlewood::quenchlet::clap

extern "C"
{
    // Default visibility keeps the symbol exported under a hidden-by-default build, so the host
    // can find clap_entry by name.
    __attribute__ ((visibility ("default"))) extern const clap_plugin_entry_t clap_entry;

    const clap_plugin_entry_t clap_entry {
        CLAP_VERSION,
        brindlewood::quenchlet::clap::initModule,
        brindlewood::quenchlet::clap::deinitModule,
        brindlewood::quenchlet::clap::getFactory,
    };
}
