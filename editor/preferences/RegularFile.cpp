#include "editor/preferences/RegularFile.h"

#include <filesystem>

namespace
{
std::filesystem::path pathOf (const juce::File& file)
{
    return std::filesystem::u8path (file.getFullPathName().toStdString());
}
} // namespace

bool isRegularFile (const juce::File& file)
{
    // JUCE has no query for the kind of a file; the standard library's follows links, as reading
    // the file does, and knows each platform's kinds.
    std::error_code error;
    return std::filesystem::is_regular_file (pathOf (file), error);
}

bool isReadOnly (const juce::File& file)
{
    // JUCE's hasWriteAccess asks whether this process may write, and on Linux always answers yes
    // to root.
    std::error_code error;
    const auto permissions = std::filesystem::status (pathOf (file), error).permissions();
    return ! error && (permissions & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}
