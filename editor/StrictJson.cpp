/*
 * Checks that bytes form exactly one JSON value, using a recursive-descent reader that validates
 * and builds nothing. readDocument starts the walk through readValue, which dispatches on the
 * first byte to containers, strings, literals or numbers. depthLeft counts down on every open
 * bracket and refuses once it drops below zero. Integer parts are limited to 18 digits and
 * exponents to 3, and the bytes of non-ASCII characters inside strings must be well-formed UTF-8.
 * isStrictJson makes a fresh reader per call, so no state is shared between calls.
 */
#include "StrictJson.h"

namespace
{
// Any 18-digit integer is below 2^63 - 1, which has 19 digits, so every accepted integer part fits
// in 64 bits.
constexpr size_t maximumIntegerDigits = 18;
constexpr size_t maximumExponentDigits = 3;

class StrictJsonReader
{
public:
    StrictJsonReader (std::string_view textToRead, int maximumDepth)
        : text (textToRead)
        , depthLeft (maximumDepth)
    {
    }

    bool readDocument()
    {
        // Trailing whitespace was skipped by readValue, so any other byte left over refuses the
        // text.
        return readValue() && position == text.size();
    }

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

        switch (peek())
        {
            case '{': ok = readContainer ('}', true); break;
            case '[': ok = readContainer (']', false); break;
            case '"': ok = readString(); break;
            case 't': ok = matchWord ("true"); break;
            case 'f': ok = matchWord ("false"); break;
            case 'n': ok = matchWord ("null"); break;
            // Anything else, including the end of the text, reaches readNumber and is refused
            // because it has no digits.
            default: ok = readNumber(); break;
        }

        skipWhitespace();
        return ok;
    }

    bool readContainer (char closing, bool isObject)
    {
        // With a maximum depth of 8, the ninth nested bracket fails.
        if (--depthLeft < 0)
            return false;

        ++position;
        skipWhitespace();

        if (!match (closing))
        {
            do
            {
                if (isObject)
                {
                    skipWhitespace();

                    if (!readString())
                        return false;

                    skipWhitespace();

                    if (!match (':'))
                        return false;
                }

                if (!readValue())
                    return false;
            } while (match (','));

            // After a comma another value must follow, so a trailing comma as in "[1,]" fails.
            if (!match (closing))
                return false;
        }

        ++depthLeft;
        return true;
    }

    bool readNumber()
    {
        // The minus is optional; a lone "-" is then refused because it has no digits.
        match ('-');

        if (match ('0'))
        {
            // A leading zero may not be followed by another digit, so "01" fails.
            if (peek() >= '0' && peek() <= '9')
                return false;
        }
        else
        {
            const auto digits = skipDigits();

            // A 19-digit integer part is refused even when its value would fit in 64 bits.
            if (digits == 0 || digits > maximumIntegerDigits)
                return false;
        }

        // A point needs a digit after it, so "1." is refused.
        if (match ('.') && skipDigits() == 0)
            return false;

        if (match ('e') || match ('E'))
        {
            if (!match ('+'))
                match ('-');

            const auto digits = skipDigits();

            if (digits == 0 || digits > maximumExponentDigits)
                return false;
        }

        return true;
    }

    bool readString()
    {
        if (!match ('"'))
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

            if (c == '\\')
            {
                if (!readEscape())
                    return false;
            }
            else if (c >= 0x80 && !readUtf8Continuation (c))
            {
                return false;
            }
        }
    }

    bool readEscape()
    {
        const auto c = peek();
        // The reader advances even at the end of the text; later peeks then return -1 and fail.
        ++position;

        if (c == 'u')
        {
            // Only the presence of four hex digits is checked; their value is not examined.
            for (int i = 0; i < 4; ++i, ++position)
                if (!isHexDigit (peek()))
                    return false;

            return true;
        }

        // Only JSON's own escape letters are accepted; any other letter refuses the string.
        return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
    }

    static bool isHexDigit (int c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // The bytes after a lead byte, with the ranges of the Unicode standard's table of well-formed
    // sequences: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool readUtf8Continuation (int lead)
    {
        int count = 0, low = 0x80, high = 0xbf;

        // Examples: after 0xe0 the next byte must be 0xa0 to 0xbf, which refuses the overlong e0
        // 80 80; after 0xed it must be at most 0x9f, which keeps out surrogates; after 0xf4 it
        // must be at most 0x8f, which keeps out anything above U+10FFFF.
        if (lead >= 0xc2 && lead <= 0xdf)
            count = 1;
        else if (lead == 0xe0)
            count = 2, low = 0xa0;
        else if (lead == 0xed)
            count = 2, high = 0x9f;
        else if (lead >= 0xe1 && lead <= 0xef)
            count = 2;
        else if (lead == 0xf0)
            count = 3, low = 0x90;
        else if (lead == 0xf4)
            count = 3, high = 0x8f;
        else if (lead >= 0xf1 && lead <= 0xf3)
            count = 3;
        else
            return false;

        // Only the first continuation byte uses the narrowed range; the rest use 0x80 to 0xbf.
        for (int i = 0; i < count; ++i, low = 0x80, high = 0xbf)
        {
            const auto c = peek();

            // The end of the text (-1) is below every low bound, so a cut-off sequence fails.
            if (c < low || c > high)
                return false;

            ++position;
        }

        return true;
    }

    std::string_view text;
    size_t position = 0;
    int depthLeft;
};
} // namespace

bool isStrictJson (std::string_view text, int maximumDepth)
{
    return StrictJsonReader (text, maximumDepth).readDocument();
}
