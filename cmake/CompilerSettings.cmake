# Warning flags for our own code, sanitiser switches and ccache.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_C_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

if(QUENCHLET_SANITIZE AND QUENCHLET_TSAN)
    message(FATAL_ERROR "QUENCHLET_SANITIZE and QUENCHLET_TSAN cannot be combined")
endif()

if(QUENCHLET_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

if(QUENCHLET_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Strict warnings for targets that compile only our own sources.
function(quenchlet_strict_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# Warnings for targets that also compile JUCE sources: GCC warns inside JUCE's headers, so no -Werror.
function(quenchlet_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
