#pragma once

#include <cstddef>
#include <string_view>

/** The length of the well-formed UTF-8 sequence at the start of `bytes`, of which `available`
    bytes may be read: 1 to 4, or 0 where none starts there (a stray continuation byte, a sequence
    cut short, an overlong form, a surrogate, or beyond U+10FFFF). No byte is read past the first
    one that does not continue the sequence, so a text that ends in a zero byte may be read with
    any `available` of at least 1. */
inline size_t utf8SequenceLength (const char* bytes, size_t available) noexcept
{
    const auto lead = static_cast<unsigned char> (bytes[0]);

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    char32_t codePoint = 0, lowest = 0;

    if ((lead & 0xe0) == 0xc0)
    {
        length = 2;
        codePoint = lead & 0x1fu;
        lowest = 0x80;
    }
    else if ((lead & 0xf0) == 0xe0)
    {
        length = 3;
        codePoint = lead & 0x0fu;
        lowest = 0x800;
    }
    else if ((lead & 0xf8) == 0xf0)
    {
        length = 4;
        codePoint = lead & 0x07u;
        lowest = 0x10000;
    }
    else
    {
        return 0;
    }

    for (size_t k = 1; k < length; ++k)
    {
        if (k >= available)
            return 0;

        const auto next = static_cast<unsigned char> (bytes[k]);

        if ((next & 0xc0) != 0x80)
            return 0;

        codePoint = (codePoint << 6) | (next & 0x3fu);
    }

    if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
        return 0;

    return length;
}

/** True when the bytes are well-formed UTF-8 throughout (see utf8SequenceLength). Bytes from
    outside that must be UTF-8 to mean what they say (a state, a file's text, a path) are checked
    with this: a juce::String made of others holds U+FFFD in place of each byte that is not. */
inline bool isValidUtf8 (std::string_view bytes) noexcept
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto length = utf8SequenceLength (bytes.data() + i, bytes.size() - i);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}
