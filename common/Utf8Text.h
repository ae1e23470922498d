#pragma once

#include <string_view>

/** True when the bytes are well-formed UTF-8: no stray continuation byte, no sequence cut short,
    no overlong form, no surrogate and nothing beyond U+10FFFF. JUCE's text conversions trust
    their input and step past the end of a sequence that is cut short, so bytes from outside
    are checked with this before they become a juce::String. */
inline bool isValidUtf8 (std::string_view bytes) noexcept
{
    for (size_t i = 0; i < bytes.size();)
    {
        const auto lead = static_cast<unsigned char> (bytes[i]);

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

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
            return false;
        }

        if (bytes.size() - i < length)
            return false;

        for (size_t k = 1; k < length; ++k)
        {
            const auto next = static_cast<unsigned char> (bytes[i + k]);

            if ((next & 0xc0) != 0x80)
                return false;

            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        if (codePoint < lowest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += length;
    }

    return true;
}
