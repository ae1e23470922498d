#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::String currentHome()
{
    const auto* home = std::getenv ("HOME");
    return home != nullptr ? juce::String::fromUTF8 (home) : juce::String();
}
} // namespace

TEST (ScopedTemporaryHome, PutsTheUsersFoldersIntoAFreshFolderAndGivesHomeBack)
{
    const auto before = currentHome();
    juce::File folder;

    {
        ScopedTemporaryHome home;
        folder = home.getFolder();

        EXPECT_TRUE (folder.isDirectory());
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        EXPECT_EQ (currentHome(), folder.getFullPathName());
#if JUCE_LINUX
        EXPECT_TRUE (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).isAChildOf (folder));
#endif
        EXPECT_TRUE (folder.getChildFile (".config/Quenmoor/Larkspur/ui-state.json").create());
    }

    EXPECT_EQ (currentHome(), before);
    EXPECT_FALSE (folder.exists());
}

TEST (DrainMessageQueue, RunsEverythingPostedBeforeIt)
{
    int ran = 0;

    for (int i = 0; i < 50; ++i)
        juce::MessageManager::callAsync ([&ran]
                                         { ++ran; });

    EXPECT_TRUE (drainMessageQueue());
    EXPECT_EQ (ran, 50);
}
