/*
 * Holds the rules that every notice passes through, whether fetched or stored: which links it may
 * keep, how captions are fitted, the limits on the period and the defaults for an empty or refused
 * value.
 */
#include "notice/NoticeSettings.h"

#include "common/JsonScreen.h"
#include "notice/MakerLink.h"

bool isNoticeLink (const juce::String& url)
{
    return url.length() <= maximumNoticeUrlLength && isMakerLink (url);
}

juce::String fitNoticeLine (const juce::String& line)
{
    // The second trim drops blanks left at the end by the cut. For example, if a kept line's 500th
    // character is a blank, it comes back with 499 characters or fewer.
    return line.trim().substring (0, maximumNoticeLineLength).trimEnd();
}

int limitNoticeRefreshHours (const juce::var& refreshHours)
{
    return (int) toLimitedInteger (refreshHours, 1, 24);
}

NoticeSettings makeNoticeSettings (bool enabled,
                                   const juce::String& line1,
                                   const juce::String& line2,
                                   const juce::String& url,
                                   int refreshHours)
{
    return { enabled,
             line1.isNotEmpty() ? line1 : juce::String (defaultNoticeLine1),
             line2.isNotEmpty() ? line2 : juce::String (defaultNoticeLine2),
             isNoticeLink (url) ? url : juce::String (defaultNoticeUrl),
             limitNoticeRefreshHours (refreshHours) };
}
