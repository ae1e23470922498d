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
    };

    for (const auto& [path, expected] : cases)
    {
        const auto followed = followLinks (at (path));
        ASSERT_TRUE (followed.has_value()) << path;
        EXPECT_EQ (followed->getFullPathName(), at (expected).getFullPathName()) << path;
    }

    EXPECT_FALSE (followLinks (at ("home/loop")).has_value());
}

// JUCE gives back what Windows stores without its "\??\", which for a network share leaves a path
// that reads as relative.
TEST (LinkTargetPath, ALinkToANetworkShareLeadsToItsAbsolutePath)
{
    struct Case
    {
        const char* stored;
        const char* expected;
    };

#if JUCE_WINDOWS
    const Case cases[] {
        { "UNC\\server\\share\\ui-state.json", "\\\\server\\share\\ui-state.json" },
        { "unc\\Server\\Share", "\\\\Server\\Share" },
        { "C:\\Users\\me\\dotfiles\\ui-state.json", "C:\\Users\\me\\dotfiles\\ui-state.json" },
        { "..\\shared\\ui-state.json", "..\\shared\\ui-state.json" },
        { "UNCLE\\ui-state.json", "UNCLE\\ui-state.json" },
    };
#else
    // Elsewhere a backslash is a letter of a name like any other.
    const Case cases[] {
        { "UNC\\server\\share\\ui-state.json", "UNC\\server\\share\\ui-state.json" },
        { "../shared/ui-state.json", "../shared/ui-state.json" },
    };
#endif

    for (const auto& c : cases)
        EXPECT_EQ (linkTargetPath (c.stored), juce::String (c.expected)) << c.stored;
}
