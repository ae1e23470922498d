# Fails when MODULE imports a DLL that is not part of Windows itself (a MinGW runtime such as
# libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll, or zlib1.dll), read with OBJDUMP.
cmake_policy (VERSION 3.22)

set (system_dlls
    advapi32 comctl32 comdlg32 crypt32 d2d1 dwmapi dwrite dxgi gdi32 gdiplus imm32 iphlpapi kernel32
    msvcrt netapi32 ole32 oleaut32 opengl32 rpcrt4 setupapi shell32 shlwapi user32 uxtheme version
    wininet winmm winspool ws2_32 wsock32)

execute_process (COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if (NOT result EQUAL 0)
    message (FATAL_ERROR "${OBJDUMP} could not read ${MODULE}")
endif()

string (REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if (NOT imports)
    message (FATAL_ERROR "${MODULE} imports no DLL at all: not a Windows module?")
endif()

set (foreign "")
foreach (line IN LISTS imports)
    string (REGEX REPLACE "^DLL Name: " "" dll "${line}")
    string (TOLOWER "${dll}" name)
    string (REGEX REPLACE "\\.dll$" "" name "${name}")
    if (NOT name IN_LIST system_dlls AND NOT name MATCHES "^api-ms-win-")
        list (APPEND foreign "${dll}")
    endif()
    message (STATUS "imports ${dll}")
endforeach()

if (foreign)
    message (FATAL_ERROR "${MODULE} needs DLLs that Windows does not have: ${foreign}")
endif()
