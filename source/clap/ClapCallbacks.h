#pragma once

#include "clap/ClapAbi.h"

namespace brindlewood::quenchlet::clap
{

class ClapPlugin;

/** The CLAP function table of one instance: each entry forwards to the ClapPlugin that
    plugin_data points to. */
clap_plugin_t makePluginInterface (const clap_plugin_descriptor_t& descriptor, ClapPlugin& plugin) noexcept;

/** The plug-in side of an extension the module implements, or nullptr. Any thread. */
const void* findExtension (const char* extensionId) noexcept;

} // namespace brindlewood::quenchlet::clap
