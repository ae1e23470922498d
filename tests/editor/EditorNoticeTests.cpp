#include "tests/support/CatalogueIds.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/editor/LarkspurAudioProcessorEditorTestAccess.h"
#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/files/StoredUiState.h"
#include "tests/support/notice/LoopbackHttpServer.h"
#include "tests/support/notice/NoticeAddress.h"
#include "tests/support/notice/NoticeFetches.h"
#include "tests/support/notice/StalledNoticeCheck.h"

#include "editor/preferences/UiStateFile.h"
#include "notice/MakerLink.h"
#include "processor/LarkspurAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
using Access = LarkspurAudioProcessorEditorTestAccess;

const juce::String prefix { makerSitePrefix };
constexpr juce::int64 minute = 60000, hour = 60 * minute;

/** An editor whose notice check goes to a server of the test's own on 127.0.0.1, which answers
    with the test's body (after holding it back while asked to). */
class EditorNotice : public ::testing::Test
{
protected:
    void TearDown() override { closeEditor(); }

    // An editor that no window shows: its notice check waits for a tick that finds it on screen.
    void makeEditor()
    {
        openedAt = juce::Time::currentTimeMillis();
        editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);
    }

    // Without a display no window shows: the test runs the check that the first tick on screen
    // would run.
    void openEditor()
    {
        makeEditor();
        Access::loadRemoteNoticeIfNeeded (*editor);
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    bool waitForRequests (int count)
    {
        return runMessageLoopUntil ([&]
                                    { return server.receivedRequestLines().size() >= count; },
                                    10000);
    }

    // The time of the last check in the user's file, as every editor reads it.
    static void storeLastCheck (juce::int64 time)
    {
        UiState state;
        state.noticeLastCheckMs = time;
        ASSERT_TRUE (writeUiStateFile (state));
    }

    // Waits without running the message loop, which would hand a notice over.
    static bool waitWithoutMessages (const std::function<bool()>& done)
    {
        for (int waited = 0; waited < 10000; waited += 10)
        {
            if (done())
                return true;

            juce::Thread::sleep (10);
        }

        return done();
    }

    juce::String buttonText() { return Access::webToolButton (*editor).getButtonText(); }
    juce::String buttonLink() { return Access::webToolButton (*editor).getURL().toString (true); }

    std::string body = "{}";
    std::atomic<bool> holdAnswer { false }, answerSent { false };

    // Each check depends on the time of the last one kept in ui-state.json.
    ScopedApplicationDataFolder applicationData;
    // A held answer keeps its transfer moving with blanks before its text: curl drops one that
    // moves under 100 bytes a second for 3 s (see NoticeFetcher.h), and on a busy machine a hold
    // can last that long.
    LoopbackHttpServer server { [this] (LoopbackHttpServer::Exchange& exchange)
                                {
                                    exchange.send (LoopbackHttpServer::openEndedHead);

                                    while (holdAnswer && exchange.send (" ") && exchange.pause (5))
                                    {
                                    }

                                    exchange.send (body);
                                    answerSent = true;
                                } };
    ScopedNoticeFileAddress noticeAddress { server.noticeFileAddress() };
    LarkspurAudioProcessor processor;
    std::unique_ptr<LarkspurAudioProcessorEditor> editor;
    juce::int64 openedAt = 0;
};
} // namespace

TEST_F (EditorNotice, ADueCheckIsSavedFirstAndItsAnswerReachesTheButtonThroughTheMessageLoop)
{
    body = "{\"line1\": \"Spring\", \"line2\": \"NEW FILTERS\", \"url\": \"" + prefix.toStdString()
           + "go/lk-push/spring\", \"refresh_hours\": 6}";
    holdAnswer = true;
    openEditor();

    // The check time is taken when the check starts, before any answer.
    const auto checkTime = Access::noticeLastCheckMs (*editor);
    EXPECT_GE (checkTime, openedAt);
    EXPECT_LE (checkTime, juce::Time::currentTimeMillis());

    ASSERT_TRUE (waitForRequests (1));
    EXPECT_TRUE (server.receivedRequestLines()[0].startsWith ("GET /larkspur/plugin-notice.json?ts=" + juce::String (checkTime) + " "))
        << server.receivedRequestLines()[0];

    // Once the worker has read the answer and ended, its notice waits for the message loop, which
    // alone may hand it to the editor. The system lists the worker where it lists threads.
    holdAnswer = false;

    if (countThreadsNamed (NoticeFetcher::threadName).has_value())
    {
        ASSERT_TRUE (waitWithoutMessages ([&]
                                          { return answerSent && countThreadsNamed (NoticeFetcher::threadName) == 0; }))
            << "the answer did not arrive";
        EXPECT_TRUE (Access::isFetchingNotice (*editor)) << "the notice waits for the message loop";
        EXPECT_EQ (buttonText(), juce::String (defaultNoticeLine1) + "\n" + defaultNoticeLine2);
    }

    ASSERT_TRUE (waitForNoticeFetchesToEnd());
    EXPECT_TRUE (Access::webToolButton (*editor).isVisible());
    EXPECT_EQ (buttonText(), "Spring\nNEW FILTERS");
    EXPECT_EQ (buttonLink(), prefix + "go/lk-push/spring?release=beta-0.6&os=windows&format=vst3");
    EXPECT_EQ (Access::noticeRefreshHours (*editor), 6);
    EXPECT_EQ (Access::noticeLastCheckMs (*editor), checkTime);
}

TEST_F (EditorNotice, AnEditorNeverOnScreenChecksNothingAndWritesNothing)
{
    // As a host makes one to learn that there is an editor: made, left to tick, deleted. The file
    // is one a newer version wrote, which any write of this one would change.
    const auto twoDaysAgo = juce::Time::currentTimeMillis() - 48 * hour;
    const auto file = uiStateFile();
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    ASSERT_TRUE (file.replaceWithText ("{\"noticeLastCheckMs\":" + juce::String (twoDaysAgo) + ",\"futureKey\":[1]}"));
    const auto before = file.loadFileAsString();

    makeEditor();
    runMessageLoopUntil ([]
                         { return false; },
                         400);
    closeEditor();

    EXPECT_TRUE (drainMessageQueue());
    EXPECT_EQ (server.connectionCount(), 0);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (EditorNotice, ACheckWithinThePeriodFetchesNothing)
{
    // The period is the default hour: a check 59 minutes ago is not due, one 61 minutes ago is.
    const auto notDue = juce::Time::currentTimeMillis() - 59 * minute;
    storeLastCheck (notDue);
    openEditor();
    EXPECT_FALSE (Access::isFetchingNotice (*editor));
    EXPECT_EQ (Access::noticeLastCheckMs (*editor), notDue);
    EXPECT_EQ (storedLastCheck(), notDue);
    closeEditor();

    // A check that another window stored after this one opened counts as well.
    storeLastCheck (juce::Time::currentTimeMillis() - 61 * minute);
    makeEditor();
    storeLastCheck (notDue);
    Access::loadRemoteNoticeIfNeeded (*editor);
    EXPECT_FALSE (Access::isFetchingNotice (*editor));
    EXPECT_EQ (Access::noticeLastCheckMs (*editor), notDue);
    closeEditor();

    storeLastCheck (juce::Time::currentTimeMillis() - 61 * minute);
    openEditor();
    EXPECT_GE (Access::noticeLastCheckMs (*editor), notDue + 59 * minute);
    ASSERT_TRUE (waitForRequests (1));
    ASSERT_TRUE (waitForNoticeFetchesToEnd());
    EXPECT_EQ (server.connectionCount(), 1);
}

// Users open and close a plug-in's window in a moment, and a real server often answers later than
// that: a notice that arrives after its window has gone is kept for the next.
TEST_F (EditorNotice, AnAnswerAfterTheEditorHasClosedIsKeptForTheNextWindow)
{
    holdAnswer = true;
    body = "{\"line1\": \"Late\", \"line2\": \"BUT KEPT\", \"refresh_hours\": 5}";
    auto stored = UiState();
    stored.quickReferenceTargetIds[1] = "kept-model-over-ear-00000000";
    ASSERT_TRUE (writeUiStateFile (stored));

    openEditor();
    const auto checkTime = Access::noticeLastCheckMs (*editor);
    ASSERT_TRUE (waitForRequests (1));
    closeEditor();

    // The fetch runs on without its editor (handed to the deleted editor, the notice would crash
    // here).
    EXPECT_TRUE (juce::SharedResourcePointer<NoticeFetchOwner>()->isFetching());
    holdAnswer = false;
    ASSERT_TRUE (waitForNoticeFetchesToEnd());

    UiState kept;
    ASSERT_TRUE (readUiStateFile (kept));
    EXPECT_EQ (kept.noticeLine1, "Late");
    EXPECT_EQ (kept.noticeLine2, "BUT KEPT");
    EXPECT_EQ (kept.noticeRefreshHours, 5);
    EXPECT_EQ (kept.noticeLastCheckMs, checkTime);
    EXPECT_EQ (kept.quickReferenceTargetIds, stored.quickReferenceTargetIds) << "the rest of the file as it was";

    // The next editor within the period checks nothing and shows the kept notice.
    openEditor();
    EXPECT_FALSE (Access::isFetchingNotice (*editor));
    EXPECT_EQ (buttonText(), "Late\nBUT KEPT");
    EXPECT_EQ (server.connectionCount(), 1);
}

// The window that asked has gone, another is open: that one shows the notice at once and keeps it,
// so that none of its later writes brings the old notice back.
TEST_F (EditorNotice, AnAnswerAfterTheEditorHasClosedIsShownByAnotherOpenWindow)
{
    holdAnswer = true;
    body = "{\"line1\": \"Shown\", \"url\": \"" + prefix.toStdString() + "news\"}";

    LarkspurAudioProcessor otherProcessor;
    const auto otherEditor = std::make_unique<LarkspurAudioProcessorEditor> (otherProcessor);

    openEditor();
    ASSERT_TRUE (waitForRequests (1));
    closeEditor();
    holdAnswer = false;

    ASSERT_TRUE (waitForNoticeFetchesToEnd());

    EXPECT_EQ (Access::webToolButton (*otherEditor).getButtonText(), "Shown\n" + juce::String (defaultNoticeLine2));
    EXPECT_EQ (Access::webToolButton (*otherEditor).getURL().toString (true), prefix + "news");

    UiState kept;
    ASSERT_TRUE (readUiStateFile (kept));
    EXPECT_EQ (kept.noticeLine1, "Shown");

    Access::clearQuickReference (*otherEditor, 0);
    ASSERT_TRUE (readUiStateFile (kept));
    EXPECT_EQ (kept.noticeLine1, "Shown") << "the other window's next write keeps it";

    otherProcessor.editorBeingDeleted (otherEditor.get());
}

namespace
{
/** Beside the window that checks, one made before the check, as hosts make editors ahead of time:
    shown once the check has begun (its first tick on screen then finds no check due), or never. It
    is made first, and JUCE tells the newest window first: a window that wrote what it holds when
    it heard of the notice would write last here. */
class EditorNoticeBesideAnEarlierWindow : public EditorNotice, public ::testing::WithParamInterface<bool>
{
protected:
    void TearDown() override
    {
        earlierProcessor.editorBeingDeleted (earlier.get());
        earlier.reset();
        EditorNotice::TearDown();
    }

    LarkspurAudioProcessor earlierProcessor;
    std::unique_ptr<LarkspurAudioProcessorEditor> earlier = std::make_unique<LarkspurAudioProcessorEditor> (earlierProcessor);
};
} // namespace

TEST_P (EditorNoticeBesideAnEarlierWindow, TheAnswerLeavesTheCheckTimeAndWhatWasChosenMeanwhile)
{
    holdAnswer = true;
    body = R"({"line1": "Answered", "refresh_hours": 3})";

    openEditor();
    const auto checkTime = Access::noticeLastCheckMs (*editor);
    ASSERT_TRUE (waitForRequests (1));

    // Shown: what its first tick on screen does.
    if (GetParam())
        Access::loadRemoteNoticeIfNeeded (*earlier);

    // While the answer is on its way, the window that checked takes a model in its picker.
    const auto hd650 = sourceIndexForId ("sennheiser-hd-650-over-ear-00c65cf8");
    ASSERT_GE (hd650, 0);
    Access::openPicker (*editor, pickingMyHeadphones);
    Access::chooseRecentModel (*editor, hd650);
    ASSERT_EQ (storedUiState().recentSourceIds.joinIntoString (" "), sourceId (hd650));

    holdAnswer = false;
    ASSERT_TRUE (waitForNoticeFetchesToEnd());

    const auto stored = storedUiState();
    EXPECT_EQ (stored.noticeLastCheckMs, checkTime) << "the next window would check again at once";
    EXPECT_EQ (stored.recentSourceIds.joinIntoString (" "), sourceId (hd650));
    EXPECT_EQ (stored.noticeLine1, "Answered");
    EXPECT_EQ (stored.noticeRefreshHours, 3);

    // Both windows show the notice and keep it with its check time, so that a later write of
    // either brings back neither an older notice nor an older time.
    for (auto* window : { editor.get(), earlier.get() })
    {
        EXPECT_EQ (Access::webToolButton (*window).getButtonText(), "Answered\n" + juce::String (defaultNoticeLine2));
        EXPECT_EQ (Access::noticeLastCheckMs (*window), checkTime);
    }

    Access::clearQuickReference (*earlier, 0);
    EXPECT_EQ (storedLastCheck(), checkTime);
    EXPECT_EQ (storedUiState().noticeLine1, "Answered");
}

INSTANTIATE_TEST_SUITE_P (EarlierWindow, EditorNoticeBesideAnEarlierWindow, ::testing::Bool(), [] (const auto& parameter)
                          { return parameter.param ? "ShownAfterTheCheckBegan" : "NeverShown"; });

namespace
{
// Where the second host process finds the user's folder and the notice server of the first.
constexpr auto secondHostFolderVariable = "LARKSPUR_SECOND_HOST_APPLICATION_DATA";
constexpr auto secondHostNoticeVariable = "LARKSPUR_SECOND_HOST_NOTICE_FILE";
} // namespace

// Two hosts on one user account. A window of this one was made before the other host's check,
// which that host made with a window it then closed, and whose notice it kept in the file. This
// window's next write keeps that notice and its check time.
TEST_F (EditorNotice, AWindowOpenSinceBeforeAnotherHostsCheckKeepsThatChecksNoticeWhenItWrites)
{
    body = R"({"line1": "From the other host", "refresh_hours": 2})";
    auto before = UiState();
    before.noticeLastCheckMs = juce::Time::currentTimeMillis() - 2 * hour;
    before.noticeLine1 = "Before";
    ASSERT_TRUE (writeUiStateFile (before));

    // Made ahead of time, as hosts do, and never shown: it reads the file and checks nothing.
    makeEditor();

    juce::String output;
    {
        const ScopedEnvironmentVariable folder (secondHostFolderVariable, applicationData.getFolder().getFullPathName());
        const ScopedEnvironmentVariable notice (secondHostNoticeVariable, server.noticeFileAddress());
        const juce::StringArray command { juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
                                          "--gtest_filter=SecondHostProcess.*" };
        ASSERT_EQ (runCommandWhilePumpingMessages (command, &output, 120000), std::optional<juce::uint32> (0)) << output;
    }

    ASSERT_TRUE (output.contains ("[  PASSED  ] 1 test.")) << output;
    const auto kept = storedUiState();
    ASSERT_EQ (kept.noticeLine1, "From the other host");
    ASSERT_GT (kept.noticeLastCheckMs, before.noticeLastCheckMs);

    const auto sony = destinationIndexForId ("sony-mdr-7506-over-ear-13120e7e");
    Access::assignQuickReference (*editor, 0, sony);

    const auto written = storedUiState();
    EXPECT_EQ (written.noticeLine1, "From the other host");
    EXPECT_EQ (written.noticeRefreshHours, 2);
    EXPECT_EQ (written.noticeLastCheckMs, kept.noticeLastCheckMs);
    EXPECT_EQ (written.quickReferenceTargetIds[0], targetId (sony)) << "the slots are the last writer's";
    EXPECT_EQ (buttonText(), "From the other host\n" + juce::String (defaultNoticeLine2));
    EXPECT_EQ (Access::noticeLastCheckMs (*editor), kept.noticeLastCheckMs);
    EXPECT_EQ (server.connectionCount(), 1);
}

// The other host of the test above, in a process of its own; skipped when run otherwise.
TEST (SecondHostProcess, ChecksThenClosesItsWindowAndKeepsTheNotice)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable (secondHostFolderVariable, {});
    const auto address = juce::SystemStats::getEnvironmentVariable (secondHostNoticeVariable, {});

    if (folder.isEmpty() || address.isEmpty())
        GTEST_SKIP() << "the second host of EditorNotice.AWindowOpenSinceBeforeAnotherHostsCheckKeepsThatChecksNoticeWhenItWrites";

    const ScopedApplicationDataFolder applicationData { juce::File (folder) };
    const ScopedNoticeFileAddress noticeAddress (address);
    LarkspurAudioProcessor processor;
    auto editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);

    // Its first tick on screen: the check is due.
    Access::loadRemoteNoticeIfNeeded (*editor);
    ASSERT_TRUE (Access::isFetchingNotice (*editor));

    // Closed before the message loop, the only way back for the answer, has run.
    processor.editorBeingDeleted (editor.get());
    editor.reset();
    ASSERT_TRUE (waitForNoticeFetchesToEnd());
}

TEST_F (EditorNotice, ADisabledNoticeHidesTheButtonAndKeepsItsCaption)
{
    body = "{\"enabled\": false, \"line1\": \"Hidden\", \"url\": \"" + prefix.toStdString() + "news\"}";
    openEditor();
    ASSERT_TRUE (Access::webToolButton (*editor).isVisible());

    ASSERT_TRUE (waitForRequests (1));
    ASSERT_TRUE (waitForNoticeFetchesToEnd());
    EXPECT_FALSE (Access::noticeEnabled (*editor));
    EXPECT_FALSE (Access::webToolButton (*editor).isVisible());
    EXPECT_EQ (buttonText(), juce::String (defaultNoticeLine1) + "\n" + defaultNoticeLine2);
    EXPECT_EQ (buttonLink(), juce::String (defaultNoticeUrl));
}

TEST_F (EditorNotice, AHostileFetchedLinkFallsBackToTheMakersPage)
{
    body = "{\"line1\": \"Click\", \"url\": \"" + prefix.toStdString() + "x$(touch /tmp/larkspur)`id`\"}";
    openEditor();

    ASSERT_TRUE (waitForRequests (1));
    ASSERT_TRUE (waitForNoticeFetchesToEnd());
    EXPECT_EQ (buttonText(), "Click\n" + juce::String (defaultNoticeLine2));
    EXPECT_EQ (buttonLink(), juce::String (defaultNoticeUrl));
}

// The instance is the test's only one: a processor of a fixture would keep the fetches alive.
TEST (EditorNoticeStall, ClosingDoesNotWaitForTheNetworkAndTheLastInstanceEndsTheFetch)
{
    if (const auto reason = whyAHeldUpFetchCannotEndHere(); reason.isNotEmpty())
        GTEST_SKIP() << reason;

    if (! countThreadsNamed (NoticeFetcher::threadName).has_value())
        GTEST_SKIP() << "the process's threads are listed only on Linux, under /proc";

    for (const auto& stall : noticeStalls())
    {
        SCOPED_TRACE (stall.name);
        StalledNoticeCheck check (stall);
        ASSERT_TRUE (check.isStalled());

        // Closing does not wait for the worker, which runs on (benchmarks/NoticeClosingBenchmarks.cpp
        // measures how long closing takes).
        check.closeEditor();
        EXPECT_EQ (countThreadsNamed (NoticeFetcher::threadName), 1) << "the fetch runs on without its editor";

        // The last instance cancels the fetch and waits for it, no longer than its deadline.
        const auto deletionMs = check.deleteInstance();
        EXPECT_LT (deletionMs, (double) NoticeFetcher::defaultDeadlineMs);

        // JUCE detaches its threads: the system may list one for a moment after it has ended.
        EXPECT_TRUE (runMessageLoopUntil ([]
                                          { return countThreadsNamed (NoticeFetcher::threadName) == 0; },
                                          1000))
            << "a notice worker is left behind";
        EXPECT_TRUE (drainMessageQueue());
    }
}
