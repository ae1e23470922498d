#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The path that the system reaches from the given absolute one through every symbolic link on the
    way, the folders' and the last name's: each relative link counts from the folder where it really
    sits, which is where the system resolves its "..", not from the path's text. A path that leads
    nowhere yet is followed as far as it goes, so a link to a missing file gives that file's path.
    Nothing for a loop of links. Any thread.
*/
std::optional<juce::File> followLinks (const juce::File& path);

/** The path that a link's target, as JUCE reads it from the link (getNativeLinkedTarget), names:
    on Windows a link to a network share comes back as "UNC\server\share\...", which stands for the
    absolute "\\server\share\...". Any other target is the path as stored. Any thread.
*/
juce::String linkTargetPath (const juce::String& nativeTarget);
