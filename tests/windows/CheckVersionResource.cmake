# Fails unless MODULE's version resource names COMPANY, PRODUCT and VERSION. The resource's texts
# are UTF-16 pairs of key and value.
file (STRINGS ${MODULE} texts ENCODING UTF-16LE)

foreach (pair IN ITEMS "CompanyName=${COMPANY}" "ProductName=${PRODUCT}" "FileVersion=${VERSION}" "ProductVersion=${VERSION}")
    string (REPLACE "=" ";" pair "${pair}")
    list (GET pair 0 key)
    list (GET pair 1 expected)
    list (FIND texts "${key}" at)
    if (at EQUAL -1)
        message (FATAL_ERROR "${MODULE} has no version entry ${key}")
    endif()
    math (EXPR at "${at} + 1")
    list (GET texts ${at} value)
    if (NOT value STREQUAL expected)
        message (FATAL_ERROR "${MODULE}: ${key} is \"${value}\", expected \"${expected}\"")
    endif()
    message (STATUS "${key}: ${value}")
endforeach()
