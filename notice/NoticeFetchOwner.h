#pragma once

#include "notice/NoticeFetcher.h"

#include <functional>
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

        /** A fetched notice and the time of the check that brought it, whichever window asked for
            it; it has been kept already (see start). Message thread. */
        virtual void noticeArrived (const NoticeSettings& notice, juce::int64 checkTimeMs) = 0;
    };

    /** Keeps a fetched notice, with the time of the check that brought it, where every window
        finds it. */
    using NoticeKeeper = std::function<void (const NoticeSettings& notice, juce::int64 checkTimeMs)>;

    NoticeFetchOwner() = default;
    ~NoticeFetchOwner();

    /** An open window registers for as long as it is open. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Starts a fetch of its own for the check that began at checkTimeMs (see noticeRequestUrl
        and NoticeFetcher::start). Its notice goes to keepNotice once, then to every open window.
        Neither runs after a failure or once this owner has gone.
    */
    void start (juce::int64 checkTimeMs, NoticeKeeper keepNotice);

    /** True while any fetch started here has not finished (see NoticeFetcher::isFinished). */
    bool isFetching() const;

private:
    void deliver (const NoticeSettings& notice, juce::int64 checkTimeMs, const NoticeKeeper& keepNotice);

    std::vector<std::unique_ptr<NoticeFetcher>> fetchers;
    juce::ListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeFetchOwner)
};
