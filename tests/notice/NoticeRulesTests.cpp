/*
 * Tests the notice rules that need no network. makeNoticeSettings fills in defaults and limits,
 * isMakerLink accepts only plain https links on the maker host, and buildWebToolUrl adds release,
 * os and format to push links. parseNoticeBody reads each key or refuses the body, and
 * isNoticeCheckDue and noticeRequestUrl decide when and where to check. Each test walks a table of
 * inputs and streams or traces the row, so a failure names its input.
 */
#include "notice/MakerLink.h"
#include "notice/NoticeBody.h"
#include "notice/NoticeSchedule.h"
#include "notice/NoticeSettings.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
const juce::String host { LARKSPUR_MAKER_HOST };
const juce::String prefix { makerSitePrefix };

std::optional<NoticeSettings> parse (const std::string& body)
{
    // Hands over the bytes and their length, so nothing rests on a terminating zero.
    return parseNoticeBody (body.data(), body.size());
}
} // namespace

TEST (NoticeSettingsTest, EmptyLinesAndForeignLinksGiveWayToDefaultsAndThePeriodIsLimited)
{
    // With every argument empty or zero, enabled stays as given, each line and the url take their
    // defaults, and a period of 0 is raised to 1.
    const auto defaults = makeNoticeSettings (false, {}, {}, {}, 0);
    EXPECT_FALSE (defaults.enabled);
    EXPECT_EQ (defaults.line1, juce::String (defaultNoticeLine1));
    EXPECT_EQ (defaults.line2, "OPEN LARKSPUR WEB TOOL");
    EXPECT_EQ (defaults.url, juce::String (defaultNoticeUrl));
    EXPECT_EQ (defaults.refreshHours, 1);

    // Blank lines are kept as given here, unlike in parsing, and the maker prefix in capitals
    // still counts as the maker's.
    const auto blanks = makeNoticeSettings (true, "  ", "  ", prefix.toUpperCase() + "News", 24);
    EXPECT_EQ (blanks.line1, "  ");
    EXPECT_EQ (blanks.line2, "  ");
    EXPECT_EQ (blanks.url, prefix.toUpperCase() + "News");
    EXPECT_EQ (blanks.refreshHours, 24);

    EXPECT_EQ (makeNoticeSettings (true, "a", "b", prefix, 1).url, prefix);

    // longest is exactly maximumNoticeUrlLength characters and is kept; one more character brings
    // back the default url.
    const auto longest = prefix + juce::String::repeatedString ("a", maximumNoticeUrlLength - prefix.length());
    EXPECT_EQ (makeNoticeSettings (true, "a", "b", longest, 1).url, longest);
    EXPECT_EQ (makeNoticeSettings (true, "a", "b", longest + "a", 1).url, juce::String (defaultNoticeUrl));

    // Periods are held between 1 and 24 hours: -3 and 0 become 1, while 25 and 1000 become 24.
    const std::pair<int, int> periods[] { { -3, 1 }, { 0, 1 }, { 1, 1 }, { 12, 12 }, { 24, 24 }, { 25, 24 }, { 1000, 24 } };

    for (const auto& [given, expected] : periods)
        EXPECT_EQ (makeNoticeSettings (true, "a", "b", prefix, given).refreshHours, expected) << given;
}

TEST (MakerLinkTest, AcceptsOnlyPlainHttpsLinksOnTheMakersHost)
{
    // Accepted: scheme and host in capitals, a query, a fragment, valid percent escapes and the
    // listed punctuation, brackets included.
    for (const auto& link : { prefix,
                              prefix + "larkspur/",
                              prefix.toUpperCase() + "Larkspur/News",
                              prefix + "go/lk-push/?campaign=spring&x=1%20b#part",
                              prefix + "a-b_c.d~e/f:g@h,i+j=k",
                              prefix + "?%29",
                              prefix + "a(b)?c=(d)" })
        EXPECT_TRUE (isMakerLink (link)) << link;

    // Refused in the path: shell characters, whitespace, a non-ASCII character and broken percent
    // escapes. Refused as an address: other or longer hosts, the host with no path, a port, a user
    // part, http and other schemes, a scheme-relative link and the empty string.
    const std::vector<juce::String> hostile {
        // the path, query or fragment holds what a shell would act on
        prefix + "x$(touch /tmp/larkspur)",
        prefix + "x`touch /tmp/larkspur`",
        prefix + "x\"; touch /tmp/larkspur; \"",
        prefix + "x'; touch /tmp/larkspur; '",
        prefix + "x;touch",
        prefix + "x|touch",
        prefix + "x&&touch$IFS/tmp/f",
        prefix + "x>out",
        prefix + "x\\y",
        prefix + "x!1",
        prefix + "x*",
        prefix + "x y",
        " " + prefix,
        prefix + "x\ty",
        prefix + "x\ny",
        prefix + juce::String::fromUTF8 ("x\xe2\x80\x8b"
                                         "y"),
        prefix + "x%2",
        prefix + "x%zz",
        // another host, scheme or form of address
        "https://elsewhere.example/",
        "https://" + host,
        "https://" + host + "?x=1",
        "https://" + host + ".elsewhere.example/",
        "https://" + host + "-x/",
        "https://" + host + ":8443/",
        "https://" + host + "@elsewhere.example/",
        "https://" + host + ":x@elsewhere.example/",
        "https://user@" + host + "/",
        "http://" + host + "/",
        "ftp://" + host + "/",
        "file:///etc/passwd",
        "javascript:alert(1)",
        "//" + host + "/",
        juce::String(),
    };

    for (const auto& link : hostile)
        EXPECT_FALSE (isMakerLink (link)) << link;
}

TEST (MakerLinkTest, PushLinksGetReleaseSystemAndFormatAfterTheirOwnQuery)
{
    const auto push = juce::String (webToolPushPrefix);
    // The keys added to every push link, in this order.
    const juce::String keys { "release=beta-0.6&os=windows&format=vst3" };

    EXPECT_EQ (buildWebToolUrl (push + "spring").toString (true), push + "spring?" + keys);
    EXPECT_EQ (buildWebToolUrl (push.toUpperCase() + "x").toString (true), push.toUpperCase() + "x?" + keys);
    // An existing query is kept whole and the keys follow after &; an os key already in it is not
    // replaced.
    EXPECT_EQ (buildWebToolUrl (push + "x?campaign=a&os=linux").toString (true), push + "x?campaign=a&os=linux&" + keys);

    // Non-push maker links are left as they are, including the push path with nothing after it.
    for (const auto& unchanged : { prefix + "go/lk-push", prefix + "larkspur/", prefix + "news?a=1" })
        EXPECT_EQ (buildWebToolUrl (unchanged).toString (true), unchanged);

    EXPECT_TRUE (isMakerLink (buildWebToolUrl (push + "x?campaign=a").toString (true)));
}

// juce::URL decodes a query and writes it back in its own way: a bracket escaped in the link
// comes back bare, a plus as "%20". Whatever it makes, the link opens.
TEST (MakerLinkTest, EveryAcceptedLinkStillPassesOnceBuiltForTheClick)
{
    const auto push = juce::String (webToolPushPrefix);

    // Each pair is a link and what buildWebToolUrl then prints; the push link also gains the three
    // keys.
    const std::pair<juce::String, juce::String> links[] {
        { prefix + "?%29", prefix + "?)" },
        { prefix + "news?campaign=%28spring%29#top%28a%29", prefix + "news?campaign=(spring)#top(a)" },
        { prefix + "a(b)?c=(d)&e=1+2", prefix + "a(b)?c=(d)&e=1%202" },
        { push + "x?a=%28b%29", push + "x?a=(b)&release=beta-0.6&os=windows&format=vst3" },
    };

    for (const auto& [link, opened] : links)
    {
        // isNoticeLink must accept the link first, so only links a notice may carry are checked.
        ASSERT_TRUE (isNoticeLink (link)) << link;
        EXPECT_EQ (buildWebToolUrl (link).toString (true), opened);
        EXPECT_TRUE (isMakerLink (opened)) << opened;
    }
}

TEST (NoticeBodyTest, ReadsEachKeyByItsRules)
{
    struct Case
    {
        std::string body;
        bool enabled;
        juce::String line1, line2, url;
        int refreshHours;
    };

    // The values a body falls back to when a key is missing, null, blank or refused.
    const juce::String line1 { defaultNoticeLine1 }, line2 { defaultNoticeLine2 }, url { defaultNoticeUrl };
    const auto link = (prefix + "News").toStdString();

    // With no enabled key the notice is on, unlike makeNoticeSettings called with false; 0 and
    // "no" turn it off. CR and LF each become a space, a tab stays, ends are trimmed and a blank
    // line falls back. Lines are cut at 500 characters, not bytes, then trimmed: 499 x, a space
    // and "yz" cut to 500 leave a trailing space, which goes. Numbers and true become text;
    // objects and arrays fall back. The period truncates 2.9 to 2, reads "6", and clamps huge
    // values to 1 or 24.
    const Case cases[] = {
        { "{}", true, line1, line2, url, 1 },
        { " {\"enabled\": null, \"line1\": null, \"url\": null, \"refresh_hours\": null} ", true, line1, line2, url, 1 },
        { "{\"enabled\": false, \"line1\": \"A\", \"line2\": \"B\", \"url\": \"" + link + "\", \"refresh_hours\": 6}", false, "A", "B", prefix + "News", 6 },
        { "{\"enabled\": 0}", false, line1, line2, url, 1 },
        { "{\"enabled\": \"no\"}", false, line1, line2, url, 1 },
        { "{\"enabled\": \"yes\"}", true, line1, line2, url, 1 },
        { "{\"line1\": \"a\\r\\nb\", \"line2\": \"c\\td\"}", true, "a  b", "c\td", url, 1 },
        { "{\"line1\": \" \\r\\n \", \"line2\": \"  x  \"}", true, line1, "x", url, 1 },
        { "{\"line1\": \"" + juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 600).toStdString() + "\"}", true, juce::String::repeatedString (juce::String::fromUTF8 ("\xc3\xa9"), 500), line2, url, 1 },
        { "{\"line1\": \"" + std::string (499, 'x') + " yz\"}", true, juce::String::repeatedString ("x", 499), line2, url, 1 },
        // a value that is no text must not show as "Object 0x..." or "[Array]"
        { "{\"line1\": {\"text\": \"a\"}, \"line2\": [\"b\"], \"url\": {}}", true, line1, line2, url, 1 },
        { "{\"line1\": 42, \"line2\": true}", true, "42", "1", url, 1 },
        { "{\"url\": \"  " + link + "  \"}", true, line1, line2, prefix + "News", 1 },
        { "{\"url\": \"" + (prefix.toUpperCase() + "X").toStdString() + "\"}", true, line1, line2, prefix.toUpperCase() + "X", 1 },
        { "{\"url\": \"https://" + host.toStdString() + "\"}", true, line1, line2, url, 1 },
        { "{\"url\": \"http://" + host.toStdString() + "/x\"}", true, line1, line2, url, 1 },
        { "{\"url\": \"" + link + "$(reboot)\"}", true, line1, line2, url, 1 },
        { "{\"refresh_hours\": -2}", true, line1, line2, url, 1 },
        { "{\"refresh_hours\": 25}", true, line1, line2, url, 24 },
        { "{\"refresh_hours\": 2.9}", true, line1, line2, url, 2 },
        { "{\"refresh_hours\": \"6\"}", true, line1, line2, url, 6 },
        { "{\"refresh_hours\": 1e300}", true, line1, line2, url, 24 },
        { "{\"refresh_hours\": -1e300}", true, line1, line2, url, 1 },
        { "{\"refresh_hours\": 4294967297}", true, line1, line2, url, 24 },
        { "{\"refresh_hours\": 12345678901234567890, \"line1\": \"A\"}", true, "A", line2, url, 24 },
        { "{\"refresh_hours\": -9223372036854775808}", true, line1, line2, url, 1 },
        { "{\"refresh_hours\": 3e1000}", true, line1, line2, url, 24 },
        { "{\"refresh_hours\": \"1e4294967297\"}", true, line1, line2, url, 24 },
        { "{\"url\": \"" + (prefix + juce::String::repeatedString ("a", maximumNoticeUrlLength)).toStdString() + "\"}", true, line1, line2, url, 1 },
        { "{\"Line1\": \"ignored\", \"extra\": [1, {\"a\": null}]}", true, line1, line2, url, 1 },
        // a member with an empty key, which a later notice might carry, is passed over
        { "{\"\": 1, \"line1\": \"A\", \"extra\": {\"\": null}}", true, "A", line2, url, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.body);
        const auto notice = parse (c.body);
        ASSERT_TRUE (notice.has_value());
        EXPECT_EQ (notice->enabled, c.enabled);
        EXPECT_EQ (notice->line1, c.line1);
        EXPECT_EQ (notice->line2, c.line2);
        EXPECT_EQ (notice->url, c.url);
        EXPECT_EQ (notice->refreshHours, c.refreshHours);
    }
}

TEST (NoticeBodyTest, RefusesBodiesThatAreNotOnePlainJsonObject)
{
    // depth opening brackets followed by as many closing ones.
    const auto nested = [] (int depth)
    { return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']'); };

    // What the JSON screen refuses in general is shown with the screen; these are the notice's own.
    const std::string refused[] = {
        "",
        "[{\"line1\": \"a\"}]",
        "\"text\"",
        "42",
        "<html><body>502 Bad Gateway</body></html>",
        "{\"line1\": 'a'}",
        "\xef\xbb\xbf{}",
        "{\"line1\": \"\xed\xa0\x80\"}",
        "{\"refresh_hours\": -",
        "{\"line1\": \"a\", \"line1\": \"b\"}",
        "{\"a\": " + nested (8) + "}",
        nested (100000),
        "{\"line1\": \"" + std::string (maximumNoticeBodySize, 'a') + "\"}",
    };

    // Refused: empty, any top level but an object, single quotes, bytes before the object, invalid
    // UTF-8, a body cut short, a repeated key, deep nesting and a body over the size cap.
    for (const auto& body : refused)
        EXPECT_FALSE (parse (body).has_value()) << body.substr (0, 80);

    // Seven levels of arrays inside the object pass while eight are refused, so the nesting limit
    // sits between them.
    EXPECT_TRUE (parse ("{\"a\": " + nested (7) + "}").has_value());
    // The largest int64 and a tiny negative fraction still parse.
    EXPECT_TRUE (parse ("{\"refresh_hours\": 9223372036854775807, \"x\": -0.5e-300}").has_value());
    // An escaped surrogate pair is joined into one character.
    EXPECT_EQ (parse ("{\"line1\": \"\\uD834\\uDD1E\"}")->line1, juce::String::fromUTF8 ("\xf0\x9d\x84\x9e"));
}

TEST (NoticeScheduleTest, ACheckIsDueOncePerPeriodAndWhenTheStoredTimeIsUnusable)
{
    // hour is in milliseconds; now is fixed, so each row is an offset from it.
    constexpr juce::int64 hour = 3600000, now = 1700000000000;

    struct Case
    {
        juce::int64 lastCheck;
        int refreshHours;
        bool due;
    };

    // A last check of 0 or below cannot be used and is due. A period of 100 acts as 24, so 24 h
    // less 1 ms is not due; a period of 0 acts as 1, so one hour back is due. A check exactly one
    // period ago is due, 59 minutes back with a 1 h period is not, and any last check later than
    // now is due.
    const Case cases[] = {
        { 0, 1, true },
        { -5, 24, true },
        { now - 59 * 60000, 1, false },
        { now - hour, 1, true },
        { now - 5 * hour, 6, false },
        { now - 6 * hour, 6, true },
        { now - 24 * hour + 1, 100, false },
        { now - hour, 0, true },
        { now, 1, false },
        // a clock set back must not hold off every later check
        { now + 1, 1, true },
        { now + 30 * 24 * hour, 24, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (isNoticeCheckDue (c.lastCheck, c.refreshHours, now), c.due)
            << "last check " << (now - c.lastCheck) << " ms ago, every " << c.refreshHours << " h";
}

TEST (NoticeScheduleTest, TheRequestGoesToTheMakersNoticeFileWithTheCheckTime)
{
    // The request goes to the notice file under the maker prefix, with the check time as ts.
    EXPECT_EQ (noticeRequestUrl (1700000000123).toString (true),
               prefix + "larkspur/plugin-notice.json?ts=1700000000123");
}
