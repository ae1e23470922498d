#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/files/SymbolicLink.h"

#include "editor/preferences/LinkedPath.h"

#include <gtest/gtest.h>

namespace
{
/** A folder of the test's own, where the links of each case are made. */
class LinkedPath : public ::testing::Test
{
protected:
    juce::File at (const juce::String& relativePath) const { return root.getChildFile (relativePath); }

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
        const auto followed = followLinks (at (path));
        ASSERT_TRUE (followed.has_value()) << path;
        EXPECT_EQ (followed->getFullPathName(), at (expected).getFullPathName()) << path;
    }

    EXPECT_FALSE (followLinks (at ("home/loop")).has_value());
}

// JUCE gives back what Windows stores without its "\??\", which for a network share or a volume
// leaves a path that reads as relative; a target rooted without a drive is on the link's.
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
    // Elsewhere a backslash is a letter of a name like any other, and an absolute target keeps
    // its "..", which only the folders on the way can resolve.
    const Case cases[] {
        { "UNC\\server\\share\\ui-state.json", "/home/me/.config/Quenmoor/Larkspur", "UNC\\server\\share\\ui-state.json" },
        { "\\dotfiles\\larkspur", "/home/me/.config/Quenmoor/Larkspur", "\\dotfiles\\larkspur" },
        { "/home/me/dotfiles/link/../larkspur", "/home/me/.config/Quenmoor/Larkspur", "/home/me/dotfiles/link/../larkspur" },
    };
#endif

    for (const auto& c : cases)
        EXPECT_EQ (linkTargetPath (c.stored, juce::File (c.link)), juce::String (c.expected)) << c.stored << " at " << c.link;
}
