/*
 * Screens raw JSON bytes before JUCE's parser sees them. parseScreenedJson refuses text that is
 * not valid UTF-8; after that, a recursive-descent reader walks the grammar. The reader refuses
 * deep nesting, too many object members, integer parts beyond the signed 64-bit range and long
 * exponents. While it reads, it builds a copy of the text in which escaped surrogates become the
 * UTF-8 bytes of the characters they encode; spans without such an escape are appended only when
 * the next replacement or the end is reached. The copy goes to juce::JSON::parse only when exactly
 * one value and nothing but whitespace was read, and any refusal yields a void var. Two helpers
 * then read parsed values: one gives a scalar's text, the other limits a number to an integer
 * range.
 */
#include "JsonScreen.h"

#include "processor/Utf8Text.h"

#include <cmath>
#include <string>
#include <string_view>

namespace
{
// So "1e999" passes and "1e1000" is refused.
constexpr size_t maximumExponentDigits = 3;

// The largest integer part JUCE's parser can gather in its 64-bit accumulator. It does so for a
// number with a fraction or an exponent too, before it reads that number again as a double.
constexpr std::string_view largestIntegerPart ("9223372036854775807");

/*  Walks the text by the JSON grammar, and copies it for the parser on the way: unchanged, except
    that escaped surrogates are turned into the characters they stand for.
*/
class JsonScreenReader
{
public:
    // depthLeft counts down on each open bracket from the limit's maximum depth.
    JsonScreenReader (std::string_view textToRead, JsonLimits limitsToUse)
        : text (textToRead)
        , limits (limitsToUse)
        , depthLeft (limitsToUse.maximumDepth)
    {
        // The copy never outgrows the input: a 6-byte lone escape becomes 3 bytes of U+FFFD and a
        // 12-byte pair becomes 4 bytes, so one reservation is enough.
        copy.reserve (text.size());
    }

    bool readDocument()
    {
        // readValue has already skipped trailing whitespace, so any other byte after the one value
        // refuses the document.
        if (! readValue() || position != text.size())
            return false;

        // Appends everything after the last replacement, or the whole text when nothing was
        // replaced.
        copy.append (text.substr (copiedUpTo));
        return true;
    }

    const std::string& screenedText() const { return copy; }

private:
    // Bytes are read as unsigned, so a byte of 0x80 or more is never mistaken for the end marker
    // -1.
    int peek() const { return position < text.size() ? (unsigned char) text[position] : -1; }

    bool match (char c)
    {
        if (peek() != (unsigned char) c)
            return false;

        ++position;
        return true;
    }

    bool matchWord (std::string_view word)
    {
        // substr stops at the end of the text, so a cut-off word such as "tru" compares unequal
        // instead of reading past the end.
        if (text.substr (position, word.size()) != word)
            return false;

        position += word.size();
        return true;
    }

    void skipWhitespace()
    {
        while (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r')
            ++position;
    }

    size_t skipDigits()
    {
        const auto start = position;

        while (peek() >= '0' && peek() <= '9')
            ++position;

        return position - start;
    }

    bool readValue()
    {
        skipWhitespace();

        bool ok = false;

        // Anything else, including the end of the text or a stray byte, goes to readNumber, which
        // refuses it because no digit follows.
        switch (peek())
        {
            case '{': ok = readContainer ('}', true); break;
            case '[': ok = readContainer (']', false); break;
            case '"': ok = readString(); break;
            case 't': ok = matchWord ("true"); break;
            case 'f': ok = matchWord ("false"); break;
            case 'n': ok = matchWord ("null"); break;
            default: ok = readNumber(); break;
        }

        skipWhitespace();
        return ok;
    }

    bool readContainer (char closing, bool isObject)
    {
        // With a maximum depth of 2, the third nested bracket drives depthLeft to -1 and fails.
        // depthLeft is restored only on success, since any failure ends the whole read.
        if (--depthLeft < 0)
            return false;

        ++position;
        skipWhitespace();

        if (! match (closing))
        {
            int members = 0;

            do
            {
                if (isObject)
                {
                    skipWhitespace();

                    // A member is counted before its key is read, so with a limit of 2 the third
                    // key is refused.
                    if (++members > limits.maximumMembersPerObject || ! readString())
                        return false;

                    skipWhitespace();

                    if (! match (':'))
                        return false;
                }

                if (! readValue())
                    return false;
            } while (match (','));

            if (! match (closing))
                return false;
        }

        ++depthLeft;
        return true;
    }

    bool readNumber()
    {
        // The minus is optional. A lone "-" then reaches the digit check with no digits and is
        // refused.
        match ('-');

        if (match ('0'))
        {
            // A leading zero may not be followed by another digit, so "01" is refused while "0.5"
            // passes.
            if (peek() >= '0' && peek() <= '9')
                return false;
        }
        else
        {
            const auto start = position;
            const auto digits = text.substr (start, skipDigits());

            // At equal length a string comparison of digits orders them as numbers:
            // "9223372036854775808" is greater and refused, while "9223372036854775807" passes.
            // The sign is not counted, so "-9223372036854775808" is refused too.
            if (digits.empty() || digits.size() > largestIntegerPart.size()
                || (digits.size() == largestIntegerPart.size() && digits > largestIntegerPart))
                return false;
        }

        // A point needs at least one digit after it, so "1." is refused.
        if (match ('.') && skipDigits() == 0)
            return false;

        if (match ('e') || match ('E'))
        {
            // An optional sign, then one to three digits.
            if (! match ('+'))
                match ('-');

            const auto digits = skipDigits();

            if (digits == 0 || digits > maximumExponentDigits)
                return false;
        }

        return true;
    }

    bool readString()
    {
        if (! match ('"'))
            return false;

        for (;;)
        {
            const auto c = peek();

            // This also catches the end of the text (-1), so an unterminated string fails, as do
            // raw control bytes including zero.
            if (c < 0x20)
                return false;

            ++position;

            if (c == '"')
                return true;

            // Other bytes, including multi-byte UTF-8, pass unchecked because the whole text was
            // validated before the walk.
            if (c == '\\')
            {
                if (! readEscape())
                    return false;
            }
        }
    }

    // After the backslash. Besides JSON's own escapes "\a", which JUCE writes for the bell character.
    bool readEscape()
    {
        const auto c = peek();
        // The reader advances even at the end of the text; every later peek then returns -1 and
        // the escape fails.
        ++position;

        if (c != 'u')
            return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't' || c == 'a';

        // The backslash and the 'u' lie just before the current position.
        const auto escapeStart = position - 2;
        const auto unit = readHex4();

        if (unit < 0)
            return false;

        // Escapes outside the surrogate range are left in the text as written.
        if (unit < 0xd800 || unit > 0xdfff)
            return true;

        // A lone low surrogate, or a high one without a low partner, is replaced by U+FFFD.
        auto codePoint = (juce::juce_wchar) 0xfffd;

        if (unit <= 0xdbff && text.substr (position, 2) == "\\u")
        {
            const auto afterFirst = position;
            position += 2;
            const auto second = readHex4();

            if (second >= 0xdc00 && second <= 0xdfff)
                codePoint = (juce::juce_wchar) (0x10000 + ((unit - 0xd800) << 10) + (second - 0xdc00));
            else
                position = afterFirst; // the next escape is read on its own
        }

        replace (escapeStart, codePoint);
        return true;
    }

    int readHex4()
    {
        int value = 0;

        for (int i = 0; i < 4; ++i, ++position)
        {
            // jmax turns the end-of-text -1 into 0, which is not a hex digit, so a short escape
            // fails.
            const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) juce::jmax (0, peek()));

            if (digit < 0)
                return -1;

            // Four hex digits fit in 16 bits, so the value is 0 to 0xFFFF.
            value = (value << 4) | digit;
        }

        return value;
    }

    // Copies what was read before the escape at start, then the character in UTF-8 in its place.
    void replace (size_t start, juce::juce_wchar codePoint)
    {
        copy.append (text.substr (copiedUpTo, start - copiedUpTo));

        char utf8[4] = {};
        // Four bytes hold the UTF-8 form of any code point up to U+10FFFF.
        const auto length = juce::CharPointer_UTF8 (utf8).getBytesRequiredFor (codePoint);
        juce::CharPointer_UTF8 (utf8).write (codePoint);
        copy.append (utf8, length);

        // position lies after the consumed escape or pair; when the second escape was rewound, it
        // lies after the first, so the second is copied later as written or replaced on its own.
        copiedUpTo = position;
    }

    // A view only: the caller's bytes must outlive the reader.
    std::string_view text;
    JsonLimits limits;
    size_t position = 0;
    int depthLeft;
    std::string copy;
    size_t copiedUpTo = 0;
};
} // namespace

juce::var parseScreenedJson (const void* data, size_t sizeInBytes, JsonLimits limits)
{
    if (data == nullptr)
        return {};

    // Outside a string the grammar takes ASCII only, so once the whole text is well-formed UTF-8
    // the reader need not look into multi-byte sequences.
    const std::string_view text (static_cast<const char*> (data), sizeInBytes);

    if (! isValidUtf8 (text))
        return {};

    JsonScreenReader reader (text, limits);

    if (! reader.readDocument())
        return {};

    const auto& screened = reader.screenedText();
    // JUCE still gives its own verdict on the syntax of the screened copy.
    return juce::JSON::parse (juce::String::fromUTF8 (screened.data(), (int) screened.size()));
}

juce::String jsonValueText (const juce::var& value)
{
    return value.isArray() || value.isObject() ? juce::String() : value.toString();
}

juce::int64 toLimitedInteger (const juce::var& value, juce::int64 lowest, juce::int64 highest)
{
    // Integers and booleans are clamped directly; true counts as 1.
    if (value.isInt() || value.isInt64() || value.isBool())
        return juce::jlimit (lowest, highest, static_cast<juce::int64> (value));

    const auto number = static_cast<double> (value);

    // NaN counts as 0 clamped into range, so with limits 5 to 10 it gives 5.
    if (std::isnan (number))
        return juce::jlimit (lowest, highest, (juce::int64) 0);

    // Comparing as doubles before converting avoids the undefined conversion of an out-of-range
    // double. The largest int64 rounds up to 2^63 as a double, so a value equal to 2^63 returns
    // highest here.
    if (number <= (double) lowest)
        return lowest;

    if (number >= (double) highest)
        return highest;

    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return (juce::int64) number;
}
