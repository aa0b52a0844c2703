# Each library's public include folder shows its own headers only. The folder is made in the
# build tree and holds links to the library's source folders (or single headers) under their
# paths in the tree, so `#include "engine/core/Debug.h"` reads the same everywhere, and a library
# that includes a header of one it does not link fails to compile. The include check
# (cmake/CheckLayers.cmake) runs before anything compiles and names the file and the include.
include(${CMAKE_CURRENT_LIST_DIR}/LayerRules.cmake)

# tg_export(TARGET path...): the paths (folders or files, relative to the tree) become the
# target's public headers (interface headers for an INTERFACE library).
function(tg_export target)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    foreach(path ${ARGN})
        set(link ${root}/${path})
        get_filename_component(parent ${link} DIRECTORY)
        file(MAKE_DIRECTORY ${parent})
        if(NOT IS_SYMLINK ${link})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${path} ${link} SYMBOLIC)
        endif()
    endforeach()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
        target_include_directories(${target} INTERFACE ${root})
    else()
        target_include_directories(${target} PUBLIC ${root})
    endif()
endfunction()

# The include check, as a build step: it reruns when a source of any layer changes.
function(tg_add_layer_check)
    set(sources)
    foreach(layer ${TG_LAYERS})
        foreach(owned ${TG_LAYER_${layer}_OWNS})
            if(owned MATCHES "/$")
                file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${owned}*.h
                     ${CMAKE_SOURCE_DIR}/${owned}*.cpp)
            else()
                file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${owned}.*)
            endif()
            list(APPEND sources ${found})
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES sources)
    set(stamp ${CMAKE_BINARY_DIR}/layers.checked)
    add_custom_command(
        OUTPUT ${stamp}
        COMMAND ${CMAKE_COMMAND} -DTG_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DTG_STAMP=${stamp}
                -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
        DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
                ${CMAKE_SOURCE_DIR}/cmake/LayerRules.cmake
        COMMENT "Checking that every include keeps to the layers"
        VERBATIM)
    add_custom_target(tg_layer_check ALL DEPENDS ${stamp})
endfunction()
