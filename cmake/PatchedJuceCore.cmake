include (${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)

# JUCE's juce_core makes paths and Strings of the user's environment and files before any code of
# the plug-in runs: the fonts' folders and their files' names at the first text drawn, the
# preferences folder when the editor is made, the host's working folder and program file as the
# plug-in is made. Every target that compiles juce_core (the plug-in, its tests and the test host)
# compiles it with two patches, which check bytes with the project's own UTF-8 reader
# (common/Utf8Text.h), so those targets have the project's folder among their include folders, as
# the wrapper's patch needs too.
# - cmake/JuceCorePaths.patch: a HOME or XDG_DATA_HOME that was not UTF-8 hung the host or
#   corrupted its memory, a HOME of "~" (or one that folds into it, "/../~") recursed until the
#   stack ran out, and a FIFO or /dev/zero as ~/.config/user-dirs.dirs held the host or read until
#   the memory ran out.
# - cmake/JuceCoreStrings.patch: a String made of bytes that are not UTF-8 was written past its
#   allocation, and the host ended; bytes that a StringRef wrapped as they were reached Strings
#   through replace, replaceSection, repeatedString or joinIntoString, which were then read past
#   their end, or held replace in a loop; and the surrogate halves that JUCE writes of UTF-16 were
#   replaced wherever a String was remade.
function (larkspur_use_patched_juce_core)
    set (module "${JUCE_MODULES_DIR}/juce_core")
    set (patched_dir "${PROJECT_BINARY_DIR}/juce-patched/juce_core")
    larkspur_patch_juce_files (
        PATCH "${PROJECT_SOURCE_DIR}/cmake/JuceCorePaths.patch"
        BASE "${module}"
        INTO "${patched_dir}"
        FILES
            files/juce_File.cpp f29b0eb21abc372ee8b331c12c839770799884d6099928c74a33d1be7f13ff34
            native/juce_linux_Files.cpp 51a05ca974566c9d77cabd05124806deec128402cb12d09a6f351fb04cc57b19
            native/juce_posix_SharedCode.h 7bb25511267ac69fb7ab36e4142c92e5fe34827290c519a45855512c6d4facd0)
    larkspur_patch_juce_files (
        PATCH "${PROJECT_SOURCE_DIR}/cmake/JuceCoreStrings.patch"
        BASE "${module}"
        INTO "${patched_dir}"
        FILES
            text/juce_String.cpp 2868945485f83490ceb099b9cb2c23233719bbe7c5ee3de22aea8a4bd558aac1
            text/juce_StringArray.cpp 3ce56066fb0e454b4be32d431c4abcb18fd10c5ad2b6904439a69a31c3f35518)
    larkspur_compile_patched_module (
        MODULE juce_core
        INTO "${patched_dir}"
        FILES files/juce_File.cpp native/juce_linux_Files.cpp native/juce_posix_SharedCode.h text/juce_String.cpp text/juce_StringArray.cpp)
endfunction()
