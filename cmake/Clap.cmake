# Quenchlet.clap: our own CLAP client over the shared code, a plain shared library.

add_library(Quenchlet_CLAP MODULE
    ${PROJECT_SOURCE_DIR}/source/clap/ClapEntry.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapCallbacks.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapEditorHost.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapFdBridge.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapPlugin.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapAudioPorts.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapAudioBridge.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapParams.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapStreams.cpp
    ${PROJECT_SOURCE_DIR}/source/clap/ClapRuntime.cpp
)
quenchlet_link_shared_code(Quenchlet_CLAP)
quenchlet_layer_includes(Quenchlet_CLAP PRIVATE clap)
set(quenchlet_clap_exports ${PROJECT_SOURCE_DIR}/source/clap/ClapExports.map)
target_link_options(Quenchlet_CLAP PRIVATE
    "-Wl,--no-undefined"
    "-Wl,--version-script=${quenchlet_clap_exports}")
set_target_properties(Quenchlet_CLAP PROPERTIES
    OUTPUT_NAME "Quenchlet"
    PREFIX ""
    SUFFIX ".clap"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Quenchlet_artefacts/$<CONFIG>/CLAP"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE
    LINK_DEPENDS ${quenchlet_clap_exports})
quenchlet_warnings(Quenchlet_CLAP)
