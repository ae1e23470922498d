#pragma once

#include <juce_core/juce_core.h>

#if ! JUCE_WINDOWS

    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>

    #include <filesystem>
    #include <string>

/*  Folders and files made by their paths' bytes, as a user's archive may name them: a name that is
    not UTF-8 is no File's, since a String holds U+FFFD for each of its bytes that is not.
*/

/** Makes a new folder; false where it stands already or cannot be made. */
inline bool makeFolderNamed (const std::string& path)
{
    return mkdir (path.c_str(), 0700) == 0;
}

/** Makes a new file that holds the bytes; false where it stands already or was not written whole. */
inline bool makeFileNamed (const std::string& path, const juce::MemoryBlock& bytes = {})
{
    const auto fd = open (path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);

    if (fd < 0)
        return false;

    const auto written = bytes.isEmpty() || write (fd, bytes.getData(), bytes.getSize()) == (ssize_t) bytes.getSize();
    return close (fd) == 0 && written;
}

/** Deletes the folder and everything in it by their names' bytes, as File::deleteRecursively does
    not: it passes over each name that is not UTF-8, and the folder that holds it stays. */
inline void deleteFolderNamed (const std::string& path)
{
    std::error_code error;
    std::filesystem::remove_all (path, error);
}

#endif
