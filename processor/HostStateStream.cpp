#include "processor/HostStateStream.h"

std::optional<juce::MemoryBlock> readHostStateStream (const HostStreamRead& read, std::optional<size_t> toldSize)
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
        const auto count = read (juce::addBytesToPointer (block.getData(), size), wanted);

        if (! count.has_value() || *count <= 0 || *count > wanted)
            break;

        size += (size_t) *count;
    }

    if (size > maximumHostStateSize)
        return {};

    block.setSize (size);
    return block;
}
