include (${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)

# JUCE's juce_core makes paths of the user's environment and files before any code of the plug-in
# runs: the fonts' folders at the first text drawn, the preferences folder when the editor is made.
# A HOME or XDG_DATA_HOME that was not UTF-8 hung the host or corrupted its memory, a HOME of "~"
# (or one that folds into it, "/../~") recursed until the stack ran out, and a FIFO or /dev/zero as
# ~/.config/user-dirs.dirs held the host or read until the memory ran out. Every target that
# compiles juce_core (the plug-in, its tests and the test host) compiles it with one patch,
# cmake/JuceCorePaths.patch, to three of its files. The patch checks bytes with the project's own
# UTF-8 check (common/Utf8Text.h), so those targets have the project's folder among their
# include folders, as the wrapper's patch needs too.
function (larkspur_use_patched_juce_core)
    set (module "${JUCE_MODULES_DIR}/juce_core")
    set (patched_dir "${PROJECT_BINARY_DIR}/juce-patched/juce_core")
    set (patched_files files/juce_File.cpp native/juce_linux_Files.cpp native/juce_posix_SharedCode.h)
    larkspur_patch_juce_files (
        PATCH "${PROJECT_SOURCE_DIR}/cmake/JuceCorePaths.patch"
        BASE "${module}"
        INTO "${patched_dir}"
        FILES
            files/juce_File.cpp f29b0eb21abc372ee8b331c12c839770799884d6099928c74a33d1be7f13ff34
            native/juce_linux_Files.cpp 51a05ca974566c9d77cabd05124806deec128402cb12d09a6f351fb04cc57b19
            native/juce_posix_SharedCode.h 7bb25511267ac69fb7ab36e4142c92e5fe34827290c519a45855512c6d4facd0)

    # The module compiles as one file that includes the others by relative paths. Its copy names
    # every file by its full path, JUCE's own or, for the three, the patched copy; so it compiles
    # the same way in whichever folder's target compiles it.
    file (READ "${module}/juce_core.cpp" unity)
    string (REPLACE "#include \"" "#include \"${module}/" unity "${unity}")
    foreach (path IN LISTS patched_files)
        string (REPLACE "\"${module}/${path}\"" "\"${patched_dir}/${path}\"" unity "${unity}")
    endforeach()
    file (WRITE "${patched_dir}/juce_core.cpp.new" "${unity}")
    file (COPY_FILE "${patched_dir}/juce_core.cpp.new" "${patched_dir}/juce_core.cpp" ONLY_IF_DIFFERENT)
    file (REMOVE "${patched_dir}/juce_core.cpp.new")
    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${module}/juce_core.cpp")

    get_target_property (sources juce_core INTERFACE_SOURCES)
    list (FIND sources "${module}/juce_core.cpp" position)
    if (position EQUAL -1)
        message (FATAL_ERROR "This JUCE's juce_core target does not compile ${module}/juce_core.cpp: "
                             "the patched copy has nothing to replace")
    endif()
    list (REMOVE_AT sources ${position})
    list (INSERT sources ${position} "${patched_dir}/juce_core.cpp")
    set_target_properties (juce_core PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()
