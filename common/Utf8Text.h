#pragma once

#include <cstddef>
#include <string_view>

/** Which sequences count as well-formed. */
enum class Utf8Forms
{
    /** UTF-8 as Unicode has it: what a state, a file's text or a path must be to mean what it says. */
    unicode,

    /** What juce::String's own writer writes and its readers step through as written: UTF-8, the
        three-byte form of each surrogate half, which it writes of UTF-16 (a Windows file name may
        hold a lone one), and the four-byte forms of values beyond U+10FFFF, which it writes of
        UTF-32 with leads up to FF. Left out are the bytes that its readers step through otherwise
        than they were written: a stray continuation byte, a sequence cut short, and an overlong
        form, which they read as another, shorter character, a zero among them. */
    juceString
};

/** The length of the well-formed sequence at the start of `bytes`, of which `available` bytes may
    be read: 1 to 4, or 0 where none starts there (for Utf8Forms::unicode also a surrogate or a
    value beyond U+10FFFF). No byte is read past the first one that does not continue the
    sequence, so a text that ends in a zero byte may be read with any `available` of at least 1. */
inline size_t utf8SequenceLength (const char* bytes, size_t available, Utf8Forms forms = Utf8Forms::unicode) noexcept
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
    else if ((lead & 0xf8) == 0xf0 || (forms == Utf8Forms::juceString && (lead & 0xf0) == 0xf0))
    {
        // JUCE's reader takes three continuation bytes after any lead from F0 up, and its writer
        // writes such a lead for every value from U+200000 up, keeping four of its bits.
        length = 4;
        codePoint = lead & 0x0fu;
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

    if (codePoint < lowest)
        return 0;

    if (forms == Utf8Forms::unicode && (codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff)))
        return 0;

    return length;
}

/** True when the bytes are well-formed throughout (see utf8SequenceLength). Bytes from outside that
    must be UTF-8 to mean what they say (a state, a file's text, a path) are checked with
    Utf8Forms::unicode; a juce::String made of any bytes holds U+FFFD in place of each byte that
    begins no sequence of Utf8Forms::juceString. */
inline bool isValidUtf8 (std::string_view bytes, Utf8Forms forms = Utf8Forms::unicode) noexcept
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto length = utf8SequenceLength (bytes.data() + i, bytes.size() - i, forms);

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}
