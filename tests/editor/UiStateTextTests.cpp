/*
 * Tests the text form of the UI state: the exact one-line JSON written for the default state, and
 * that writing uses only printable ASCII and reads back to the same text. A table of loading rules
 * trims, deduplicates, limits and clamps what a file holds, and a second table lists texts that
 * must be refused without touching the state. Further tests cover inputs the screening must still
 * accept, such as a byte-order mark or UTF-16, and the rule by which a notice is taken with its
 * check time. Loading cases start from a default-constructed state, so each expectation is that
 * default with a few members changed.
 */
#include "editor/preferences/UiState.h"
#include "notice/NoticeSettings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

namespace
{
// readUiStateText takes a pointer and a byte count, not a zero-terminated text, so refused cases
// that hold zero bytes, such as the UTF-16 ones, reach it whole.
bool readText (const std::string& text, UiState& state)
{
    return readUiStateText (text.data(), text.size(), state);
}

std::string quoted (const char* text)
{
    return std::string ("\"") + text + "\"";
}

TEST (UiStateText, DefaultStateIsOneLineWithAllNineKeys)
{
    // The whole default text with keys in written order: empty lists, five null slots, the notice
    // enabled with its default lines and link, check time 0 and a one-hour refresh.
    const auto expected = std::string ("{\"recentSource\": [], \"recentTarget\": [], ")
                          + "\"quickReferenceTargetIdsV1\": [null, null, null, null, null], \"noticeEnabled\": true, "
                          + "\"noticeLine1\": " + quoted (defaultNoticeLine1) + ", \"noticeLine2\": \"OPEN LARKSPUR WEB TOOL\", "
                          + "\"noticeUrl\": " + quoted (defaultNoticeUrl) + ", \"noticeLastCheckMs\": 0, \"noticeRefreshHours\": 1}";

    EXPECT_EQ (uiStateToText (UiState {}).toStdString(), expected);
}

TEST (UiStateText, EveryMemberRoundTripsThroughAsciiText)
{
    UiState written;
    // The second id holds a quote and a backslash, which must be escaped to stay inside its
    // string.
    written.recentSourceIds = { "sennheiser-hd-600-over-ear-7068c21c", "x\"quote\\slash" };
    written.recentTargetIds = { juce::String::fromUTF8 ("r\xc3\x98"
                                                        "de-\xf0\x9f\x8e\xa7") };
    // Empty slots are written as null, as the default text shows, and an id that no model has is
    // still kept.
    written.quickReferenceTargetIds = { "", "sony-mdr-7506-over-ear-13120e7e", "", "unknown-id", "" };
    written.noticeEnabled = false;
    // Includes control bytes and characters beyond ASCII; each must be written as an escape and
    // come back as the same character.
    written.noticeLine1 = juce::String::fromUTF8 ("New \xe2\x80\x94 tab\there\nbell\a\x7f end \xf0\x9d\x84\x9e");
    written.noticeLine2 = "Line two";
    written.noticeUrl = juce::String (makerSitePrefix) + "go/?a=1&b=%C3%A9";
    written.noticeLastCheckMs = 1733000000123;
    written.noticeRefreshHours = 24;

    const auto text = uiStateToText (written).toStdString();

    for (const auto c : text)
        ASSERT_TRUE (c >= 32 && c < 127) << "byte " << (int) (unsigned char) c << " in " << text;

    EXPECT_NE (text.find ("\\ud83c\\udfa7"), std::string::npos) << "a character above U+FFFF is written as its surrogate pair";
    EXPECT_NE (text.find ("\\u00d8"), std::string::npos);

    UiState read;
    ASSERT_TRUE (readText (text, read));
    // Written again, the read state gives the same text byte for byte.
    EXPECT_EQ (uiStateToText (read).toStdString(), text);
    EXPECT_EQ (read.recentTargetIds, written.recentTargetIds);
    EXPECT_EQ (read.noticeLine1, written.noticeLine1);
    EXPECT_EQ (read.noticeLine1.length(), written.noticeLine1.length());
}

// Each case starts from the construction values; the expectation edits those values.
struct LoadingCase
{
    const char* name;
    std::string text;
    std::function<void (UiState&)> expectedChange;
};

// Lets the test framework name a parameter by its case name in its output.
std::ostream& operator<< (std::ostream& out, const LoadingCase& c) { return out << c.name; }

std::string eightIds()
{
    // Eight ids, two more than the first loading case keeps.
    return "[\"a1\", \"a2\", \"a3\", \"a4\", \"a5\", \"a6\", \"a7\", \"a8\"]";
}

// Links are made from the build's own host name.
const std::string prefix = makerSitePrefix;
// The prefix without its last character, which the cases treat as the slash ending the host, so
// adding ".evil" makes another host that starts with the same text.
const std::string hostOnly = prefix.substr (0, prefix.size() - 1);

std::string withUrl (const std::string& url)
{
    // Only the link is given, so every other member keeps its default.
    return "{\"noticeUrl\": \"" + url + "\"}";
}

std::string upperCase (std::string text)
{
    // Goes through unsigned char, since passing a negative char to toupper is undefined.
    for (auto& c : text)
        c = (char) std::toupper ((unsigned char) c);

    return text;
}

// Each entry pairs a text with the members it should change. An empty change means the text loads
// but leaves the defaults, as when refresh 0 is raised to the default 1 or a link is refused.
// Traced: refresh 2.7 is cut to 2, while 100, 1e10 and 2e1000 are all limited to 24.
const std::vector<LoadingCase> loadingCases {
    { "eight recent ids keep the first six", "{\"recentSource\": " + eightIds() + "}",
      [] (UiState& s)
      { s.recentSourceIds = { "a1", "a2", "a3", "a4", "a5", "a6" }; } },
    { "blanks, empties, nulls and repeats leave two", R"({"recentSource": ["  id-1  ", "id-1", "", null, "id-2"]})",
      [] (UiState& s)
      { s.recentSourceIds = { "id-1", "id-2" }; } },
    { "a repeat differing in case is kept", R"({"recentTarget": ["Id", "id"]})",
      [] (UiState& s)
      { s.recentTargetIds = { "Id", "id" }; } },
    { "arrays and objects among the ids are skipped", R"({"recentTarget": [[1], {"a": 1}, 42, "id"]})",
      [] (UiState& s)
      { s.recentTargetIds = { "42", "id" }; } },
    { "a text instead of a list gives an empty list", R"({"recentTarget": "id-1"})", [] (UiState&) {} },
    { "three slots fill slots 1 to 3", R"({"quickReferenceTargetIdsV1": [" s1 ", null, "s3"]})",
      [] (UiState& s)
      { s.quickReferenceTargetIds = { "s1", "", "s3", "", "" }; } },
    { "seven slots: the first five count", R"({"quickReferenceTargetIdsV1": ["1", "2", "3", "4", "5", "6", "7"]})",
      [] (UiState& s)
      { s.quickReferenceTargetIds = { "1", "2", "3", "4", "5" }; } },
    { "one id in two slots stays in both", R"({"quickReferenceTargetIdsV1": ["same", null, null, "same", null]})",
      [] (UiState& s)
      { s.quickReferenceTargetIds = { "same", "", "", "same", "" }; } },
    { "slots that are not a list change nothing", R"({"quickReferenceTargetIdsV1": {"0": "x"}})", [] (UiState&) {} },
    { "refresh 0 loads as 1", R"({"noticeRefreshHours": 0})", [] (UiState&) {} },
    { "refresh 100 loads as 24", R"({"noticeRefreshHours": 100})", [] (UiState& s)
      { s.noticeRefreshHours = 24; } },
    { "refresh 2.7 loads as 2", R"({"noticeRefreshHours": 2.7})", [] (UiState& s)
      { s.noticeRefreshHours = 2; } },
    { "refresh null changes nothing", R"({"noticeRefreshHours": null})", [] (UiState&) {} },
    { "refresh 1e10 loads as 24", R"({"noticeRefreshHours": 1e10})", [] (UiState& s)
      { s.noticeRefreshHours = 24; } },
    { "refresh of a 64-bit integer loads as 24", R"({"noticeRefreshHours": 4294967297})", [] (UiState& s)
      { s.noticeRefreshHours = 24; } },
    { "refresh -1e300 loads as 1", R"({"noticeRefreshHours": -1e300})", [] (UiState&) {} },
    { "refresh as text", R"({"noticeRefreshHours": "7"})", [] (UiState& s)
      { s.noticeRefreshHours = 7; } },
    { "a check time of 1e300 counts as in the future", R"({"noticeLastCheckMs": 1e300})",
      [] (UiState& s)
      { s.noticeLastCheckMs = std::numeric_limits<juce::int64>::max(); } },
    { "a check time of -1e300", R"({"noticeLastCheckMs": -1e300})",
      [] (UiState& s)
      { s.noticeLastCheckMs = -std::numeric_limits<juce::int64>::max(); } },
    { "the largest 64-bit check time", R"({"noticeLastCheckMs": 9223372036854775807})",
      [] (UiState& s)
      { s.noticeLastCheckMs = std::numeric_limits<juce::int64>::max(); } },
    { "a check time beyond 64 bits is limited", R"({"noticeLastCheckMs": 9223372036854775808})",
      [] (UiState& s)
      { s.noticeLastCheckMs = std::numeric_limits<juce::int64>::max(); } },
    { "the lowest 64-bit check time is limited", R"({"noticeLastCheckMs": -9223372036854775808})",
      [] (UiState& s)
      { s.noticeLastCheckMs = -std::numeric_limits<juce::int64>::max(); } },
    { "a refresh with an exponent of four digits is limited", R"({"noticeRefreshHours": 2e1000})",
      [] (UiState& s)
      { s.noticeRefreshHours = 24; } },
    { "one number beyond range elsewhere keeps the rest",
      R"({"extra": [-1e-99999, 123456789012345678901234567890], "quickReferenceTargetIdsV1": ["s1"]})",
      [] (UiState& s)
      { s.quickReferenceTargetIds[0] = "s1"; } },
    { "a negative check time is kept", R"({"noticeLastCheckMs": -5})", [] (UiState& s)
      { s.noticeLastCheckMs = -5; } },
    { "a fractional check time is cut", R"({"noticeLastCheckMs": 12.9})", [] (UiState& s)
      { s.noticeLastCheckMs = 12; } },
    { "notice null stays enabled", R"({"noticeEnabled": null})", [] (UiState&) {} },
    { "notice 0 is disabled", R"({"noticeEnabled": 0})", [] (UiState& s)
      { s.noticeEnabled = false; } },
    { "a line of blanks keeps the default", R"({"noticeLine1": "   ", "noticeLine2": " Two "})",
      [] (UiState& s)
      { s.noticeLine2 = "Two"; } },
    { "a line that is an object keeps the default", R"({"noticeLine1": {"a": 1}, "noticeLine2": [2]})", [] (UiState&) {} },
    { "a long line is cut and trimmed again", "{\"noticeLine1\": \"" + std::string (499, 'x') + " yz\"}",
      [] (UiState& s)
      { s.noticeLine1 = juce::String::repeatedString ("x", 499); } },
    { "an id too long for any model is no id",
      "{\"recentSource\": [\"" + std::string (maximumStoredIdLength + 1, 'a') + "\", \"" + std::string (maximumStoredIdLength, 'b')
          + "\"], \"quickReferenceTargetIdsV1\": [\"" + std::string (maximumStoredIdLength + 1, 'c') + "\", \"d\"]}",
      [] (UiState& s)
      {
          // The source id one character over the limit is dropped and the one at the limit stays;
          // the overlong first slot loads empty, so "d" stays in index 1 instead of moving up.
          s.recentSourceIds = { juce::String::repeatedString ("b", maximumStoredIdLength) };
          s.quickReferenceTargetIds[1] = "d";
      } },
    { "a link of the longest length kept", withUrl (prefix + std::string (maximumNoticeUrlLength - prefix.size(), 'a')),
      [] (UiState& s)
      { s.noticeUrl = prefix + std::string (maximumNoticeUrlLength - prefix.size(), 'a'); } },
    { "a longer link is refused", withUrl (prefix + std::string (maximumNoticeUrlLength - prefix.size() + 1, 'a')), [] (UiState&) {} },
    { "a link with round brackets, bare and escaped", withUrl (prefix + "a(b)?c=%28d%29"),
      [] (UiState& s)
      { s.noticeUrl = prefix + "a(b)?c=%28d%29"; } },
    { "a link on a host that begins with the maker's is refused", withUrl (hostOnly + ".evil/x"), [] (UiState&) {} },
    { "a link with another scheme is refused", withUrl ("http" + prefix.substr (5) + "larkspur/"), [] (UiState&) {} },
    { "a link to the bare host without its slash is refused", withUrl (hostOnly), [] (UiState&) {} },
    { "a link that a command line would run something from is refused", withUrl (prefix + "x$(reboot)"), [] (UiState&) {} },
    { "a link with a blank inside is refused", withUrl (prefix + "a b"), [] (UiState&) {} },
    { "a link in capitals is kept as written, trimmed", withUrl ("  " + upperCase (prefix) + "News  "),
      [] (UiState& s)
      { s.noticeUrl = upperCase (prefix) + "News"; } },
    { "keys differing in case are ignored",
      R"({"RecentSource": ["x"], "NOTICEENABLED": false, "noticeurl": ")" + prefix + "a\"}", [] (UiState&) {} },
    { "keys in another order and extra keys", R"({"extra": {"deep": [1]}, "noticeRefreshHours": 3, "recentTarget": ["t"], "recentSource": ["s"]})",
      [] (UiState& s)
      {
          // Keys are found by name in any order, and the unknown nested one is skipped.
          s.noticeRefreshHours = 3;
          s.recentTargetIds = { "t" };
          s.recentSourceIds = { "s" };
      } },
};

class UiStateLoading : public ::testing::TestWithParam<LoadingCase>
{
};

TEST_P (UiStateLoading, FollowsTheLoadingRules)
{
    const auto& c = GetParam();
    UiState expected;
    // Applying the change to a default state gives what a fresh load must equal; comparing written
    // texts covers every member at once.
    c.expectedChange (expected);

    UiState fresh;
    ASSERT_TRUE (readText (c.text, fresh)) << c.text;
    EXPECT_EQ (uiStateToText (fresh), uiStateToText (expected)) << c.text;
}

TEST (UiStateText, ListsAreAlwaysReplacedWhileMissingSlotsKeepTheirIds)
{
    // A state with an earlier recent source and all five slots filled is loaded with a text that
    // holds two slots and no lists.
    UiState state;
    state.recentSourceIds = { "earlier" };
    state.quickReferenceTargetIds = { "a", "b", "c", "d", "e" };

    ASSERT_TRUE (readText (R"({"quickReferenceTargetIdsV1": [null, "x"]})", state));
    // The recent sources are absent from the text, yet the earlier list is emptied: lists are
    // replaced, not merged.
    EXPECT_TRUE (state.recentSourceIds.isEmpty());
    // Slot 0's null clears it and slot 1 takes "x", while slots 2 to 4 keep c, d and e because the
    // text ends before them.
    EXPECT_EQ (state.quickReferenceTargetIds, (QuickReferenceSlots { "", "x", "c", "d", "e" }));
}

INSTANTIATE_TEST_SUITE_P (Cases, UiStateLoading, ::testing::ValuesIn (loadingCases));

std::string manyMembers (int count)
{
    // For 3 this gives {"k0":0,"k1":0,"k2":0}: one member per index, each with a distinct key.
    std::string text = "{";

    for (int i = 0; i < count; ++i)
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string (i) + "\":0";

    return text + "}";
}

struct RefusedCase
{
    const char* name;
    std::string text;
};

std::ostream& operator<< (std::ostream& out, const RefusedCase& c) { return out << c.name; }

// None of these may change the state; the hostile ones would otherwise reach JUCE's parser
// with text that it reads out of bounds, overflows on, or recurses into without limit.
// What the JSON screen refuses in general is shown with the screen; these are the file's own.
const std::vector<RefusedCase> refusedCases {
    { "empty", "" },
    { "an array at the top", R"(["recentSource", "x"])" },
    { "a text at the top", R"("text")" },
    { "a number at the top", "42" },
    { "not JSON", "recentSource = x" },
    { "a minus sign at the end", R"({"noticeRefreshHours": -)" },
    { "a minus sign alone", R"({"noticeRefreshHours": -})" },
    { "nesting deeper than sixteen", "{\"a\":" + std::string (16, '[') + std::string (16, ']') + "}" },
    { "more members than allowed", manyMembers (uiStateJsonLimits.maximumMembersPerObject + 1) },
    { "an encoded surrogate", "{\"noticeLine1\": \"\xed\xa0\x80\"}" },
    { "a byte-order mark alone", "\xef\xbb\xbf" },
    { "an escaped zero", R"({"noticeLine1": "a\u0000b"})" },
    { "UTF-16 cut short", std::string ("\xff\xfe{\0}\0}", 7) },
    { "UTF-16 with a zero", std::string ("\xff\xfe{\0\0\0}\0", 8) },
    { "UTF-16 with a lone high surrogate", std::string ("\xfe\xff\0{\xd8\x3d\0}", 8) },
    { "UTF-16 with a high surrogate at the end", std::string ("\xfe\xff\0{\0}\xd8\x3d", 8) },
    { "UTF-16 with a lone low surrogate", std::string ("\xff\xfe{\0\x00\xdc}\0", 8) },
};

class HostileUiStateText : public ::testing::TestWithParam<RefusedCase>
{
};

TEST_P (HostileUiStateText, IsRefusedAndChangesNothing)
{
    // One recent source is set, so a refused text that went on to replace the lists, as loading
    // does, would change the written text.
    UiState state;
    state.recentSourceIds = { "kept" };
    const auto before = uiStateToText (state);

    EXPECT_FALSE (readText (GetParam().text, state));
    EXPECT_EQ (uiStateToText (state), before);
}

INSTANTIATE_TEST_SUITE_P (Cases, HostileUiStateText, ::testing::ValuesIn (refusedCases));

// The text as UTF-16 after its byte-order mark, as some Windows editors save it.
std::string utf16WithByteOrderMark (const juce::String& text, bool bigEndian)
{
    std::string bytes;

    // Writes one 16-bit unit as two bytes, high byte first when big-endian; 0xfeff written
    // little-endian gives FF then FE, the mark the little-endian UTF-16 cases begin with.
    const auto addUnit = [&] (juce::juce_wchar unit)
    {
        const char high = (char) (unit >> 8), low = (char) (unit & 0xff);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    };

    addUnit (0xfeff);

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        // Characters up to 0xFFFF fit in one unit.
        if (c < 0x10000)
        {
            addUnit (c);
        }
        else
        {
            // Other characters become a surrogate pair built from their offset above 0x10000:
            // 0x10400 has offset 0x400, giving 0xD801 then 0xDC00.
            addUnit (0xd800 + ((c - 0x10000) >> 10));
            addUnit (0xdc00 + ((c - 0x10000) & 0x3ff));
        }
    }

    return bytes;
}

TEST (UiStateText, ScreeningLetsThroughWhatTheFileMayHold)
{
    struct Accepted
    {
        const char* name;
        std::string text;
        std::function<bool (const UiState&)> check;
    };

    // Each case loads into a fresh state and must pass its own check. The nesting case has fifteen
    // brackets inside the object, sixteen levels in all, where the refused one has sixteen
    // brackets and so seventeen levels.
    std::vector<Accepted> accepted {
        { "a byte-order mark", "\xef\xbb\xbf{\"noticeRefreshHours\": 5}", [] (const UiState& s)
          { return s.noticeRefreshHours == 5; } },
        { "nesting of sixteen", "{\"x\":" + std::string (15, '[') + std::string (15, ']') + ", \"noticeRefreshHours\": 6}",
          [] (const UiState& s)
          { return s.noticeRefreshHours == 6; } },
        { "a surrogate pair escaped in capitals", R"({"noticeLine1": "\uD834\uDD1E"})",
          [] (const UiState& s)
          { return s.noticeLine1 == juce::String::fromUTF8 ("\xf0\x9d\x84\x9e"); } },
        { "all members allowed", manyMembers (uiStateJsonLimits.maximumMembersPerObject), [] (const UiState&)
          { return true; } },
    };

    const auto line = juce::String::fromUTF8 ("R\xc3\xa9 \xf0\x9f\x8e\xa7");
    // The line holds characters beyond ASCII, one of them written as four UTF-8 bytes, so in
    // UTF-16 it becomes a surrogate pair that the reader must join.
    const auto utf16Text = "{\"noticeLine1\": \"" + line + "\", \"quickReferenceTargetIdsV1\": [\"s1\"]}";
    const auto readsTheText = [line] (const UiState& s)
    { return s.noticeLine1 == line && s.quickReferenceTargetIds[0] == "s1"; };

    // The same text in both byte orders, each after its byte-order mark.
    accepted.push_back ({ "UTF-16, little-endian", utf16WithByteOrderMark (utf16Text, false), readsTheText });
    accepted.push_back ({ "UTF-16, big-endian", utf16WithByteOrderMark (utf16Text, true), readsTheText });

    for (const auto& c : accepted)
    {
        UiState state;
        EXPECT_TRUE (readText (c.text, state) && c.check (state)) << c.name;
    }
}
} // namespace

// The notice belongs to the newest check, whoever holds it: a window, or the file.
TEST (UiStateNotice, ANoticeIsTakenWithItsCheckTimeUnlessTheStateHoldsALaterCheck)
{
    // Fixed times in milliseconds, so nothing depends on the real clock; hour is 3,600,000 ms.
    constexpr juce::int64 now = 1800000000000, hour = 3600000;
    const NoticeSettings fetched { false, "Fetched", "LINE TWO", juce::String (makerSitePrefix) + "news", 5 };

    struct Case
    {
        const char* label;
        juce::int64 heldCheck, offeredCheck;
        bool taken;
    };

    // Each row gives the check the state holds and the one offered. Traced from the rows: an
    // offered check no earlier than the held one is taken, and a held 0 counts as none, while an
    // offered 0 is refused. A held time after now also counts as none, while an offered time after
    // now is refused.
    const Case cases[] {
        { "a later check", now - 2 * hour, now - hour, true },
        { "the same check, whose answer this is", now - hour, now - hour, true },
        { "an earlier check", now - hour, now - 2 * hour, false },
        { "a check where none was held", 0, now - hour, true },
        { "no check", now - hour, 0, false },
        // The clock was set back since: a time later than now stands for no check.
        { "a check, where the held time is later than now", now + hour, now - hour, true },
        { "a time later than now", now - hour, now + hour, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The state shows "Held" as its first line and keeps a slot that nothing should touch.
        UiState state;
        state.noticeLine1 = "Held";
        state.noticeLastCheckMs = c.heldCheck;
        state.quickReferenceTargetIds[2] = "kept-over-ear-00000000";

        EXPECT_EQ (takeNotice (state, fetched, c.offeredCheck, now), c.taken);
        // The check time moves with the notice, or not at all.
        EXPECT_EQ (state.noticeLastCheckMs, c.taken ? c.offeredCheck : c.heldCheck);
        // What the state shows when nothing was taken: its own first line with the defaults for
        // the rest.
        const NoticeSettings held { true, "Held", defaultNoticeLine2, defaultNoticeUrl, 1 };
        EXPECT_EQ (noticeOf (state), c.taken ? fetched : held);
        EXPECT_EQ (state.quickReferenceTargetIds[2], "kept-over-ear-00000000") << "nothing else changes";

        // Offering the state's own notice at its own check time returns false, while the same-time
        // row above returns true with a different notice, so the result reports whether anything
        // changed.
        EXPECT_FALSE (takeNotice (state, noticeOf (state), state.noticeLastCheckMs, now)) << "taken again, it changes nothing";
    }

    // Taken by the notice's rules, as a fetched or stored notice is shown.
    UiState state;
    // A default state holds check 0, so a check at now is taken. The empty lines then fall back to
    // the default lines, the link on another host falls back to the default link, and 30 hours is
    // limited to 24.
    ASSERT_TRUE (takeNotice (state, { true, "", "", "https://elsewhere.example/", 30 }, now, now));
    EXPECT_EQ (noticeOf (state), (NoticeSettings { true, defaultNoticeLine1, defaultNoticeLine2, defaultNoticeUrl, 24 }));
}
