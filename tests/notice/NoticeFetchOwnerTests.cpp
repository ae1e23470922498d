#include "notice/NoticeFetchOwner.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NoticeAddress.h"
#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

namespace
{
/** An open window, as the owner sees one. */
struct RecordingWindow : NoticeFetchOwner::Listener
{
    void noticeArrived (const NoticeSettings& notice) override { received.add (notice.line1); }

    juce::StringArray received;
};
} // namespace

TEST (NoticeFetchOwner, AFetchThatHasEndedKeepsItsQueuedNoticeWhenAnotherStarts)
{
    if (! countThreadsNamed (NoticeFetcher::threadName).has_value())
        GTEST_SKIP() << "the process's threads are listed only on Linux, under /proc";

    LoopbackHttpServer server ([] (auto& exchange)
                               { exchange.sendAnswer (200, "{\"line1\": \"Spring\"}"); });
    ScopedNoticeFileAddress address (server.noticeFileAddress());
    NoticeFetchOwner owner;
    juce::StringArray kept;

    owner.start (noticeRequestUrl (1), [&] (const NoticeSettings& notice)
                 { kept.add (notice.line1); });

    // Its worker has ended, its notice queued for the message thread, which has not run yet.
    const auto workerEnded = [&]
    { return server.connectionCount() == 1 && countThreadsNamed (NoticeFetcher::threadName) == 0; };

    for (int waited = 0; waited < 10000 && ! workerEnded(); waited += 5)
        juce::Thread::sleep (5);

    ASSERT_TRUE (workerEnded()) << "the first fetch did not end";
    ASSERT_TRUE (owner.isFetching()) << "no notice was queued";

    owner.start (noticeRequestUrl (2), [&] (const NoticeSettings& notice)
                 { kept.add (notice.line1 + " again"); });

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));
    EXPECT_EQ (kept.joinIntoString (", "), "Spring, Spring again");
}

// A notice goes to every open window, whichever asked; only when none is open is it kept for the
// next one.
TEST (NoticeFetchOwner, ANoticeGoesToEveryOpenWindowOrIsKeptForTheNext)
{
    LoopbackHttpServer server ([] (auto& exchange)
                               { exchange.sendAnswer (200, "{\"line1\": \"Summer\"}"); });
    ScopedNoticeFileAddress address (server.noticeFileAddress());
    NoticeFetchOwner owner;
    RecordingWindow first, second;
    juce::StringArray kept;
    const auto keep = [&] (const NoticeSettings& notice)
    { kept.add (notice.line1); };

    owner.addListener (&first);
    owner.addListener (&second);
    owner.start (noticeRequestUrl (1), keep);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));

    EXPECT_EQ (first.received, juce::StringArray ("Summer"));
    EXPECT_EQ (second.received, juce::StringArray ("Summer"));
    EXPECT_TRUE (kept.isEmpty());

    owner.removeListener (&first);
    owner.removeListener (&second);
    owner.start (noticeRequestUrl (2), keep);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));

    EXPECT_EQ (first.received.size(), 1);
    EXPECT_EQ (kept, juce::StringArray ("Summer"));
    EXPECT_EQ (server.connectionCount(), 2);
}
