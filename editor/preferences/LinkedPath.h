#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The path that the system reaches from the given absolute one, as its text names it, through
    every symbolic link on the way, the folders' and the last name's, name by name as the system
    takes them: a relative link counts from the folder where it really sits, and a ".." after a
    link, in the path or in a relative or an absolute target, is the parent of the folder the link
    reached, not where the text leads. A path that leads nowhere yet is followed as far as it goes,
    so a link to a missing file gives that file's path, and a ".." after a missing name is that
    name's parent.

    Nothing where the system refuses the path: a loop of links; a name after one that is not a
    folder, or in a folder that the process may not search (a ".." too, so after a file); a path
    that ends where a folder stands ("/", a trailing separator, "." or ".."), which names no file;
    a link whose target is not UTF-8, which is one odd name to the system and never a separator or
    a dot; and a path that is not absolute. Any thread.
*/
std::optional<juce::File> followLinks (const juce::String& path);

/** The user's application-data folder as the system names it, for followLinks to follow. On
    Linux, the home folder's own text and ".config", with any ".." in it kept: JUCE's File would
    take each "name/.." away by text, before any link is read. The home folder is HOME where it is
    an absolute path in UTF-8, else the account's by the same rule, as JUCE's is in this build;
    nothing where neither is. A folder that JUCE is told of in ~/.config/user-dirs.dirs
    (XDG_CONFIG_HOME) is JUCE's, and so is the folder on every other system. Message thread. */
std::optional<juce::String> userApplicationDataPath();

/** The path that a link's target, as the link stores it (on Windows as JUCE reads it:
    getNativeLinkedTarget), names for the link at the given place, with its ".." kept for
    followLinks to take where the system does. On Windows JUCE drops only the "\??\" of the system's own namespace, and what is left is
    mapped back: "UNC\server\share\..." to "\\server\share\...", a volume without a drive letter,
    "Volume{...}\...", to "\\?\Volume{...}\...", and a target rooted without a drive ("\...") onto
    the drive or share of the link. Any other target is the path as stored. Any thread.
*/
juce::String linkTargetPath (const juce::String& nativeTarget, const juce::File& link);
