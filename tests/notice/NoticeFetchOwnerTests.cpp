#include "notice/NoticeFetchOwner.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/NoticeAddress.h"
#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>

TEST (NoticeFetchOwner, AFetchThatHasEndedKeepsItsQueuedNoticeWhenAnotherStarts)
{
    if (! countThreadsNamed (NoticeFetcher::threadName).has_value())
        GTEST_SKIP() << "the process's threads are listed only on Linux, under /proc";

    LoopbackHttpServer server ([] (auto& exchange)
                               { exchange.sendAnswer (200, "{\"line1\": \"Spring\"}"); });
    ScopedNoticeFileAddress address (server.noticeFileAddress());
    NoticeFetchOwner owner;
    juce::StringArray received;

    owner.start (noticeRequestUrl (1), [&] (const NoticeSettings& notice)
                 { received.add (notice.line1); });

    // Its worker has ended, its notice queued for the message thread, which has not run yet.
    for (int waited = 0; waited < 10000 && ! (server.connectionCount() == 1 && countThreadsNamed (NoticeFetcher::threadName) == 0); waited += 5)
        juce::Thread::sleep (5);

    ASSERT_EQ (server.connectionCount(), 1);
    EXPECT_TRUE (owner.isFetching());

    owner.start (noticeRequestUrl (2), [&] (const NoticeSettings& notice)
                 { received.add (notice.line1 + " again"); });

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));
    EXPECT_EQ (received.joinIntoString (", "), "Spring, Spring again");
}
