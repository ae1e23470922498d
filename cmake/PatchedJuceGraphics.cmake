include (${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)

# On Linux JUCE's juce_graphics scans the font folders at the first text drawn, before any code of
# the plug-in runs, and trusts what it finds there: a FIFO named like a font held the host for
# ever, links to a folder from inside it or to "/" walked without end or the whole file system, a
# WOFF font or a gzip stream named like a font had FreeType unpack gigabytes, each link to a font
# and each folder listed again had it all opened again, and a collection whose header listed 200,000
# faces took minutes to open. Every target that compiles juce_graphics compiles it with one patch,
# cmake/JuceGraphicsFonts.patch: one scan over every folder listed, which walks no folder for an
# empty name, enters each folder and hands FreeType each file once, goes a bounded depth down, hands
# it regular files only whose first bytes are a format that JUCE takes by name, and a bounded number
# of faces of each, and stops at a budget of work that takes a user's thousands of fonts. It checks
# names with the project's own UTF-8 reader (common/Utf8Text.h), as the juce_core patches do.
function (larkspur_use_patched_juce_graphics)
    set (patched_dir "${PROJECT_BINARY_DIR}/juce-patched/juce_graphics")
    larkspur_patch_juce_files (
        PATCH "${PROJECT_SOURCE_DIR}/cmake/JuceGraphicsFonts.patch"
        BASE "${JUCE_MODULES_DIR}/juce_graphics"
        INTO "${patched_dir}"
        FILES native/juce_freetype_Fonts.cpp 7acce5265f99b7e65ac2ad8857b2185b8e3f17f9636e9f53c07572e0d6c94b52)
    larkspur_compile_patched_module (MODULE juce_graphics INTO "${patched_dir}" FILES native/juce_freetype_Fonts.cpp)
endfunction()
