#include "common/Utf8Text.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <functional>

/*  Strings made of bytes that are taken for UTF-8, whatever they hold: file and folder names, the
    working folder, the program's path and variables reach JUCE's String that way on Linux. JUCE
    sized such a String by decoding the bytes, where a byte that decodes to 0 ended the count, and
    then copied them to their real end, past the allocation (cmake/JuceCoreStrings.patch). Each
    byte that begins no well-formed sequence now becomes U+FFFD. The sanitizer build sees every byte
    written and read.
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
    { "a surrogate", "\xed\xa0\x80x", replaced + replaced + replaced + "x" },
    { "beyond U+10FFFF", "\xf4\x90\x80\x80x", replaced + replaced + replaced + replaced + "x" },
    { "a five-byte form", "/\xf8\x88\x80\x80\x80/x", "/" + replaced + replaced + replaced + replaced + replaced + "/x" },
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

// Every way of making a String of bytes holds each well-formed sequence as it is and each byte
// that begins none as U+FFFD: valid UTF-8 that every reader of the String can step through.
TEST (StringsMadeOfBytes, HoldUtf8WithEachByteThatIsNotAsTheReplacementCharacter)
{
    for (const auto& making : makings)
    {
        for (const auto& c : bytesCases)
        {
            const auto made = making.make (c.bytes);
            const auto held = made.toStdString();

            EXPECT_EQ (held, making.prefix + c.text) << making.label << ", " << c.label;
            EXPECT_TRUE (isValidUtf8 (held)) << making.label << ", " << c.label;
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
