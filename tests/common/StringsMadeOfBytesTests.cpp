#include "common/Utf8Text.h"
#include "tests/support/ResultWithinTimeLimit.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <functional>

/*  Strings made of bytes that are taken for UTF-8, whatever they hold: file and folder names, the
    working folder, the program's path and variables reach JUCE's String that way on Linux, and a
    StringRef wraps any char* as it is. JUCE sized such a String by decoding the bytes, where a byte
    that decodes to 0 ended the count, and then copied them to their real end, past the allocation;
    its readers stepped through what it kept otherwise than it was written
    (cmake/JuceCoreStrings.patch). Each byte that begins no sequence as JUCE's own writer writes it
    now becomes U+FFFD, and every such sequence stays as it is, the surrogate halves it writes of
    UTF-16 among them. The sanitizer build sees every byte written and read.
*/

namespace
{
const std::string replaced ("\xef\xbf\xbd");

std::string repeatedText (const std::string& text, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += text;

    return result;
}

struct BytesCase
{
    const char* label;
    std::string bytes;
    std::string text; // what a String holds of them
};

// Long enough that a String written past its end writes beyond what its allocation rounds up to.
const std::string longName = repeatedText ("x", 300);

const BytesCase bytesCases[] {
    { "ASCII", "Voila.ttf", "Voila.ttf" },
    { "two-, three- and four-byte sequences", "Voil\xc3\xa0 \xe2\x82\xac \xf0\x9f\x8e\xa7", "Voil\xc3\xa0 \xe2\x82\xac \xf0\x9f\x8e\xa7" },
    { "a Latin-1 name", "Voil\xe0 Regular Condensed Bold Italic.ttf", "Voil" + replaced + " Regular Condensed Bold Italic.ttf" },
    { "a Latin-1 name, long", "Voil\xe0 " + longName, "Voil" + replaced + " " + longName },
    { "a stray continuation byte", "\x80" + longName, replaced + longName },
    { "a two-byte lead without its continuation", "\xc0" + longName, replaced + longName },
    { "a three-byte lead without its continuations", "\xe0" + longName, replaced + longName },
    { "a four-byte lead without its continuations", "\xf0" + longName, replaced + longName },
    { "a lead at the end", longName + "\xf0", longName + replaced },
    { "a four-byte sequence cut short at the end", "x\xf0\x9f\x8e", "x" + replaced + replaced + replaced },
    { "an overlong form", "\xc0\xaf" + longName, replaced + replaced + longName },
    { "an overlong zero", "\xe0\x80\x80" + longName, replaced + replaced + replaced + longName },
    { "an overlong four-byte zero", "\xf0\x80\x80\x80x", replaced + replaced + replaced + replaced + "x" },
    { "a five-byte form", "/\xf8\x88\x80\x80\x80/x", "/\xf8\x88\x80\x80" + replaced + "/x" },

    // As JUCE writes them of UTF-16 and UTF-32: each half of a surrogate pair, a lone surrogate and
    // values beyond U+10FFFF, which its readers step through as written.
    { "a surrogate pair, each half on its own", "\xed\xa0\xbd\xed\xb8\x80x", "\xed\xa0\xbd\xed\xb8\x80x" },
    { "a lone surrogate", "\xed\xa0\x80x", "\xed\xa0\x80x" },
    { "beyond U+10FFFF", "\xf4\x90\x80\x80x", "\xf4\x90\x80\x80x" },
    { "a lead that JUCE writes beyond U+1FFFFF", "\xf8\x88\x80\x80x", "\xf8\x88\x80\x80x" },
    { "bytes after a high one", "\x80\x80\xee\xe8"
                                "eeee\xf0/",
      replaced + replaced + replaced + replaced + "eeee" + replaced + "/" },
};

struct Making
{
    const char* label;
    std::function<juce::String (const std::string&)> make;
    std::string prefix; // what the String holds before the bytes
};

const Making makings[] {
    { "String (CharPointer_UTF8)", [] (const std::string& b)
      { return juce::String (juce::CharPointer_UTF8 (b.c_str())); } },
    { "String (CharPointer_UTF8, maxChars)", [] (const std::string& b)
      { return juce::String (juce::CharPointer_UTF8 (b.c_str()), b.size()); } },
    { "String (start, end)", [] (const std::string& b)
      { return juce::String (juce::CharPointer_UTF8 (b.data()), juce::CharPointer_UTF8 (b.data() + b.size())); } },
    { "String::fromUTF8 (text)", [] (const std::string& b)
      { return juce::String::fromUTF8 (b.c_str()); } },
    { "String::fromUTF8 (text, size)", [] (const std::string& b)
      { return juce::String::fromUTF8 (b.data(), (int) b.size()); } },
    { "String (std::string)", [] (const std::string& b)
      { return juce::String (b); } },
    { "StringRef", [] (const std::string& b)
      { return juce::String (juce::StringRef (b.c_str())); } },
    { "+= char*", [] (const std::string& b)
      { return juce::String ("to ") += b.c_str(); },
      "to " },
    { "<< std::string", [] (const std::string& b)
      {
          juce::String s ("to ");
          s << b;
          return s;
      },
      "to " },
    { "appendCharPointer", [] (const std::string& b)
      {
          juce::String s ("to ");
          s.appendCharPointer (juce::CharPointer_UTF8 (b.data()), juce::CharPointer_UTF8 (b.data() + b.size()));
          return s;
      },
      "to " },
    { "a MemoryBlock's text", [] (const std::string& b)
      { return juce::MemoryBlock (b.data(), b.size()).toString(); } },
};
} // namespace

// Every way of making a String of bytes holds each sequence that JUCE writes as it is and each
// byte that begins none as U+FFFD: text that every reader of the String steps through as written.
TEST (StringsMadeOfBytes, HoldWhatJuceWritesWithEachOtherByteAsTheReplacementCharacter)
{
    for (const auto& making : makings)
    {
        for (const auto& c : bytesCases)
        {
            const auto made = making.make (c.bytes);
            const auto held = made.toStdString();

            EXPECT_EQ (held, making.prefix + c.text) << making.label << ", " << c.label;
            EXPECT_TRUE (isValidUtf8 (held, Utf8Forms::juceString)) << making.label << ", " << c.label;
            EXPECT_EQ (made.length(), juce::String (juce::CharPointer_UTF8 (held.c_str())).length()) << making.label << ", " << c.label;
            EXPECT_EQ (made + "/x", juce::String (juce::CharPointer_UTF8 ((held + "/x").c_str()))) << making.label << ", " << c.label;
        }
    }
}

// The bytes end at the first zero byte, at the size given, or after as many characters as asked
// for, as JUCE's own readers end them; a byte that is replaced counts as one character.
TEST (StringsMadeOfBytes, EndWhereJucesReadersEnd)
{
    const std::string bytes ("a\x80"
                             "b\xc3\xa9"
                             "c\0d",
                             8);

    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (bytes.c_str()), 2).toStdString(), "a" + replaced);
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (bytes.c_str()), 4).toStdString(), "a" + replaced + "b\xc3\xa9");
    EXPECT_EQ (juce::String::fromUTF8 (bytes.data(), 3).toStdString(), "a" + replaced + "b");
    EXPECT_EQ (juce::String::fromUTF8 (bytes.data(), 4).toStdString(), "a" + replaced + "b" + replaced);
    EXPECT_EQ (juce::String::fromUTF8 (bytes.data(), (int) bytes.size()).toStdString(), "a" + replaced + "b\xc3\xa9"
                                                                                                         "c");
    EXPECT_EQ (juce::String (bytes).toStdString(), "a" + replaced + "b\xc3\xa9"
                                                                    "c");

    // A text that is not ended within the characters asked for is read no further than they go.
    const char unended[] { 'a', '\xc3', '\xa9', 'b' };
    EXPECT_EQ (juce::String (juce::CharPointer_UTF8 (unended), 3).toStdString(), "a\xc3\xa9"
                                                                                 "b");
}

namespace
{
juce::String fromUtf16 (std::initializer_list<char16_t> units)
{
    juce::MemoryOutputStream bytes;
    bytes.writeShort ((short) 0xfeff);

    for (auto unit : units)
        bytes.writeShort ((short) unit);

    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getDataSize());
}
} // namespace

// What JUCE writes of UTF-16 and UTF-32 that is no Unicode text (each half of a pair on its own, a
// lone surrogate, as a Windows file name may hold, a value beyond U+10FFFF) stays as written in
// every String remade of it, and goes back to UTF-16 as it came.
TEST (StringsMadeOfBytes, KeepWhatJuceWritesInEveryStringRemadeOfIt)
{
    const auto emoji = fromUtf16 ({ 0xd83d, 0xde00, 'x' });
    EXPECT_EQ (emoji.toStdString(), "\xed\xa0\xbd\xed\xb8\x80x");
    EXPECT_EQ (emoji.upToFirstOccurrenceOf ("x", false, false).toStdString(), "\xed\xa0\xbd\xed\xb8\x80");
    EXPECT_EQ (emoji.substring (1).toStdString(), "\xed\xb8\x80x");
    EXPECT_EQ ((" " + emoji + " ").trim(), emoji);
    auto backToUtf16 = emoji.toUTF16();
    EXPECT_EQ (backToUtf16.getAndAdvance(), (juce::juce_wchar) 0x1f600);
    EXPECT_EQ (backToUtf16.getAndAdvance(), (juce::juce_wchar) 'x');

    const juce::String loneSurrogate (L"a\xd800");
    EXPECT_EQ (loneSurrogate.substring (0, 2).toStdString(), "a\xed\xa0\x80");
    EXPECT_EQ (loneSurrogate.replace ("a", "b").toStdString(), "b\xed\xa0\x80");
    EXPECT_EQ (loneSurrogate.toUTF16()[1], (juce::juce_wchar) 0xd800);

    const juce::juce_wchar beyondUnicode[] { 0x110000, 'x', 0 };
    EXPECT_EQ (juce::String (juce::CharPointer_UTF32 (beyondUnicode)).dropLastCharacters (1).toStdString(), "\xf4\x90\x80\x80");

#if JUCE_WINDOWS
    const juce::File inFolderWithASurrogate (juce::String (L"C:\\a\xd800\\b"));
    EXPECT_EQ (inFolderWithASurrogate.getParentDirectory().getFullPathName(), juce::String (L"C:\\a\xd800"));
#else
    const juce::File inFolderWithASurrogate (juce::String (L"/a\xd800/b"));
    EXPECT_EQ (inFolderWithASurrogate.getParentDirectory().getFullPathName(), juce::String (L"/a\xd800"));
#endif
}

namespace
{
/** A function of String or StringArray that takes the bytes as a StringRef, with bytes that showed
    its fault: JUCE copied them into the String it made, which was then read past its end, stepped
    past their zero byte or before their start, or found its own insertions again without end. */
struct TakingBytes
{
    const char* label;
    const char* bytes;
    std::function<juce::String (juce::StringRef)> take;
};

juce::String asText (bool answer)
{
    return answer ? "true" : "false";
}

const TakingBytes takingBytes[] {
    { "replaceSection", "\xf0", [] (juce::StringRef b)
      { return juce::String ("ab").replaceSection (1, 1, b).substring (2); } },
    { "replace: what is inserted", "\xc2\x81\x81X", [] (juce::StringRef b)
      { return juce::String ("X").replace ("X", b); } },
    { "replace: what is replaced", "a\xf0", [] (juce::StringRef b)
      { return juce::String (juce::CharPointer_UTF8 ("xa\xef\xbf\xbdy")).replace (b, "z"); } },
    { "replaceFirstOccurrenceOf", "\xf0", [] (juce::StringRef b)
      { return juce::String ("ab").replaceFirstOccurrenceOf ("b", b).substring (2); } },
    { "repeatedString", "\xf0", [] (juce::StringRef b)
      { return juce::String::repeatedString (b, 3).substring (3); } },
    { "joinIntoString", "\xf0", [] (juce::StringRef b)
      { return juce::StringArray ("a", "b", "c").joinIntoString (b).substring (4); } },
    { "replaceCharacters", "a\x80", [] (juce::StringRef b)
      { return juce::String ("xa").replaceCharacters (b, "bc"); } },
    { "endsWith", "\x80", [] (juce::StringRef b)
      { return asText (juce::String ("a").endsWith (b)); } },
    { "endsWithIgnoreCase", "\x80", [] (juce::StringRef b)
      { return asText (juce::String ("a").endsWithIgnoreCase (b)); } },
    { "trimCharactersAtStart", "a\x80", [] (juce::StringRef b)
      { return juce::String ("a").trimCharactersAtStart (b); } },
    { "removeCharacters", "\x80", [] (juce::StringRef b)
      { return juce::String ("ab").removeCharacters (b); } },
    { "addTokens", "a\xe2\x80", [] (juce::StringRef b)
      { return juce::StringArray::fromTokens (b, "\xc2\x80", "").joinIntoString ("|"); } },
    { "addTokens: the break characters", "\xe2\x80", [] (juce::StringRef b)
      { return juce::StringArray::fromTokens ("a\xc2\x80", b, "").joinIntoString ("|"); } },
};

/** What take gives, where the sanitizer build sees every byte read; on Linux in a process of its
    own with a time limit, so that a loop fails the test. Nothing when it had not ended. */
std::optional<std::string> taken (const TakingBytes& taking, juce::StringRef bytes)
{
    const auto take = [&]
    { return taking.take (bytes).toStdString(); };

#if JUCE_LINUX
    return resultWithinTimeLimit (take);
#else
    return take();
#endif
}
} // namespace

// Each takes bytes that are not as JUCE writes them as the String made of them, as a String's own
// readers can step through it: the same result, in bounds and at an end.
TEST (StringsMadeOfBytes, AreTakenAsTheStringMadeOfThemByEveryFunctionThatTakesThem)
{
    for (const auto& taking : takingBytes)
    {
        const juce::String madeOfThem (juce::CharPointer_UTF8 (taking.bytes));
        const auto result = taken (taking, juce::StringRef (taking.bytes));

        EXPECT_TRUE (result.has_value()) << taking.label << ": it did not end, or ended badly";
        EXPECT_EQ (result, taken (taking, madeOfThem)) << taking.label;
        EXPECT_TRUE (isValidUtf8 (result.value_or (""), Utf8Forms::juceString)) << taking.label;
    }

    // Appending with a count goes through JUCE's own reader and writer (a template in its header):
    // it keeps no byte that they would step through otherwise.
    juce::String appended ("to ");
    appended.appendCharPointer (juce::CharPointer_UTF8 ("\xf8\x88\x80\x80\xc1\xbf\xe2\x82"), 10);
    EXPECT_TRUE (isValidUtf8 (appended.toStdString(), Utf8Forms::juceString));
}
