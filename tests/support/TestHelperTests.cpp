/*
 * Checks three helpers from TestHelpers.h. ScopedTemporaryHome must point HOME at a fresh folder,
 * restore HOME afterwards and delete the folder. drainMessageQueue must run every callback queued
 * before it. runCommandWhilePumpingMessages must collect a megabyte of output and kill a tool at
 * its deadline.
 */
#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
juce::String currentHome()
{
    const auto* home = std::getenv ("HOME");
    // An unset HOME reads as an empty string, so the before and after comparison still holds when
    // no HOME is set.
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
        // On Linux the application data folder is derived from HOME, so it must lie inside the new
        // folder.
        EXPECT_TRUE (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).isAChildOf (folder));
#endif
        // A nested file shows the folder is writable, and makes the check below prove that a
        // non-empty folder is deleted.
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

    // The helper's marker is queued after all 50 callbacks, so they have all run by the time it
    // returns true.
    EXPECT_TRUE (drainMessageQueue());
    EXPECT_EQ (ran, 50);
}

// The tools print while they run: more than a pipe holds, and a tool waits until it is read.
TEST (RunCommandWhilePumpingMessages, ReadsWhatTheToolPrintsAsItComesAndStopsItAtTheDeadline)
{
#if JUCE_WINDOWS
    GTEST_SKIP() << "the commands of this test are a POSIX shell's";
#else
    // One MiB of x, far more than a pipe holds, so the tool blocks unless it is read while it
    // runs.
    constexpr int printedBytes = 1024 * 1024;
    juce::String output;
    const auto exitCode = runCommandWhilePumpingMessages ({ "sh", "-c", "head -c " + juce::String (printedBytes) + " /dev/zero | tr '\\000' x" },
                                                          &output, 30000);
    EXPECT_EQ (exitCode, std::optional<juce::uint32> (0));
    EXPECT_EQ (output.length(), printedBytes);
    EXPECT_TRUE (output.containsOnly ("x"));

    const auto start = juce::Time::getMillisecondCounter();
    // A 600-second sleep against a 200 ms deadline has to be killed, which gives no exit code.
    EXPECT_EQ (runCommandWhilePumpingMessages ({ "sleep", "600" }, nullptr, 200), std::nullopt);
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 10000u) << "the tool was not stopped at the deadline";
#endif
}
