# Include roots per layer: a target sees only the source folders it may include, so an
# include that climbs a layer fails to compile. Headers are still spelled from the source
# root ("engine/...", "ui_pro/controls/..."); each target gets a folder in the build tree
# holding links to just its allowed folders.
#
#   quenchlet_layer_includes(<target> <PUBLIC|PRIVATE|INTERFACE> <folder>...)
#
# Each folder is a path below source/, e.g. "ui_pro" or "engine/dsp".
function(quenchlet_layer_includes target scope)
    set(root "${CMAKE_BINARY_DIR}/layers/${target}")
    foreach(folder IN LISTS ARGN)
        get_filename_component(parent "${root}/${folder}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        if(NOT EXISTS "${root}/${folder}")
            file(CREATE_LINK "${PROJECT_SOURCE_DIR}/source/${folder}" "${root}/${folder}" SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} ${scope} "${root}")
endfunction()
