# larkspur_discover_tests (<target> [TEST_FILTER <filter>] [DISCOVERY_TIMEOUT <seconds>] [PROPERTIES <name> <value>...])
# Makes ctest tests of a GoogleTest program's cases. On the build machine each case is a test, as
# gtest_discover_tests makes it. Under Wine each test suite is one: a process that runs the suite's
# cases one after the other, since a Wine process takes seconds to start and end on a loaded
# machine where most cases take a fraction of one, and every process more is one more that must
# end before ctest moves on. ctest lists the suites each time it starts, as gtest_discover_tests
# does in the cross build (CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST), so the list
# follows the program.
#
# The properties apply to each test. A TIMEOUT is a case's: a suite's process may take it and ten
# seconds more for each case after the first, so that a suite of many short cases is not held to
# one case's limit while a case that hangs still fails in bounded time. The output that ctest
# shows for a test that timed out ends with the hanging case's "[ RUN      ]" line.
function (larkspur_discover_tests target)
    if (NOT CMAKE_CROSSCOMPILING)
        gtest_discover_tests (${target} ${ARGN})
        return()
    endif()

    cmake_parse_arguments (PARSE_ARGV 1 ARG "" "TEST_FILTER;DISCOVERY_TIMEOUT" "PROPERTIES")
    if (NOT ARG_DISCOVERY_TIMEOUT)
        set (ARG_DISCOVERY_TIMEOUT 5)
    endif()

    # A program may be listed more than once, with different filters.
    get_property (lists TARGET ${target} PROPERTY LARKSPUR_SUITE_LISTS)
    list (LENGTH lists count)
    set_property (TARGET ${target} APPEND PROPERTY LARKSPUR_SUITE_LISTS ${count})
    set (base "${CMAKE_CURRENT_BINARY_DIR}/${target}-suites-${count}")
    get_property (emulator TARGET ${target} PROPERTY CROSSCOMPILING_EMULATOR)

    file (GENERATE OUTPUT "${base}_include.cmake" CONTENT
"if (EXISTS [==[$<TARGET_FILE:${target}>]==])
    if (NOT EXISTS [==[${base}_suites.cmake]==]
        OR NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==]
        OR NOT [==[${base}_suites.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")
        include ([==[${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AddTestSuites.cmake]==])
        larkspur_add_test_suites (
            EXECUTABLE [==[$<TARGET_FILE:${target}>]==]
            EMULATOR [==[${emulator}]==]
            WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==]
            TEST_FILTER [==[${ARG_TEST_FILTER}]==]
            DISCOVERY_TIMEOUT [==[${ARG_DISCOVERY_TIMEOUT}]==]
            PROPERTIES [==[${ARG_PROPERTIES}]==]
            OUTPUT [==[${base}_suites.cmake]==])
    endif()
    include ([==[${base}_suites.cmake]==])
else()
    add_test (${target}_NOT_BUILT ${target}_NOT_BUILT)
endif()
")
    set_property (DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
