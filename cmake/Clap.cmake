# Quenchlet.clap: our own CLAP client over the shared code, a plain shared library.

add_library(Quenchlet_CLAP MODULE
    ${PROJECT_SOURCE_DIR}/source/clap/ClapEntry.cpp
)
quenchlet_link_shared_code(Quenchlet_CLAP)
target_link_options(Quenchlet_CLAP PRIVATE "-Wl,--no-undefined")
set_target_properties(Quenchlet_CLAP PROPERTIES
    OUTPUT_NAME "Quenchlet"
    PREFIX ""
    SUFFIX ".clap"
    LIBRARY_OUTPUT_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/Quenchlet_artefacts/$<CONFIG>/CLAP"
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE)
quenchlet_warnings(Quenchlet_CLAP)
