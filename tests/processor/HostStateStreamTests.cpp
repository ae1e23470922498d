#include "processor/HostStateStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace
{
/** A host's stream of letters made on demand, delivered in pieces of at most `largestPiece` bytes;
    the read numbered `faultyRead` (from 0) answers with what `faultyAnswer` gives for the count it
    was asked for, instead of the count it delivered. */
struct LetterStream
{
    using Answer = std::function<std::optional<int> (int wanted)>;

    LetterStream (std::optional<size_t> lengthToHave, size_t largestPieceToDeliver = std::numeric_limits<size_t>::max(), int faultyReadIndex = -1, Answer answerOfTheFaultyRead = {})
        : length (lengthToHave)
        , largestPiece (largestPieceToDeliver)
        , faultyRead (faultyReadIndex)
        , faultyAnswer (std::move (answerOfTheFaultyRead))
    {
    }

    const std::optional<size_t> length; // nothing: the stream never ends
    const size_t largestPiece;
    const int faultyRead;
    const Answer faultyAnswer;

    size_t delivered = 0;
    int reads = 0;

    static char letterAt (size_t position) { return (char) ('a' + position % 26); }

    static std::string letters (size_t count)
    {
        std::string text;

        for (size_t i = 0; i < count; ++i)
            text += letterAt (i);

        return text;
    }

    std::optional<int> read (void* destination, int wanted)
    {
        const auto left = length.has_value() ? *length - delivered : std::numeric_limits<size_t>::max();
        const auto count = std::min ({ (size_t) wanted, largestPiece, left });

        for (size_t i = 0; i < count; ++i)
            static_cast<char*> (destination)[i] = letterAt (delivered + i);

        delivered += count;
        return reads++ == faultyRead ? faultyAnswer (wanted) : std::optional<int> ((int) count);
    }

    std::optional<juce::MemoryBlock> readWhole (bool tellsSize)
    {
        return readHostStateStream ([this] (void* destination, int wanted)
                                    { return read (destination, wanted); },
                                    tellsSize ? length : std::nullopt);
    }
};

std::string textOf (const std::optional<juce::MemoryBlock>& block)
{
    return block.has_value() ? block->toString().toStdString() : "(refused)";
}
} // namespace

TEST (HostStateStream, PiecesOfAnySizeMakeTheWholeBlock)
{
    for (const size_t piece : { (size_t) 1, (size_t) 200, (size_t) 4096, std::numeric_limits<size_t>::max() })
    {
        for (const bool tellsSize : { true, false })
        {
            LetterStream stream { 10000, piece };
            EXPECT_EQ (textOf (stream.readWhole (tellsSize)), LetterStream::letters (10000)) << piece << " bytes a read, size told: " << tellsSize;
        }
    }
}

// What came before a read that fails or reports a count it cannot have delivered is kept; nothing
// after it is asked for.
TEST (HostStateStream, AReadThatFailsOrMiscountsEndsTheStreamThere)
{
    const auto always = [] (std::optional<int> answer)
    { return [answer] (int)
      { return answer; }; };

    const std::pair<const char*, LetterStream::Answer> answers[] {
        { "a failed read", always (std::nullopt) },
        { "a count of 0", always (0) },
        { "a count of -1", always (-1) },
        { "a count of -2147483647", always (-std::numeric_limits<int>::max()) },
        { "a count one beyond what was asked", [] (int wanted)
          { return std::optional<int> (wanted + 1); } },
        { "a count of 1000000", always (1000000) },
    };

    for (const auto& [label, answer] : answers)
    {
        for (const bool tellsSize : { true, false })
        {
            LetterStream stream { 10000, 100, 3, answer };
            EXPECT_EQ (textOf (stream.readWhole (tellsSize)), LetterStream::letters (300)) << label << ", size told: " << tellsSize;
            EXPECT_EQ (stream.reads, 4) << label;
        }
    }
}

TEST (HostStateStream, StreamsLongerThanARestoreKeepsAreRefusedWithoutReadingOn)
{
    LetterStream atTheBound { maximumHostStateSize, 4096 };
    EXPECT_EQ (textOf (atTheBound.readWhole (true)), LetterStream::letters (maximumHostStateSize));
    LetterStream atTheBoundUntold { maximumHostStateSize, 4096 };
    EXPECT_EQ (textOf (atTheBoundUntold.readWhole (false)), LetterStream::letters (maximumHostStateSize));

    LetterStream toldBeyond { maximumHostStateSize + 1 };
    EXPECT_EQ (toldBeyond.readWhole (true), std::nullopt);
    EXPECT_EQ (toldBeyond.reads, 0);

    for (const std::optional<size_t> length : { std::optional<size_t> (200'000'000), std::optional<size_t>() })
    {
        LetterStream untold { length, 4096 };
        EXPECT_EQ (untold.readWhole (false), std::nullopt) << (length ? "200 MB" : "endless");
        EXPECT_EQ (untold.delivered, maximumHostStateSize + 1) << (length ? "200 MB" : "endless");
    }
}
