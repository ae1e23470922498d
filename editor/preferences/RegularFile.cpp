#include "editor/preferences/RegularFile.h"

#include <filesystem>

bool isRegularFile (const juce::File& file)
{
    // JUCE has no query for the kind of a file; the standard library's follows links, as reading
    // the file does, and knows each platform's kinds.
    std::error_code error;
    return std::filesystem::is_regular_file (std::filesystem::u8path (file.getFullPathName().toStdString()), error);
}
