#include "editor/preferences/LinkedPath.h"
#include "tests/support/ResultWithinTimeLimit.h"
#include "tests/support/TestHelpers.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <pwd.h>
    #include <unistd.h>
#endif

/*  The user's folders as this build's juce_core makes them of the environment and the user's files
    (cmake/JuceCorePaths.patch), and the preferences folder that the editor takes from them. A host
    that such settings started is tested with the bundle (tests/host/UserSettingsTests.cpp); these
    check the rules themselves, in this process, where the sanitizer build also sees every byte
    read.
*/

namespace
{
class UserFolders : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (home.createDirectory()); }
    void TearDown() override { top.deleteRecursively(); }

    const juce::File top { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-folders-" + juce::Uuid().toString()) };
    const juce::File home { top.getChildFile ("h") };
};
} // namespace

// The system takes ".." at the root for the root. JUCE took it away with the root, so that
// "/../~" became "~", which it took for the home folder (and HOME="/../~" for itself, until the
// stack ran out), and "/../tmp/a" a path relative to the working folder. Wherever a ".." folds,
// the separators doubled after it go with it: the names before it may all have gone, and JUCE
// left "/x/..//y" the network path "//y" ("\\y" on Windows, a server's share).
TEST_F (UserFolders, AnAbsolutePathNeverFoldsAboveItsRoot)
{
#if JUCE_WINDOWS
    // A path rooted without a drive is on the working folder's drive.
    const auto drive = juce::File::getCurrentWorkingDirectory().getFullPathName().substring (0, 2);

    const std::pair<juce::String, juce::String> cases[] {
        { "\\..\\\\x", drive + "\\x" },
        { "\\..\\\\server\\share", drive + "\\server\\share" },
        { "C:\\..\\\\x", "C:\\x" },
        { "C:\\a\\..\\..\\\\x", "C:\\x" },
        { "C:\\..\\", juce::File ("C:\\").getFullPathName() },
        { "\\x\\..\\\\y", drive + "\\y" },
        { "\\a\\b\\..\\..\\\\c", drive + "\\c" },
        { "C:\\x\\..\\\\y", "C:\\y" },
        { "C:\\a\\b\\..\\\\c", "C:\\a\\c" },
        // As before.
        { "C:\\a\\b\\..\\c", "C:\\a\\c" },
        { "\\\\server\\share\\x", "\\\\server\\share\\x" },
    };
#else
    const std::pair<juce::String, juce::String> cases[] {
        { "/../~", "/~" },
        { "/x/../../~", "/~" },
        { "/../~/x", "/~/x" },
        { "/../tmp/a", "/tmp/a" },
        { "/../", "/" },
        { "/x/../.", "/" },
        { "/..//x", "/x" },
        { "/../..//x", "/x" },
        { "/x/../..//y", "/y" },
        { "/..//", "/" },
        { "/x/..//y", "/y" },
        { "/a/..//etc/passwd", "/etc/passwd" },
        { "/a/b/../..//c", "/c" },
        { "/a/b/..//c", "/a/c" },
        { "/x/..//", "/" },
        // As before.
        { "/a/b/../c", "/a/c" },
        { "/a/./b/", "/a/b" },
        { "/a//b///c/", "/a/b/c" },
    };
#endif

    for (const auto& [path, folded] : cases)
        EXPECT_EQ (juce::File (path).getFullPathName(), folded) << path;
}

#if JUCE_LINUX
namespace
{
// Made from the bytes as they are, where a String can hold them: each byte that begins no sequence
// that JUCE writes becomes U+FFFD.
juce::String fromBytes (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

// What a path folds to, in a process of its own with a time limit: nothing when it had not ended.
std::optional<std::string> foldedWithinTimeLimit (const std::string& path)
{
    return resultWithinTimeLimit ([&path]
                                  { return juce::File (fromBytes (path)).getFullPathName().toStdString(); });
}
} // namespace

// A name read from a folder may be any bytes, and a String holds each byte of them that is not
// UTF-8 as U+FFFD. JUCE replaced "//" character by character, and a byte that is not UTF-8 took
// the first separator into its character, so the "//" that contains() found was never replaced,
// and the loop never ended.
TEST_F (UserFolders, ATextThatIsNotUtf8IsFoldedToo)
{
    const std::string replaced ("\xef\xbf\xbd");
    const std::pair<std::string, std::string> cases[] {
        { "/tmp/h\xc3//x", "/tmp/h" + replaced + "/x" },
        { "/tmp/\xe2//x", "/tmp/" + replaced + "/x" },
        { "/tmp/\xc3" + std::string (50, '/') + "x", "/tmp/" + replaced + "/x" },
        { "/tmp/\xf0//", "/tmp/" + replaced },
    };

    for (const auto& [path, folded] : cases)
        EXPECT_EQ (foldedWithinTimeLimit (path), std::optional (folded)) << "the folding did not end";
}

namespace
{
/** A process whose account the test decides: tests/CMakeLists.txt runs these cases with
    tests/support/account/TestAccount.cpp preloaded, which gives the process's account the home
    folder that LARKSPUR_TEST_ACCOUNT_HOME names, and no account where it is unset. Neither the
    machine's account nor its files (its own user-dirs.dirs, say) reach the test, and no root is
    needed. */
class UserFoldersUnderATestAccount : public UserFolders
{
protected:
    void SetUp() override
    {
        UserFolders::SetUp();
        ASSERT_TRUE (account.createDirectory());

        const auto* answer = getpwuid (getuid());
        ASSERT_TRUE (answer != nullptr && account.getFullPathName() == answer->pw_dir)
            << "the account is the machine's: tests/CMakeLists.txt runs this with the test's account preloaded";
    }

    const juce::File account { top.getChildFile ("account") };
    std::optional<ScopedEnvironmentVariable> accountHome { std::in_place, "LARKSPUR_TEST_ACCOUNT_HOME", account.getFullPathName() };
};
} // namespace

// HOME counts only as an absolute path in UTF-8, as the system would have to decode it to name a
// folder; otherwise the account's home folder does, by the same rule; otherwise there is none, and
// "~" names nothing, where JUCE took it for the root folder or, from a home of "~", for itself
// until the stack ran out. Each is the preferences folder's home too.
TEST_F (UserFoldersUnderATestAccount, TheHomeFolderIsAnAbsolutePathInUtf8)
{
    const auto here = home.getFullPathName().toStdString();
    const auto accountFolder = account.getFullPathName().toStdString();

    struct Case
    {
        std::string home;
        std::optional<std::string> accountHome; // no account where none
        std::optional<juce::File> folder;       // no home folder where none
    };

    const Case cases[] {
        { here, accountFolder, home },
        { here + "/", accountFolder, home },
        { "/.." + here, accountFolder, home },
        { here + "/h\xc3//x", accountFolder, account },
        { here + "/\xf0/x", accountFolder, account },
        { here + "/\xf8\x88\x80\x80\x80/x", accountFolder, account },
        { here + "/\xc0\xaf", accountFolder, account },
        { "~", accountFolder, account },
        { "~/x", accountFolder, account },
        { "h", accountFolder, account },
        { "", accountFolder, account },
        { here, std::nullopt, home },
        { "~", std::nullopt, std::nullopt },
        { "~/x", std::nullopt, std::nullopt },
        { here + "/h\xc3//x", std::nullopt, std::nullopt },
        { "~", "~", std::nullopt },
        { "~", "h", std::nullopt },
        { "~", accountFolder + "/\xf0/x", std::nullopt },
    };

    for (const auto& c : cases)
    {
        accountHome.reset();

        if (c.accountHome.has_value())
            accountHome.emplace ("LARKSPUR_TEST_ACCOUNT_HOME", *c.accountHome);
        else
            accountHome.emplace ("LARKSPUR_TEST_ACCOUNT_HOME", std::nullopt);

        const ScopedEnvironmentVariable variable ("HOME", c.home);
        const auto label = "HOME " + c.home + ", the account's home " + c.accountHome.value_or ("(no account)");

        // Compared as paths, which a failure shows.
        const auto homeFolder = c.folder.value_or (juce::File()).getFullPathName();
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName(), homeFolder) << label;
        EXPECT_EQ (juce::File ("~/x").getFullPathName(), c.folder.has_value() ? homeFolder + "/x" : juce::String()) << label;

        const auto preferencesFolder = userApplicationDataPath();
        ASSERT_EQ (preferencesFolder.has_value(), c.folder.has_value()) << label;

        if (c.folder.has_value())
        {
            EXPECT_EQ (followLinks (*preferencesFolder).value_or (juce::File()).getFullPathName(), homeFolder + "/.config") << label;
        }
    }
}

// A variable that is not UTF-8 cannot be held in a String: it is none, as XDG_DATA_HOME is for
// the fonts' folders. TMPDIR names the temporary folder only as an absolute path in UTF-8.
TEST_F (UserFolders, AVariableThatIsNotUtf8IsNone)
{
    const std::pair<std::string, juce::String> values[] {
        { "/tmp/\xc3//x", "none" },
        { "/tmp/\xf0/x", "none" },
        { "/tmp/\xed\xa0\x80", "none" },
        { "/tmp/d\xc3\xa9j\xc3\xa0", juce::CharPointer_UTF8 ("/tmp/d\xc3\xa9j\xc3\xa0") },
    };

    for (const auto& [bytes, value] : values)
    {
        const ScopedEnvironmentVariable variable ("XDG_DATA_HOME", bytes);
        EXPECT_EQ (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", "none"), value);
    }

    for (const auto& bytes : { std::string ("/tmp/\xc3//x"), std::string ("tmp") })
    {
        const ScopedEnvironmentVariable variable ("TMPDIR", bytes);
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::tempDirectory), juce::File ("/tmp"));
    }

    const ScopedEnvironmentVariable variable ("TMPDIR", home.getFullPathName());
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::tempDirectory), home);
}

// ~/.config/user-dirs.dirs may name another configuration folder, and JUCE reads it whenever it
// looks one up: only from a regular file of a size such a file has, in UTF-8, after a byte-order
// mark where one is written. A FIFO and a link to
// /dev/zero in its place are tested in a host of their own (tests/host/UserSettingsTests.cpp).
TEST_F (UserFolders, UserDirsIsReadFromARegularFileOfItsSizeOnly)
{
    const ScopedEnvironmentVariable variable ("HOME", home.getFullPathName());
    const auto userDirs = home.getChildFile (".config/user-dirs.dirs");
    const auto configured = home.getChildFile ("cfg");
    ASSERT_TRUE (configured.createDirectory());
    ASSERT_TRUE (userDirs.getParentDirectory().createDirectory());

    // Its size to the byte: JUCE would end each line with "\r\n".
    const auto write = [] (const juce::File& file, const juce::String& text)
    { return file.replaceWithText (text, false, false, "\n"); };

    const juce::String naming ("XDG_CONFIG_HOME=\"$HOME/cfg\"\n");
    const auto elsewhere = top.getChildFile ("dirs");
    ASSERT_TRUE (write (elsewhere, naming));

    struct Case
    {
        const char* label;
        std::function<bool()> make;
        juce::File folder;
    };

    const Case cases[] {
        { "naming the folder", [&]
          { return write (userDirs, naming); },
          configured },
        { "naming the folder behind a byte-order mark", [&]
          {
              const auto bytes = "\xef\xbb\xbf" + naming.toStdString();
              return userDirs.replaceWithData (bytes.data(), bytes.size());
          },
          configured },
        { "a link to such a file", [&]
          { return elsewhere.createSymbolicLink (userDirs, true); },
          configured },
        { "8192 bytes", [&]
          { return write (userDirs, naming + "#" + juce::String::repeatedString ("x", 8192 - naming.length() - 2) + "\n"); },
          configured },
        { "8193 bytes", [&]
          { return write (userDirs, naming + "#" + juce::String::repeatedString ("x", 8193 - naming.length() - 2) + "\n"); },
          home.getChildFile (".config") },
        { "not UTF-8", [&]
          {
              const auto bytes = naming.toStdString() + "# caf\xe9\n";
              return userDirs.replaceWithData (bytes.data(), bytes.size());
          },
          home.getChildFile (".config") },
        { "a folder", [&]
          { return userDirs.createDirectory().wasOk(); },
          home.getChildFile (".config") },
    };

    for (const auto& c : cases)
    {
        ASSERT_TRUE (c.make()) << c.label;
        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), c.folder) << c.label;
        EXPECT_EQ (userApplicationDataPath(), std::optional (c.folder.getFullPathName())) << c.label;
        ASSERT_TRUE (userDirs.isDirectory() ? userDirs.deleteRecursively() : userDirs.deleteFile()) << c.label;
    }
}
// Runs only in a root of its own whose passwd lists no account for this process, with HOME="~"
// (tests/CMakeLists.txt): no home folder anywhere. "~" then names nothing, where JUCE took it for
// the root folder.
TEST (UserFoldersWithoutAnAccount, TildeNamesNoFolder)
{
    ASSERT_EQ (getpwuid (getuid()), nullptr) << "the process has an account: tests/CMakeLists.txt runs this where it has none";

    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory), juce::File());
    EXPECT_EQ (juce::File ("~/.config"), juce::File());
    EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory), juce::File());
    EXPECT_FALSE (userApplicationDataPath().has_value());
}
#endif
