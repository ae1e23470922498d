#include "NoticeBody.h"

#include "MakerSite.h"
#include "StrictJson.h"

namespace
{
// The notice is a flat object; a little room is left for keys the maker may add later.
constexpr int maximumNoticeNesting = 8;
constexpr int maximumLineLength = 500;

// A text, number or truth value reads as its text; an object or array has no text of its own
// (JUCE would give "Object 0x..." and show an address of the heap).
juce::String textOf (const juce::var& value)
{
    return value.isObject() || value.isArray() ? juce::String() : value.toString();
}

juce::String captionLine (const juce::var& value)
{
    return textOf (value).replace ("\r", " ").replace ("\n", " ").trim().substring (0, maximumLineLength);
}

juce::String link (const juce::var& value)
{
    return value.isVoid() ? juce::String (defaultNoticeUrl) : textOf (value).trim();
}

// A fraction counts toward zero. A number outside an int is limited before it is converted: an
// unlimited conversion is undefined for a large fraction and wraps a large integer into range.
int refreshHours (const juce::var& value)
{
    if (value.isVoid())
        return 1;

    if (value.isDouble())
        return (int) juce::jlimit (1.0, 24.0, static_cast<double> (value));

    if (value.isInt64())
        return (int) juce::jlimit ((juce::int64) 1, (juce::int64) 24, static_cast<juce::int64> (value));

    return limitNoticeRefreshHours (static_cast<int> (value));
}
} // namespace

std::optional<NoticeSettings> parseNoticeBody (const void* data, size_t size)
{
    if (size > maximumNoticeBodySize)
        return {};

    const std::string_view text (static_cast<const char*> (data), size);

    if (!isStrictJson (text, maximumNoticeNesting))
        return {};

    const auto parsed = juce::JSON::parse (juce::String::fromUTF8 (text.data(), (int) text.size()));
    const auto* notice = parsed.getDynamicObject();

    if (notice == nullptr)
        return {};

    const auto enabled = notice->getProperty ("enabled");

    return makeNoticeSettings (enabled.isVoid() || static_cast<bool> (enabled),
                               captionLine (notice->getProperty ("line1")),
                               captionLine (notice->getProperty ("line2")),
                               link (notice->getProperty ("url")),
                               refreshHours (notice->getProperty ("refresh_hours")));
}
