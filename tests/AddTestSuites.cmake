# larkspur_add_test_suites (EXECUTABLE <program> EMULATOR <command> WORKING_DIRECTORY <folder>
#                           TEST_FILTER <filter> DISCOVERY_TIMEOUT <seconds> PROPERTIES <list> OUTPUT <file>)
# Run by ctest as it starts (tests/DiscoverTests.cmake): lists the program's cases that the filter
# selects and writes to OUTPUT one test for each test suite, which runs that suite's cases by name.
function (larkspur_add_test_suites)
    cmake_parse_arguments (PARSE_ARGV 0 ARG "" "EXECUTABLE;EMULATOR;WORKING_DIRECTORY;TEST_FILTER;DISCOVERY_TIMEOUT;PROPERTIES;OUTPUT" "")

    set (filter "")
    if (ARG_TEST_FILTER)
        set (filter "--gtest_filter=${ARG_TEST_FILTER}")
    endif()
    execute_process (
        COMMAND ${ARG_EMULATOR} ${ARG_EXECUTABLE} --gtest_list_tests ${filter}
        WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
        TIMEOUT ${ARG_DISCOVERY_TIMEOUT}
        OUTPUT_VARIABLE listing
        RESULT_VARIABLE result)
    if (NOT result EQUAL 0)
        message (FATAL_ERROR "Listing the cases of ${ARG_EXECUTABLE} failed (${result}):\n${listing}")
    endif()

    # Wine's C runtime ends each line with CR LF. A suite's line ends with a dot, each of its cases
    # follows indented; a comment after '#' names a type or value parameter. The names hold no ';'
    # or brackets that CMake's lists would split.
    string (REPLACE "\r" "" listing "${listing}")
    string (REPLACE "\n" ";" lines "${listing}")
    set (suites "")
    foreach (line IN LISTS lines)
        string (REGEX REPLACE " *#.*" "" line "${line}")
        if (line MATCHES "^([^ ].*)\\.$")
            set (suite "${CMAKE_MATCH_1}")
            list (APPEND suites "${suite}")
            set (cases_${suite} "")
        elseif (line MATCHES "^  (.+)$")
            list (APPEND cases_${suite} "${suite}.${CMAKE_MATCH_1}")
        endif()
    endforeach()

    # A TIMEOUT is a case's; the suite's process gets ten seconds more for each case after the first.
    list (FIND ARG_PROPERTIES TIMEOUT timeout_index)
    if (timeout_index GREATER_EQUAL 0)
        math (EXPR timeout_index "${timeout_index} + 1")
        list (GET ARG_PROPERTIES ${timeout_index} case_timeout)
    endif()

    set (script "")
    foreach (suite IN LISTS suites)
        list (JOIN cases_${suite} ":" names)
        set (command "")
        foreach (argument IN LISTS ARG_EMULATOR ARG_EXECUTABLE)
            string (APPEND command " [==[${argument}]==]")
        endforeach()
        set (properties "")
        foreach (property IN LISTS ARG_PROPERTIES)
            string (APPEND properties " [==[${property}]==]")
        endforeach()
        if (DEFINED case_timeout)
            list (LENGTH cases_${suite} count)
            math (EXPR timeout "${case_timeout} + 10 * (${count} - 1)")
            string (APPEND properties " TIMEOUT ${timeout}")
        endif()
        string (APPEND script
            "add_test ([==[${suite}]==]${command} [==[--gtest_filter=${names}]==])\n"
            "set_tests_properties ([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${ARG_WORKING_DIRECTORY}]==]${properties})\n")
    endforeach()
    file (WRITE "${ARG_OUTPUT}" "${script}")
endfunction()
