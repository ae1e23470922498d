#include "processor/StateText.h"

#include <algorithm>
#include <array>

namespace
{
// JUCE's XML parser reads a character reference up to its ';' and then steps over the character
// that ended it, so a reference that breaks off makes it step over whatever follows, the end of
// the text included. It also stops counting at 8 hexadecimal or 12 decimal digits and reads a
// longer reference as another character, and it turns a reference to a character at which its
// strings end (zero, or a number beyond Unicode) into the end of the value, so the next save would
// cut the value there. Any other entity it takes, up to the next ';', for text to parse as XML.
constexpr size_t longestHexReference = 8;
constexpr size_t longestDecimalReference = 12;
constexpr unsigned long lastCodePoint = 0x10ffff;

// Elements nest no deeper than there are elements, so the open ones fit in a fixed list.
using OpenElements = std::array<std::string_view, maximumStateElementCount>;

// ASCII alone, by value: the C library's classes follow the locale.
bool isDigit (char c)
{
    return c >= '0' && c <= '9';
}

char toLower (char c)
{
    return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c;
}

bool isLetter (char c)
{
    return toLower (c) >= 'a' && toLower (c) <= 'z';
}

int hexDigitValue (char c)
{
    if (isDigit (c))
        return c - '0';

    return toLower (c) >= 'a' && toLower (c) <= 'f' ? toLower (c) - 'a' + 10 : -1;
}

bool isNameCharacter (char c)
{
    return isLetter (c) || isDigit (c) || c == '_' || c == ':' || c == '.' || c == '-';
}

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool isAllowedCodePoint (unsigned long codePoint)
{
    return codePoint != 0 && codePoint <= lastCodePoint && ! (codePoint >= 0xd800 && codePoint <= 0xdfff);
}

class StateTextScanner
{
public:
    explicit StateTextScanner (std::string_view textToScan)
        : text (textToScan)
    {
    }

    bool isWellFormed()
    {
        if (skip ("<?xml"))
        {
            const auto declarationEnd = rest().find ("?>");

            if (declarationEnd == std::string_view::npos || rest().substr (0, declarationEnd).find ('<') != std::string_view::npos)
                return false;

            position += declarationEnd + 2;
        }

        skipBlanks();

        if (! readStartTag())
            return false;

        while (openCount > 0)
        {
            if (! skipCharacterData())
                return false;

            if (skip ("</"))
            {
                const auto name = readName();
                skipBlanks();

                if (! skip (">") || name != open[openCount - 1])
                    return false;

                --openCount;
            }
            else if (! readStartTag())
            {
                return false;
            }
        }

        skipBlanks();
        return position == text.size();
    }

private:
    std::string_view rest() const { return text.substr (position); }

    bool skip (std::string_view expected)
    {
        if (rest().substr (0, expected.size()) != expected)
            return false;

        position += expected.size();
        return true;
    }

    bool skipBlanks()
    {
        const auto start = position;

        while (position < text.size() && isBlank (text[position]))
            ++position;

        return position > start;
    }

    std::string_view readName()
    {
        const auto start = position;

        while (position < text.size() && isNameCharacter (text[position]))
            ++position;

        return text.substr (start, position - start);
    }

    // '<', a name, attributes, then "/>" or '>'; an element left open is pushed.
    bool readStartTag()
    {
        if (! skip ("<"))
            return false;

        const auto name = readName();

        if (name.empty() || ++elementCount > maximumStateElementCount)
            return false;

        for (;;)
        {
            const auto blanksBefore = skipBlanks();

            if (skip ("/>"))
                return true;

            if (skip (">"))
            {
                open[openCount++] = name;
                return true;
            }

            if (! blanksBefore || ! readAttribute())
                return false;
        }
    }

    bool readAttribute()
    {
        if (readName().empty())
            return false;

        skipBlanks();

        if (! skip ("="))
            return false;

        skipBlanks();

        if (position == text.size() || (text[position] != '"' && text[position] != '\''))
            return false;

        const auto quote = text[position++];
        return skipText (quote) && skip (std::string_view (&quote, 1));
    }

    // Text up to the next '<', with its references.
    bool skipCharacterData()
    {
        if (! skipText ('<'))
            return false;

        // Neither a comment, a CDATA section, nor an instruction: only elements and end tags.
        return position < text.size() && text.substr (position + 1, 1) != "!" && text.substr (position + 1, 1) != "?";
    }

    // Text up to the given character or the end, with its references; a '<' before it ends no
    // value and starts no markup, so it refuses the text.
    bool skipText (char end)
    {
        while (position < text.size() && text[position] != end)
        {
            if (text[position] == '<')
                return false;

            if (text[position] == '&')
            {
                if (! skipReference())
                    return false;
            }
            else
            {
                ++position;
            }
        }

        return true;
    }

    bool skipReference()
    {
        ++position;

        if (! skip ("#"))
            return skipNamedEntity();

        const auto isHex = skip ("x") || skip ("X");
        const auto digitsStart = position;
        unsigned long codePoint = 0;

        for (; position < text.size(); ++position)
        {
            const auto digit = isHex ? hexDigitValue (text[position]) : (isDigit (text[position]) ? text[position] - '0' : -1);

            if (digit < 0)
                break;

            codePoint = std::min (codePoint * (isHex ? 16 : 10) + (unsigned long) digit, lastCodePoint + 1);
        }

        const auto digits = position - digitsStart;

        return digits > 0 && digits <= (isHex ? longestHexReference : longestDecimalReference) && skip (";")
               && isAllowedCodePoint (codePoint);
    }

    // JUCE compares the names ignoring case.
    bool skipNamedEntity()
    {
        for (const std::string_view name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto candidate = rest().substr (0, name.size());

            if (std::equal (name.begin(), name.end(), candidate.begin(), candidate.end(), [] (char a, char b)
                            { return a == toLower (b); }))
            {
                position += name.size();
                return true;
            }
        }

        return false;
    }

    std::string_view text;
    size_t position = 0;
    int elementCount = 0;
    OpenElements open {};
    size_t openCount = 0;
};
} // namespace

bool isWellFormedStateText (std::string_view text)
{
    return StateTextScanner (text).isWellFormed();
}
