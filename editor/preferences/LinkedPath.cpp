#include "editor/preferences/LinkedPath.h"

#include "common/Utf8Text.h"

#if ! JUCE_WINDOWS
    #include <cerrno>
    #include <climits>
    #include <cstdlib>
    #include <pwd.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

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

// The names of the path after its first `from` characters. The system takes "a/" for the folder
// "a" itself, as it takes "a/.": a trailing separator is a "." after the last name.
juce::StringArray namesIn (const juce::String& path, int from)
{
    auto names = juce::StringArray::fromTokens (path.substring (from), separators, {});
    names.removeEmptyStrings (false);

    if (path.isNotEmpty() && isSeparator (path.getLastCharacter()))
        names.add (".");

    return names;
}

/** What the system finds at a name in a folder: nothing where it refuses to look the name up. */
struct Entry
{
    enum class Kind
    {
        missing,
        present,
        link
    };

    Kind kind;
    juce::String target; // a link's, as linkTargetPath gives it
};

#if JUCE_WINDOWS
// JUCE takes any reparse point for a link, and reads no target from one that is none (a
// cloud-files placeholder, a deduplicated file): such a file stands where it is, a file like any
// other.
std::optional<Entry> lookUp (const juce::File& place, const juce::String& name)
{
    if (place.exists() && ! place.isDirectory())
        return {};

    if (name == "." || name == "..")
        return Entry { place.exists() ? Entry::Kind::present : Entry::Kind::missing, {} };

    // Not getChildFile, which takes a name that begins with "~" for the home folder.
    const juce::File entry (juce::File::addTrailingSeparator (place.getFullPathName()) + name);

    if (entry.isSymbolicLink())
        if (const auto target = linkTargetPath (entry.getNativeLinkedTarget(), entry); target.isNotEmpty())
            return Entry { Entry::Kind::link, target };

    return Entry { entry.exists() ? Entry::Kind::present : Entry::Kind::missing, {} };
}
#else
// The system's own lookup, with its own error: JUCE asks whether a path exists, which cannot
// tell a missing name from one that the system refuses, and reads a link's target as UTF-8,
// decoding an overlong "/" or ".." into the separator or the dots themselves.
std::optional<Entry> lookUp (const juce::File& place, const juce::String& name)
{
    const auto path = juce::File::addTrailingSeparator (place.getFullPathName()) + name;
    struct stat status;

    if (lstat (path.toRawUTF8(), &status) != 0)
        return errno == ENOENT ? std::optional (Entry { Entry::Kind::missing, {} }) : std::nullopt;

    if (! S_ISLNK (status.st_mode))
        return Entry { Entry::Kind::present, {} };

    char target[PATH_MAX];
    const auto length = readlink (path.toRawUTF8(), target, sizeof (target));

    // A target as long as the buffer may have been cut short; the system follows none that long.
    if (length <= 0 || (size_t) length >= sizeof (target) || ! isValidUtf8 ({ target, (size_t) length }))
        return {};

    return Entry { Entry::Kind::link, juce::String::fromUTF8 (target, (int) length) };
}
#endif

// Takes the names one at a time from a place that holds no link on its way, so that each ".." is
// that real folder's parent. endsThePath tells whether the last of the names is the path's own.
std::optional<juce::File> followFrom (juce::File place, const juce::StringArray& names, bool endsThePath, int& linksLeft)
{
    for (int i = 0; i < names.size(); ++i)
    {
        const auto& name = names[i];
        const auto isFilesName = endsThePath && i == names.size() - 1;
        const auto isDots = name == "." || name == "..";

        if (isFilesName && isDots)
            return {};

        const auto entry = lookUp (place, name);

        if (! entry.has_value())
            return {};

        if (isDots)
        {
            if (name == ".." && ! isRoot (place))
                place = place.getParentDirectory();

            continue;
        }

        if (entry->kind != Entry::Kind::link)
        {
            place = juce::File (juce::File::addTrailingSeparator (place.getFullPathName()) + name);
            continue;
        }

        if (--linksLeft < 0)
            return {};

        const auto& target = entry->target;
        const auto root = rootLength (target);
        const auto reached = followFrom (root > 0 ? juce::File (target.substring (0, root)) : place, namesIn (target, root), isFilesName, linksLeft);

        if (! reached.has_value())
            return {};

        place = *reached;
    }

    return place;
}
} // namespace

std::optional<juce::File> followLinks (const juce::String& path)
{
    const auto root = rootLength (path);

    if (root == 0)
        return {};

    auto linksLeft = maximumLinksFollowed;
    return followFrom (juce::File (path.substring (0, root)), namesIn (path, root), true, linksLeft);
}

std::optional<juce::String> userApplicationDataPath()
{
    const auto configured = []
    { return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory); };

#if JUCE_LINUX || JUCE_BSD
    // The home folder by the rule of the build's juce_core (cmake/JuceCorePaths.patch), so that the
    // two name the same folder: HOME where it is an absolute path in UTF-8, else the account's
    // home folder by the same rule, else none.
    const auto isHomeFolder = [] (const char* path)
    { return path != nullptr && path[0] == '/' && isValidUtf8 (path); };

    const char* home = std::getenv ("HOME");

    if (! isHomeFolder (home))
    {
        const auto* account = getpwuid (getuid());
        home = account != nullptr ? account->pw_dir : nullptr;
    }

    if (! isHomeFolder (home))
        return {};

    const auto byHome = juce::String::fromUTF8 (home) + "/.config";
    const auto folder = configured();

    return folder == juce::File (byHome) ? byHome : folder.getFullPathName();
#else
    return configured().getFullPathName();
#endif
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
