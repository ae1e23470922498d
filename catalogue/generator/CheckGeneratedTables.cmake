# Run as a test: cmake -D GENERATOR=<tool> -D CATALOGUE_DIR=<catalogue folder> -D WORK_DIR=<folder>
# -P CheckGeneratedTables.cmake. Fails when the committed tables are not what the generator makes
# from the committed data, or when the generator accepts a model that has no measurement entry.

file (REMOVE_RECURSE "${WORK_DIR}")
file (MAKE_DIRECTORY "${WORK_DIR}/tables" "${WORK_DIR}/incomplete")

execute_process (COMMAND "${GENERATOR}" "${CATALOGUE_DIR}/data" "${WORK_DIR}/tables"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)

if (NOT result EQUAL 0)
    message (FATAL_ERROR "The generator failed on catalogue/data: ${errors}")
endif()

foreach (table SourceModels.cpp DestinationModels.cpp)
    execute_process (COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK_DIR}/tables/${table}" "${CATALOGUE_DIR}/${table}"
        RESULT_VARIABLE result)

    if (NOT result EQUAL 0)
        message (FATAL_ERROR "catalogue/${table} is not what the generator makes from catalogue/data: "
                            "regenerate it (catalogue/generator/README.md)")
    endif()
endforeach()

# Without its entry in the unmeasured list, the unmeasured model has no data at all.
file (COPY "${CATALOGUE_DIR}/data/" DESTINATION "${WORK_DIR}/incomplete")
file (WRITE "${WORK_DIR}/incomplete/catalogue-unmeasured.csv" "id,name\n")

execute_process (COMMAND "${GENERATOR}" "${WORK_DIR}/incomplete" "${WORK_DIR}/incomplete"
    RESULT_VARIABLE result
    ERROR_VARIABLE errors)

if (result EQUAL 0 OR NOT errors MATCHES "jbl-tour-pro-2-in-ear-2c13c77a" OR EXISTS "${WORK_DIR}/incomplete/SourceModels.cpp")
    message (FATAL_ERROR "The generator accepted a model id without measurement data: ${errors}")
endif()
