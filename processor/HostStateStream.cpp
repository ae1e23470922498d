#include "processor/HostStateStream.h"

std::optional<juce::MemoryBlock> readHostStateStream (const HostStreamRead& read, std::optional<size_t> toldSize, FailedHostStreamReads failedReads)
{
    if (toldSize.has_value() && *toldSize > maximumHostStateSize)
        return {};

    // Without a told size, one byte beyond the bound shows a longer stream.
    const auto capacity = toldSize.value_or (maximumHostStateSize + 1);

    // Zeroed: a stream may count bytes that it never wrote.
    juce::MemoryBlock block (capacity, true);
    size_t size = 0;

    while (size < capacity)
    {
        const auto wanted = (int) (capacity - size);
        const auto report = read (juce::addBytesToPointer (block.getData(), size), wanted);

        if (! report.succeeded && failedReads == FailedHostStreamReads::endTheStream)
            break;

        // A sized stream whose reads never set their count restored whole with JUCE's reader of
        // a told size, and one that sets it only while it delivers ended with its other reader.
        const auto count = report.count != hostStreamCountLeftUnset ? report.count : (toldSize.has_value() ? wanted : 0);

        if (count <= 0 || count > wanted)
            break;

        size += (size_t) count;
    }

    if (size > maximumHostStateSize)
        return {};

    block.setSize (size);
    return block;
}
