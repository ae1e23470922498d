#include "editor/preferences/LinkedPath.h"

namespace
{
// As many links as the systems themselves follow before they take a chain for a loop.
constexpr int maximumLinksFollowed = 40;

#if JUCE_WINDOWS
constexpr auto separators = "\\/";
#else
constexpr auto separators = "/";
#endif

bool isSeparator (juce::juce_wchar character)
{
    return juce::CharPointer_ASCII (separators).indexOf (character) >= 0;
}

juce::StringArray namesIn (const juce::String& path)
{
    return juce::StringArray::fromTokens (path, separators, {});
}

// How many characters of an absolute path name its root, above which ".." leads nowhere: "/"; on
// Windows a drive ("C:\"), or a network share or a volume, which both stand in two names after
// the leading "\\" ("\\server\share\", "\\?\Volume{...}\"). 0 for a relative path. JUCE would
// read a leading "~" as the home folder; in a link it is a name like any other.
int rootLength (const juce::String& path)
{
#if JUCE_WINDOWS
    if (path.isNotEmpty() && path[1] == ':')
        return isSeparator (path[2]) ? 3 : 2;

    if (isSeparator (path[0]) && isSeparator (path[1]))
    {
        auto end = 2;

        for (auto namesLeft = 2; end < path.length() && namesLeft > 0; ++end)
            if (isSeparator (path[end]))
                --namesLeft;

        return end;
    }

    return 0;
#else
    return isSeparator (path[0]) ? 1 : 0;
#endif
}

bool isRoot (const juce::File& place)
{
    const auto path = place.getFullPathName();
    return rootLength (path) >= path.length();
}

// The entry's target if it is a link, or an empty text. On Windows JUCE takes any reparse point for
// a link, and reads no target from one that is none (a cloud-files placeholder, a deduplicated
// file): such a file stands where it is, a file like any other.
juce::String targetOf (const juce::File& entry)
{
    return entry.isSymbolicLink() ? linkTargetPath (entry.getNativeLinkedTarget(), entry) : juce::String();
}

std::optional<juce::File> followFrom (juce::File place, const juce::StringArray& names, int& linksLeft);

// Name by name from the root, never through juce::File, which takes each "name/.." away by text:
// after a link the system takes ".." to the parent of the folder that the link reached.
std::optional<juce::File> followFromRoot (const juce::String& absolutePath, int& linksLeft)
{
    const auto root = rootLength (absolutePath);
    return followFrom (juce::File (absolutePath.substring (0, root)), namesIn (absolutePath.substring (root)), linksLeft);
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
            if (! isRoot (place))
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

        const auto reached = rootLength (target) > 0 ? followFromRoot (target, linksLeft)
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
    return followFromRoot (path.getFullPathName(), linksLeft);
}

juce::String linkTargetPath (const juce::String& nativeTarget, [[maybe_unused]] const juce::File& link)
{
#if JUCE_WINDOWS
    // Windows stores an absolute target in its own namespace ("\??\C:\..."), and JUCE drops only
    // the "\??\": what is left of a network share or of a volume without a drive letter would
    // read as relative.
    if (nativeTarget.startsWithIgnoreCase ("UNC\\"))
        return "\\\\" + nativeTarget.substring (4);

    if (nativeTarget.startsWithIgnoreCase ("Volume{") && nativeTarget.upToFirstOccurrenceOf ("\\", false, false).endsWithChar ('}'))
        return "\\\\?\\" + nativeTarget;

    // Rooted without a drive: the system takes the drive, or share, of the link itself.
    if (isSeparator (nativeTarget[0]) && ! isSeparator (nativeTarget[1]))
    {
        const auto linkPath = link.getFullPathName();
        return juce::File::addTrailingSeparator (linkPath.substring (0, rootLength (linkPath))) + nativeTarget.substring (1);
    }
#endif

    return nativeTarget;
}
