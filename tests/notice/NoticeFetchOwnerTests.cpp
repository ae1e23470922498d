/*
 * Tests NoticeFetchOwner against a loopback HTTP server, with the notice address pointed at it. A
 * fetched notice goes first to the keep callback passed to start, then to each listener added with
 * addListener. The owner stays isFetching while a notice is queued for the message thread but not
 * yet handed on. One test restarts the owner in that gap; the other checks the order of hand-offs,
 * the check time in the request, and that removed listeners hear nothing.
 */
#include "notice/NoticeFetchOwner.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/notice/LoopbackHttpServer.h"
#include "tests/support/notice/NoticeAddress.h"

#include <gtest/gtest.h>

namespace
{
/** An open window, as the owner sees one: it notes what it is told, in turn with the others. */
struct RecordingWindow : NoticeFetchOwner::Listener
{
    // events is held by reference, so the array must outlive the window.
    RecordingWindow (const char* nameToUse, juce::StringArray& eventsToAddTo)
        : name (nameToUse)
        , events (eventsToAddTo)
    {
    }

    void noticeArrived (const NoticeSettings& notice, juce::int64 checkTimeMs) override
    {
        events.add (name + " shows " + notice.line1 + " of " + juce::String (checkTimeMs));
    }

    juce::String name;
    juce::StringArray& events;
};
} // namespace

TEST (NoticeFetchOwner, AFetchThatHasEndedKeepsItsQueuedNoticeWhenAnotherStarts)
{
    // countThreadsNamed gives no value where threads cannot be listed, and the test needs it to
    // see the worker end.
    if (! countThreadsNamed (NoticeFetcher::threadName).has_value())
        GTEST_SKIP() << "the process's threads are listed only on Linux, under /proc";

    LoopbackHttpServer server ([] (auto& exchange)
                               { exchange.sendAnswer (200, "{\"line1\": \"Spring\"}"); });
    ScopedNoticeFileAddress address (server.noticeFileAddress());
    NoticeFetchOwner owner;
    juce::StringArray kept;

    owner.start (1, [&] (const NoticeSettings& notice, juce::int64)
                 { kept.add (notice.line1); });

    // Its worker has ended, its notice queued for the message thread, which has not run yet.
    const auto workerEnded = [&]
    { return server.connectionCount() == 1 && countThreadsNamed (NoticeFetcher::threadName) == 0; };

    // Polls with plain sleeps, not the message loop, so the notice stays queued; gives up after 10
    // s.
    for (int waited = 0; waited < 10000 && ! workerEnded(); waited += 5)
        juce::Thread::sleep (5);

    ASSERT_TRUE (workerEnded()) << "the first fetch did not end";
    ASSERT_TRUE (owner.isFetching()) << "no notice was queued";

    // Second start while the first notice is still undelivered. The expected "Spring, Spring
    // again" shows that the first keep callback still runs rather than being replaced by this one.
    owner.start (2, [&] (const NoticeSettings& notice, juce::int64)
                 { kept.add (notice.line1 + " again"); });

    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));
    EXPECT_EQ (kept.joinIntoString (", "), "Spring, Spring again");
}

// A notice is kept once, before any open window hears of it, whichever window asked: the windows
// need not write it.
TEST (NoticeFetchOwner, ANoticeIsKeptOnceThenGoesToEveryOpenWindowWithItsCheckTime)
{
    LoopbackHttpServer server ([] (auto& exchange)
                               { exchange.sendAnswer (200, "{\"line1\": \"Summer\"}"); });
    ScopedNoticeFileAddress address (server.noticeFileAddress());
    NoticeFetchOwner owner;
    juce::StringArray events;

    RecordingWindow first ("first", events), second ("second", events);
    const auto keep = [&] (const NoticeSettings& notice, juce::int64 checkTimeMs)
    { events.add ("kept " + notice.line1 + " of " + juce::String (checkTimeMs)); };

    owner.addListener (&first);
    owner.addListener (&second);
    owner.start (1733000000000, keep);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));

    // One keep event plus one per window. The keep comes first; the windows come in no fixed
    // order, hence contains.
    ASSERT_EQ (events.size(), 3);
    EXPECT_EQ (events[0], "kept Summer of 1733000000000");
    EXPECT_TRUE (events.contains ("first shows Summer of 1733000000000"));
    EXPECT_TRUE (events.contains ("second shows Summer of 1733000000000"));
    // The check time given to start travels as the ts query value.
    EXPECT_TRUE (server.receivedRequestLines()[0].startsWith ("GET /larkspur/plugin-notice.json?ts=1733000000000 "));

    owner.removeListener (&first);
    owner.removeListener (&second);
    events.clear();
    // With no listeners left, only the keep callback runs, and the second connection shows that a
    // new request was made.
    owner.start (1733000000002, keep);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return ! owner.isFetching(); },
                                      10000));

    EXPECT_EQ (events, juce::StringArray ("kept Summer of 1733000000002"));
    EXPECT_EQ (server.connectionCount(), 2);
}
