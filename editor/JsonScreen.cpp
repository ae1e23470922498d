#include "JsonScreen.h"

#include <optional>
#include <string_view>

namespace
{
using Bytes = const unsigned char*;

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, and no zero byte, which
// would cut the text short without the parser knowing.
bool isValidUtf8WithoutZero (Bytes text, size_t size)
{
    size_t i = 0;

    while (i < size)
    {
        const auto lead = text[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        unsigned char low = 0x80, high = 0xbf; // the allowed range of the first continuation byte

        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            low = lead == 0xe0 ? 0xa0 : 0x80;
            high = lead == 0xed ? 0x9f : 0xbf;
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            low = lead == 0xf0 ? 0x90 : 0x80;
            high = lead == 0xf4 ? 0x8f : 0xbf;
        }
        else
            return false;

        if (size - i <= (size_t) extra)
            return false;

        if (text[i + 1] < low || text[i + 1] > high)
            return false;

        for (int k = 2; k <= extra; ++k)
            if ((text[i + (size_t) k] & 0xc0) != 0x80)
                return false;

        i += (size_t) extra + 1;
    }

    return true;
}

bool isAsciiWhitespace (unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool isDigit (unsigned char c) { return c >= '0' && c <= '9'; }

std::optional<juce::uint32> hexValueOf4 (Bytes text, size_t size, size_t at)
{
    if (size < at + 4)
        return {};

    juce::uint32 value = 0;

    for (size_t k = at; k < at + 4; ++k)
    {
        const auto digit = juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) text[k]);

        if (digit < 0)
            return {};

        value = (value << 4) | (juce::uint32) digit;
    }

    return value;
}

bool isHighSurrogate (juce::uint32 u) { return u >= 0xd800 && u <= 0xdbff; }
bool isLowSurrogate (juce::uint32 u) { return u >= 0xdc00 && u <= 0xdfff; }

// Digits that the parser accumulates into a 64-bit integer must not exceed its range; the
// exponent of a number goes into an int.
bool isDigitRunSafe (Bytes text, size_t start, size_t end)
{
    const auto before = start > 0 ? text[start - 1] : (unsigned char) 0;
    const auto beforeSign = start > 1 ? text[start - 2] : (unsigned char) 0;

    if (before == '.')
        return true;

    if (before == 'e' || before == 'E' || ((before == '+' || before == '-') && (beforeSign == 'e' || beforeSign == 'E')))
        return end - start <= 9;

    while (start < end && text[start] == '0')
        ++start;

    const std::string_view digits (reinterpret_cast<const char*> (text + start), end - start);
    constexpr std::string_view largest ("9223372036854775807");

    return digits.size() < largest.size() || (digits.size() == largest.size() && digits <= largest);
}

void appendUtf8 (juce::MemoryOutputStream& out, juce::uint32 codePoint)
{
    out.appendUTF8Char ((juce::juce_wchar) codePoint);
}

std::optional<juce::String> screen (Bytes text, size_t size)
{
    if (size >= 3 && text[0] == 0xef && text[1] == 0xbb && text[2] == 0xbf)
    {
        text += 3;
        size -= 3;
    }

    if (!isValidUtf8WithoutZero (text, size))
        return {};

    juce::MemoryOutputStream out (size + 1);
    int depth = 0, memberCount = 0;
    unsigned char quote = 0;
    size_t i = 0;

    while (i < size)
    {
        const auto c = text[i];

        if (quote != 0)
        {
            if (c == quote)
                quote = 0;

            if (c != '\\')
            {
                out.writeByte ((char) c);
                ++i;
                continue;
            }

            if (i + 1 == size)
                return {};

            if (text[i + 1] != 'u')
            {
                out.write (text + i, 2);
                i += 2;
                continue;
            }

            const auto unit = hexValueOf4 (text, size, i + 2);

            if (!unit)
                return {};

            if (isHighSurrogate (*unit) && size >= i + 12 && text[i + 6] == '\\' && text[i + 7] == 'u')
            {
                if (const auto second = hexValueOf4 (text, size, i + 8); second && isLowSurrogate (*second))
                {
                    appendUtf8 (out, 0x10000 + ((*unit - 0xd800) << 10) + (*second - 0xdc00));
                    i += 12;
                    continue;
                }
            }

            if (isHighSurrogate (*unit) || isLowSurrogate (*unit))
                appendUtf8 (out, 0xfffd);
            else
                out.write (text + i, 6);

            i += 6;
            continue;
        }

        if (c == '"' || c == '\'')
            quote = c;
        else if ((c == '{' || c == '[') && ++depth > maximumJsonNestingDepth)
            return {};
        else if (c == '}' || c == ']')
            --depth;
        else if (c == ':' && ++memberCount > maximumJsonMemberCount)
            return {};
        else if (c == '-')
        {
            auto next = i + 1;

            while (next < size && isAsciiWhitespace (text[next]))
                ++next;

            if (next == size || !isDigit (text[next]))
                return {};
        }
        else if (isDigit (c))
        {
            auto end = i;

            while (end < size && isDigit (text[end]))
                ++end;

            if (!isDigitRunSafe (text, i, end))
                return {};

            out.write (text + i, end - i);
            i = end;
            continue;
        }

        out.writeByte ((char) c);
        ++i;
    }

    return out.toUTF8();
}
} // namespace

juce::var parseScreenedJson (const void* data, size_t sizeInBytes)
{
    if (data == nullptr)
        return {};

    if (const auto text = screen (static_cast<Bytes> (data), sizeInBytes))
        return juce::JSON::parse (*text);

    return {};
}
