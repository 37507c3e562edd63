# How a GoogleTest program is registered with CTest. CTest knows a test by its program's exit
# status, and a case that calls GTEST_SKIP still exits 0, so a program run whole would count
# its skipped cases as passed; a skip found in its output would hide a failing case beside
# it. So each case that may skip itself (a tool or the superuser missing, a type the check does
# not apply to) is a CTest test of its own, reported "Not Run (Skipped)" when it skips, and the
# program runs every other case in one process, as cheaply as before.

# Run as a script after a program's cases are discovered (-D tests=<the discovered tests' file>):
# GoogleTest's discovery makes its "[  SKIPPED ]" in a case's output a skip, which would hide a
# failure outside the case after it (an environment's, or the program's exit), and CTest only
# adds to that property; so the match is taken out of the file, and only the program's exit
# status 77 (a case skipped and nothing failed) makes a skip.
if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${tests}" script)
    string(REPLACE [===[SKIP_REGULAR_EXPRESSION [==[\[  SKIPPED \]]==]]===] "" script "${script}")
    if(script MATCHES "SKIP_REGULAR_EXPRESSION")
        message(FATAL_ERROR "${tests} sets a skip by output that this script does not know")
    endif()
    file(WRITE "${tests}" "${script}")
    return()
endif()

include(GoogleTest)

# The GoogleTest filter patterns of the cases in the sources that may call GTEST_SKIP: a case
# whose body calls it, or every case of a fixture whose own code (its SetUp, a helper of its)
# does. Cases named DISABLED_ run only when another case starts them and stay out. A skip in a
# free function is not traced to its callers: the program's own test reports it, as skipped.
function(qy_skippable_cases var)
    set(patterns)
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        # A skip added to a case registers the case anew.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
        # A case's body, a fixture and a free function each start and end at the line's start.
        file(STRINGS "${path}" lines REGEX "^(TEST(_F|_P)?\\(|class |struct |})|GTEST_SKIP")
        set(current "")
        foreach(line IN LISTS lines)
            if(line MATCHES "^TEST(_F|_P)?\\(")
                set(current "")
                if(line MATCHES "^TEST(_F|_P)?\\(([A-Za-z0-9_]+), *([A-Za-z0-9_]+)\\)")
                    if(CMAKE_MATCH_1 STREQUAL "_P")
                        set(current "*/${CMAKE_MATCH_2}.${CMAKE_MATCH_3}/*")
                    else()
                        set(current "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
                    endif()
                    if(CMAKE_MATCH_3 MATCHES "^DISABLED_")
                        set(current "")
                    endif()
                endif()
            elseif(line MATCHES "^(class|struct) +([A-Za-z0-9_]+)")
                # Its cases are named by TEST_F, or by TEST_P under an instantiation's prefix.
                set(current "${CMAKE_MATCH_2}.*" "*/${CMAKE_MATCH_2}.*/*")
            elseif(line MATCHES "^}")
                set(current "")
            elseif(NOT current STREQUAL "")
                list(APPEND patterns ${current})
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES patterns)
    set(${var} "${patterns}" PARENT_SCOPE)
endfunction()

# qy_register_gtest(<target> SOURCES <files...> [PROPERTIES <name> <value>...])
# The program's test is named after the target; a case that may skip itself is named
# <target>.<its full GoogleTest name>. The program (tests/support/RunAllTests.h) returns 77 when
# a case it ran skipped and nothing failed, also a skip the sources do not show plainly, and
# only that status makes a test skipped.
function(qy_register_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PROPERTIES")
    set(skip_status SKIP_RETURN_CODE 77)
    qy_skippable_cases(skippable ${arg_SOURCES})
    if(skippable)
        list(JOIN skippable ":" filter)
        add_test(NAME ${target} COMMAND ${target} "--gtest_filter=-${filter}")
        gtest_discover_tests(${target} TEST_FILTER "${filter}" TEST_PREFIX "${target}."
                             NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120
                             PROPERTIES ${skip_status} ${arg_PROPERTIES})
        # After the discovery's own step, which writes the file under this name.
        get_property(discovery TARGET ${target} PROPERTY CTEST_DISCOVERED_TEST_COUNTER)
        add_custom_command(
            TARGET ${target} POST_BUILD
            COMMAND ${CMAKE_COMMAND}
                    "-Dtests=${CMAKE_CURRENT_BINARY_DIR}/${target}[${discovery}]_tests.cmake"
                    -P "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            VERBATIM)
    else()
        add_test(NAME ${target} COMMAND ${target})
    endif()
    set_tests_properties(${target} PROPERTIES ${skip_status} ${arg_PROPERTIES})
endfunction()
