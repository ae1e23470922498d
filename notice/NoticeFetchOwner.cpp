#include "notice/NoticeFetchOwner.h"

#include "notice/NoticeSchedule.h"

#include <algorithm>

NoticeFetchOwner::~NoticeFetchOwner()
{
    // The wait below blocks the thread it runs on: it must be the message thread, which the
    // workers never wait for.
    JUCE_ASSERT_MESSAGE_THREAD

    // Every fetch is told to stop before any worker is waited for, so that the waits overlap.
    for (auto& fetcher : fetchers)
        fetcher->cancel();

    fetchers.clear();
}

void NoticeFetchOwner::addListener (Listener* listener)
{
    listeners.add (listener);
}

void NoticeFetchOwner::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void NoticeFetchOwner::start (juce::int64 checkTimeMs, NoticeKeeper keepNotice)
{
    // Only finished fetches go: one whose notice is still queued for the message thread would
    // take the notice with it.
    fetchers.erase (std::remove_if (fetchers.begin(), fetchers.end(), [] (const auto& fetcher)
                                    { return fetcher->isFinished(); }),
                    fetchers.end());

    // The fetcher belongs to this owner and runs its handler only while it exists.
    fetchers.push_back (std::make_unique<NoticeFetcher>());
    fetchers.back()->start (noticeRequestUrl (checkTimeMs), [this, checkTimeMs, keep = std::move (keepNotice)] (const NoticeSettings& notice)
                            { deliver (notice, checkTimeMs, keep); });
}

bool NoticeFetchOwner::isFetching() const
{
    return std::any_of (fetchers.begin(), fetchers.end(), [] (const auto& fetcher)
                        { return ! fetcher->isFinished(); });
}

// The notice is kept once, where it changes nothing else, before the open windows show it: each
// takes it into its own copy without writing that copy, which may be older in all the rest (a
// window made before the check, another window's slot or model chosen meanwhile). Only a write
// that another host makes in the moment of this one can still be undone (see UiStateFile.h).
void NoticeFetchOwner::deliver (const NoticeSettings& notice, juce::int64 checkTimeMs, const NoticeKeeper& keepNotice)
{
    if (keepNotice != nullptr)
        keepNotice (notice, checkTimeMs);

    listeners.call ([&notice, checkTimeMs] (Listener& listener)
                    { listener.noticeArrived (notice, checkTimeMs); });
}
