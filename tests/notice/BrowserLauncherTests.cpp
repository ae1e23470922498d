/*
 * Checks, on Linux and BSD only, that a maker link reaches the browser opener as one argument and
 * that any other link starts nothing. The first two tests read startedProcesses while a
 * ScopedBrowserProcessRecorder is alive. The third lets the real process start run against a shell
 * script named xdg-open, placed first on the PATH, which writes down how many arguments it got.
 */
#include "notice/MakerLink.h"
#include "tests/support/notice/BrowserProcessRecorder.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_BSD

using BrowserLauncherTest = ::testing::Test;

TEST_F (BrowserLauncherTest, TheBrowserGetsThePushLinkAsOneArgument)
{
    const ScopedBrowserProcessRecorder recorder;
    // buildWebToolUrl adds release, os and format after the push link's own query, so
    // "spring?campaign=a" becomes "spring?campaign=a&release=beta-0.6&os=windows&format=vst3", as
    // expected below.
    const auto link = buildWebToolUrl (juce::String (webToolPushPrefix) + "spring?campaign=a");
    EXPECT_TRUE (openMakerLinkInBrowser (link));

    ASSERT_EQ (startedProcesses.size(), 1);
    EXPECT_EQ (startedProcesses[0],
               juce::StringArray ("xdg-open", juce::String (webToolPushPrefix) + "spring?campaign=a&release=beta-0.6&os=windows&format=vst3"));
}

TEST_F (BrowserLauncherTest, OnlyTheMakersLinksAreOpened)
{
    const ScopedBrowserProcessRecorder recorder;
    // Two links carry shell substitutions after the maker prefix and one is another site. The last
    // puts the maker host before an @, which makes elsewhere.example the real host.
    for (const auto& link : { juce::String (makerSitePrefix) + "x$(touch /tmp/larkspur)",
                              juce::String (makerSitePrefix) + "x`id`",
                              juce::String ("https://elsewhere.example/"),
                              juce::String ("https://" LARKSPUR_MAKER_HOST "@elsewhere.example/") })
        EXPECT_FALSE (openMakerLinkInBrowser (juce::URL (link))) << link;

    EXPECT_TRUE (startedProcesses.isEmpty());
}

// The real process start, with an opener of the test's own first on the PATH: it writes down the
// arguments it was started with, so a shell in between would show.
TEST_F (BrowserLauncherTest, TheRealProcessStartPassesTheAddressUnchanged)
{
    const juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto record = folder.getFile().getChildFile ("arguments.txt");
    const auto opener = folder.getFile().getChildFile ("xdg-open");
    // The script writes its argument count and first argument to a .part file and renames it only
    // when done, so the wait below never reads a half-written record.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" + record.getFullPathName() + ".part\"\n"
                                                                                                                     "mv \""
                                             + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n",
                                         false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    setenv ("PATH", (folder.getFile().getFullPathName() + ":" + path).toRawUTF8(), 1);

    const auto link = juce::String (makerSitePrefix) + "go/lk-push/x?a=1&b=2";
    const auto started = openMakerLinkInBrowser (juce::URL (link));

    // PATH is put back before the assertion, so a failure cannot leave the test folder on it for
    // later tests.
    setenv ("PATH", path.toRawUTF8(), 1);
    ASSERT_TRUE (started);

    // The opener runs apart from this process, so poll for up to about five seconds (500 × 10 ms).
    for (int i = 0; i < 500 && ! record.existsAsFile(); ++i)
        juce::Thread::sleep (10);

    // Expects the count "1" and then the link exactly as given, with its & and = intact.
    EXPECT_EQ (juce::StringArray::fromLines (record.loadFileAsString().trimEnd()), juce::StringArray ("1", link));
    folder.getFile().deleteRecursively();
}

#endif
