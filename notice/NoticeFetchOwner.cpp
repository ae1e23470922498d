#include "notice/NoticeFetchOwner.h"

#include <algorithm>

NoticeFetchOwner::~NoticeFetchOwner()
{
    // Every fetch is told to stop before any worker is waited for, so that the waits overlap.
    for (auto& fetcher : fetchers)
        fetcher->cancel();

    fetchers.clear();
}

void NoticeFetchOwner::start (const juce::URL& request, NoticeFetcher::NoticeHandler onNotice)
{
    // Only finished fetches go: one whose notice is still queued for the message thread would
    // take the notice with it.
    fetchers.erase (std::remove_if (fetchers.begin(), fetchers.end(), [] (const auto& fetcher)
                                    { return fetcher->isFinished(); }),
                    fetchers.end());

    fetchers.push_back (std::make_unique<NoticeFetcher>());
    fetchers.back()->start (request, std::move (onNotice));
}

bool NoticeFetchOwner::isFetching() const
{
    return std::any_of (fetchers.begin(), fetchers.end(), [] (const auto& fetcher)
                        { return ! fetcher->isFinished(); });
}
