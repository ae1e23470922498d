#include "processor/HostStateStream.h"

namespace
{
bool mayHaveMovedTheStream (const HostStreamReport& report)
{
    return report.succeeded ? report.count != 0 : report.count > 0;
}
} // namespace

HostStreamReading readHostStateStream (const HostStreamRead& read, std::optional<size_t> toldSize, FailedHostStreamReads failedReads)
{
    if (toldSize.has_value() && *toldSize > maximumHostStateSize)
        return {};

    // Without a told size, one byte beyond the bound shows a longer stream.
    const auto capacity = toldSize.value_or (maximumHostStateSize + 1);

    // Zeroed: a stream may count bytes that it never wrote.
    juce::MemoryBlock block (capacity, true);
    size_t size = 0;
    auto tookBytes = false;

    while (size < capacity)
    {
        const auto wanted = (int) (capacity - size);
        const auto report = read (juce::addBytesToPointer (block.getData(), size), wanted);
        tookBytes = tookBytes || mayHaveMovedTheStream (report);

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
        return { std::nullopt, tookBytes };

    block.setSize (size);
    return { std::move (block), tookBytes };
}

std::optional<juce::MemoryBlock> readHostState (const HostStateSource& source, const std::function<bool (const juce::MemoryBlock&)>& isUsable)
{
    const auto usable = [&isUsable] (const std::optional<juce::MemoryBlock>& block)
    { return block.has_value() && ! block->isEmpty() && isUsable (*block); };

    auto tookBytes = false;

    if (source.toldSize.has_value())
    {
        auto first = readHostStateStream (source.read, source.toldSize);

        if (usable (first.block))
            return std::move (first.block);

        tookBytes = first.tookBytes;
    }

    // Read on after bytes went, the state's tail passed for a state, and its trailer alone set the
    // bypass. Going back only then keeps what JUCE's reading to the end restored from where the
    // stream stood: a stream that goes back only once, as setState has it do first, and one that
    // would meet the fault of its first read again.
    if (tookBytes && ! source.seekToStart())
        return {};

    auto second = readHostStateStream (source.read, {}, source.failedReads);
    return usable (second.block) ? std::move (second.block) : std::nullopt;
}
