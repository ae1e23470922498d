#include "notice/NoticeFetcher.h"

#include "notice/NoticeBody.h"

NoticeFetcher::NoticeFetcher (int deadline)
    : juce::Thread (threadName)
    , deadlineMs (deadline)
{
}

NoticeFetcher::~NoticeFetcher()
{
    stopTimer();
    cancel();
    stopThread (-1);
}

void NoticeFetcher::start (const juce::URL& request, NoticeHandler onNotice)
{
    jassert (! isThreadRunning());

    requestUrl = request;
    handler = std::move (onNotice);
    // Made here, on the message thread: the worker only copies it.
    handBackTarget = this;

    startTimer (deadlineMs);
    startThread();
}

bool NoticeFetcher::isFetching() const
{
    return isThreadRunning();
}

// The worker marks its notice as queued before it ends, so an ended worker with nothing queued
// has nothing more to give.
bool NoticeFetcher::isFinished() const
{
    return ! isThreadRunning() && ! handBackQueued;
}

void NoticeFetcher::timerCallback()
{
    stopTimer();
    cancel();
}

// The worker finds the exit flag set and discards whatever it has read, but the cancel may not end
// its wait at once. On Linux JUCE waits for curl in a select that the cancel does not wake, so the
// worker goes on until curl next wakes: within about a second while it waits for data, and during
// a stalled TLS handshake only at curl's connection time-out, three seconds after the connection
// began. Under Wine WinINet does not end a read that waits for data at all; Windows does at once.
void NoticeFetcher::cancel()
{
    signalThreadShouldExit();

    const juce::ScopedLock lock (streamLock);

    if (activeStream != nullptr)
        activeStream->cancel();
}

void NoticeFetcher::run()
{
    juce::WebInputStream stream (requestUrl, false);
    stream.withConnectionTimeout (connectionTimeoutMs).withNumRedirectsToFollow (0);

    {
        const juce::ScopedLock lock (streamLock);

        if (threadShouldExit())
            return;

        activeStream = &stream;
    }

    const auto body = readBody (stream);

    {
        const juce::ScopedLock lock (streamLock);
        activeStream = nullptr;
    }

    if (threadShouldExit())
        return;

    if (const auto notice = parseNoticeBody (body.getData(), body.getSize()))
    {
        handBackQueued = true;

        const auto posted = juce::MessageManager::callAsync ([target = handBackTarget, result = *notice]
                                                             {
                                                                 if (auto* fetcher = target.get())
                                                                     fetcher->handBack (result); });

        // No message loop will run it: there is nothing to wait for.
        if (! posted)
            handBackQueued = false;
    }
}

// An empty block stands for no usable answer: a notice body is never empty.
juce::MemoryBlock NoticeFetcher::readBody (juce::WebInputStream& stream)
{
    if (! stream.connect (nullptr) || stream.getStatusCode() != 200
        || stream.getTotalLength() > (juce::int64) maximumNoticeBodySize)
        return {};

    juce::MemoryBlock body;
    char buffer[4096];

    while (! threadShouldExit())
    {
        const auto bytesRead = stream.read (buffer, (int) sizeof (buffer));

        if (bytesRead <= 0)
            break;

        if (body.getSize() + (size_t) bytesRead > maximumNoticeBodySize)
            return {};

        body.append (buffer, (size_t) bytesRead);
    }

    return body;
}

void NoticeFetcher::handBack (const NoticeSettings& notice)
{
    stopTimer();
    handBackQueued = false;

    if (handler != nullptr)
        handler (notice);
}
