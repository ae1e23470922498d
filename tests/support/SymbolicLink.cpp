#include "tests/support/SymbolicLink.h"

#if JUCE_WINDOWS
    #define NOMINMAX
    #include <windows.h>
#else
    #include <filesystem>
#endif

bool makeSymbolicLink (const juce::File& link, const juce::String& target)
{
#if JUCE_WINDOWS
    // Without developer mode only an administrator may make one; the flag asks for it either way.
    // Wine's CreateSymbolicLinkW reports success and makes nothing: the link itself is asked.
    constexpr DWORD allowUnprivilegedCreate = 0x2;
    CreateSymbolicLinkW (link.getFullPathName().toWideCharPointer(), target.toWideCharPointer(), allowUnprivilegedCreate);
#else
    std::error_code error;
    std::filesystem::create_symlink (std::filesystem::u8path (target.toStdString()),
                                     std::filesystem::u8path (link.getFullPathName().toStdString()),
                                     error);
#endif

    return link.isSymbolicLink();
}
