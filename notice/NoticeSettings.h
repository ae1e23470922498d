#pragma once

#include <juce_core/juce_core.h>

/** What the web-tool button shows and opens, and how long until the next notice check. */
struct NoticeSettings
{
    bool enabled = true;
    juce::String line1, line2, url;
    int refreshHours = 1;

    bool operator== (const NoticeSettings& other) const
    {
        return enabled == other.enabled && line1 == other.line1 && line2 == other.line2 && url == other.url
               && refreshHours == other.refreshHours;
    }
};

/** The longest caption line kept, in characters; the rest of a longer one is cut off. */
inline constexpr int maximumNoticeLineLength = 500;

/** A caption line as a notice keeps it, fetched or stored: trimmed, cut to maximumNoticeLineLength
    and trimmed again, so that a line cut just after a blank reads back from the per-user file as it
    was written. Any thread. */
juce::String fitNoticeLine (const juce::String& line);

/** The longest notice link kept, in characters, far beyond any address the maker publishes: the
    per-user file, which holds it, must stay small enough to be read again. */
inline constexpr int maximumNoticeUrlLength = 2048;

/** Whether a notice may keep this link: one of the maker's (see isMakerLink) and no longer than
    maximumNoticeUrlLength. Any thread. */
bool isNoticeLink (const juce::String& url);

/** A refresh period, as given or as read from stored or fetched JSON (a number, a numeric text or
    a truth value), in whole hours from 1 to 24; a fraction is cut off. */
int limitNoticeRefreshHours (const juce::var& refreshHours);

/** The settings a notice leads to: an empty line gives way to its default, a link that a notice
    may not keep (see isNoticeLink) to the product page, and the period is limited to 1 to 24
    hours. Lines are kept as given otherwise, blanks included. Any thread.
*/
NoticeSettings makeNoticeSettings (bool enabled,
                                   const juce::String& line1,
                                   const juce::String& line2,
                                   const juce::String& url,
                                   int refreshHours);
