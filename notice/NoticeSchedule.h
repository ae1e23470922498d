#pragma once

#include "notice/MakerSite.h"

#include <juce_core/juce_core.h>

/** True when a stored check time stands for a check made by nowMs: 0 or less means that none has
    been made yet, and a time later than now that the clock has been set back since, so that the
    time cannot be trusted. Any thread.
*/
bool isMadeNoticeCheck (juce::int64 checkTimeMs, juce::int64 nowMs);

/** True when a notice check is due at nowMs, given the start of the last check and the refresh
    period: when no check has been made (see isMadeNoticeCheck), so that a clock set back does not
    hold off every later check, or when the period has passed since. Any thread.
*/
bool isNoticeCheckDue (juce::int64 lastCheckMs, int refreshHours, juce::int64 nowMs);

/** The notice request for a check started at checkTimeMs: the notice file's address with the
    key "ts" set to that time. Message thread.
*/
juce::URL noticeRequestUrl (juce::int64 checkTimeMs);

/** Where the notice file is fetched from, without a query: the maker's file unless changed.
    Only tests change it, to point at a server of their own on 127.0.0.1. Message thread.
*/
void setNoticeFileAddress (const juce::String& address);

/** The notice file's address on the maker's web server. */
inline constexpr auto makerNoticeFileAddress = "https://" LARKSPUR_MAKER_HOST "/larkspur/plugin-notice.json";
