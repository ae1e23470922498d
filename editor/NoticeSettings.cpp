/*
 * Builds notice settings. An empty line falls back to its default text, and a link that
 * isMakerLink does not accept falls back to the default link. The refresh interval is limited to 1
 * to 24 hours.
 */
#include "NoticeSettings.h"

#include "MakerLink.h"

int limitNoticeRefreshHours (int refreshHours)
{
    // For example, 0 becomes 1 and 48 becomes 24.
    return juce::jlimit (1, 24, refreshHours);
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
             isMakerLink (url) ? url : juce::String (defaultNoticeUrl),
             limitNoticeRefreshHours (refreshHours) };
}
