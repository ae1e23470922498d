# JUCE's VST3 wrapper reads the trailer it keeps behind the plug-in's state (its own bypass) before
# any code of the plug-in runs, and trusts every size and count in it: a block of 23 bytes from a
# host took the host down. The build compiles a copy of the wrapper with one patch, which hands the
# trailer to the plug-in's bounded reader (processor/PrivateDataTrailer.h). The copy is made when
# CMake configures, in the build folder; JUCE itself is never changed. The patch is made for
# Debian's JUCE 7.0.5 and applies exactly or not at all, so another JUCE stops the configuration.
function (larkspur_use_patched_vst3_wrapper)
    find_program (LARKSPUR_PATCH_PROGRAM patch)
    if (NOT LARKSPUR_PATCH_PROGRAM)
        message (FATAL_ERROR "The VST3 wrapper cannot be patched: no 'patch' program (Debian package patch)")
    endif()

    set (patch_file "${PROJECT_SOURCE_DIR}/cmake/JuceVST3WrapperPrivateData.patch")
    set (original "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp")
    set (patched_dir "${PROJECT_BINARY_DIR}/juce-patched")
    set (patched "${patched_dir}/juce_VST3_Wrapper.cpp")

    file (REMOVE_RECURSE "${patched_dir}")
    file (MAKE_DIRECTORY "${patched_dir}")
    execute_process (
        COMMAND "${LARKSPUR_PATCH_PROGRAM}" --batch --fuzz=0 --reject-file=- --output=${patched} ${original} ${patch_file}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    if (NOT result EQUAL 0)
        file (REMOVE "${patched}")
        message (FATAL_ERROR "${patch_file} does not apply to this JUCE's ${original}: it is made for "
                             "Debian's JUCE 7.0.5, and another JUCE needs the patch made anew.\n${output}")
    endif()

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
