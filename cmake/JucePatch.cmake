# Debian's JUCE 7.0.5 is compiled with patches of the project's own where a fault lies in JUCE's
# code that runs before any code of the plug-in's. Each patch is made for exact files of that JUCE:
# CMake applies it when it configures, to copies in the build folder, which the build compiles in
# place of JUCE's own. JUCE itself is never changed.
#
# larkspur_patch_juce_files (PATCH <file> BASE <folder> INTO <folder> FILES <path> <sha256> [<path> <sha256> ...])
# Checks each file's SHA-256 (its path under BASE, as the patch names it), applies the patch to
# copies of the files, and writes each copy under INTO only when its content changes, so that
# configuring again compiles nothing again. Another JUCE, a file that already holds a change, or a
# patch that does not apply stops the configuration and says why.
function (larkspur_patch_juce_files)
    cmake_parse_arguments (PARSE_ARGV 0 ARG "" "PATCH;BASE;INTO" "FILES")

    # Looked for at every configure, never cached: a cached path outlives the program, and running
    # it would fail as a patch that no longer applies does.
    find_program (patch_program patch NO_CACHE)
    if (NOT patch_program)
        message (FATAL_ERROR "JUCE cannot be patched: no 'patch' program (Debian package patch)")
    endif()

    set (paths "")
    set (originals "")
    set (candidate "${ARG_INTO}.new")
    file (REMOVE_RECURSE "${candidate}")

    # patch takes a file that already holds the change for one to undo, and a file that merely
    # resembles this one may take the patch in a place where it means something else.
    while (ARG_FILES)
        list (POP_FRONT ARG_FILES path expected_sha256)
        set (original "${ARG_BASE}/${path}")
        file (SHA256 "${original}" found_sha256)

        if (NOT found_sha256 STREQUAL expected_sha256)
            file (REMOVE "${ARG_INTO}/${path}")
            message (FATAL_ERROR "${ARG_PATCH} is made for ${original} of Debian's JUCE 7.0.5, whose SHA-256 is "
                                 "${expected_sha256}, but this JUCE's has the SHA-256 ${found_sha256}: another JUCE, "
                                 "or a file changed already, needs the patch made anew.")
        endif()

        get_filename_component (folder "${candidate}/${path}" DIRECTORY)
        file (MAKE_DIRECTORY "${folder}")
        file (COPY_FILE "${original}" "${candidate}/${path}")
        list (APPEND paths "${path}")
        list (APPEND originals "${original}")
    endwhile()

    execute_process (
        COMMAND "${patch_program}" --batch --forward --fuzz=0 --reject-file=- -p0 --directory=${candidate} --input=${ARG_PATCH}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE output)

    if (NOT result EQUAL 0)
        file (REMOVE_RECURSE "${candidate}")
        foreach (path IN LISTS paths)
            file (REMOVE "${ARG_INTO}/${path}")
        endforeach()
        message (FATAL_ERROR "${ARG_PATCH} does not apply to the files of JUCE it is made for (${originals}): "
                             "the patch needs to be made anew from them.\n${output}")
    endif()

    foreach (path IN LISTS paths)
        get_filename_component (folder "${ARG_INTO}/${path}" DIRECTORY)
        file (MAKE_DIRECTORY "${folder}")
        file (COPY_FILE "${candidate}/${path}" "${ARG_INTO}/${path}" ONLY_IF_DIFFERENT)
    endforeach()

    file (REMOVE_RECURSE "${candidate}")
    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ARG_PATCH}" ${originals})
endfunction()

# larkspur_compile_patched_module (MODULE <name> INTO <folder> FILES <path> [<path> ...])
# A JUCE module compiles as one file that includes its other files by relative paths. This writes a
# copy of that file under INTO that names every file by its full path, JUCE's own or, for each of
# FILES, the patched copy under INTO, and has the module's target compile the copy in place of
# JUCE's: so it compiles the same way in whichever folder's target compiles it.
function (larkspur_compile_patched_module)
    cmake_parse_arguments (PARSE_ARGV 0 ARG "" "MODULE;INTO" "FILES")
    set (module "${JUCE_MODULES_DIR}/${ARG_MODULE}")
    set (unity_file "${ARG_MODULE}.cpp")

    file (READ "${module}/${unity_file}" unity)
    string (REPLACE "#include \"" "#include \"${module}/" unity "${unity}")
    foreach (path IN LISTS ARG_FILES)
        string (REPLACE "\"${module}/${path}\"" "\"${ARG_INTO}/${path}\"" unity "${unity}")
    endforeach()
    file (WRITE "${ARG_INTO}/${unity_file}.new" "${unity}")
    file (COPY_FILE "${ARG_INTO}/${unity_file}.new" "${ARG_INTO}/${unity_file}" ONLY_IF_DIFFERENT)
    file (REMOVE "${ARG_INTO}/${unity_file}.new")
    set_property (DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${module}/${unity_file}")

    get_target_property (sources ${ARG_MODULE} INTERFACE_SOURCES)
    list (FIND sources "${module}/${unity_file}" position)
    if (position EQUAL -1)
        message (FATAL_ERROR "This JUCE's ${ARG_MODULE} target does not compile ${module}/${unity_file}: "
                             "the patched copy has nothing to replace")
    endif()
    list (REMOVE_AT sources ${position})
    list (INSERT sources ${position} "${ARG_INTO}/${unity_file}")
    set_target_properties (${ARG_MODULE} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()
