# Self-registering files: a file adds itself to a list by defining `<Type> <Name><Suffix>()` at
# the start of a line; the build writes a header that declares every such function and lists
# them in an array. A new file so needs no edit of a shared one, and the array references every
# file, so that none is dropped from the static library.
#
# qy_function_list(<target> HEADER <path under the target's generated folder>
#                  GLOB <patterns under the calling folder...> RETURNS <type> SUFFIX <suffix>
#                  INCLUDE <header of the type> ARRAY <array name> COMMENT <what it lists>)
#
# The header is rewritten only when the list changes, so an edit inside a listed file recompiles
# nothing else. This file is also the script that writes it (run with -P).

if(CMAKE_SCRIPT_MODE_FILE)
    set(declarations "")
    set(entries "")
    list(SORT SOURCES)
    foreach(source IN LISTS SOURCES)
        file(STRINGS "${source}" lines REGEX "^${RETURNS} [A-Za-z0-9_]+${SUFFIX}\\(\\)$")
        foreach(line IN LISTS lines)
            string(REGEX REPLACE "^${RETURNS} ([A-Za-z0-9_]+)\\(\\)$" "\\1" name "${line}")
            string(APPEND declarations "${RETURNS} ${name}();\n")
            string(APPEND entries "    &${name},\n")
        endforeach()
    endforeach()
    set(text "// Written by the build from the files that define `${RETURNS} <Name>${SUFFIX}()`
// (cmake/FunctionList.cmake).
#pragma once

#include \"${INCLUDE}\"

${declarations}
// ${COMMENT}, in the order of their files' names.
inline ${RETURNS} (*const ${ARRAY}[])() = {
${entries}};
")
    file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}" @ONLY)
    return()
endif()

function(qy_function_list target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "HEADER;RETURNS;SUFFIX;INCLUDE;ARRAY;COMMENT"
                          "GLOB")
    list(TRANSFORM arg_GLOB PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    file(GLOB sources CONFIGURE_DEPENDS ${arg_GLOB})
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
    set(header ${generated}/${arg_HEADER})
    add_custom_command(
        OUTPUT ${header}
        COMMAND ${CMAKE_COMMAND} "-DSOURCES=${sources}" -DOUTPUT=${header}
                -DRETURNS=${arg_RETURNS} -DSUFFIX=${arg_SUFFIX} -DINCLUDE=${arg_INCLUDE}
                -DARRAY=${arg_ARRAY} "-DCOMMENT=${arg_COMMENT}"
                -P ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        DEPENDS ${sources} ${CMAKE_CURRENT_FUNCTION_LIST_FILE}
        COMMENT "Writing ${arg_HEADER}"
        VERBATIM)
    target_sources(${target} PRIVATE ${header})
    target_include_directories(${target} PRIVATE ${generated})
endfunction()
