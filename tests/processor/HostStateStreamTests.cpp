#include "processor/HostStateStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace
{
/** What a read reports: given its number (from 0), the count it was asked for and the count it
    delivered. */
using Answer = std::function<HostStreamReport (int read, int wanted, int delivered)>;

HostStreamReport truthfully (int, int, int delivered) { return { true, delivered }; }

/** Answers truthfully, but the read numbered `faultyRead` reports what `answer` gives. */
Answer onlyAtRead (int faultyRead, std::function<HostStreamReport (int wanted, int delivered)> answer)
{
    return [faultyRead, answer] (int read, int wanted, int delivered)
    { return read == faultyRead ? answer (wanted, delivered) : truthfully (read, wanted, delivered); };
}

/** A host's stream of letters made on demand, delivered in pieces of at most `largestPiece`
    bytes, each read reporting what `answer` gives. */
struct LetterStream
{
    LetterStream (std::optional<size_t> lengthToHave, size_t largestPieceToDeliver = std::numeric_limits<size_t>::max(), Answer answerToGive = truthfully)
        : length (lengthToHave)
        , largestPiece (largestPieceToDeliver)
        , answer (std::move (answerToGive))
    {
    }

    const std::optional<size_t> length; // nothing: the stream never ends
    const size_t largestPiece;
    const Answer answer;

    std::optional<int> readDeliveringNothing; // the number of a read that delivers no byte
    int seeksAllowed = std::numeric_limits<int>::max();

    size_t delivered = 0; // where the stream stands
    int reads = 0;
    int seeks = 0;

    static char letterAt (size_t position) { return (char) ('a' + position % 26); }

    static std::string letters (size_t count)
    {
        std::string text;

        for (size_t i = 0; i < count; ++i)
            text += letterAt (i);

        return text;
    }

    HostStreamReport read (void* destination, int wanted)
    {
        const auto left = length.has_value() ? *length - delivered : std::numeric_limits<size_t>::max();
        const auto count = reads == readDeliveringNothing ? (size_t) 0 : std::min ({ (size_t) wanted, largestPiece, left });

        for (size_t i = 0; i < count; ++i)
            static_cast<char*> (destination)[i] = letterAt (delivered + i);

        delivered += count;
        return answer (reads++, wanted, (int) count);
    }

    bool seekToStart()
    {
        if (seeks++ >= seeksAllowed)
            return false;

        delivered = 0;
        return true;
    }

    HostStreamRead hostReads()
    {
        return [this] (void* destination, int wanted)
        { return read (destination, wanted); };
    }

    std::optional<juce::MemoryBlock> readWhole (bool tellsSize, FailedHostStreamReads failedReads = FailedHostStreamReads::endTheStream)
    {
        return readHostStateStream (hostReads(), tellsSize ? length : std::nullopt, failedReads).block;
    }

    /** Reads as the wrapper's restore does, with its size told or not, taking the blocks that
        `isUsable` takes. */
    std::optional<juce::MemoryBlock> restore (bool tellsSize, const std::function<bool (const juce::MemoryBlock&)>& isUsable = takesEveryBlock)
    {
        const HostStateSource source { hostReads(), [this]
                                       { return seekToStart(); },
                                       tellsSize ? length : std::nullopt,
                                       FailedHostStreamReads::endTheStream };
        return readHostState (source, isUsable);
    }

    static bool takesEveryBlock (const juce::MemoryBlock&) { return true; }
};

/** The block's bytes, zero bytes included. */
std::string textOf (const std::optional<juce::MemoryBlock>& block)
{
    return block.has_value() ? std::string (static_cast<const char*> (block->getData()), block->getSize()) : "(refused)";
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
    const auto always = [] (bool succeeded, int count)
    { return [succeeded, count] (int, int)
      { return HostStreamReport { succeeded, count }; }; };

    const std::pair<const char*, std::function<HostStreamReport (int, int)>> answers[] {
        { "a failed read", always (false, hostStreamCountLeftUnset) },
        { "a failed read that counts its bytes", [] (int, int delivered)
          { return HostStreamReport { false, delivered }; } },
        { "a count of 0", always (true, 0) },
        { "a count of -1", always (true, -1) },
        { "a count of -2147483647", always (true, -std::numeric_limits<int>::max()) },
        { "a count one beyond what was asked", [] (int wanted, int)
          { return HostStreamReport { true, wanted + 1 }; } },
        { "a count of 1000000", always (true, 1000000) },
    };

    for (const auto& [label, answer] : answers)
    {
        for (const bool tellsSize : { true, false })
        {
            LetterStream stream { 10000, 100, onlyAtRead (3, answer) };
            EXPECT_EQ (textOf (stream.readWhole (tellsSize)), LetterStream::letters (300)) << label << ", size told: " << tellsSize;
            EXPECT_EQ (stream.reads, 4) << label;
        }
    }
}

// JUCE's reader of a told size took a read that sets no count as having delivered all it was
// asked for, and its reader of an untold size as the stream's end: a stream whose reads set their
// count only while they deliver ends where they stop.
TEST (HostStateStream, ACountLeftUnsetIsTheRestOfAToldSizeOrTheEndOfAnUntoldOne)
{
    const Answer countsNothing = [] (int, int, int)
    { return HostStreamReport { true, hostStreamCountLeftUnset }; };
    const Answer countsWhatItDelivers = [] (int, int, int delivered)
    { return HostStreamReport { true, delivered > 0 ? delivered : hostStreamCountLeftUnset }; };

    LetterStream toldAllAtOnce { 10000, std::numeric_limits<size_t>::max(), countsNothing };
    EXPECT_EQ (textOf (toldAllAtOnce.readWhole (true)), LetterStream::letters (10000));
    EXPECT_EQ (toldAllAtOnce.reads, 1);

    // Taken at its word: the bytes it did not write stay zero.
    LetterStream toldInPieces { 10000, 100, countsNothing };
    EXPECT_EQ (textOf (toldInPieces.readWhole (true)), LetterStream::letters (100) + std::string (9900, '\0'));

    for (const size_t piece : { (size_t) 100, std::numeric_limits<size_t>::max() })
    {
        LetterStream untold { 10000, piece, countsWhatItDelivers };
        EXPECT_EQ (textOf (untold.readWhole (false)), LetterStream::letters (10000)) << piece << " bytes a read";
    }

    LetterStream untoldCountingNothing { 10000, 100, countsNothing };
    EXPECT_EQ (textOf (untoldCountingNothing.readWhole (false)), "");
    EXPECT_EQ (untoldCountingNothing.reads, 1);
}

// Wavelab's reads may report a failure and still count their bytes, a short read's among them;
// its read at the stream's end fails too, and may set no count.
TEST (HostStateStream, FailedReadsThatCountTheirBytesDeliverThemWhereTheHostsReadsDoSo)
{
    const Answer shortReadsFail = [] (int, int wanted, int delivered)
    { return HostStreamReport { delivered == wanted, delivered > 0 ? delivered : hostStreamCountLeftUnset }; };
    const Answer failsAtItsEnd = [] (int, int, int delivered)
    { return HostStreamReport { delivered > 0, delivered > 0 ? delivered : hostStreamCountLeftUnset }; };
    const Answer failsAtItsEndCountingNothing = [] (int, int, int delivered)
    { return HostStreamReport { delivered > 0, delivered }; };

    const std::pair<const char*, Answer> answers[] {
        { "every short read fails, counting its bytes", shortReadsFail },
        { "the read at its end fails and sets no count", failsAtItsEnd },
        { "the read at its end fails and counts 0", failsAtItsEndCountingNothing },
    };

    for (const auto& [label, answer] : answers)
    {
        for (const size_t piece : { (size_t) 100, std::numeric_limits<size_t>::max() })
        {
            LetterStream stream { 10000, piece, answer };
            EXPECT_EQ (textOf (stream.readWhole (false, FailedHostStreamReads::countTheirBytes)), LetterStream::letters (10000)) << label << ", " << piece << " bytes a read";
        }
    }

    // Elsewhere a failed read ends the stream, whatever it counts.
    LetterStream elsewhere { 10000, 100, shortReadsFail };
    EXPECT_EQ (textOf (elsewhere.readWhole (false)), "");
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

// Where the first reading may have moved the stream on, the reading to the end goes back to its
// start, and gives nothing when it cannot: read on from there, the state's tail was taken for a
// state. Elsewhere it reads on from where the stream stands, as JUCE's did, so that a stream that
// cannot go back, or would meet the fault of its first read again, still restores. Only a read
// that succeeds counting 0, or fails counting no byte, took nothing; a count beyond what was
// asked or below zero hides how far the stream went, and a failed read that counts bytes may have
// delivered them.
TEST (HostStateStream, TheReadingToTheEndGoesBackToTheStartOnlyWhereBytesMayHaveGone)
{
    const auto reporting = [] (bool succeeded, int count)
    { return [succeeded, count] (int, int)
      { return HostStreamReport { succeeded, count }; }; };
    const auto failingCountingWhatWasAsked = [] (int wanted, int)
    { return HostStreamReport { false, wanted }; };

    struct Case
    {
        const char* label;
        bool delivers;
        std::function<HostStreamReport (int wanted, int delivered)> answer;
        bool goesBack;
    };

    const Case cases[] {
        { "delivers nothing and fails, setting no count", false, reporting (false, hostStreamCountLeftUnset), false },
        { "delivers nothing and fails, counting 0", false, reporting (false, 0), false },
        { "delivers nothing and fails, counting -1", false, reporting (false, -1), false },
        { "delivers nothing and counts 0", false, reporting (true, 0), false },
        { "delivers nothing and fails, counting what was asked", false, failingCountingWhatWasAsked, true },
        { "delivers nothing and counts -1", false, reporting (true, -1), true },
        { "delivers its piece and fails, counting it", true, [] (int, int delivered)
          { return HostStreamReport { false, delivered }; },
          true },
        { "delivers its piece and counts -1", true, reporting (true, -1), true },
        { "delivers its piece and counts one beyond what was asked", true, [] (int wanted, int)
          { return HostStreamReport { true, wanted + 1 }; },
          true },
    };

    for (const auto& c : cases)
    {
        for (const auto canGoBack : { true, false })
        {
            LetterStream stream { 10000, 4096, onlyAtRead (0, c.answer) };
            stream.readDeliveringNothing = c.delivers ? std::nullopt : std::optional<int> (0);
            stream.seeksAllowed = canGoBack ? 1 : 0;

            const auto restores = canGoBack || ! c.goesBack;
            EXPECT_EQ (textOf (stream.restore (true)), restores ? LetterStream::letters (10000) : "(refused)") << "the first read " << c.label << ", can go back: " << canGoBack;
            EXPECT_EQ (stream.seeks, c.goesBack ? 1 : 0) << "the first read " << c.label;
        }
    }
}

// Without a told size (as in FL Studio, whose streams the wrapper reads only to their end) nothing
// was read before, and a stream that goes back nowhere restores. A block that the restore does not
// take (Adobe Audition's corrupt state) was read: the reading to the end reads it again from the
// start.
TEST (HostStateStream, TheReadingToTheEndReadsOnWithoutAToldSizeAndGoesBackAfterARefusedBlock)
{
    LetterStream untold { 10000, 4096 };
    untold.seeksAllowed = 0;
    EXPECT_EQ (textOf (untold.restore (false)), LetterStream::letters (10000));
    EXPECT_EQ (untold.seeks, 0);

    LetterStream told { 10000, 4096 };
    std::vector<std::string> refused;
    EXPECT_EQ (told.restore (true, [&refused] (const juce::MemoryBlock& block)
                             { refused.push_back (textOf (block));
                               return false; }),
               std::nullopt);
    EXPECT_EQ (told.seeks, 1);
    EXPECT_EQ (refused, std::vector<std::string> (2, LetterStream::letters (10000)));
}
