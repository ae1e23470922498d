# JUCE's VST3 wrapper reads the host's stream and the trailer it keeps behind the plug-in's state
# (its own bypass) before any code of the plug-in runs, and trusts every count in them: a block of
# 23 bytes from a host took the host down, and a stream that delivers its bytes in pieces lost the
# state. The build compiles a copy of the wrapper with one patch, which hands both to the plug-in's
# bounded readers (processor/HostStateStream.h, processor/PrivateDataTrailer.h). The copy is made
# when CMake configures, in the build folder; JUCE itself is never changed. The patch is made for
# the wrapper of Debian's JUCE 7.0.5, byte for byte, so another JUCE stops the configuration.
function (larkspur_use_patched_vst3_wrapper)
    # Looked for at every configure, never cached: a cached path outlives the program, and running
    # it would fail as a patch that no longer applies does.
    find_program (patch_program patch NO_CACHE)
    if (NOT patch_program)
        message (FATAL_ERROR "The VST3 wrapper cannot be patched: no 'patch' program (Debian package patch)")
    endif()

    set (patch_file "${PROJECT_SOURCE_DIR}/cmake/JuceVST3WrapperPrivateData.patch")
    set (original "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
    set (original_sha256 394b2e7f715833b8400e08b500cc1ccaf41dc1e780ab72c00e100a2c18fb4fc9)
    set (patched_dir "${PROJECT_BINARY_DIR}/juce-patched")
    set (patched "${patched_dir}/juce_VST3_Wrapper.cpp")

    # patch takes a file that already holds the change for one to undo, and a wrapper that merely
    # resembles this one may take the patch in a place where it means something else.
    file (SHA256 "${original}" found_sha256)
    if (NOT found_sha256 STREQUAL original_sha256)
        file (REMOVE "${patched}")
        message (FATAL_ERROR "${patch_file} is made for the VST3 wrapper of Debian's JUCE 7.0.5, whose SHA-256 "
                             "is ${original_sha256}, but this JUCE's ${original} has the SHA-256 ${found_sha256}: "
                             "another JUCE, or a wrapper changed already, needs the patch made anew.")
    endif()

    # Patched into a file of its own first: the copy that the build compiles is written only when
    # its content changes, so that configuring again does not compile the wrapper again.
    set (candidate "${patched}.new")
    file (MAKE_DIRECTORY "${patched_dir}")
    file (REMOVE "${candidate}")
    execute_process (
        COMMAND "${patch_program}" --batch --forward --fuzz=0 --reject-file=- --output=${candidate} ${original} ${patch_file}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    if (NOT result EQUAL 0)
        file (REMOVE "${candidate}" "${patched}")
        message (FATAL_ERROR "${patch_file} does not apply to ${original}, the wrapper it is made for: "
                             "the patch needs to be made anew from that wrapper.\n${output}")
    endif()

    file (COPY_FILE "${candidate}" "${patched}" ONLY_IF_DIFFERENT)
    file (REMOVE "${candidate}")

    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${patch_file}" "${original}")

    # The module's VST3 source only includes the wrapper; the patched copy takes its place.
    get_target_property (sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
    list (LENGTH sources count_before)
    list (FILTER sources EXCLUDE REGEX "/juce_audio_plugin_client_VST3\\.cpp$")
    list (LENGTH sources count_after)
    if (count_before EQUAL count_after)
        message (FATAL_ERROR "This JUCE's VST3 plug-in target does not compile juce_audio_plugin_client_VST3.cpp: "
                             "the patched wrapper has nothing to replace")
    endif()
    list (APPEND sources "${patched}")
    set_target_properties (juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")

    # The copy includes JUCE's files beside the original by their relative paths.
    set_source_files_properties ("${patched}" PROPERTIES INCLUDE_DIRECTORIES "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3")
endfunction()
