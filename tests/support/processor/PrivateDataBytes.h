#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <string>

/*  The bytes of the trailer that JUCE's VST3 wrapper keeps behind the plug-in's state, for the
    tests that hand the reader or the host trailers of every shape: eight zero bytes, a tree in
    JUCE's binary form, the tree's size as a 64-bit little-endian number, "JUCEPrivateData".
*/

inline std::string littleEndian64 (juce::uint64 value)
{
    std::string bytes;

    for (int i = 0; i < 8; ++i)
        bytes += (char) ((value >> (8 * i)) & 0xffu);

    return bytes;
}

/** The end of a trailer: a size field that claims the given size, then the identifier. */
inline std::string privateDataTail (juce::uint64 claimedSize)
{
    return littleEndian64 (claimedSize) + "JUCEPrivateData";
}

/** A trailer framed as the wrapper frames it around the tree. */
inline std::string privateDataTrailer (const std::string& tree)
{
    return std::string (8, '\0') + tree + privateDataTail (tree.size());
}

/** A tree of the wrapper's type with the given bytes after its type. */
inline std::string privateDataTree (const std::string& afterType)
{
    return std::string ("JUCEPrivateData", 16) + afterType;
}

/** The tree exactly as the wrapper writes it, holding its bypass. */
inline std::string wrapperPrivateDataTree (const juce::var& bypass)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypass, nullptr);

    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

/** JUCE's compressed int (the count of bytes that follow, then those bytes, little-endian) for
    2^31 - 1, the largest count it writes. */
inline const std::string largestCompressedCount { "\x04\xff\xff\xff\x7f", 5 };
