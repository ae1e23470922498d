#pragma once

#include "tests/support/TestHelpers.h"

#include "notice/NoticeFetchOwner.h"

/** Runs the message loop until no notice fetch of the plug-in is running and whatever the fetches
    handed back has been handled (see drainMessageQueue); false when that takes longer than the time
    limit. Message thread. */
inline bool waitForNoticeFetchesToEnd (int timeLimitMs = 15000)
{
    const juce::SharedResourcePointer<NoticeFetchOwner> fetches;
    return runMessageLoopUntil ([&fetches]
                                { return ! fetches->isFetching(); },
                                timeLimitMs)
           && drainMessageQueue();
}
