include (${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)

# JUCE's VST3 wrapper reads the host's stream and the trailer it keeps behind the plug-in's state
# (its own bypass) before any code of the plug-in runs, and trusts every count in them: a block of
# 23 bytes from a host took the host down, and a stream that delivers its bytes in pieces lost the
# state. The build compiles a copy of the wrapper with one patch, which hands both to the plug-in's
# bounded readers (processor/HostStateStream.h, processor/PrivateDataTrailer.h).
function (larkspur_use_patched_vst3_wrapper)
    set (patched_dir "${PROJECT_BINARY_DIR}/juce-patched")
    larkspur_patch_juce_files (
        PATCH "${PROJECT_SOURCE_DIR}/cmake/JuceVST3WrapperPrivateData.patch"
        BASE "${JUCE_MODULES_DIR}/juce_audio_plugin_client/VST3"
        INTO "${patched_dir}"
        FILES juce_VST3_Wrapper.cpp 394b2e7f715833b8400e08b500cc1ccaf41dc1e780ab72c00e100a2c18fb4fc9)
    set (patched "${patched_dir}/juce_VST3_Wrapper.cpp")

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
