#include "editor/preferences/LinkedPath.h"

namespace
{
// As many links as the systems themselves follow before they take a chain for a loop.
constexpr int maximumLinksFollowed = 40;

bool isAbsoluteTarget (const juce::String& target)
{
#if JUCE_WINDOWS
    return juce::File::isAbsolutePath (target);
#else
    // JUCE would read a leading "~" as the home folder; in a link it is a name like any other.
    return target.startsWithChar ('/');
#endif
}

juce::StringArray namesIn (const juce::String& relativePath)
{
#if JUCE_WINDOWS
    return juce::StringArray::fromTokens (relativePath, "\\/", {});
#else
    return juce::StringArray::fromTokens (relativePath, "/", {});
#endif
}

// Where a walk up the path stops: a file system's root, or on Windows a network server
// ("\\server"), above which JUCE would name the current drive.
bool isTopOfPath (const juce::File& path)
{
#if JUCE_WINDOWS
    const auto text = path.getFullPathName();

    if (text.startsWith ("\\\\") && ! text.substring (2).containsChar ('\\'))
        return true;
#endif

    return path.getParentDirectory() == path;
}

// The entry's target if it is a link, or an empty text. On Windows JUCE takes any reparse point for
// a link, and reads no target from one that is none (a cloud-files placeholder, a deduplicated
// file): such a file stands where it is, a file like any other.
juce::String targetOf (const juce::File& entry)
{
    return entry.isSymbolicLink() ? linkTargetPath (entry.getNativeLinkedTarget()) : juce::String();
}

std::optional<juce::File> followFrom (juce::File place, const juce::StringArray& names, int& linksLeft);

std::optional<juce::File> follow (const juce::File& path, int& linksLeft)
{
    juce::StringArray names;
    auto top = path;

    for (; ! isTopOfPath (top); top = top.getParentDirectory())
        names.insert (0, top.getFileName());

    return followFrom (top, names, linksLeft);
}

// Takes the names one at a time from a place that holds no link on its way, so that each ".." is
// that real folder's parent.
std::optional<juce::File> followFrom (juce::File place, const juce::StringArray& names, int& linksLeft)
{
    for (const auto& name : names)
    {
        if (name.isEmpty() || name == ".")
            continue;

        if (name == "..")
        {
            place = place.getParentDirectory();
            continue;
        }

        // Not getChildFile, which takes a name that begins with "~" for the home folder.
        const auto entry = juce::File (juce::File::addTrailingSeparator (place.getFullPathName()) + name);
        const auto target = targetOf (entry);

        if (target.isEmpty())
        {
            place = entry;
            continue;
        }

        if (--linksLeft < 0)
            return {};

        // JUCE reads the ".." of an absolute target by name.
        const auto reached = isAbsoluteTarget (target) ? follow (juce::File (target), linksLeft)
                                                       : followFrom (place, namesIn (target), linksLeft);

        if (! reached.has_value())
            return {};

        place = *reached;
    }

    return place;
}
} // namespace

std::optional<juce::File> followLinks (const juce::File& path)
{
    auto linksLeft = maximumLinksFollowed;
    return follow (path, linksLeft);
}

juce::String linkTargetPath (const juce::String& nativeTarget)
{
#if JUCE_WINDOWS
    // Windows stores "\??\UNC\server\share\..." and JUCE drops only the "\??\".
    if (nativeTarget.startsWithIgnoreCase ("UNC\\"))
        return "\\\\" + nativeTarget.substring (4);
#endif

    return nativeTarget;
}
