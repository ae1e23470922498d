#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

/*  Font files for the tests of the font scan, made from the copies of Debian's fonts-dejavu-core in
    the build folder: the only fonts the test programs find (tests/support/TestMain.cpp).
*/

/** The build's copy of one of fonts-dejavu-core's fonts, such as "DejaVuSans.ttf". */
inline juce::File testFont (const char* name)
{
    return juce::File (LARKSPUR_TEST_FONTS_FOLDER).getChildFile (name);
}

/** DejaVu Sans under a family name of its own, of the same length: its name table's texts, in
    ASCII and in UTF-16 big-endian, are replaced where they stand. */
inline juce::MemoryBlock fontOfFamily (const juce::String& family)
{
    const juce::String original ("DejaVu Sans");
    jassert (family.length() == original.length());

    juce::MemoryBlock font;
    testFont ("DejaVuSans.ttf").loadFileAsData (font);

    const auto replaceAll = [&font] (const juce::MemoryBlock& from, const juce::MemoryBlock& to)
    {
        auto* bytes = static_cast<char*> (font.getData());

        for (size_t i = 0; i + from.getSize() <= font.getSize(); ++i)
            if (std::memcmp (bytes + i, from.getData(), from.getSize()) == 0)
                std::memcpy (bytes + i, to.getData(), to.getSize());
    };

    const auto utf16BigEndian = [] (const juce::String& text)
    {
        juce::MemoryOutputStream bytes;

        for (auto c : text)
            bytes.writeShortBigEndian ((short) c);

        return bytes.getMemoryBlock();
    };

    replaceAll ({ original.toRawUTF8(), original.getNumBytesAsUTF8() }, { family.toRawUTF8(), family.getNumBytesAsUTF8() });
    replaceAll (utf16BigEndian (original), utf16BigEndian (family));
    return font;
}

/** A font collection whose header lists `count` faces, each of them the one font that follows the
    header: a TrueType collection ("ttcf", version 1.0, the count, an offset for each face), whose
    font has its tables' offsets counted from the collection's start. FreeType takes a count only
    from a file of at least 32 bytes a face, so zeros follow the font up to that size. */
inline bool writeCollectionOfFaces (const juce::File& collection, const juce::File& font, int count)
{
    juce::MemoryBlock fontBytes;

    if (! font.loadFileAsData (fontBytes) || fontBytes.getSize() < 12)
        return false;

    const auto fontStart = (juce::uint32) (12 + 4 * count);
    auto* tables = static_cast<juce::uint8*> (fontBytes.getData()) + 12;
    const auto tableCount = juce::ByteOrder::bigEndianShort (tables - 8);

    if (fontBytes.getSize() < 12 + 16 * (size_t) tableCount)
        return false;

    for (int i = 0; i < tableCount; ++i)
    {
        auto* offset = tables + 16 * i + 8;
        const auto moved = juce::ByteOrder::swapIfLittleEndian (juce::ByteOrder::bigEndianInt (offset) + fontStart);
        std::memcpy (offset, &moved, sizeof (moved));
    }

    juce::MemoryOutputStream bytes;
    bytes.write ("ttcf", 4);
    bytes.writeIntBigEndian (0x00010000);
    bytes.writeIntBigEndian (count);

    for (int i = 0; i < count; ++i)
        bytes.writeIntBigEndian ((int) fontStart);

    bytes << fontBytes;
    bytes.writeRepeatedByte (0, (size_t) juce::jmax<juce::int64> (0, 32 * (juce::int64) count - (juce::int64) bytes.getDataSize()));
    return collection.replaceWithData (bytes.getData(), bytes.getDataSize());
}
