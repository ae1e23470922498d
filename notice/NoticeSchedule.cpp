/*
 * Decides when a notice check is due and builds its request address. The address comes from one
 * function-local static, so a test can redirect it before any request is made.
 */
#include "notice/NoticeSchedule.h"

#include "notice/NoticeSettings.h"

namespace
{
constexpr juce::int64 millisecondsPerHour = 3600000;

juce::String& noticeFileAddress()
{
    static juce::String address { makerNoticeFileAddress };
    return address;
}
} // namespace

bool isMadeNoticeCheck (juce::int64 checkTimeMs, juce::int64 nowMs)
{
    return checkTimeMs > 0 && checkTimeMs <= nowMs;
}

bool isNoticeCheckDue (juce::int64 lastCheckMs, int refreshHours, juce::int64 nowMs)
{
    if (! isMadeNoticeCheck (lastCheckMs, nowMs))
        return true;

    // For example, with two hours and a last check at 1000 ms, the check is due from 7201000 ms
    // on.
    return nowMs - lastCheckMs >= limitNoticeRefreshHours (refreshHours) * millisecondsPerHour;
}

juce::URL noticeRequestUrl (juce::int64 checkTimeMs)
{
    return juce::URL (noticeFileAddress()).withParameter ("ts", juce::String (checkTimeMs));
}

void setNoticeFileAddress (const juce::String& address)
{
    noticeFileAddress() = address;
}
