#include "tests/support/files/SymbolicLink.h"

#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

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

juce::String whyNoLinkCanBeMade()
{
#if JUCE_WINDOWS
    return runsUnderWine() ? "Wine makes no symbolic links: its CreateSymbolicLinkW is a stub that reports success"
                           : "Windows makes symbolic links only in developer mode or for an administrator";
#else
    return {};
#endif
}

bool makeSymbolicLinkOrSkip (const juce::File& link, const juce::String& target)
{
    if (makeSymbolicLink (link, target))
        return true;

    // GoogleTest's skip and failure return from the function they stand in.
    [&]
    {
        if (const auto reason = whyNoLinkCanBeMade(); reason.isNotEmpty())
            GTEST_SKIP() << reason;

        FAIL() << "no symbolic link was made at " << link.getFullPathName() << " to " << target;
    }();

    return false;
}
