#include "editor/preferences/LinkedPath.h"
#include "tests/support/TestHelpers.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <pwd.h>
    #include <unistd.h>

/*  The user's folders as this build's juce_core makes them of the environment and the user's files
    (cmake/JuceCorePaths.patch), and the preferences folder that the editor takes from them. A host
    that such settings started is tested with the bundle (tests/host/UserSettingsTests.cpp); these
    check the rules themselves, in this process, where the sanitizer build also sees every byte
    read.
*/

namespace
{
// Made from the bytes as they are: JUCE copies a text of known length without decoding it.
juce::String fromBytes (const std::string& bytes)
{
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::String accountHome()
{
    const auto* account = getpwuid (getuid());
    return account != nullptr ? juce::String::fromUTF8 (account->pw_dir) : juce::String();
}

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
// stack ran out), and "/../tmp/a" a path relative to the working folder.
TEST_F (UserFolders, AnAbsolutePathNeverFoldsAboveItsRoot)
{
    const std::pair<const char*, const char*> cases[] {
        { "/../~", "/~" },
        { "/x/../../~", "/~" },
        { "/../~/x", "/~/x" },
        { "/../tmp/a", "/tmp/a" },
        { "/../", "/" },
        { "/x/../.", "/" },
        // As before.
        { "/a/b/../c", "/a/c" },
        { "/a/./b/", "/a/b" },
        { "/a//b///c/", "/a/b/c" },
    };

    for (const auto& [path, folded] : cases)
        EXPECT_EQ (juce::File (path).getFullPathName(), folded) << path;
}

// A name read from a folder may be any bytes. JUCE replaced "//" character by character, and a
// byte that is not UTF-8 took the first separator into its character, so the "//" that contains()
// found was never replaced, and the loop never ended.
TEST_F (UserFolders, ATextThatIsNotUtf8IsFoldedToo)
{
    const std::pair<std::string, std::string> cases[] {
        { "/tmp/h\xc3//x", "/tmp/h\xc3/x" },
        { "/tmp/\xe2//x", "/tmp/\xe2/x" },
        { "/tmp/\xc3" + std::string (50, '/') + "x", "/tmp/\xc3/x" },
    };

    for (const auto& [path, folded] : cases)
        EXPECT_EQ (juce::File (fromBytes (path)).getFullPathName().toStdString(), folded);
}

// HOME counts only as an absolute path in UTF-8, as the system would have to decode it to name a
// folder; otherwise the account's home folder does. Each is the preferences folder's home too.
TEST_F (UserFolders, TheHomeFolderIsAnAbsolutePathInUtf8)
{
    ASSERT_TRUE (accountHome().startsWithChar ('/')) << "the account has no home folder to fall back on";
    const auto here = home.getFullPathName().toStdString();

    struct Case
    {
        std::string home;
        juce::String folder;
    };

    const Case cases[] {
        { here, home.getFullPathName() },
        { here + "/", home.getFullPathName() },
        { "/.." + here, home.getFullPathName() },
        { here + "/h\xc3//x", accountHome() },
        { here + "/\xf0/x", accountHome() },
        { here + "/\xf8\x88\x80\x80\x80/x", accountHome() },
        { here + "/\xc0\xaf", accountHome() },
        { "~", accountHome() },
        { "~/x", accountHome() },
        { "h", accountHome() },
        { "", accountHome() },
    };

    for (const auto& c : cases)
    {
        const ScopedEnvironmentVariable variable ("HOME", c.home);
        const auto expected = juce::File (c.folder);

        EXPECT_EQ (juce::File::getSpecialLocation (juce::File::userHomeDirectory), expected) << c.home;
        EXPECT_EQ (juce::File ("~/x"), expected.getChildFile ("x")) << c.home;

        const auto preferencesFolder = userApplicationDataPath();
        ASSERT_TRUE (preferencesFolder.has_value()) << c.home;
        EXPECT_EQ (followLinks (*preferencesFolder), expected.getChildFile (".config")) << c.home;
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
// looks one up: only from a regular file of a size such a file has, in UTF-8. A FIFO and a link to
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
