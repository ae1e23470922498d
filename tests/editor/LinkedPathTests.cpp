#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/files/SymbolicLink.h"

#include "editor/preferences/LinkedPath.h"

#include <gtest/gtest.h>

#if ! JUCE_WINDOWS
    #include <cerrno>
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>
#endif

namespace
{
/** A folder of the test's own, where the links of each case are made. */
class LinkedPath : public ::testing::Test
{
protected:
    juce::File at (const juce::String& relativePath) const { return root.getChildFile (relativePath); }

    /** The path below the folder as text, "/" standing for the platform's separator: unlike a
        juce::File, it keeps each "name/.." for the system, or followLinks, to take. */
    juce::String textAt (const juce::String& relativePath) const
    {
        return juce::File::addTrailingSeparator (root.getFullPathName()) + relativePath.replace ("/", juce::File::getSeparatorString());
    }

    /** Whether the system refuses to open the path as a write of the file would ask it. */
    ::testing::AssertionResult theSystemRefuses ([[maybe_unused]] const char* relativePath) const
    {
#if ! JUCE_WINDOWS
        const auto descriptor = ::open (textAt (relativePath).toRawUTF8(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);

        if (descriptor >= 0)
        {
            ::close (descriptor);
            return ::testing::AssertionFailure() << relativePath << ": the system opens it";
        }
#endif

        return ::testing::AssertionSuccess();
    }

    const ScopedApplicationDataFolder folder;
    const juce::File root { folder.getFolder() };
};
} // namespace

TEST_F (LinkedPath, LeadsWhereTheSystemResolvesEveryLinkOnTheWay)
{
    ASSERT_TRUE (at ("real/a/b").createDirectory());
    ASSERT_TRUE (at ("real/shared").createDirectory());
    ASSERT_TRUE (at ("home").createDirectory());

    // A folder linked elsewhere, and links inside it that count from where they really sit.
    if (! makeSymbolicLinkOrSkip (at ("home/linked"), "../real/a"))
        return;

    ASSERT_TRUE (makeSymbolicLink (at ("real/a/up"), "../shared/file.json"));
    ASSERT_TRUE (makeSymbolicLink (at ("real/a/through"), "b/../../shared/file.json"));
    ASSERT_TRUE (makeSymbolicLink (at ("real/a/absolute"), at ("real/shared/file.json").getFullPathName()));
    ASSERT_TRUE (makeSymbolicLink (at ("real/a/chain"), "absolute"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/to-linked-b"), "linked/b"));
    ASSERT_TRUE (makeSymbolicLink (at ("real/a/b/back"), "../../../home/linked/up"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/tilde"), "~/file.json"));
    // The ".." of an absolute target, too, leaves the folder that the link before it reached.
    const auto separator = juce::File::getSeparatorString();
    ASSERT_TRUE (makeSymbolicLink (at ("home/absolute-up"), at ("home/to-linked-b").getFullPathName() + separator + ".." + separator + "up"));
    // And above the root there is only the root.
    const auto shared = at ("real/shared/file.json").getFullPathName();
    const auto afterRoot = shared.indexOf (separator) + 1;
    ASSERT_TRUE (makeSymbolicLink (at ("home/above-root"), shared.replaceSection (afterRoot, 0, ".." + separator + ".." + separator)));
    ASSERT_TRUE (makeSymbolicLink (at ("home/loop"), "loop-back"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/loop-back"), "linked/../../home/loop"));

    const std::pair<const char*, const char*> cases[] {
        { "home/plain.json", "home/plain.json" },
        { "home/linked/../new.json", "real/new.json" },
        { "home/missing/deeper/../../new.json", "home/new.json" },
        { "home/linked/new.json", "real/a/new.json" },
        { "home/linked/up", "real/shared/file.json" },
        { "home/linked/through", "real/shared/file.json" },
        { "home/linked/chain", "real/shared/file.json" },
        { "home/to-linked-b/back", "real/shared/file.json" },
        { "home/tilde", "home/~/file.json" },
        { "home/absolute-up", "real/shared/file.json" },
        { "home/above-root", "real/shared/file.json" },
    };

    for (const auto& [path, expected] : cases)
    {
        const auto followed = followLinks (textAt (path));
        ASSERT_TRUE (followed.has_value()) << path;
        EXPECT_EQ (followed->getFullPathName(), at (expected).getFullPathName()) << path;
    }

    EXPECT_FALSE (followLinks (textAt ("home/loop")).has_value());
}

// Where the system refuses a path, it names no file to write: a name after a file or after a
// folder that the process may not search, a path ending where a folder stands, a ".." after a
// file. Nothing either for a target that is not UTF-8, which the system takes for one odd name and
// JUCE would decode into a separator or dots.
TEST_F (LinkedPath, NamesNothingWhereTheSystemRefusesThePath)
{
    ASSERT_TRUE (at ("home").createDirectory());
    ASSERT_TRUE (at ("real.json").replaceWithText ("the user's"));

    if (! makeSymbolicLinkOrSkip (at ("home/trailing-new"), "new.json/"))
        return;

    const auto rootPath = root.getFullPathName();
    ASSERT_TRUE (makeSymbolicLink (at ("home/trailing-file"), "../real.json/"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/dot-after-file"), "../real.json/."));
    ASSERT_TRUE (makeSymbolicLink (at ("home/up-after-file"), "../real.json/../other.json"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/to-file"), "../real.json"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/up-after-linked-file"), "to-file/../other.json"));
    ASSERT_TRUE (makeSymbolicLink (at ("home/dots"), ".."));
    ASSERT_TRUE (makeSymbolicLink (at ("home/root"), rootPath.substring (0, rootPath.indexOf (juce::File::getSeparatorString()) + 1)));

    const char* const cases[] {
        "home/trailing-new",
        "home/trailing-file",
        "home/dot-after-file",
        "home/up-after-file",
        "home/up-after-linked-file",
        "real.json/../other.json",
        "home/to-file/other.json",
        "home/dots",
        "home/root",
        "home/",
        "home/..",
    };

    for (const auto* path : cases)
    {
        EXPECT_FALSE (followLinks (textAt (path)).has_value()) << path;
        EXPECT_TRUE (theSystemRefuses (path));
    }

#if ! JUCE_WINDOWS
    // An overlong "/" (C0 AF) and an overlong ".." (C0 AE C0 AE).
    for (const auto* target : { "a\xc0\xaf"
                                "b.json",
                                "\xc0\xae\xc0\xae/other.json" })
    {
        ASSERT_EQ (symlink (target, textAt ("home/overlong").toRawUTF8()), 0);
        EXPECT_FALSE (followLinks (textAt ("home/overlong")).has_value()) << "a target that is not UTF-8";
        ASSERT_TRUE (at ("home/overlong").deleteFile());
    }
#endif

    EXPECT_EQ (at ("real.json").loadFileAsString(), "the user's");
    EXPECT_FALSE (at ("other.json").exists());
    EXPECT_FALSE (at ("home/new.json").exists());
}

#if ! JUCE_WINDOWS
// A folder that the process may not search: a name in it is refused, and so is its "..", as the
// system refuses them. Root searches any folder by its override: as root this test is skipped,
// and ctest runs it again without the override (LinkedPathWithoutRootsOverride, tests/read-only).
TEST_F (LinkedPath, NamesNothingInAFolderThatMayNotBeSearched)
{
    ASSERT_TRUE (at ("home").createDirectory());
    ASSERT_TRUE (at ("locked/inside").createDirectory());
    ASSERT_TRUE (makeSymbolicLink (at ("home/up-after-locked"), "../locked/inside/../../other.json"));
    ASSERT_EQ (chmod (textAt ("locked").toRawUTF8(), 0600), 0);

    struct stat status;
    const auto searched = lstat (textAt ("locked/inside").toRawUTF8(), &status) == 0;

    if (! searched)
    {
        EXPECT_EQ (errno, EACCES);

        for (const auto* path : { "locked/inside/ui-state.json", "locked/inside/../other.json", "home/up-after-locked" })
        {
            EXPECT_FALSE (followLinks (textAt (path)).has_value()) << path;
            EXPECT_TRUE (theSystemRefuses (path));
        }
    }

    ASSERT_EQ (chmod (textAt ("locked").toRawUTF8(), 0700), 0);

    if (searched)
        GTEST_SKIP() << "this process may search a folder that grants it no search (root's override); run without it as LinkedPathWithoutRootsOverride";

    EXPECT_FALSE (at ("other.json").exists());
}
#endif

// JUCE gives back what Windows stores without its "\??\", which for a network share or a volume
// leaves a path that reads as relative; a target rooted without a drive is on the link's.
// Elsewhere a backslash is a letter of a name like any other.
TEST (LinkTargetPath, NamesThePathThatTheSystemTakesTheStoredTargetFor)
{
    struct Case
    {
        const char* stored;
        const char* link;
        const char* expected;
    };

#if JUCE_WINDOWS
    const auto* const profile = "C:\\Users\\me\\AppData\\Roaming\\Quenmoor\\Larkspur";

    const Case cases[] {
        { "C:\\Users\\me\\dotfiles\\larkspur", profile, "C:\\Users\\me\\dotfiles\\larkspur" },
        { "C:\\dotfiles\\link\\..\\larkspur", profile, "C:\\dotfiles\\link\\..\\larkspur" },
        { "UNC\\server\\share\\ui-state.json", profile, "\\\\server\\share\\ui-state.json" },
        { "unc\\Server\\Share", profile, "\\\\Server\\Share" },
        { "Volume{2f1e6a3c-5b7d-4e21-9c3a-8d0f4b6e1a25}\\dotfiles\\larkspur", profile, "\\\\?\\Volume{2f1e6a3c-5b7d-4e21-9c3a-8d0f4b6e1a25}\\dotfiles\\larkspur" },
        { "Volume{2f1e6a3c-5b7d-4e21-9c3a-8d0f4b6e1a25}", profile, "\\\\?\\Volume{2f1e6a3c-5b7d-4e21-9c3a-8d0f4b6e1a25}" },
        { "\\dotfiles\\larkspur", "D:\\Users\\me\\AppData\\Roaming\\Quenmoor\\Larkspur", "D:\\dotfiles\\larkspur" },
        { "\\dotfiles\\larkspur", "\\\\server\\profiles\\me\\AppData\\Roaming\\Quenmoor\\Larkspur", "\\\\server\\profiles\\dotfiles\\larkspur" },
        { "..\\shared\\ui-state.json", profile, "..\\shared\\ui-state.json" },
        { "UNCLE\\ui-state.json", profile, "UNCLE\\ui-state.json" },
        { "Volume{unclosed\\ui-state.json", profile, "Volume{unclosed\\ui-state.json" },
    };
#else
    const Case cases[] {
        { "UNC\\server\\share\\ui-state.json", "/home/me/.config/Quenmoor/Larkspur", "UNC\\server\\share\\ui-state.json" },
        { "\\dotfiles\\larkspur", "/home/me/.config/Quenmoor/Larkspur", "\\dotfiles\\larkspur" },
    };
#endif

    for (const auto& c : cases)
        EXPECT_EQ (linkTargetPath (c.stored, juce::File (c.link)), juce::String (c.expected)) << c.stored << " at " << c.link;
}
