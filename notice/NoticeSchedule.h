#pragma once

#include "notice/MakerSite.h"

#include <juce_core/juce_core.h>

/** True when a notice check is due at nowMs, given the start of the last check and the refresh
    period. No check yet (0 or less) is due, and so is a last check later than now: a clock that
    was set back must not hold off every later check. Any thread.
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
