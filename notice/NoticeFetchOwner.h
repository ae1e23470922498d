#pragma once

#include "notice/NoticeFetcher.h"

#include <memory>
#include <vector>

/** Owns the notice fetches of every plug-in instance in this module, so that no fetch belongs to
    the editor that asked for it: an editor goes at once, whatever the network is doing, while its
    fetch runs on to its answer or its deadline.

    Each processor and each editor reaches it through a juce::SharedResourcePointer, and the
    processors outlive their editors: it goes with the last plug-in instance. Its destruction
    cancels every fetch still running and waits for their workers, so that no code of the plug-in
    runs on after the plug-in has gone. Created, used and destroyed on the message thread.
*/
class NoticeFetchOwner
{
public:
    NoticeFetchOwner() = default;
    ~NoticeFetchOwner();

    /** Starts a fetch of its own for the request (see NoticeFetcher::start). The handler runs
        whatever became of its asker: one that may be gone must check that it still exists.
    */
    void start (const juce::URL& request, NoticeFetcher::NoticeHandler onNotice);

    /** True while any fetch started here has not finished (see NoticeFetcher::isFinished). */
    bool isFetching() const;

private:
    std::vector<std::unique_ptr<NoticeFetcher>> fetchers;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeFetchOwner)
};
