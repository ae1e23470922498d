# One bounded run of a fuzz target: a fixed number of inputs from a fixed seed, starting from the
# seed corpus, which it never writes to (new inputs go to WORK_DIR/new-inputs, emptied first, so
# that every run starts alike). Inputs, seeds included, are cut to MAX_LENGTH bytes; with
# LENGTHS_AT_ONCE a run tries any length up to that from its first input, where libFuzzer would
# otherwise lengthen them a few bytes at a time. DICTIONARY, when not empty, names libFuzzer's token
# file. Prints libFuzzer's summary; fails with the crash input's path. No input of at most 128 KiB
# has any reason to ask for a block of 64 MiB: one that does fails the run (-malloc_limit_mb), long
# before the process would reach libFuzzer's limit on its whole memory.
foreach (variable FUZZER CORPUS WORK_DIR RUNS SEED MAX_LENGTH)
    if (NOT DEFINED ${variable})
        message (FATAL_ERROR "RunBoundedFuzz.cmake needs -D ${variable}=...")
    endif()
endforeach()

set (lengthOption "")
if (LENGTHS_AT_ONCE)
    set (lengthOption "-len_control=0")
endif()

set (dictionaryOption "")
if (DICTIONARY)
    set (dictionaryOption "-dict=${DICTIONARY}")
endif()

file (REMOVE_RECURSE "${WORK_DIR}")
file (MAKE_DIRECTORY "${WORK_DIR}/new-inputs" "${WORK_DIR}/crashes")

execute_process (
    COMMAND "${FUZZER}" -seed=${SEED} -runs=${RUNS} -max_len=${MAX_LENGTH} ${lengthOption} -timeout=10 -malloc_limit_mb=64 -print_final_stats=1
            ${dictionaryOption}
            -artifact_prefix=${WORK_DIR}/crashes/ "${WORK_DIR}/new-inputs" "${CORPUS}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)

file (WRITE "${WORK_DIR}/run.log" "${output}")

get_filename_component (name "${FUZZER}" NAME)
string (REGEX MATCHALL "(#[0-9]+[ \t]+(INITED|DONE)[^\n]*|Done [0-9]+ runs[^\n]*|stat::[^\n]*)" summary "${output}")
list (JOIN summary "\n  " summary)
message ("${name}: ${RUNS} runs, seed ${SEED}, inputs up to ${MAX_LENGTH} bytes, corpus ${CORPUS}\n  ${summary}")

if (NOT result EQUAL 0)
    file (GLOB crashes "${WORK_DIR}/crashes/*")
    string (REGEX MATCH "[^\n]*(ERROR|SUMMARY|Unsound)[^\n]*" firstReport "${output}")
    message (FATAL_ERROR "${name} failed (${firstReport}); the input: ${crashes}\n"
                        "Full log: ${WORK_DIR}/run.log. Add the input to the fixed cases of tests/processor/HostInputTests.cpp.")
endif()
