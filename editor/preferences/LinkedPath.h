#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The path that the system reaches from the given absolute one through every symbolic link on the
    way, the folders' and the last name's, name by name as the system takes them: a relative link
    counts from the folder where it really sits, and a ".." after a link, in a relative or an
    absolute target, is the parent of the folder the link reached, not where the text leads. A path
    that leads nowhere yet is followed as far as it goes, so a link to a missing file gives that
    file's path. Nothing for a loop of links. Any thread.
*/
std::optional<juce::File> followLinks (const juce::File& path);

/** The path that a link's target, as JUCE reads it from the link (getNativeLinkedTarget), names
    for the link at the given place, with its ".." kept for followLinks to take where the system
    does. On Windows JUCE drops only the "\??\" of the system's own namespace, and what is left is
    mapped back: "UNC\server\share\..." to "\\server\share\...", a volume without a drive letter,
    "Volume{...}\...", to "\\?\Volume{...}\...", and a target rooted without a drive ("\...") onto
    the drive or share of the link. Any other target is the path as stored. Any thread.
*/
juce::String linkTargetPath (const juce::String& nativeTarget, const juce::File& link);
