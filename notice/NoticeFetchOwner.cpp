#include "notice/NoticeFetchOwner.h"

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

void NoticeFetchOwner::start (const juce::URL& request, NoticeFetcher::NoticeHandler keepForTheNextWindow)
{
    // Only finished fetches go: one whose notice is still queued for the message thread would
    // take the notice with it.
    fetchers.erase (std::remove_if (fetchers.begin(), fetchers.end(), [] (const auto& fetcher)
                                    { return fetcher->isFinished(); }),
                    fetchers.end());

    // The fetcher belongs to this owner and runs its handler only while it exists.
    fetchers.push_back (std::make_unique<NoticeFetcher>());
    fetchers.back()->start (request, [this, keep = std::move (keepForTheNextWindow)] (const NoticeSettings& notice)
                            { deliver (notice, keep); });
}

bool NoticeFetchOwner::isFetching() const
{
    return std::any_of (fetchers.begin(), fetchers.end(), [] (const auto& fetcher)
                        { return ! fetcher->isFinished(); });
}

// Every open window shows the notice and keeps it, so that none of them writes an older one over
// it later; a window that asked and has gone meanwhile leaves it to be kept for the next.
void NoticeFetchOwner::deliver (const NoticeSettings& notice, const NoticeFetcher::NoticeHandler& keepForTheNextWindow)
{
    if (listeners.isEmpty())
    {
        if (keepForTheNextWindow != nullptr)
            keepForTheNextWindow (notice);

        return;
    }

    listeners.call ([&notice] (Listener& listener)
                    { listener.noticeArrived (notice); });
}
