# Fails unless MODULE's version resource names COMPANY, PRODUCT and VERSION. Its resource section,
# taken out with OBJCOPY into WORK_DIR, holds each entry as a UTF-16 key and value, both ending in
# a zero character, the value aligned to four bytes.
cmake_policy (VERSION 3.22)

set (resources "${WORK_DIR}/resources.bin")
execute_process (COMMAND ${OBJCOPY} -O binary --only-section=.rsrc ${MODULE} ${resources} RESULT_VARIABLE result)
if (NOT result EQUAL 0 OR NOT EXISTS "${resources}")
    message (FATAL_ERROR "${MODULE} has no resource section")
endif()
file (READ "${resources}" bytes HEX)

function (utf16_hex text out)
    string (HEX "${text}" hex)
    string (REGEX REPLACE "(..)" "\\100" hex "${hex}")
    set (${out} "${hex}" PARENT_SCOPE)
endfunction()

foreach (entry IN ITEMS "CompanyName=${COMPANY}" "ProductName=${PRODUCT}" "FileVersion=${VERSION}"
                        "ProductVersion=${VERSION}")
    string (REPLACE "=" ";" entry "${entry}")
    list (GET entry 0 key)
    list (GET entry 1 value)
    utf16_hex ("${key}" key_hex)
    utf16_hex ("${value}" value_hex)
    if (NOT bytes MATCHES "${key_hex}0000(0000)?${value_hex}0000")
        message (FATAL_ERROR "${MODULE}'s version resource lacks ${key} \"${value}\"")
    endif()
    message (STATUS "${key}: ${value}")
endforeach()
