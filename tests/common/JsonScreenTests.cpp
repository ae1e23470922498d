#include "common/JsonScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr JsonLimits limits { 16, 1024 };

juce::var screen (const std::string& text, JsonLimits limitsToUse = limits)
{
    return parseScreenedJson (text.data(), text.size(), limitsToUse);
}

std::string nested (size_t depth)
{
    return std::string (depth, '[') + std::string (depth, ']');
}

std::string objectWithMembers (int count)
{
    std::string text = "{";

    for (int i = 0; i < count; ++i)
        text += (i > 0 ? ",\"k" : "\"k") + std::to_string (i) + "\":0";

    return text + "}";
}

juce::String firstText (const juce::var& parsed)
{
    return parsed[0].toString();
}
} // namespace

// Each of these would reach JUCE's parser with text that it reads out of bounds, overflows on,
// recurses into without limit, takes broken characters from, or reads more leniently than JSON.
TEST (JsonScreen, RefusesWhatIsNotPlainJson)
{
    const std::string refused[] = {
        "",
        "   ",
        "recentSource = x",
        "<html><body>502 Bad Gateway</body></html>",
        // syntax beyond the standard
        "{\"a\": \"x\"",
        "{\"a\": [\"x\"",
        "{\"a\": \"x\"} trailing",
        "{\"a\": 'x'}",
        "{\"a\": \"x\",}",
        "\xef\xbb\xbf{}",
        "[01]",
        "[0000000000000000000000000000042]",
        "[1.]",
        "[- 1]",
        "[-  3]",
        "[-x]",
        // a minus sign at the very end, alone or before blanks, and numbers cut short
        "{\"a\": -",
        "[-  \t",
        "[-]",
        "[1e]",
        "[1e+]",
        "[12345678901234567890e]",
        // strings: control characters, bad escapes, an escaped zero
        std::string ("[\"a\0b\"]", 7),
        "[\"\x01\"]",
        "[\"\\x41\"]",
        "[\"\\u12\"]",
        "[\"\\ud800\\u12\"]",
        "[\"\\",
        "[\"a\\u0000b\"]",
        // invalid UTF-8: a lone continuation byte, a cut sequence, an overlong form, an encoded
        // surrogate, a code point above U+10FFFF, a byte that is never UTF-8, and cuts at the end
        "[\"\x80\"]",
        "[\"\xe2\x82\"]",
        "[\"\xc0\xaf\"]",
        "[\"\xed\xa0\x80\"]",
        "[\"\xf4\x90\x80\x80\"]",
        "[\"\xff\"]",
        "[\"x\"]\xe2\x82",
        "[\"\xf0",
        std::string (1000000, '['),
    };

    for (const auto& text : refused)
        EXPECT_TRUE (screen (text).isVoid()) << text.substr (0, 80);
}

TEST (JsonScreen, LimitsNestingAndMembersAsTheReaderAsks)
{
    EXPECT_TRUE (screen (nested (16)).isArray());
    EXPECT_TRUE (screen (nested (17)).isVoid());
    EXPECT_TRUE (screen ("{\"a\": " + nested (7) + "}", { 8, 1024 }).isObject());
    EXPECT_TRUE (screen ("{\"a\": " + nested (8) + "}", { 8, 1024 }).isVoid());

    EXPECT_TRUE (screen (objectWithMembers (1024)).isObject());
    EXPECT_TRUE (screen (objectWithMembers (1025)).isVoid());
    EXPECT_TRUE (screen ("[" + objectWithMembers (3) + "," + objectWithMembers (3) + "]", { 4, 3 }).isArray());
    EXPECT_TRUE (screen (objectWithMembers (4), { 4, 3 }).isVoid());
}

TEST (JsonScreen, PassesPlainJsonOnAndJoinsEscapedSurrogatePairs)
{
    struct Case
    {
        std::string text;
        juce::var expected;
    };

    const Case cases[] = {
        { R"(["[[[[[[[[[[[[[[[[[[ - 'x' \" {"])", "[[[[[[[[[[[[[[[[[[ - 'x' \" {" },
        { "[2.00000000000000000000000001e+0]", 2.0 },
        { "[-0.5e-300]", -0.5e-300 },
        { "[9223372036854775807]", std::numeric_limits<juce::int64>::max() },
        { "[-9223372036854775807]", -std::numeric_limits<juce::int64>::max() },
        { "[123456789012345678]", (juce::int64) 123456789012345678 },
        { R"(["\uD834\uDD1E"])", juce::String::fromUTF8 ("\xf0\x9d\x84\x9e") },
        { R"(["a\ud800b"])", juce::String::fromUTF8 ("a\xef\xbf\xbd"
                                                     "b") },
        { R"(["\ud800\u0041"])", juce::String::fromUTF8 ("\xef\xbf\xbd"
                                                         "A") },
        { R"(["\udd1e\ud834"])", juce::String::fromUTF8 ("\xef\xbf\xbd\xef\xbf\xbd") },
        { R"(["\\ud800"])", "\\ud800" },
        { R"(["\a\b\f\n\r\t\/"])", "\a\b\f\n\r\t/" },
        { "[\"\xc3\xa9\\u00e9\"]", juce::String::fromUTF8 ("\xc3\xa9\xc3\xa9") },
    };

    for (const auto& c : cases)
    {
        const auto parsed = screen (c.text);
        ASSERT_TRUE (parsed.isArray()) << c.text;
        EXPECT_EQ (parsed[0], c.expected) << c.text << " gave " << firstText (parsed);
    }
}

// Digit runs beyond JUCE's 64-bit accumulator and exponents whose digits would overflow its int
// reach the parser rewritten, as doubles of the same value.
TEST (JsonScreen, NumbersBeyondTheParsersRangeBecomeDoublesOfTheirValue)
{
    constexpr auto infinity = std::numeric_limits<double>::infinity();

    struct Case
    {
        std::string number;
        double expected;
    };

    const Case cases[] = {
        { "9223372036854775808", 9223372036854775808.0 },
        { "-9223372036854775808", -9223372036854775808.0 },
        { "12345678901234567890", 12345678901234567890.0 },
        { "-99999999999999999999999", -99999999999999999999999.0 },
        { "12345678901234567890.5", 12345678901234567890.5 },
        { "123456789012345678901234567890e-10", 12345678901234567890.1234567890 },
        { "1" + std::string (400, '0') + "e-400", 1.0 },
        { "1e0005", 1e5 },
        { "-25E-0001", -2.5 },
        { "1e1000", infinity },
        { "-1e99999999999999999999", -infinity },
        { "1e-99999999999999999999", 0.0 },
        { "0.000e99999", 0.0 },
    };

    for (const auto& c : cases)
    {
        const auto parsed = screen ("[" + c.number + ", 7]");
        ASSERT_TRUE (parsed.isArray()) << c.number;
        EXPECT_TRUE (parsed[0].isDouble()) << c.number;
        EXPECT_DOUBLE_EQ ((double) parsed[0], c.expected) << c.number;
        EXPECT_EQ (parsed[1], juce::var (7)) << "the text after the number is read on";
    }
}

TEST (JsonScreen, ValuesWithoutTextAndNumbersOutOfRange)
{
    const auto parsed = screen (R"([{"a": 1}, [2], null, 42, true, "x", 1e300, -1e300, "7", 2.9])");
    ASSERT_TRUE (parsed.isArray());

    EXPECT_EQ (jsonValueText (parsed[0]), "");
    EXPECT_EQ (jsonValueText (parsed[1]), "");
    EXPECT_EQ (jsonValueText (parsed[2]), "");
    EXPECT_EQ (jsonValueText (parsed[3]), "42");
    EXPECT_EQ (jsonValueText (parsed[4]), "1");
    EXPECT_EQ (jsonValueText (parsed[5]), "x");

    EXPECT_EQ (toLimitedInteger (parsed[6], 1, 24), 24);
    EXPECT_EQ (toLimitedInteger (parsed[7], 1, 24), 1);
    EXPECT_EQ (toLimitedInteger (parsed[8], 1, 24), 7);
    EXPECT_EQ (toLimitedInteger (parsed[9], 1, 24), 2);
    EXPECT_EQ (toLimitedInteger (parsed[4], 0, 24), 1);
    EXPECT_EQ (toLimitedInteger (parsed[5], 3, 24), 3);
    EXPECT_EQ (toLimitedInteger (parsed[6], -std::numeric_limits<juce::int64>::max(), std::numeric_limits<juce::int64>::max()),
               std::numeric_limits<juce::int64>::max());
}

// JUCE's number reader counts an exponent in an int: a numeric text with ten exponent digits
// overflowed it, so "1e4294967297" read as 10, and a sanitizer stopped at it.
TEST (JsonScreen, NumericTextsWithOverlongExponentsAreLimitedByTheirValue)
{
    const std::pair<const char*, juce::int64> cases[] {
        { "1e4294967297", 24 },
        { "-1e4294967297", -24 },
        { "5e-4294967297", 0 },
        { " +0000.5E+00000000000000004294967297 hours", 24 },
        { "2e0000000000001", 20 },
        { "3e999999999", 24 },
    };

    for (const auto& [text, expected] : cases)
        EXPECT_EQ (toLimitedInteger (juce::var (text), -24, 24), expected) << text;
}

// JUCE's parser keeps the last of two equal keys: a file whose older line was left behind by a
// hand edit or a merge would silently lose the newer one. Keys are equal as the parser reads them.
TEST (JsonScreen, RefusesAnObjectThatRepeatsAKey)
{
    const std::string refused[] = {
        R"({"a": 1, "a": 2})",
        R"({"a": 1, "b": 2, "a": null})",
        R"({"a": 1, "\u0061": 2})",
        R"({"\uD834\uDD1E": 1, "𝄞": 2})",
        R"({"x": {"b": [1], "b": [2]}})",
        R"([{"a": 1}, {"k": 0, "k": 0}])",
        // two lone surrogates, which both reach the parser as U+FFFD
        R"({"\ud800": 1, "\udc00": 2})",
    };

    for (const auto& text : refused)
        EXPECT_TRUE (screen (text).isVoid()) << text;

    const std::string passed[] = {
        R"({"a": {"a": 1}})",
        R"([{"a": 1}, {"a": 2}])",
        R"({"a": 1, "A": 2, "a ": 3})",
    };

    for (const auto& text : passed)
        EXPECT_TRUE (screen (text).isObject() || screen (text).isArray()) << text;
}

// An empty key is valid JSON, but JUCE's parser cannot name it and would refuse the whole text: the
// member is left out and everything else kept, at any depth.
TEST (JsonScreen, LeavesOutMembersWhoseKeyIsEmpty)
{
    const std::pair<std::string, std::string> cases[] {
        { R"({"": 1})", R"({})" },
        { R"({"": 1, "a": 2})", R"({"a": 2})" },
        { R"({"a": 2, "": 1})", R"({"a": 2})" },
        { R"({"a": 2, "" : 1 , "b": 3})", R"({"a": 2, "b": 3})" },
        { R"({"": 1, "": [2], "a": 2, "": {"x": "\uD834\uDD1E", "y": 1e99999}, "b": "\ud800"})", R"({"a": 2, "b": "\ufffd"})" },
        { R"([{"": 1}, {"a": {"": "x", "b": 1}}, 7])", R"([{}, {"a": {"b": 1}}, 7])" },
    };

    for (const auto& [text, expected] : cases)
    {
        const auto parsed = screen (text);
        ASSERT_FALSE (parsed.isVoid()) << text;
        EXPECT_EQ (juce::JSON::toString (parsed, true), juce::JSON::toString (juce::JSON::parse (expected), true)) << text;
    }
}
