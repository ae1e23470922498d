#include "processor/PrivateDataTrailer.h"

#include <juce_core/juce_core.h>

#include <cstring>
#include <string_view>

namespace
{
// The trailer's identifier at the block's very end, and the type of its tree.
constexpr std::string_view privateDataName { "JUCEPrivateData" };
constexpr std::string_view bypassProperty { "Bypass" };
constexpr size_t sizeFieldBytes = 8;

// The zero bytes that the wrapper writes in front of the tree, so that a plug-in built with an
// older JUCE stops reading its own state there.
constexpr size_t leadingZeroBytes = 8;

// juce::var's markers in JUCE's binary form.
enum class VarMarker : unsigned char
{
    integer = 1,
    boolTrue = 2,
    boolFalse = 3,
    doubleNumber = 4,
    integer64 = 6
};

/** Reads JUCE's binary tree form strictly: every read stays within the bytes, and a count is taken
    only when the bytes left can hold what it counts. */
class TreeReader
{
public:
    explicit TreeReader (std::string_view bytesToRead)
        : bytes (bytesToRead)
    {
    }

    bool atEnd() const { return bytes.empty(); }

    /** A text up to its zero byte. */
    std::optional<std::string_view> readText()
    {
        const auto end = bytes.find ('\0');

        if (end == std::string_view::npos)
            return {};

        const auto text = bytes.substr (0, end);
        bytes.remove_prefix (end + 1);
        return text;
    }

    /** JUCE's compressed int: a byte that gives the number of little-endian bytes that follow (at
        most four) and, in its top bit, the sign. Only counts and sizes are read this way, so a
        negative one is refused. */
    std::optional<size_t> readCount()
    {
        if (bytes.empty())
            return {};

        const auto lead = static_cast<unsigned char> (bytes.front());
        const size_t length = lead & 0x7fu;

        if ((lead & 0x80u) != 0 || length > 4 || bytes.size() - 1 < length)
            return {};

        size_t count = 0;

        for (size_t i = length; i > 0; --i)
            count = (count << 8) | static_cast<unsigned char> (bytes[i]);

        bytes.remove_prefix (1 + length);
        return count;
    }

    std::optional<std::string_view> readBytes (size_t count)
    {
        if (count > bytes.size())
            return {};

        const auto read = bytes.substr (0, count);
        bytes.remove_prefix (count);
        return read;
    }

    size_t bytesLeft() const { return bytes.size(); }

private:
    std::string_view bytes;
};

template <typename Number>
std::optional<Number> readNumber (std::string_view payload)
{
    if (payload.size() != sizeof (Number))
        return {};

    Number number;
    std::memcpy (&number, payload.data(), sizeof (Number));
    return juce::ByteOrder::swapIfBigEndian (number);
}

/** A stored bypass as juce::var turns it into a bool: the wrapper writes a bool, and a number
    reads as on when it is not 0. Nothing for any other kind, or for a number whose size is not
    its own. */
std::optional<bool> readBypassValue (std::string_view value)
{
    if (value.empty())
        return false;

    const auto payload = value.substr (1);

    switch (static_cast<VarMarker> (value.front()))
    {
        case VarMarker::boolTrue: return true;
        case VarMarker::boolFalse: return false;

        case VarMarker::integer:
            if (const auto number = readNumber<juce::int32> (payload))
                return *number != 0;
            return {};

        case VarMarker::integer64:
            if (const auto number = readNumber<juce::int64> (payload))
                return *number != 0;
            return {};

        case VarMarker::doubleNumber:
            if (const auto bits = readNumber<juce::uint64> (payload))
            {
                double number;
                std::memcpy (&number, &*bits, sizeof (number));
                return number != 0.0;
            }
            return {};

        default: return {};
    }
}

/*  The tree as the wrapper writes it: its type, a count of properties, each a name and a value
    (the value's size, then its bytes), and a count of children, which is 0. A tree that holds
    children, or anything beyond its end, was not written by the wrapper. The last "Bypass" counts,
    as in JUCE's own reader.
*/
std::optional<bool> readBypass (std::string_view tree)
{
    TreeReader reader (tree);

    if (reader.readText() != privateDataName)
        return {};

    const auto propertyCount = reader.readCount();

    // The smallest property: a name of one character and its zero byte, and an empty value's size.
    constexpr size_t smallestProperty = 3;

    if (! propertyCount || *propertyCount > reader.bytesLeft() / smallestProperty)
        return {};

    bool bypass = false;

    for (size_t i = 0; i < *propertyCount; ++i)
    {
        const auto name = reader.readText();
        const auto valueSize = reader.readCount();

        if (! name || name->empty() || ! valueSize)
            return {};

        const auto value = reader.readBytes (*valueSize);

        if (! value)
            return {};

        if (*name == bypassProperty)
        {
            const auto read = readBypassValue (*value);

            if (! read)
                return {};

            bypass = *read;
        }
    }

    if (reader.readCount() != size_t { 0 } || ! reader.atEnd())
        return {};

    return bypass;
}
} // namespace

PrivateDataTrailer readPrivateDataTrailer (const void* data, size_t sizeInBytes)
{
    const std::string_view block (static_cast<const char*> (data), data != nullptr ? sizeInBytes : 0);
    const auto tailSize = sizeFieldBytes + privateDataName.size();

    if (block.size() < tailSize || block.substr (block.size() - privateDataName.size()) != privateDataName)
        return { block.size(), {} };

    const auto beforeTail = block.size() - tailSize;
    juce::uint64 treeSize;
    std::memcpy (&treeSize, block.data() + beforeTail, sizeof (treeSize));
    treeSize = juce::ByteOrder::swapIfBigEndian (treeSize);

    if (beforeTail < leadingZeroBytes || treeSize > beforeTail - leadingZeroBytes)
        return { beforeTail, {} };

    const auto treeStart = beforeTail - (size_t) treeSize;
    const auto stateSize = treeStart - leadingZeroBytes;

    // Without its zero bytes in place the size is not the wrapper's: it would cut the state.
    if (block.substr (stateSize, leadingZeroBytes).find_first_not_of ('\0') != std::string_view::npos)
        return { beforeTail, {} };

    // The wrapper writes an empty trailer for a plug-in that has a bypass of its own, and reads none;
    // a trailer larger than any the wrapper writes carries none either.
    if (treeSize == 0 || block.size() - stateSize > maximumPrivateDataTrailerSize)
        return { stateSize, {} };

    return { stateSize, readBypass (block.substr (treeStart, (size_t) treeSize)) };
}
