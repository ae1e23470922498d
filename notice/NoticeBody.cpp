/*
 * Turns a fetched notice body into NoticeSettings. The size is checked before any parsing, and the
 * JSON is screened against noticeJsonLimits. Each key then goes through a small helper, and
 * makeNoticeSettings applies the defaults and limits last.
 */
#include "notice/NoticeBody.h"

#include "notice/MakerSite.h"

namespace
{
// Line breaks become blanks so that a caption stays on one line, then fitNoticeLine trims it and
// cuts it to length.
juce::String captionLine (const juce::var& value)
{
    return fitNoticeLine (jsonValueText (value).replace ("\r", " ").replace ("\n", " "));
}

// Only an absent key gives the product page here. A link that is present but refused is replaced
// later, in makeNoticeSettings.
juce::String link (const juce::var& value)
{
    return value.isVoid() ? juce::String (defaultNoticeUrl) : jsonValueText (value).trim();
}
} // namespace

std::optional<NoticeSettings> parseNoticeBody (const void* data, size_t size)
{
    if (size > maximumNoticeBodySize)
        return {};

    const auto parsed = parseScreenedJson (data, size, noticeJsonLimits);
    const auto* notice = parsed.getDynamicObject();

    if (notice == nullptr)
        return {};

    const auto enabled = notice->getProperty ("enabled");
    const auto refreshHours = notice->getProperty ("refresh_hours");

    // An absent "enabled" means on, and an absent "refresh_hours" means one hour.
    return makeNoticeSettings (enabled.isVoid() || static_cast<bool> (enabled),
                               captionLine (notice->getProperty ("line1")),
                               captionLine (notice->getProperty ("line2")),
                               link (notice->getProperty ("url")),
                               refreshHours.isVoid() ? 1 : limitNoticeRefreshHours (refreshHours));
}
