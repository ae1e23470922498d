#pragma once

#include "notice/NoticeFetcher.h"

#include <memory>
#include <vector>

/** Owns the notice fetches of every plug-in instance in this module, so that no fetch belongs to
    the window that asked for it: a window goes at once, whatever the network is doing, while its
    fetch runs on to its answer or its deadline, and the notice it brings is not lost.

    The first processor of the module makes it, through a juce::SharedResourcePointer that every
    processor and editor holds; the processors outlive their editors, so it goes with the last
    plug-in instance. Its destruction cancels every fetch still running and waits for their
    workers, so that no code of the plug-in runs on after the plug-in has gone. Created, used and
    destroyed on the message thread, where VST3 hosts make and release plug-ins.
*/
class NoticeFetchOwner
{
public:
    /** An open window that shows the notice. */
    struct Listener
    {
        virtual ~Listener() = default;

        /** A fetched notice, whichever window asked for it. Message thread. */
        virtual void noticeArrived (const NoticeSettings& notice) = 0;
    };

    NoticeFetchOwner() = default;
    ~NoticeFetchOwner();

    /** An open window registers for as long as it is open. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Starts a fetch of its own for the request (see NoticeFetcher::start). Its notice goes to
        every open window; when none is open, to keepForTheNextWindow, which must keep it where the
        next window finds it. Neither runs after a failure or once this owner has gone.
    */
    void start (const juce::URL& request, NoticeFetcher::NoticeHandler keepForTheNextWindow);

    /** True while any fetch started here has not finished (see NoticeFetcher::isFinished). */
    bool isFetching() const;

private:
    void deliver (const NoticeSettings& notice, const NoticeFetcher::NoticeHandler& keepForTheNextWindow);

    std::vector<std::unique_ptr<NoticeFetcher>> fetchers;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeFetchOwner)
};
