#include "common/JsonScreen.h"

#include "common/NumberText.h"
#include "common/Utf8Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <unordered_set>

namespace
{
// Exponents of up to three digits are handed on as they are. JUCE's parser gathers an exponent's
// digits in an int, which ten of them overflow.
constexpr size_t maximumExponentDigits = 3;

// The largest integer part JUCE's parser can gather in its 64-bit accumulator. It does so for a
// number with a fraction or an exponent too, before it reads that number again as a double.
constexpr std::string_view largestIntegerPart ("9223372036854775807");

bool isBeyondIntegerRange (std::string_view integerDigits)
{
    return integerDigits.size() > largestIntegerPart.size()
           || (integerDigits.size() == largestIntegerPart.size() && integerDigits > largestIntegerPart);
}

/*  A number that JUCE's parser would overflow on, written in a form it reads safely as a double of
    the same value: the first significant digit, a point and the next twenty digits (more than a
    double holds), and the exponent, held within -999 to 999: any double is infinite or zero long
    before that, as the number itself would be.
*/
std::string safeNumberText (bool negative, std::string_view integerDigits, std::string_view fractionDigits,
                            bool negativeExponent, std::string_view exponentDigits)
{
    const auto digits = std::string (integerDigits) + std::string (fractionDigits);
    const auto first = digits.find_first_not_of ('0');

    if (first == std::string::npos)
        return negative ? "-0.0" : "0.0";

    constexpr juce::int64 exponentLimit = 999;
    juce::int64 exponent = 0;

    // Kept far below the 64-bit range, where every exponent is held at the limit alike.
    for (const auto digit : exponentDigits)
        exponent = std::min (exponent * 10 + (digit - '0'), (juce::int64) 1000000000);

    exponent = (negativeExponent ? -exponent : exponent) + (juce::int64) integerDigits.size() - (juce::int64) first - 1;

    std::string text (negative ? "-" : "");
    text += digits[first];

    if (const auto rest = std::string_view (digits).substr (first + 1, 20); ! rest.empty())
        text.append (".").append (rest);

    return text + "e" + std::to_string (juce::jlimit (-exponentLimit, exponentLimit, exponent));
}

/*  Walks the text by the JSON grammar, and copies it for the parser on the way: unchanged, except
    that escaped surrogates are turned into the characters they stand for and numbers out of the
    parser's range into a form that it reads safely.
*/
class JsonScreenReader
{
public:
    JsonScreenReader (std::string_view textToRead, JsonLimits limitsToUse)
        : text (textToRead)
        , limits (limitsToUse)
        , depthLeft (limitsToUse.maximumDepth)
    {
        copy.reserve (text.size());
    }

    bool readDocument()
    {
        if (! readValue() || position != text.size())
            return false;

        copy.append (text.substr (copiedUpTo));
        return true;
    }

    const std::string& screenedText() const { return copy; }

private:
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

    std::string_view readDigits()
    {
        const auto start = position;

        while (peek() >= '0' && peek() <= '9')
            ++position;

        return text.substr (start, position - start);
    }

    bool readValue()
    {
        skipWhitespace();

        bool ok = false;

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

    // An object whose keys repeat is refused: JUCE's parser keeps only the last value, so a hand
    // edit or a merge that left an older line behind would silently win over the newer one. A member
    // whose key is empty is left out of the copy: JUCE's parser cannot name it and would refuse the
    // whole text.
    bool readContainer (char closing, bool isObject)
    {
        if (--depthLeft < 0)
            return false;

        ++position;
        skipWhitespace();

        if (! match (closing))
        {
            std::unordered_set<std::string> keys;
            int members = 0;
            bool keptAny = false;
            auto memberStart = markHere();

            for (;;)
            {
                std::string key;

                if (isObject)
                {
                    skipWhitespace();

                    if (++members > limits.maximumMembersPerObject || ! readString (&key))
                        return false;

                    skipWhitespace();

                    if (! match (':'))
                        return false;
                }

                if (! readValue())
                    return false;

                if (isObject && key.empty())
                {
                    // Left out with the comma before it, or, while nothing is kept before it, with
                    // the comma after it.
                    if (! keptAny && match (','))
                    {
                        dropSince (memberStart);
                        memberStart = markHere();
                        continue;
                    }

                    dropSince (memberStart);
                }
                else
                {
                    if (isObject && ! keys.insert (key).second)
                        return false;

                    keptAny = true;
                }

                if (peek() != ',')
                    break;

                memberStart = markHere();
                ++position;
            }

            if (! match (closing))
                return false;
        }

        ++depthLeft;
        return true;
    }

    bool readNumber()
    {
        const auto start = position;
        const auto negative = match ('-');
        const auto integerDigits = readDigits();

        if (integerDigits.empty() || (integerDigits.size() > 1 && integerDigits[0] == '0'))
            return false;

        std::string_view fractionDigits, exponentDigits;
        bool negativeExponent = false;

        if (match ('.'))
        {
            fractionDigits = readDigits();

            if (fractionDigits.empty())
                return false;
        }

        if (match ('e') || match ('E'))
        {
            negativeExponent = match ('-');

            if (! negativeExponent)
                match ('+');

            exponentDigits = readDigits();

            if (exponentDigits.empty())
                return false;
        }

        if (isBeyondIntegerRange (integerDigits) || exponentDigits.size() > maximumExponentDigits)
            replace (start, safeNumberText (negative, integerDigits, fractionDigits, negativeExponent, exponentDigits));

        return true;
    }

    // Reads a text in quotes; its characters, escapes undone, go to decoded when one is given.
    bool readString (std::string* decoded = nullptr)
    {
        if (! match ('"'))
            return false;

        for (;;)
        {
            const auto c = peek();

            if (c < 0x20)
                return false;

            ++position;

            if (c == '"')
                return true;

            if (c == '\\')
            {
                const auto character = readEscape();

                if (character < 0)
                    return false;

                if (decoded != nullptr)
                    appendUtf8 (*decoded, (juce::juce_wchar) character);
            }
            else if (decoded != nullptr)
            {
                decoded->push_back ((char) c);
            }
        }
    }

    // After the backslash: the character the escape stands for, or -1 when it is none. Besides
    // JSON's own escapes "\a", which JUCE writes for the bell character.
    int readEscape()
    {
        const auto c = peek();
        ++position;

        switch (c)
        {
            case '"':
            case '\\':
            case '/': return c;
            case 'a': return '\a';
            case 'b': return '\b';
            case 'f': return '\f';
            case 'n': return '\n';
            case 'r': return '\r';
            case 't': return '\t';
            case 'u': break;
            default: return -1;
        }

        const auto escapeStart = position - 2;
        const auto unit = readHex4();

        if (unit < 0xd800 || unit > 0xdfff)
            return unit;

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

        std::string utf8;
        appendUtf8 (utf8, codePoint);
        replace (escapeStart, utf8);
        return (int) codePoint;
    }

    static void appendUtf8 (std::string& target, juce::juce_wchar character)
    {
        char utf8[4] = {};
        juce::CharPointer_UTF8 (utf8).write (character);
        target.append (utf8, juce::CharPointer_UTF8::getBytesRequiredFor (character));
    }

    int readHex4()
    {
        int value = 0;

        for (int i = 0; i < 4; ++i, ++position)
        {
            const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) juce::jmax (0, peek()));

            if (digit < 0)
                return -1;

            value = (value << 4) | digit;
        }

        return value;
    }

    // Copies what was read up to here, and returns where the copy stands.
    size_t markHere()
    {
        copy.append (text.substr (copiedUpTo, position - copiedUpTo));
        copiedUpTo = position;
        return copy.size();
    }

    // Leaves what was read since the mark out of the copy.
    void dropSince (size_t mark)
    {
        copy.resize (mark);
        copiedUpTo = position;
    }

    // Copies what was read before start, then the replacement in place of the text from start up
    // to the position reached.
    void replace (size_t start, std::string_view replacement)
    {
        copy.append (text.substr (copiedUpTo, start - copiedUpTo));
        copy.append (replacement);
        copiedUpTo = position;
    }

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
    return juce::JSON::parse (juce::String::fromUTF8 (screened.data(), (int) screened.size()));
}

juce::String jsonValueText (const juce::var& value)
{
    return value.isArray() || value.isObject() ? juce::String() : value.toString();
}

juce::int64 toLimitedInteger (const juce::var& value, juce::int64 lowest, juce::int64 highest)
{
    if (value.isInt() || value.isInt64() || value.isBool())
        return juce::jlimit (lowest, highest, static_cast<juce::int64> (value));

    // A numeric text is read by JUCE's number reader, which an overlong exponent overflows.
    const auto number = value.isString() ? readNumberText (value.toString()) : static_cast<double> (value);

    if (std::isnan (number))
        return juce::jlimit (lowest, highest, (juce::int64) 0);

    if (number <= (double) lowest)
        return lowest;

    if (number >= (double) highest)
        return highest;

    return (juce::int64) number;
}
