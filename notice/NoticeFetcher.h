#pragma once

#include "notice/NoticeSettings.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <string_view>

/** Fetches the maker's notice once, on a worker thread of its own, and hands a usable notice
    back on the message thread, only while this fetcher exists.

    The request follows no redirect, and only a 200 answer with a body of at most
    maximumNoticeBodySize bytes is read; the whole fetch, connection included, ends at a deadline.
    The worker belongs to this object: destroying it cancels the request and waits for the worker
    to end, so no code of the plug-in runs on after its owner (or the plug-in) has gone. Created,
    used and destroyed on the message thread.
*/
class NoticeFetcher : private juce::Thread, private juce::Timer
{
public:
    using NoticeHandler = std::function<void (const NoticeSettings&)>;

    /** The worker's name, as the system lists its threads. */
    static constexpr auto threadName = "Larkspur notice";
    // Linux keeps 15 characters of a thread's name: a longer one would be listed cut short, and
    // the workers could no longer be counted by it.
    static_assert (std::string_view (threadName).size() <= 15);
    static constexpr int connectionTimeoutMs = 2500;
    // What a slow answer gets: JUCE's curl backend (Linux) takes the connection time-out, rounded
    // up to 3 s, also as a low-speed limit, and ends a transfer that moves under 100 bytes a second
    // for 3 s: an answer that keeps below that rate, or sends nothing, is dropped there. One that
    // moves faster is read until it ends or until this deadline, which drops it. After either the
    // notice waits a full period, as after any failed check.
    static constexpr int defaultDeadlineMs = 10000;

    explicit NoticeFetcher (int deadlineMs = defaultDeadlineMs);
    ~NoticeFetcher() override;

    /** Starts the one fetch of this object. The handler runs on the message thread when a notice
        arrives; it does not run after a failure, nor once this object is destroyed.
    */
    void start (const juce::URL& request, NoticeHandler onNotice);

    /** True from start until the worker has ended, whatever the outcome. */
    bool isFetching() const;

    /** True once the worker has ended and nothing it found still waits for the message thread:
        the object may then go without taking a notice with it.
    */
    bool isFinished() const;

    /** Tells the fetch to end, without waiting for its worker: the request is cancelled, and a
        notice not yet queued for the message thread is dropped. */
    void cancel();

private:
    void run() override;
    void timerCallback() override;

    juce::MemoryBlock readBody (juce::WebInputStream& stream);
    void handBack (const NoticeSettings& notice);

    const int deadlineMs;
    juce::URL requestUrl;
    NoticeHandler handler;
    juce::WeakReference<NoticeFetcher> handBackTarget;
    std::atomic<bool> handBackQueued { false };

    juce::CriticalSection streamLock;
    juce::WebInputStream* activeStream = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (NoticeFetcher)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoticeFetcher)
};
