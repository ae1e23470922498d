# Cross-builds Larkspur for Windows x86-64 with Debian's MinGW-w64 (posix threads, for std::thread).
#
# LARKSPUR_WINDOWS_LIBRARIES names the folder of the image libraries that scripts/windows-image-libraries.sh
# builds: Debian's JUCE leaves libpng and libjpeg to the project, and Debian has no MinGW build of them.
set (CMAKE_SYSTEM_NAME Windows)
set (CMAKE_SYSTEM_PROCESSOR x86_64)

set (mingw_triple x86_64-w64-mingw32)
set (CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set (CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set (CMAKE_RC_COMPILER ${mingw_triple}-windres)

set (LARKSPUR_WINDOWS_LIBRARIES "" CACHE PATH "Folder holding the Windows builds of libpng and libjpeg")
set (CMAKE_FIND_ROOT_PATH /usr/${mingw_triple})
if (LARKSPUR_WINDOWS_LIBRARIES)
    list (APPEND CMAKE_FIND_ROOT_PATH ${LARKSPUR_WINDOWS_LIBRARIES})
endif()
set (CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set (CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set (CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# JUCE's CMake package lives on the build machine.
set (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# The static zlib: its import library (libz.dll.a) would make the DLL need zlib1.dll beside it.
set (ZLIB_USE_STATIC_LIBS ON)

# The C and C++ runtimes and winpthread go into each binary, so the plug-in needs only Windows's
# own DLLs. JUCE's larger units outgrow the default section count of the PE object format.
set (CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set (CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set (CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set (CMAKE_C_FLAGS_INIT "-Wa,-mbig-obj")
set (CMAKE_CXX_FLAGS_INIT "-Wa,-mbig-obj")

# A cross build does not search the build machine's multiarch folder, where Debian puts JUCE.
if (NOT JUCE_DIR)
    file (GLOB juce_configs /usr/lib/*/cmake/JUCE-*/JUCEConfig.cmake)
    if (juce_configs)
        list (GET juce_configs 0 juce_config)
        get_filename_component (juce_config_dir ${juce_config} DIRECTORY)
        set (JUCE_DIR ${juce_config_dir} CACHE PATH "Folder of JUCE's CMake package")
    endif()
endif()

# ctest runs the Windows test programs under Wine, in a prefix of the build's own, with Wine's
# own messages off. Test discovery waits for ctest, so building needs no Wine.
find_program (LARKSPUR_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if (LARKSPUR_WINE)
    set (CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all ${LARKSPUR_WINE})
endif()
set (CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
