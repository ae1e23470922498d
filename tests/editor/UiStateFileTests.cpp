/*
 * Exercises the functions that keep the UI state in a JSON file under the application-data folder.
 * The tests cover where that file lives, that a write replaces it whole and leaves no temporary
 * file, and what reads and writes refuse to touch: folders, FIFOs, loops of links and paths the
 * system does not follow. They also cover how an unreadable file is kept aside and how a fetched
 * notice is merged in only for a newer check. The fixture points the application-data folder at a
 * scoped test folder, and tests that clear that setting set it back before they end. The last test
 * needs a nearly full filesystem and skips itself otherwise.
 */
#include "tests/support/TestHelpers.h"
#include "tests/support/files/ScopedApplicationDataFolder.h"
#include "tests/support/files/StoredUiState.h"
#include "tests/support/files/SymbolicLink.h"
#include "tests/support/files/WatchedFifo.h"

#include "editor/preferences/UiStateFile.h"
#include "notice/NoticeSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#if ! JUCE_WINDOWS
    #include <unistd.h>
#endif

namespace
{
// Hidden ones included: the temporary file is hidden.
int countFilesBeside (const juce::File& file)
{
    // Counts every entry beside the file, folders included, so a leftover temporary file or a
    // kept-aside copy shows as a count above one.
    return file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*");
}

// Everything below the folder, links not followed, by its path from there.
juce::StringArray everythingIn (const juce::File& folder)
{
    juce::StringArray paths;

    // Recursing without following links lists each link as one entry and does not walk into what
    // it leads to, so a link leading out of the folder or into a loop adds only itself.
    for (const auto& found : folder.findChildFiles (juce::File::findFilesAndDirectories, true, "*", juce::File::FollowSymlinks::no))
        paths.add (found.getRelativePathFrom (folder));

    // Sorted case-sensitively so two snapshots compare equal whatever order the system listed the
    // entries in.
    paths.sort (false);
    return paths;
}

juce::MemoryBlock blockOf (const char* text)
{
    // Takes the bytes before the terminating zero, so the block holds exactly the text's bytes,
    // including bytes that are not valid UTF-8.
    return { text, std::strlen (text) };
}

UiState someState (const juce::String& id)
{
    // Sets a recent source, slot index 2 of the quick-reference targets and a nonzero check time,
    // so a round trip that dropped any of those kinds of member would show in the compared text.
    UiState state;
    state.recentSourceIds = { id };
    state.quickReferenceTargetIds[2] = id;
    state.noticeLastCheckMs = 1733000000000;
    return state;
}

// Each test gets its own application-data folder for its lifetime; file is fixed at construction,
// so it keeps naming the path under that folder even while a test has cleared the setting.
class UiStateFile : public ::testing::Test
{
protected:
    int filesInFolder() const { return countFilesBeside (file); }

    ScopedApplicationDataFolder applicationData;
    const juce::File file { uiStateFile() };
};

// The place a user finds it by, spelled out, rather than built as the code builds it.
TEST_F (UiStateFile, LivesInTheUsersApplicationDataFolder)
{
#if JUCE_WINDOWS
    const juce::String inside = "\\Quenmoor\\Larkspur\\ui-state.json";
#else
    const juce::String inside = "/Quenmoor/Larkspur/ui-state.json";
#endif

    EXPECT_EQ (file.getFullPathName(), applicationData.getFolder().getFullPathName() + inside) << "the tests' own folder";

    // Clearing the folder makes uiStateFile fall back to the system's location; the last line sets
    // it back so the fixture's folder is in force again.
    setApplicationDataFolder ({});
#if JUCE_WINDOWS
    // The roaming application-data folder, which Windows names in APPDATA.
    const auto roaming = juce::SystemStats::getEnvironmentVariable ("APPDATA", {});
    ASSERT_TRUE (roaming.isNotEmpty());
    EXPECT_EQ (uiStateFile().getFullPathName(), roaming + inside);
#else
    // A temporary HOME makes the expected path known: the default goes under its .config folder.
    const ScopedTemporaryHome home;
    EXPECT_EQ (uiStateFile().getFullPathName(), home.getFolder().getFullPathName() + "/.config" + inside);
#endif
    setApplicationDataFolder (applicationData.getFolder());
}

#if JUCE_LINUX
// HOME as the system gives it: its text, followed name by name like any path, so that a ".."
// after a link in it leads where the system's does, not where JUCE's folding of the text would.
TEST_F (UiStateFile, OnLinuxTheHomeFolderIsTheOneTheSystemReaches)
{
    const auto top = applicationData.getFolder();
    ASSERT_TRUE (top.getChildFile ("x/a/b").createDirectory());
    ASSERT_TRUE (top.getChildFile ("x/a/h").createDirectory());
    ASSERT_TRUE (top.getChildFile ("x/h").createDirectory());
    ASSERT_TRUE (makeSymbolicLink (top.getChildFile ("x/lnk"), "a/b"));

    // Traced: the system takes x/lnk to x/a/b, then .. to x/a, then h, giving x/a/h; folding the
    // text would cancel lnk against .. and give x/h, which must stay empty.
    const ScopedEnvironmentVariable home ("HOME", top.getFullPathName() + "/x/lnk/../h");
    setApplicationDataFolder ({});

    const auto written = someState ("home");
    EXPECT_TRUE (writeUiStateFile (written));
    EXPECT_EQ (top.getChildFile ("x/a/h/.config/Quenmoor/Larkspur/ui-state.json").loadFileAsString(), uiStateToText (written));
    EXPECT_EQ (top.getChildFile ("x/h").getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    UiState read;
    EXPECT_TRUE (readUiStateFile (read));
    EXPECT_EQ (uiStateToText (read), uiStateToText (written));

    setApplicationDataFolder (top);
}
#endif

TEST_F (UiStateFile, AFreshFileIsTheDefaultLineAndReadsBack)
{
    // Writing the default first lets the exact default text be compared, and the second write then
    // replaces an existing file rather than creating one.
    ASSERT_TRUE (writeUiStateFile (UiState {}));

    EXPECT_EQ (file.loadFileAsString(), uiStateToText (UiState {}));
    EXPECT_EQ (filesInFolder(), 1) << "no temporary file is left behind";

    const auto written = someState ("sennheiser-hd-600-over-ear-7068c21c");
    ASSERT_TRUE (writeUiStateFile (written));

    UiState read;
    ASSERT_TRUE (readUiStateFile (read));
    EXPECT_EQ (uiStateToText (read), uiStateToText (written));
}

TEST_F (UiStateFile, NothingToReadLeavesTheStateAlone)
{
    const auto before = uiStateToText (someState ("kept"));
    // A separate copy from the one the expected text came from, so any change a failed read makes
    // to state shows in the final comparison.
    auto state = someState ("kept");

    EXPECT_FALSE (readUiStateFile (state)) << "no file";

    // Valid JSON, but larger than the file can ever be.
    ASSERT_TRUE (file.getParentDirectory().createDirectory());
    // The key, maximumUiStateFileSize spaces and the closing brace exceed the limit by the key's
    // own length plus one, yet still form JSON that would set the refresh hours if read.
    const auto padded = juce::String ("{\"noticeRefreshHours\": 5") + juce::String::repeatedString (" ", (int) maximumUiStateFileSize) + "}";
    ASSERT_TRUE (file.replaceWithText (padded));
    EXPECT_FALSE (readUiStateFile (state)) << "an oversized file";

    EXPECT_EQ (uiStateToText (state), before);
}

TEST_F (UiStateFile, WhatIsNoRegularFileIsNeitherOpenedNorReplaced)
{
    ASSERT_TRUE (file.createDirectory());
    UiState state;
    EXPECT_FALSE (readUiStateFile (state)) << "a folder in the file's place";
    EXPECT_FALSE (writeUiStateFile (state));
    EXPECT_TRUE (file.isDirectory()) << "an empty folder would be replaced as easily as a file";
    ASSERT_TRUE (file.deleteRecursively());

#if JUCE_WINDOWS
    GTEST_SKIP() << "Windows has no FIFOs or links to devices in its folders";
#else
    // Used for a FIFO at the file's path and for a link to one: neither call may open the FIFO to
    // read, which on POSIX can block until a writer appears, state must keep its defaults, and the
    // file's folder must hold only that one entry.
    const auto expectItLeftAlone = [&] (const WatchedFifo& fifo)
    {
        ASSERT_TRUE (fifo.wasMade());
        EXPECT_FALSE (readUiStateFile (state));
        EXPECT_FALSE (writeUiStateFile (someState ("x")));
        EXPECT_EQ (uiStateToText (state), uiStateToText (UiState {}));
        EXPECT_TRUE (fifo.isInPlace());
        EXPECT_FALSE (fifo.wasOpenedToRead());
        EXPECT_EQ (filesInFolder(), 1) << "nothing kept aside, no temporary file left";
    };

    {
        SCOPED_TRACE ("a FIFO");
        const WatchedFifo fifo (file);
        expectItLeftAlone (fifo);
    }

    {
        SCOPED_TRACE ("a link to a FIFO");
        // The FIFO is made directly in the test folder, outside the file's own folder, and file
        // becomes a link to it, so following the link would reach the FIFO.
        const WatchedFifo fifo (applicationData.getFolder().getChildFile ("elsewhere"));
        ASSERT_TRUE (fifo.wasMade());
        // JUCE's createSymbolicLink makes the link at its first argument, leading to the file it
        // is called on; false means nothing already there is overwritten.
        ASSERT_TRUE (applicationData.getFolder().getChildFile ("elsewhere").createSymbolicLink (file, false));
        expectItLeftAlone (fifo);
        EXPECT_TRUE (file.isSymbolicLink());
        ASSERT_TRUE (file.deleteFile());
    }

    // A link that leads to a regular file is read as that file.
    const auto target = applicationData.getFolder().getChildFile ("synced-ui-state.json");
    ASSERT_TRUE (target.replaceWithText (uiStateToText (someState ("linked"))));
    ASSERT_TRUE (target.createSymbolicLink (file, false));
    ASSERT_TRUE (readUiStateFile (state));
    EXPECT_EQ (state.recentSourceIds, juce::StringArray ("linked"));
#endif
}

// Whatever the write refuses is left as it was found: it makes no folder, sets nothing aside.
TEST_F (UiStateFile, ARefusedWriteMakesNothing)
{
    const auto folder = applicationData.getFolder();
    const auto larkspur = file.getParentDirectory();
#if ! JUCE_WINDOWS
    // Optional so the FIFO case can make it inside its set-up and the loop can end it before the
    // next case.
    std::optional<WatchedFifo> fifo;
#endif

    // Every case makes a link: where none can be made, the test is skipped with the reason.
    if (! makeSymbolicLinkOrSkip (folder.getChildFile ("probe"), "probe-target"))
        return;

    ASSERT_TRUE (folder.getChildFile ("probe").deleteFile());

    struct Case
    {
        const char* label;
        std::function<bool()> setUp;
    };

    // Each set-up starts from an empty file folder that the loop makes and leaves the file's path
    // in a state the write must refuse without creating anything; for example, ../../elsewhere,
    // read from the file's folder, climbs two levels to the test folder and ends on a directory.
    const Case cases[]
    {
        { "a loop of links in the file's place", [&]
          { return makeSymbolicLink (file, "other.json") && makeSymbolicLink (larkspur.getChildFile ("other.json"), "ui-state.json"); } },
            { "a loop of links in its folder's place", [&]
              { return larkspur.deleteRecursively() && makeSymbolicLink (larkspur, "Larkspur"); } },
            { "a link to a folder", [&]
              { return folder.getChildFile ("elsewhere").createDirectory().wasOk() && makeSymbolicLink (file, "../../elsewhere"); } },
            // Where the system refuses the path: the user's file, which a trailing separator
            // names as a folder, is neither replaced nor set aside, and nothing is made where
            // the names after a file, or JUCE's decoding of a target, would lead.
            { "a link to the user's file with a trailing separator", [&]
              { return larkspur.getChildFile ("real.json").replaceWithText ("the user's") && makeSymbolicLink (file, "real.json/"); } },
            { "a link to a new name with a trailing separator", [&]
              { return makeSymbolicLink (file, "new.json/"); } },
            { "a link to a name after a file", [&]
              { return larkspur.getChildFile ("real.json").replaceWithText ("the user's") && makeSymbolicLink (file, "real.json/../other.json"); } },
            { "its folder linked through a file", [&]
              {
                  // f is a regular file, so the system fails on f/../real, while folding the text
                  // would reach the real folder beside it; nothing may be written there either.
                  return larkspur.deleteRecursively() && larkspur.getSiblingFile ("f").replaceWithText ("a file")
                         && larkspur.getSiblingFile ("real").createDirectory().wasOk() && makeSymbolicLink (larkspur, "f/../real");
              } },
#if ! JUCE_WINDOWS
            { "a FIFO in the linked folder", [&]
              {
                  // The FIFO stands at fifo-home/ui-state.json and the file's folder becomes a
                  // link to fifo-home, so the file's path ends on the FIFO through its folder.
                  fifo.emplace (folder.getChildFile ("fifo-home").getChildFile ("ui-state.json"));
                  return fifo->wasMade() && larkspur.deleteRecursively() && makeSymbolicLink (larkspur, "../fifo-home");
              } },
            { "a link to an overlong \"/\" (C0 AF)", [&]
              { return symlink ("a\xc0\xaf"
                                "b.json",
                                file.getFullPathName().toRawUTF8())
                       == 0; } },
            { "a link to an overlong \"..\" (C0 AE C0 AE)", [&]
              { return symlink ("\xc0\xae\xc0\xae/escaped.json", file.getFullPathName().toRawUTF8()) == 0; } },
#endif
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // Made anew for every case, since the clean-up at the end of each pass deletes everything
        // in the test folder.
        ASSERT_TRUE (larkspur.createDirectory());

        ASSERT_TRUE (c.setUp()) << "the case could not be set up";

        // Snapshots of the whole tree before and after, joined into one text so a failure prints
        // both listings; the refused write may add, remove or rename nothing, kept-aside copies
        // included.
        const auto before = everythingIn (folder);
        EXPECT_FALSE (writeUiStateFile (someState ("refused")));
        EXPECT_EQ (everythingIn (folder).joinIntoString ("\n"), before.joinIntoString ("\n"));

#if ! JUCE_WINDOWS
        // Only the FIFO case fills fifo; resetting it ends that WatchedFifo before the next case.
        if (fifo.has_value())
        {
            EXPECT_FALSE (fifo->wasOpenedToRead());
            fifo.reset();
        }
#endif

        // Links are deleted as links and everything else recursively, so the clean-up removes a
        // link rather than reaching through it.
        for (const auto& child : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            ASSERT_TRUE (child.isSymbolicLink() ? child.deleteFile() : child.deleteRecursively());
    }
}

TEST_F (UiStateFile, TheLargestStateTheRulesKeepIsWrittenWithinTheReadersLimit)
{
    // Every text at its longest in characters that take twelve bytes each when written.
    const auto longest = [] (int length)
    { return juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xa7"), length); };

    UiState largest;

    for (int i = 0; i < maximumRecentModels; ++i)
    {
        // The index in front keeps the ids distinct, since loading drops repeated ids.
        largest.recentSourceIds.add (juce::String (i) + longest (maximumStoredIdLength - 1));
        largest.recentTargetIds.add (juce::String (i) + longest (maximumStoredIdLength - 1));
    }

    largest.quickReferenceTargetIds.fill (longest (maximumStoredIdLength));
    largest.noticeLine1 = longest (maximumNoticeLineLength);
    largest.noticeLine2 = longest (maximumNoticeLineLength);
    // The prefix followed by 'a's up to exactly maximumNoticeUrlLength characters, the longest
    // link loading keeps.
    largest.noticeUrl = makerSitePrefix + juce::String::repeatedString ("a", maximumNoticeUrlLength - juce::String (makerSitePrefix).length());
    // The lowest check time loading keeps, since the text tests limit the lowest 64-bit value to
    // it, so this one reads back unchanged.
    largest.noticeLastCheckMs = -std::numeric_limits<juce::int64>::max();
    largest.noticeRefreshHours = 24;

    ASSERT_TRUE (writeUiStateFile (largest));
    EXPECT_LE (file.getSize(), maximumUiStateFileSize);

    UiState read;
    ASSERT_TRUE (readUiStateFile (read));
    EXPECT_EQ (uiStateToText (read), uiStateToText (largest));
}

TEST_F (UiStateFile, AnUnreadableFileIsKeptAsideBeforeItIsReplaced)
{
    // Cut off inside a string, so it does not parse.
    const auto garbage = blockOf ("{\"recentSource\": [\"half-synced");
    // JSON in form, but it holds a 0xFF byte, which never occurs in UTF-8.
    const auto invalidText = blockOf ("{\"noticeLine1\": \"\xff\"}");

    // Each pass puts an unreadable file in place and sees the read fail. It then writes the
    // default state, which must keep the old bytes aside first and then read back.
    for (const auto& unreadable : { garbage, invalidText })
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (unreadable.getData(), unreadable.getSize()));

        UiState state;
        EXPECT_FALSE (readUiStateFile (state));
        ASSERT_TRUE (writeUiStateFile (state));
        EXPECT_TRUE (readUiStateFile (state));
    }

    // The first kept copy takes the plain name; the second finds it taken and gets (2).
    EXPECT_EQ (bytesOf (file.getSiblingFile ("ui-state.unreadable.json")), garbage);
    EXPECT_EQ (bytesOf (file.getSiblingFile ("ui-state.unreadable(2).json")), invalidText) << "an earlier kept file is not overwritten";

    // A readable file from elsewhere is rewritten in place: its unknown keys go, nothing is kept aside.
    ASSERT_TRUE (file.replaceWithText (R"({"futureKey": 1, "noticeRefreshHours": 4})"));
    UiState state;
    ASSERT_TRUE (readUiStateFile (state));
    ASSERT_TRUE (writeUiStateFile (state));
    EXPECT_EQ (file.loadFileAsString(), uiStateToText (state));
    // The file and the two copies kept in the loop: the readable file added none.
    EXPECT_EQ (filesInFolder(), 3);
}

// A fetched notice is written into the file as it stands: the rest is another window's, or another
// host's, which may have changed since any window read it.
TEST_F (UiStateFile, AFetchedNoticeChangesOnlyTheNoticeAndItsCheckTime)
{
    const auto stored = someState ("kept");
    ASSERT_TRUE (writeUiStateFile (stored));
    // One second after the stored check, so the fetched notice counts as newer.
    const auto checkTime = stored.noticeLastCheckMs + 1000;
    const NoticeSettings fetched { false, "Fetched", "NEWS", juce::String (makerSitePrefix) + "news", 4 };

    ASSERT_TRUE (writeNoticeToUiStateFile (fetched, checkTime));

    // The recent ids, the slots and everything else outside the notice must come from the stored
    // file unchanged.
    auto expected = stored;
    expected.noticeEnabled = false;
    expected.noticeLine1 = "Fetched";
    expected.noticeLine2 = "NEWS";
    expected.noticeUrl = fetched.url;
    expected.noticeRefreshHours = 4;
    expected.noticeLastCheckMs = checkTime;
    EXPECT_EQ (file.loadFileAsString(), uiStateToText (expected));

    // The answer to an earlier check, which came late, puts back neither its notice nor its time.
    const auto before = bytesOf (file);
    // Offered with the stored check time, which is earlier than the one just written, so it is
    // refused and the file keeps every byte.
    EXPECT_FALSE (writeNoticeToUiStateFile ({ true, "Older", "", "", 1 }, stored.noticeLastCheckMs));
    EXPECT_EQ (bytesOf (file), before);
    EXPECT_EQ (filesInFolder(), 1);
}

TEST_F (UiStateFile, AWindowTakesTheStoredNoticeOfALaterCheckOnly)
{
    // The file's first notice line differs from the window's, so whether the notice was taken
    // shows in noticeLine1.
    auto stored = someState ("stored");
    stored.noticeLine1 = "Stored";
    UiState window = someState ("window's");

    EXPECT_FALSE (takeStoredNotice (window)) << "no file";

    for (const auto later : { false, true })
    {
        SCOPED_TRACE (later ? "the file's check is later" : "the file's check is earlier");
        // One second after or before the window's own check time, which someState sets.
        stored.noticeLastCheckMs = window.noticeLastCheckMs + (later ? 1000 : -1000);
        ASSERT_TRUE (writeUiStateFile (stored));
        const auto before = window;

        EXPECT_EQ (takeStoredNotice (window), later);
        // someState sets no first line, so the window still holds the default unless it took the
        // stored one.
        EXPECT_EQ (window.noticeLine1, later ? "Stored" : juce::String (defaultNoticeLine1));
        EXPECT_EQ (window.noticeLastCheckMs, later ? stored.noticeLastCheckMs : before.noticeLastCheckMs);
        EXPECT_EQ (window.recentSourceIds, juce::StringArray ("window's")) << "only the notice is taken";
    }
}

TEST_F (UiStateFile, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE (writeUiStateFile (someState ("old")));
    const auto oldBytes = bytesOf (file);

    const TemporaryFileWriter failing = [] (juce::FileOutputStream& stream, const juce::MemoryBlock& bytes)
    {
        stream.write (bytes.getData(), bytes.getSize() / 2);
        return false;
    };

    // Claims success after writing half, as a write cut short by a full disk can.
    const TemporaryFileWriter cutShort = [] (juce::FileOutputStream& stream, const juce::MemoryBlock& bytes)
    {
        stream.write (bytes.getData(), bytes.getSize() / 2);
        return true;
    };

    for (const auto& writer : { failing, cutShort })
    {
        // Whichever way the shortfall comes, the write must return false, keep the old bytes and
        // remove its temporary file; with cutShort the writer's answer cannot be relied on.
        EXPECT_FALSE (writeUiStateFile (someState ("new"), writer));
        EXPECT_EQ (bytesOf (file), oldBytes);
        EXPECT_EQ (filesInFolder(), 1) << "the temporary file is removed";
    }
}

// Run by ctest inside a mount namespace of its own, with HOME on a small tmpfs (see
// tests/full-filesystem); skipped when run otherwise.
TEST (UiStateFileOnAFullFilesystem, AWriteThatDoesNotFitKeepsTheOldFile)
{
    // Set only when the test runs in that environment; it names the folder on the small
    // filesystem, which is used as the application-data folder.
    const auto* mounted = std::getenv ("LARKSPUR_SMALL_TMPFS");

    if (mounted == nullptr)
        GTEST_SKIP() << "needs a small tmpfs: runs as the ctest test UiStateFileOnAFullFilesystem";

    const ScopedApplicationDataFolder applicationData (juce::File { juce::String (mounted) });
    const auto file = uiStateFile();

    ASSERT_TRUE (writeUiStateFile (someState ("old")));
    const auto oldBytes = bytesOf (file);

    const auto filler = applicationData.getFolder().getChildFile ("filler");
    {
        // Fills the filesystem with zeroed 4096-byte pages until a write or the stream's status
        // reports failure.
        juce::FileOutputStream stream (filler);
        const juce::MemoryBlock page (4096, true);

        while (stream.write (page.getData(), page.getSize()) && stream.getStatus().wasOk())
        {
        }

        // Flushed so any buffered bytes take what room is left before the write below.
        stream.flush();
    }

    auto grown = someState ("new");
    // The longest line kept, in characters that take twelve bytes each: 6 KB, more than a page.
    grown.noticeLine1 = juce::String::repeatedString (juce::String::fromUTF8 ("\xf0\x9f\x8e\xa7"), maximumNoticeLineLength);

    // Must fail and leave the old file, not a cut-short one, in its place.
    EXPECT_FALSE (writeUiStateFile (grown));
    EXPECT_EQ (bytesOf (file), oldBytes);
    EXPECT_EQ (countFilesBeside (file), 1) << "the temporary file is removed";

    ASSERT_TRUE (filler.deleteFile());
    // With the filler gone there is room, so the same state is written and reads back whole.
    EXPECT_TRUE (writeUiStateFile (grown));

    UiState read;
    ASSERT_TRUE (readUiStateFile (read));
    EXPECT_EQ (read.noticeLine1, grown.noticeLine1);
}
} // namespace
