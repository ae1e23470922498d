#pragma once

#include "editor/preferences/UiStateFile.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

/*  What the user's preferences file holds, as the tests read it back.
 */

/** The preferences file by the path that the editor names it with, before any link on the way is
    followed: where a test leaves the file, or a link in its place. Where the editor names none,
    the test fails: juce::File() would pass every check that nothing is there. */
inline juce::File uiStateFile()
{
    const auto path = getUiStateFilePath();

    if (! path.has_value())
    {
        ADD_FAILURE() << "the editor names no preferences file";
        return {};
    }

    return juce::File (*path);
}

/** The bytes of a file as stored, for a comparison that no reading rule can blur; none when there
    is no file. */
inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

/** The preferences as every editor reads them from the file; a file that cannot be read fails the
    test. */
inline UiState storedUiState()
{
    UiState state;
    EXPECT_TRUE (readUiStateFile (state)) << "the preferences file cannot be read";
    return state;
}

/** The time of the last notice check in the file, as every editor reads it. */
inline juce::int64 storedLastCheck()
{
    return storedUiState().noticeLastCheckMs;
}
