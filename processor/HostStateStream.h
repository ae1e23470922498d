#pragma once

#include "processor/PrivateDataTrailer.h"
#include "processor/StateScreen.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>

/*  A host hands a state back as a stream (VST3's IBStream), which JUCE's wrapper reads into one block
    before any code of the plug-in's runs. A stream may deliver fewer bytes a read than it was asked
    for, and a broken one reports counts it never delivered or never ends: the wrapper wrote every
    piece over the first, took every count on trust and read without end. Its restore now reads
    through here (the patch in cmake/).
*/

/** The largest block a restore keeps: a state at the screen's limit and the largest trailer whose
    bypass the wrapper reads. A host's stream that holds more is refused. */
inline constexpr size_t maximumHostStateSize = (size_t) maximumStateSize + maximumPrivateDataTrailerSize;

/** The value a read's count starts at: below zero, where no count of delivered bytes can be, so
    that a read that leaves it there set none. */
inline constexpr int hostStreamCountLeftUnset = std::numeric_limits<int>::min();

/** What one read of the host's stream reports: whether it succeeded, and its count as it left it
    (hostStreamCountLeftUnset where it set none). */
struct HostStreamReport
{
    bool succeeded = false;
    int count = hostStreamCountLeftUnset;
};

/** One read of the host's stream: asks for up to `wanted` bytes at `destination`. */
using HostStreamRead = std::function<HostStreamReport (void* destination, int wanted)>;

/** Whether a read that reports a failure ends the stream, as in every host but one, or still
    counts its bytes, as Wavelab's reads may. */
enum class FailedHostStreamReads
{
    endTheStream,
    countTheirBytes
};

/** What a reading of the host's stream gave. */
struct HostStreamReading
{
    std::optional<juce::MemoryBlock> block; // nothing: the stream holds more than a restore keeps
    bool tookBytes = false;                 // whether its reads may have moved the stream on
};

/** Reads a host's stream from where it stands, up to its end or, when it tells one, its size: each
    read goes to the offset reached and asks only for what remains. A failed read (unless its bytes
    count), a count of 0, a negative count or one beyond what was asked ends the stream there, and
    the bytes that came before it are the block. A read that sets no count is taken as JUCE's two
    readers took it: with a told size, as all that was asked for, the rest of that size; without
    one, as the stream's end. Nothing when the stream holds more than maximumHostStateSize: a told
    size beyond it is refused unread, and a stream that tells none once it delivers a byte more.
    Allocates at most one byte more than that bound; never throws.

    The reading took bytes when any read may have moved the stream on: every read but one that
    succeeds with a count of 0 or fails counting no byte (a count of 0, below zero or none). A
    count beyond what was asked, below zero or left unset on a read that succeeds hides how far
    the stream went, and a failed read that counts bytes may have delivered them, as Wavelab's do. */
HostStreamReading readHostStateStream (const HostStreamRead& read,
                                       std::optional<size_t> toldSize,
                                       FailedHostStreamReads failedReads = FailedHostStreamReads::endTheStream);

/** The host's stream as the wrapper's restore sees it. */
struct HostStateSource
{
    HostStreamRead read;
    std::function<bool()> seekToStart; // asks the stream back to its start: whether it went
    std::optional<size_t> toldSize;    // the size it tells, where the restore reads up to one first
    FailedHostStreamReads failedReads; // in the reading to the stream's end
};

/** Reads a state from the host's stream in JUCE's two ways: up to the size it tells, and, when that
    gives no block that `isUsable` takes, to its end. The second way goes back to the stream's start
    first only where the first took bytes, and then gives nothing when the stream cannot go back;
    otherwise it reads on from where the stream stands. Gives the block to restore, or nothing. */
std::optional<juce::MemoryBlock> readHostState (const HostStateSource& source,
                                                const std::function<bool (const juce::MemoryBlock&)>& isUsable);
