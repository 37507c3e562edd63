# How a GoogleTest program is registered with CTest. CTest knows a test by its program's exit
# status, and a case that calls GTEST_SKIP still exits 0, so a program run whole would count
# its skipped cases as passed; a skip found in its output would hide a failing case beside
# it. So each case whose body may skip itself (a tool or the superuser missing, a type the
# check does not apply to) is a CTest test of its own, reported "Not Run (Skipped)" when it
# skips, and the program runs every other case in one process, as cheaply as before.
include(GoogleTest)

# The GoogleTest filter patterns of the cases in the sources whose body calls GTEST_SKIP; cases
# named DISABLED_ run only when another case starts them and stay out.
function(qy_skippable_cases var)
    set(patterns)
    foreach(source IN LISTS ARGN)
        get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
        # A skip added to a case registers the case anew.
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${path}")
        file(STRINGS "${path}" lines REGEX "^TEST(_F|_P)?\\(|GTEST_SKIP")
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
            elseif(NOT current STREQUAL "")
                list(APPEND patterns "${current}")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES patterns)
    set(${var} "${patterns}" PARENT_SCOPE)
endfunction()

# qy_register_gtest(<target> SOURCES <files...> [PROPERTIES <name> <value>...])
# The program's test is named after the target; a case that may skip itself is named
# <target>.<its full GoogleTest name>. The program returns 77 when a case it ran skipped and
# none failed (a skip the sources do not show plainly), so that even then it is reported as
# skipped, while a failure always fails.
function(qy_register_gtest target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;PROPERTIES")
    qy_skippable_cases(skippable ${arg_SOURCES})
    if(skippable)
        list(JOIN skippable ":" filter)
        add_test(NAME ${target} COMMAND ${target} "--gtest_filter=-${filter}")
        gtest_discover_tests(${target} TEST_FILTER "${filter}" TEST_PREFIX "${target}."
                             NO_PRETTY_VALUES DISCOVERY_TIMEOUT 120 PROPERTIES ${arg_PROPERTIES})
    else()
        add_test(NAME ${target} COMMAND ${target})
    endif()
    set_tests_properties(${target} PROPERTIES SKIP_RETURN_CODE 77 ${arg_PROPERTIES})
endfunction()
