# Fails when MODULE, read with OBJDUMP, carries a symbol table or debug sections: a shipped DLL
# holds neither.
cmake_policy (VERSION 3.22)

execute_process (COMMAND ${OBJDUMP} -f -h ${MODULE} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "${OBJDUMP} could not read ${MODULE}")
endif()

# objdump's flags line says HAS_SYMS when the file header counts any symbol.
string (REGEX MATCH "flags 0x[0-9a-f]+:\n[^\n]*" flags "${headers}")
if (NOT flags)
    message (FATAL_ERROR "${OBJDUMP} printed no flags for ${MODULE}")
endif()
if (flags MATCHES "HAS_SYMS")
    message (FATAL_ERROR "${MODULE} carries a symbol table (${flags})")
endif()

string (REGEX MATCHALL "[ \t]\\.z?debug[^ \t\r\n]*" debug_sections "${headers}")
if (debug_sections)
    list (TRANSFORM debug_sections STRIP)
    list (JOIN debug_sections ", " debug_sections)
    message (FATAL_ERROR "${MODULE} carries debug sections: ${debug_sections}")
endif()

file (SIZE ${MODULE} size)
message (STATUS "no symbol table and no debug sections; ${size} bytes")
