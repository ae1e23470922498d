/*
 * Checks how readPrivateDataTrailer splits a saved block into the plug-in's state and a trailing
 * private-data section, and when it reports a bypass flag from that section. Blocks are built from
 * the support helpers privateDataTail, privateDataTrailer, privateDataTree and
 * wrapperPrivateDataTree, put behind a small fixed state. Each case then checks two things:
 * stateSize, the byte count left to the plug-in's state, and bypass, which stays empty unless the
 * trailer is one the reader fully accepts.
 */
#include "processor/PrivateDataTrailer.h"
#include "tests/support/processor/PrivateDataBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{
// The explicit length of 17 keeps the embedded zero bytes, where the C-string constructor would
// stop at the first one.
const std::string realState { "VC2!\x08\0\0\0<STATE/>\0", 17 };

// Passes the string's own pointer and size, so embedded zeros are read like any other byte.
PrivateDataTrailer read (const std::string& block)
{
    return readPrivateDataTrailer (block.data(), block.size());
}
} // namespace

TEST (PrivateDataTrailer, TheWrappersOwnTrailerGivesTheStateAndTheBypass)
{
    for (const bool bypassed : { false, true })
    {
        // The trailer is stripped whichever flag it carries, so stateSize is always the 17 bytes
        // of realState.
        const auto trailer = read (realState + privateDataTrailer (wrapperPrivateDataTree (bypassed)));
        EXPECT_EQ (trailer.stateSize, realState.size());
        EXPECT_EQ (trailer.bypass, std::optional<bool> (bypassed));
    }

    // A tree without "Bypass" has always meant not bypassed; an empty trailer carries nothing.
    const auto withoutBypass = privateDataTree (std::string ("\0\0", 2));
    EXPECT_EQ (read (realState + privateDataTrailer (withoutBypass)).bypass, std::optional<bool> (false));
    // An empty tree still makes a trailer the reader recognises: stateSize below stays 17 and is
    // not 17 plus the trailer, but no bypass is reported.
    EXPECT_EQ (read (realState + privateDataTrailer ({})).bypass, std::nullopt);
    EXPECT_EQ (read (realState + privateDataTrailer ({})).stateSize, realState.size());
}

TEST (PrivateDataTrailer, BlocksWithoutATrailerAreTheStateWhole)
{
    // The cases are an empty block, the state alone, the marker alone, the state followed by the
    // marker cut by one letter, and the state with eight zeros and a marker whose last letter
    // differs.
    for (const auto& block : { std::string(), realState, std::string ("JUCEPrivateData"), realState + "JUCEPrivateDat",
                               realState + std::string (8, '\0') + "JUCEPrivateDatA" })
    {
        const auto trailer = read (block);
        EXPECT_EQ (trailer.stateSize, block.size()) << block;
        EXPECT_EQ (trailer.bypass, std::nullopt) << block;
    }

    // A null pointer counts as an empty block whatever size is claimed, so nothing is read through
    // it.
    EXPECT_EQ (readPrivateDataTrailer (nullptr, 100).stateSize, 0u);
}

// Each of these took a host down, held it for minutes or made it read beyond the block.
TEST (PrivateDataTrailer, SizesThatDoNotFitTheBlockLeaveTheBytesBeforeThemToTheState)
{

    const std::pair<const char*, std::string> cases[] {
        { "a size of 2^44 + 4096 alone (23 bytes)", privateDataTail (0x0000100000001000ull) },
        { "the same behind a real state", realState + privateDataTail (0x0000100000001000ull) },
        { "a size of 16 alone", privateDataTail (16) },
        { "a size of 16 behind a real state", realState + privateDataTail (16) },
        { "a size of -8 alone", privateDataTail (~juce::uint64 { 7 }) },
        { "a size of -8 behind a real state", realState + privateDataTail (~juce::uint64 { 7 }) },
        { "a size that wraps to leave 4096 bytes", realState + std::string (272, 'x') + privateDataTail ((juce::uint64) (312 - 31 - 4096)) },
        { "a size one byte larger than the block holds", realState + std::string (8, '\0') + privateDataTail (realState.size() + 1) },
        { "a size that leaves no room for the zero bytes", std::string (4, '\0') + privateDataTail (4) },
        { "a size that fits, without the zero bytes in front of the tree", realState + privateDataTail (8) },
        { "a size of 0 behind a state", realState + privateDataTail (0) },
    };

    for (const auto& [label, block] : cases)
    {
        const auto trailer = read (block);
        // Each tail from privateDataTail is 23 bytes, so a refused size hands every earlier byte
        // to the state. For "a size of 16 behind a real state" the block is 40 bytes and stateSize
        // is 17; alone it is 0.
        EXPECT_EQ (trailer.stateSize, block.size() - 23) << label;
        EXPECT_EQ (trailer.bypass, std::nullopt) << label;
    }
}

// The trailer fits, but its tree is not one the wrapper writes: the bypass stays as it was, and
// the state before the trailer is the plug-in's.
TEST (PrivateDataTrailer, TreesThatTheWrapperNeverWritesCarryNoBypass)
{
    std::string nested = "JUCEPrivateData";
    nested += std::string ("\0\0\x01\x01", 4);

    // 20000 links of 5 bytes each, after the marker and 4 bytes, make a tree of 100019 bytes, deep
    // enough to catch reading that recurses once per level.
    for (int depth = 0; depth < 20000; ++depth)
        nested += std::string ("a\0\0\x01\x01", 5);

    // Puts the given value bytes after the name Bypass and its ending zero, so each case that uses
    // it varies only the value.
    const auto bypassValue = [] (const std::string& value)
    { return privateDataTree (std::string ("\x01\x01", 2) + "Bypass" + '\0' + value + std::string ("\0", 1)); };

    const std::pair<const char*, std::string> cases[] {
        { "a property count of 2^31 - 1", privateDataTree (largestCompressedCount) },
        { "a negative property count", privateDataTree (std::string ("\x81\x01", 2)) },
        { "a property count in five bytes", privateDataTree (std::string ("\x05\x01\0\0\0\0", 6)) },
        { "children nested 20000 deep", nested },
        { "one child", privateDataTree (std::string ("\0\x01\x01", 3) + "a" + std::string ("\0\0\0", 3)) },
        { "an array claiming 2^31 - 1 elements", privateDataTree (std::string ("\x01\x01", 2) + "Bypass" + '\0' + std::string ("\x01\x06\x07", 3) + largestCompressedCount + std::string ("\0", 1)) },
        { "a block of bytes claiming 2 GiB", privateDataTree (std::string ("\x01\x01", 2) + "Bypass" + '\0' + largestCompressedCount + "\x08" + std::string ("\0", 1)) },
        { "a value of 2 GiB in another property", privateDataTree (std::string ("\x01\x01", 2) + "x" + '\0' + largestCompressedCount + "\x08" + std::string ("\0", 1)) },
        { "a text for Bypass", bypassValue (std::string ("\x01\x05\x05true", 7)) },
        { "an int cut short", bypassValue (std::string ("\x01\x03\x01\x01\0", 5)) },
        { "a property without a name", privateDataTree (std::string ("\x01\x01", 2) + std::string ("\0\x01\x02\0", 4)) },
        { "a name without its end", privateDataTree (std::string ("\x01\x01", 2) + "Bypass") },
        { "another type", std::string ("JUCEPrivateDatb") + std::string ("\0\0\0", 3) },
        { "bytes beyond the tree's end", privateDataTree (std::string ("\0\0\0", 3)) },
        { "no child count", privateDataTree (std::string ("\0", 1)) },
    };

    for (const auto& [label, tree] : cases)
    {
        // Each tree sits in a trailer of a size that fits, so the trailer is still cut from the
        // state even though its bypass is refused.
        const auto trailer = read (realState + privateDataTrailer (tree));
        EXPECT_EQ (trailer.stateSize, realState.size()) << label;
        EXPECT_EQ (trailer.bypass, std::nullopt) << label;
    }
}

TEST (PrivateDataTrailer, NumbersReadAsJuceReadsThemAndTheLastBypassCounts)
{
    // Both 1 << 40 and 0.5 would become 0 if narrowed to a 32-bit int. Expecting true for them
    // checks that the reader tests the full value against zero.
    const std::pair<juce::var, bool> values[] {
        { juce::var (1), true },
        { juce::var (0), false },
        { juce::var ((juce::int64) 1 << 40), true },
        { juce::var (0.5), true },
        { juce::var (0.0), false },
        { juce::var(), false },
    };

    for (const auto& [value, expected] : values)
        EXPECT_EQ (read (realState + privateDataTrailer (wrapperPrivateDataTree (value))).bypass, std::optional<bool> (expected)) << value.toString();

    // The tree names Bypass twice, and the expected false is the later value's.
    const auto twice = privateDataTree (std::string ("\x01\x02", 2) + "Bypass" + std::string ("\0\x01\x01\x02", 4) + "Bypass" + std::string ("\0\x01\x01\x03\0", 5));
    EXPECT_EQ (read (realState + privateDataTrailer (twice)).bypass, std::optional<bool> (false));
}

// The wrapper's trailer is 60 bytes. One beyond the largest the reader takes carries no bypass, so
// that a restore need read no more of a host's stream than a state and such a trailer.
TEST (PrivateDataTrailer, TrailersBeyondTheLargestCarryNoBypass)
{
    // Bypass on, and a second property whose value pads the trailer to the size: the frame, the
    // bypass and the padding's name and two-byte size take 65 bytes.
    const auto trailerOfSize = [] (size_t size)
    {
        // The size must be at least 65, or the unsigned subtraction wraps. The padding goes in as
        // a low byte then a high byte, so it must stay below 65536. For a size of 300 the padding
        // is 235, written as 0xeb then 0x00.
        const auto padding = size - 65;
        return privateDataTrailer (privateDataTree (std::string ("\x01\x02", 2) + "Bypass" + std::string ("\0\x01\x01\x02", 4) + "p"
                                                    + std::string ("\0\x02", 2) + (char) (padding & 0xff) + (char) (padding >> 8)
                                                    + std::string (padding, 'x') + std::string ("\0", 1)));
    };

    const auto largest = trailerOfSize (maximumPrivateDataTrailerSize);
    // Confirms the 65-byte reckoning, without which the one-byte-larger case below would test some
    // other size.
    ASSERT_EQ (largest.size(), maximumPrivateDataTrailerSize);
    EXPECT_EQ (read (realState + largest).bypass, std::optional<bool> (true));

    const auto beyond = read (realState + trailerOfSize (maximumPrivateDataTrailerSize + 1));
    EXPECT_EQ (beyond.bypass, std::nullopt);
    // An oversized trailer loses its bypass yet is still cut off, so the state stays 17 bytes and
    // does not take the trailer in.
    EXPECT_EQ (beyond.stateSize, realState.size());
}
