#pragma once

#include <cstddef>
#include <optional>

/*  JUCE's VST3 wrapper keeps a bypass of its own for a plug-in that has none, and saves it behind
    the plug-in's state: eight zero bytes, a juce::ValueTree "JUCEPrivateData" holding "Bypass" in
    JUCE's binary form, the tree's size as a 64-bit little-endian number, then the text
    "JUCEPrivateData". On a restore the wrapper used to trust that size and every count inside the
    tree, before any code of the plug-in's ran: a block of 23 bytes took the host down. Its restore
    now asks this reader instead (the patch in cmake/, applied when CMake configures).
*/

/** The largest trailer whose bypass is read: the wrapper writes 60 bytes for its bypass, at most
    68 for one stored as a number, and a kilobyte leaves room for a later JUCE that keeps a few more
    values there. A larger trailer carries no bypass, and a restore reads no more of a host's stream
    than a state and such a trailer (HostStateStream.h). */
inline constexpr size_t maximumPrivateDataTrailerSize = 1024;

/** What a state block holds once the wrapper's trailer is taken off its end. */
struct PrivateDataTrailer
{
    /** The bytes at the block's start that are the plug-in's own state, for its
        setStateInformation: all of them when there is no trailer; those before the trailer's zero
        bytes when its size fits in the block and those bytes are in place; otherwise those before
        the trailer's size and identifier, so that the plug-in's own screen decides on them. */
    size_t stateSize = 0;

    /** The wrapper's bypass when the trailer holds a tree exactly as the wrapper writes it: its
        type, properties that fit in it, no child, within maximumPrivateDataTrailerSize. Nothing
        when the trailer is missing, empty, does not fit or holds anything else: the bypass then
        stays as it was. A tree without "Bypass" means not bypassed, as the wrapper has always
        read it. */
    std::optional<bool> bypass;
};

/** Reads the trailer at the end of the block, never beyond it, in time linear in its size and
    without allocating from any number it holds. Any thread; never throws. */
PrivateDataTrailer readPrivateDataTrailer (const void* data, size_t sizeInBytes);
