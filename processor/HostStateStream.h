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

/** Reads a host's stream from where it stands, up to its end or, when it tells one, its size: each
    read goes to the offset reached and asks only for what remains. A failed read (unless its bytes
    count), a count of 0, a negative count or one beyond what was asked ends the stream there, and
    the bytes that came before it are the block. A read that sets no count is taken as JUCE's two
    readers took it: with a told size, as all that was asked for, the rest of that size; without
    one, as the stream's end. Nothing when the stream holds more than maximumHostStateSize: a told
    size beyond it is refused unread, and a stream that tells none once it delivers a byte more.
    Allocates at most one byte more than that bound; never throws. */
std::optional<juce::MemoryBlock> readHostStateStream (const HostStreamRead& read,
                                                      std::optional<size_t> toldSize,
                                                      FailedHostStreamReads failedReads = FailedHostStreamReads::endTheStream);
