/*
 * Tests NoticeFetcher against a loopback HTTP server. A 200 answer with a readable body is handed
 * back exactly once, every other answer or failure hands back nothing, a slow or silent server is
 * left at the deadline, and destroying the fetcher stops any hand-back. fetchFrom points the
 * notice address at a URL, starts a fetch for a fixed check time and runs the message loop until
 * the fetcher stops fetching. It then drains the queue, since a posted notice can still be waiting
 * when isFetching turns false.
 */
#include "notice/MakerSite.h"
#include "notice/NoticeBody.h"
#include "notice/NoticeFetcher.h"
#include "notice/NoticeSchedule.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/notice/LoopbackHttpServer.h"
#include "tests/support/notice/NoticeAddress.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace
{
// Fixed so the request line can be compared whole: it shows up as ts=1700000000123.
constexpr juce::int64 checkTime = 1700000000123;

// A body valid in every key, with a link under the maker prefix, so a refusal in the tests below
// comes from the answer, not the body.
const std::string noticeBody = "{\"enabled\": true, \"line1\": \"Spring update\", \"line2\": \"READ MORE\", \"url\": \""
                               + std::string (makerSitePrefix) + "news\", \"refresh_hours\": 6}";

struct Outcome
{
    std::optional<NoticeSettings> notice;
    // Counts calls, so a second hand-back shows even when notice holds the same value.
    int handBacks = 0;
};

class NoticeFetcherTest : public ::testing::Test
{
protected:
    // Fetches from the address the way the editor does and waits until the worker has ended and
    // whatever it posted has run.
    static Outcome fetchFrom (const juce::String& noticeFileAddress, int deadlineMs = NoticeFetcher::defaultDeadlineMs)
    {
        const ScopedNoticeFileAddress address (noticeFileAddress);

        // Shared with the callback, which holds its own reference rather than one into this frame.
        auto outcome = std::make_shared<Outcome>();
        NoticeFetcher fetcher (deadlineMs);
        fetcher.start (noticeRequestUrl (checkTime), [outcome] (const NoticeSettings& notice)
                       {
                           outcome->notice = notice;
                           ++outcome->handBacks; });

        // EXPECT rather than ASSERT, since gtest's ASSERT cannot be used in a function that
        // returns a value; the outcome is returned either way.
        EXPECT_TRUE (runMessageLoopUntil ([&]
                                          { return ! fetcher.isFetching(); },
                                          20000))
            << "the fetch did not end";
        drainMessageQueue();
        return *outcome;
    }
};
} // namespace

TEST_F (NoticeFetcherTest, AnOkAnswerIsHandedBackOnceWithTheCheckTimeInTheRequest)
{
    LoopbackHttpServer server ([] (auto& exchange)
                               { exchange.sendAnswer (200, noticeBody); });

    const auto outcome = fetchFrom (server.noticeFileAddress());

    ASSERT_TRUE (outcome.notice.has_value());
    EXPECT_EQ (outcome.handBacks, 1);
    EXPECT_TRUE (outcome.notice->enabled);
    EXPECT_EQ (outcome.notice->line1, "Spring update");
    EXPECT_EQ (outcome.notice->line2, "READ MORE");
    EXPECT_EQ (outcome.notice->url, juce::String (makerSitePrefix) + "news");
    EXPECT_EQ (outcome.notice->refreshHours, 6);
    // Exactly one GET, to the notice file path, with the check time as ts.
    EXPECT_EQ (server.receivedRequestLines(), juce::StringArray ("GET /larkspur/plugin-notice.json?ts=1700000000123 HTTP/1.1"));
}

TEST_F (NoticeFetcherTest, NoOtherAnswerIsApplied)
{
    // Sends a 200 with no Content-Length, so the body ends only when the connection closes.
    const auto withoutLength = [] (const std::string& body)
    {
        return [body] (LoopbackHttpServer::Exchange& exchange)
        { exchange.send ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body); };
    };
    const auto answer = [] (int status, const std::string& body, const std::string& headers = {})
    {
        return [=] (LoopbackHttpServer::Exchange& exchange)
        { exchange.sendAnswer (status, body, headers); };
    };
    // maximumNoticeBodySize spaces inside a string, plus the surrounding JSON, put the body over
    // the size cap.
    const auto padded = "{\"line1\": \"a\", \"pad\": \"" + std::string (maximumNoticeBodySize, ' ') + "\"}";

    const std::pair<const char*, LoopbackHttpServer::Responder> cases[] = {
        { "not found, with a notice", answer (404, noticeBody) },
        { "server error, with a notice", answer (500, noticeBody) },
        { "partial content", answer (206, noticeBody) },
        { "redirect", [] (auto& exchange)
          {
              // The first request gets a 302 to the same file with ?moved=1, which would be
              // answered with a valid notice; the request count below shows the redirect is not
              // followed.
              if (exchange.requestLine.contains ("moved"))
                  exchange.sendAnswer (200, noticeBody);
              else
                  exchange.sendAnswer (302, {}, "Location: " + exchange.server.noticeFileAddress().toStdString() + "?moved=1\r\n");
          } },
        { "oversized, announced", answer (200, padded) },
        { "oversized, unannounced", withoutLength (padded) },
        { "HTML error page", answer (200, "<html><body>Service unavailable</body></html>") },
        { "empty", answer (200, {}) },
        { "array", answer (200, "[" + noticeBody + "]") },
        { "invalid UTF-8", answer (200, "{\"line1\": \"\xc0\xaf\"}") },
        { "deep nesting", withoutLength ("{\"a\": " + std::string (60000, '[')) },
        { "cut after a minus sign", answer (200, "{\"refresh_hours\": -") },
    };

    for (const auto& [name, responder] : cases)
    {
        SCOPED_TRACE (name);
        LoopbackHttpServer server (responder);
        const auto outcome = fetchFrom (server.noticeFileAddress());
        EXPECT_EQ (outcome.handBacks, 0);
        // One request per case: the fetcher neither retries nor follows the redirect.
        EXPECT_EQ (server.receivedRequestLines().size(), 1);
    }
}

TEST_F (NoticeFetcherTest, AnUnreachableServerGivesNothing)
{
    // No server is started for this port; only the hand-back count is checked.
    const auto outcome = fetchFrom ("http://127.0.0.1:" + juce::String (LoopbackHttpServer::closedPort()) + "/larkspur/plugin-notice.json");
    EXPECT_EQ (outcome.handBacks, 0);
}

TEST_F (NoticeFetcherTest, ASlowOrSilentServerIsLeftAtTheDeadline)
{
    // Skipped wherever whyAHeldUpFetchCannotEndHere gives a reason.
    if (const auto reason = whyAHeldUpFetchCannotEndHere(); reason.isNotEmpty())
        GTEST_SKIP() << reason;

    const std::pair<const char*, LoopbackHttpServer::Responder> cases[] = {
        // no length announced: without the deadline this answer would take over twenty minutes to
        // reach the size cap
        { "one byte every 20 ms", [] (auto& exchange)
          {
              exchange.send ("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n{\"line1\": \"");
              // Keeps sending one byte every 20 ms until a send or a pause fails.
              while (exchange.send ("a") && exchange.pause (20))
              {
              }
          } },
        { "silent", [] (auto& exchange)
          { exchange.pause (60000); } },
    };

    for (const auto& [name, responder] : cases)
    {
        SCOPED_TRACE (name);
        LoopbackHttpServer server (responder);
        // A 300 ms deadline instead of the default keeps each case short.
        const auto outcome = fetchFrom (server.noticeFileAddress(), 300);
        EXPECT_EQ (outcome.handBacks, 0);
    }
}

TEST_F (NoticeFetcherTest, NothingIsHandedBackOnceTheFetcherIsDestroyed)
{
    if (const auto reason = whyAHeldUpFetchCannotEndHere(); reason.isNotEmpty())
        GTEST_SKIP() << reason;

    // Holds the answer back until the first fetcher has been destroyed.
    std::atomic<bool> answerReleased { false };
    LoopbackHttpServer server ([&] (auto& exchange)
                               {
                                   while (! answerReleased && exchange.pause (5))
                                   {
                                   }

                                   exchange.sendAnswer (200, noticeBody); });
    const ScopedNoticeFileAddress address (server.noticeFileAddress());

    auto handBacks = std::make_shared<std::atomic<int>> (0);
    const auto countHandBack = [handBacks] (const NoticeSettings&)
    { ++*handBacks; };

    // Destroyed while the answer is still on its way: the request is cancelled and the worker
    // has ended when the destructor returns.
    auto waiting = std::make_unique<NoticeFetcher>();
    // Waits until the request has reached the server, so the fetcher is destroyed mid-wait.
    waiting->start (noticeRequestUrl (checkTime), countHandBack);
    ASSERT_TRUE (runMessageLoopUntil ([&]
                                      { return server.receivedRequestLines().size() == 1; },
                                      10000));

    const auto destructionStart = juce::Time::getMillisecondCounterHiRes();
    waiting.reset();
    const auto destructionMs = juce::Time::getMillisecondCounterHiRes() - destructionStart;
    // The destructor's time is recorded as a test property only; no bound is asserted on it.
    RecordProperty ("destructionWhileWaitingMs", juce::String (destructionMs, 1).toStdString());

    // The answer is released after destruction. Then 200 ms of message loop and a drain give any
    // stray hand-back the chance to run.
    answerReleased = true;
    runMessageLoopUntil ([]
                         { return false; },
                         200);
    drainMessageQueue();
    EXPECT_EQ (handBacks->load(), 0);

    // Destroyed after the worker posted its notice, before the message thread ran it. No message
    // runs meanwhile, so the fetch's deadline cannot end it: the wait has a bound of its own.
    auto answered = std::make_unique<NoticeFetcher>();
    answered->start (noticeRequestUrl (checkTime), countHandBack);

    // Sleeps instead of running the message loop, so the posted notice is not delivered.
    for (int waited = 0; waited < 10000 && answered->isFetching(); waited += 5)
        juce::Thread::sleep (5);

    ASSERT_FALSE (answered->isFetching()) << "the worker did not end";
    // isFetching false with isFinished false means the notice was posted but has not run.
    ASSERT_FALSE (answered->isFinished()) << "no notice was queued";
    answered.reset();
    drainMessageQueue();
    EXPECT_EQ (handBacks->load(), 0);
    // One request per fetcher. answerReleased is already true, so the second one was answered at
    // once.
    EXPECT_EQ (server.receivedRequestLines().size(), 2);
}
