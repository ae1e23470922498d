#include "tests/support/TestHelpers.h"
#include "tests/support/files/BytesNamedFiles.h"
#include "tests/support/fonts/FontFiles.h"
#include "tests/support/fonts/FontScanLog.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>

#if JUCE_LINUX
    #include <fcntl.h>
    #include <sys/stat.h>
    #include <unistd.h>

/*  The font folders as this build's juce_graphics scans them at the first text drawn
    (cmake/JuceGraphicsFonts.patch), seen through the families it finds and through what it did: a
    library preloaded into the process that scans (tests/support/fonts/FontScanRecorder.cpp) records
    each folder opened and each face handed to FreeType, and fails at once a file that is no regular
    file, where FreeType would wait for ever.

    One folder is scanned in this process, with JUCE's own call for it (Typeface::scanFolderForFonts),
    under the recorder that tests/CMakeLists.txt preloads. The folders that JUCE lists for itself,
    from JUCE_FONT_PATH and the home folder, it scans once in a process, as its first text is drawn:
    each such scan runs in a process of its own, started with its settings. What held a host (a FIFO
    that nothing writes to, links that reach "/", a collection of 200,000 faces) is tested in a host
    of its own as well, with a time limit (tests/host/UserSettingsTests.cpp).
*/

namespace
{
/** A folder of the test's own, with fonts whose families are new to this process. */
class FontFolderFixture : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (top.createDirectory()); }
    void TearDown() override { deleteFolderNamed (top.getFullPathName().toStdString()); }

    juce::String family (const char* name) const { return prefix + " " + name; }

    bool fontAt (const juce::File& file, const char* name) const
    {
        const auto bytes = fontOfFamily (family (name));
        return file.getParentDirectory().createDirectory() && file.replaceWithData (bytes.getData(), bytes.getSize());
    }

    /** Symbolic links in the folder, each a name and the target it leads to. */
    void makeLinks (std::initializer_list<std::pair<const char*, const char*>> links) const
    {
        for (const auto& [name, target] : links)
            ASSERT_EQ (symlink (target, top.getChildFile (name).getFullPathName().toRawUTF8()), 0) << name;
    }

    static bool isKnownFamily (const juce::String& name)
    {
        return juce::Font::findAllTypefaceNames().contains (name);
    }

    const juce::File top = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-fonts-" + juce::Uuid().toString());
    const juce::String prefix = juce::String::toHexString (juce::Random::getSystemRandom().nextInt (0x10000000)).paddedLeft ('0', 7);
};

class FontFolders : public FontFolderFixture
{
protected:
    /** Scans the folder with JUCE's own call for it, and tells what the scan did. */
    FontScanLog scan (const juce::File& folder) const
    {
        // The process's own scan of the folders that JUCE lists comes first, and is not recorded.
        juce::Font::findAllTypefaceNames();

        const auto log = top.getSiblingFile (top.getFileName() + ".log");
        {
            const ScopedEnvironmentVariable recording ("LARKSPUR_FONT_SCAN_LOG", log.getFullPathName());
            juce::Typeface::scanFolderForFonts (folder);
        }

        const auto done = FontScanLog::read (log);
        log.deleteFile();
        EXPECT_FALSE (done.folders.empty()) << "no folder opened was recorded: tests/CMakeLists.txt runs these with the scan's recorder preloaded";
        return done;
    }
};
} // namespace

TEST_F (FontFolders, AreWalkedSixteenFoldersDownAndByNamesInUtf8)
{
    ASSERT_TRUE (fontAt (top.getChildFile ("1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/font.ttf"), "D16"));
    ASSERT_TRUE (fontAt (top.getChildFile ("1/2/3/4/5/6/7/8/9/10/11/12/13/14/15/16/17/font.ttf"), "D17"));

    // A name that is not UTF-8 names no File: its font is passed over, the one beside it is not.
    ASSERT_TRUE (makeFileNamed (top.getFullPathName().toStdString() + "/Voil\xe0.ttf", fontOfFamily (family ("LT1"))));
    ASSERT_TRUE (fontAt (top.getChildFile ("Voila.ttf"), "UT8"));

    scan (top);

    EXPECT_TRUE (isKnownFamily (family ("D16")));
    EXPECT_FALSE (isKnownFamily (family ("D17")));
    EXPECT_FALSE (isKnownFamily (family ("LT1")));
    EXPECT_TRUE (isKnownFamily (family ("UT8")));
}

// Links to a folder from inside it, a link to a folder beside it, a hard link and a symbolic link
// to a font, and a folder of links to it: one folder of fonts and one font, each opened once.
TEST_F (FontFolders, EnterEachFolderAndHandEachFileToFreeTypeOnceHoweverLinksReachThem)
{
    const auto fonts = top.getChildFile ("fonts");
    ASSERT_TRUE (fontAt (fonts.getChildFile ("font.ttf"), "ONE"));
    ASSERT_TRUE (top.getChildFile ("links").createDirectory());

    ASSERT_NO_FATAL_FAILURE (makeLinks ({
        { "fonts/a", "." },
        { "fonts/b", "." },
        { "again", "fonts" },
        { "fonts/soft.ttf", "font.ttf" },
        { "links/font.ttf", "../fonts/font.ttf" },
        { "links/fonts", "../fonts" },
    }));

    ASSERT_EQ (link (fonts.getChildFile ("font.ttf").getFullPathName().toRawUTF8(), fonts.getChildFile ("hard.ttf").getFullPathName().toRawUTF8()), 0);

    const auto done = scan (top);

    EXPECT_TRUE (isKnownFamily (family ("ONE")));
    EXPECT_EQ (FontScanLog::openedMoreThanOnce (done.folders), std::vector<std::string>());
    EXPECT_EQ (FontScanLog::openedMoreThanOnce (done.faces), std::vector<std::string>());
    EXPECT_EQ (done.faces.size(), 1u);
}

// FreeType takes a WOFF font and a gzip stream whatever their names, and unpacks them whole, as
// large as the header or the stream says: such a file named like a font held the first paint for
// seconds to minutes, and took gigabytes. A file's first bytes decide, and a name that JUCE does
// not take still keeps a font out.
TEST_F (FontFolders, HandFreeTypeOnlyFilesOfTheFormatsTheirNamesSay)
{
    const struct
    {
        const char* name;
        std::string firstBytes;
        bool handed;
    } files[] {
        { "truetype.ttf", std::string ("\x00\x01\x00\x00", 4), true },
        { "apple.ttf", "true", true },
        { "opentype.otf", "OTTO", true },
        { "collection.ttf", "ttcf", true },
        { "type1.pfb", "\x80\x01", true },
        { "bitmap.pcf", "\001fcp", true },
        { "woff.ttf", "wOFF", false },
        { "woff2.otf", "wOF2", false },
        { "gzip.pcf", "\x1f\x8b\x08\x00", false },
        { "gzip.ttf", "\x1f\x8b\x08\x00", false },
        { "text.ttf", "Voila", false },
        { "empty.otf", "", false },
        { "short.ttf", "OT", false },
        { "truetype.woff", std::string ("\x00\x01\x00\x00", 4), false },
        { "opentype.txt", "OTTO", false },
    };

    for (const auto& file : files)
        ASSERT_TRUE (makeFileNamed (top.getFullPathName().toStdString() + "/" + file.name, { file.firstBytes.data(), file.firstBytes.size() })) << file.name;

    const auto done = scan (top);

    for (const auto& file : files)
    {
        const auto path = top.getChildFile (file.name).getFullPathName().toStdString();
        const auto handed = std::any_of (done.faces.begin(), done.faces.end(), [&path] (const auto& face)
                                         { return face.path == path; });
        EXPECT_EQ (handed, file.handed) << file.name;
    }
}

// A FIFO named like a font, whose writer has put a TrueType signature in it: FreeType would wait
// for the rest for ever (the recorder fails such a call at once, and reports it).
TEST_F (FontFolders, HandFreeTypeRegularFilesOnly)
{
    const auto fifo = top.getChildFile ("fifo.ttf");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const auto writer = open (fifo.getFullPathName().toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE (writer, 0);
    EXPECT_EQ (write (writer, "\x00\x01\x00\x00\x00\x01", 6), 6);
    ASSERT_TRUE (fontAt (top.getChildFile ("font.ttf"), "REG"));

    const auto done = scan (top);
    close (writer);

    EXPECT_EQ (done.notRegularFiles, std::vector<std::string>());
    EXPECT_TRUE (isKnownFamily (family ("REG")));
}

// A collection's header tells how many faces it holds: 1,000 here, of which the first 256 are
// opened.
TEST_F (FontFolders, OpenAtMost256FacesOfAFile)
{
    const auto collection = top.getChildFile ("faces.ttf");
    ASSERT_TRUE (writeCollectionOfFaces (collection, testFont ("DejaVuSansMono.ttf"), 1000));

    EXPECT_EQ (scan (top).facesOpenedIn (top), 256);
}

namespace
{
/** The first scan of a process of this program's own, of the folders that JUCE lists for itself,
    started with exactly the settings of a case: its HOME, its JUCE_FONT_PATH, no account (the test
    account's library, preloaded, answers none) and the scan's recorder. */
class FontScanOfTheListedFolders : public FontFolderFixture
{
protected:
    struct Scan
    {
        juce::StringArray families;
        FontScanLog log;
    };

    /** What the scan found and did; none where the process failed or had not ended within the
        time limit, far beyond what a scan takes here (a few seconds at its longest). */
    std::optional<Scan> scanInAProcessOfItsOwn (const juce::StringArray& settings) const
    {
        constexpr auto timeLimitMilliseconds = 60000;
        const auto log = top.getChildFile ("scan.log");
        const auto families = top.getChildFile ("families.txt");

        juce::StringArray command { "env",
                                    "-i",
                                    "LD_PRELOAD=" LARKSPUR_TEST_ACCOUNT_LIBRARY " " LARKSPUR_FONT_SCAN_RECORDER,
                                    "LARKSPUR_USER_FOLDERS_GIVEN=1",
                                    "LARKSPUR_FONT_SCAN_LOG=" + log.getFullPathName(),
                                    "LARKSPUR_FONT_FAMILIES=" + families.getFullPathName() };
        command.addArray (settings);
        command.add (juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
        command.add ("--gtest_filter=FontScanProcess.*");

        juce::String output;
        const auto exitCode = runCommandWhilePumpingMessages (command, &output, timeLimitMilliseconds);

        if (exitCode != std::optional<juce::uint32> (0) || ! output.contains ("[  PASSED  ] 1 test."))
        {
            ADD_FAILURE() << (exitCode.has_value() ? "the scan's process failed:\n" : "the scan had not ended within its time limit:\n") << output;
            return std::nullopt;
        }

        juce::StringArray found;
        found.addLines (families.loadFileAsString());
        return Scan { found, FontScanLog::read (log) };
    }

    juce::String path (const char* name) const { return top.getChildFile (name).getFullPathName(); }
};
} // namespace

// Runs only inside FontScanOfTheListedFolders, in a process of its own (tests/CMakeLists.txt leaves
// it out of the tests run alone): its first scan, of the folders that JUCE lists, and the families
// it found.
TEST (FontScanProcess, ScansTheListedFolders)
{
    const auto families = juce::SystemStats::getEnvironmentVariable ("LARKSPUR_FONT_FAMILIES", {});

    if (families.isEmpty())
        GTEST_SKIP() << "the process of FontScanOfTheListedFolders";

    ASSERT_TRUE (juce::File (families).replaceWithText (juce::Font::findAllTypefaceNames().joinIntoString ("\n")));
}

// Without a home folder, neither in HOME nor in the account, "~/.fonts" names no folder: an empty
// name, which the walk took for "/", walking the whole file system.
TEST_F (FontScanOfTheListedFolders, WithoutAHomeFolderWalkNoFolderButThoseNamed)
{
    ASSERT_TRUE (fontAt (top.getChildFile ("fonts/font.ttf"), "SYS"));

    const auto scan = scanInAProcessOfItsOwn ({ "JUCE_FONT_PATH=" + path ("fonts") + ";~/.fonts;~/.local/share/fonts" });
    ASSERT_TRUE (scan.has_value());

    EXPECT_EQ (scan->families, juce::StringArray (family ("SYS")));
    EXPECT_FALSE (scan->log.folders.empty());
    EXPECT_EQ (scan->log.foldersOpenedOutside (top.getChildFile ("fonts")), std::vector<std::string>());
}

// Folders listed that lead to the same folders and files: a link to a folder listed, another
// folder's links to its font and its subfolder, a hard link to the subfolder's font, and a
// subfolder listed itself. Each folder listed was walked anew: a thousand such entries held the
// first paint for minutes.
TEST_F (FontScanOfTheListedFolders, EnterEachFolderAndHandEachFileToFreeTypeOnceOverEveryFolderListed)
{
    ASSERT_TRUE (fontAt (top.getChildFile ("a/font.ttf"), "ONE"));
    ASSERT_TRUE (fontAt (top.getChildFile ("a/sub/font.ttf"), "TWO"));
    ASSERT_TRUE (top.getChildFile ("c").createDirectory());

    ASSERT_NO_FATAL_FAILURE (makeLinks ({
        { "b", "a" },
        { "c/font.ttf", "../a/font.ttf" },
        { "c/sub", "../a/sub" },
    }));

    ASSERT_EQ (link (path ("a/sub/font.ttf").toRawUTF8(), path ("c/hard.ttf").toRawUTF8()), 0);

    const auto scan = scanInAProcessOfItsOwn ({ "HOME=" + path ("home"), "JUCE_FONT_PATH=" + path ("a") + ";" + path ("b") + ";" + path ("c") + ";" + path ("a/sub") });
    ASSERT_TRUE (scan.has_value());

    EXPECT_EQ (scan->families, juce::StringArray (family ("ONE"), family ("TWO")));
    EXPECT_EQ (FontScanLog::openedMoreThanOnce (scan->log.folders), std::vector<std::string>());
    EXPECT_EQ (FontScanLog::openedMoreThanOnce (scan->log.faces), std::vector<std::string>());
    EXPECT_EQ (scan->log.faces.size(), 2u);
}

// A user's folder that holds more work than the scan's budget, here 80 collections of 256 faces
// each: the scan stops within the budget, and the system's folder, listed first, keeps its fonts.
TEST_F (FontScanOfTheListedFolders, TheFoldersListedFirstKeepTheirFontsWhateverALaterFolderHolds)
{
    constexpr auto collections = 80;
    ASSERT_TRUE (fontAt (top.getChildFile ("system/font.ttf"), "SYS"));
    ASSERT_TRUE (top.getChildFile ("user").createDirectory());

    for (int i = 0; i < collections; ++i)
        ASSERT_TRUE (writeCollectionOfFaces (top.getChildFile ("user/faces" + juce::String (i) + ".ttf"), testFont ("DejaVuSansMono.ttf"), 256));

    const auto scan = scanInAProcessOfItsOwn ({ "HOME=" + path ("home"), "JUCE_FONT_PATH=" + path ("system") + ";" + path ("user") });
    ASSERT_TRUE (scan.has_value());

    EXPECT_TRUE (scan->families.contains (family ("SYS")));
    EXPECT_LT (scan->log.facesOpenedIn (top.getChildFile ("user")), collections * 256);
}

// Names count too, where a folder holds nothing else: a user's folder of more names than the
// budget takes, here 650,000 links that lead nowhere, spends it, and a folder listed after it is
// not scanned. Each folder listed read 50,000 names at most, and a thousand of them read on.
TEST_F (FontScanOfTheListedFolders, NamesReadSpendTheBudgetToo)
{
    constexpr auto names = 650000;
    ASSERT_TRUE (top.getChildFile ("user").createDirectory());
    ASSERT_TRUE (fontAt (top.getChildFile ("later/font.ttf"), "LAT"));

    const auto user = path ("user").toStdString() + "/";

    for (int i = 0; i < names; ++i)
        ASSERT_EQ (symlink ("nowhere", (user + std::to_string (i)).c_str()), 0);

    const auto scan = scanInAProcessOfItsOwn ({ "HOME=" + path ("home"), "JUCE_FONT_PATH=" + path ("user") + ";" + path ("later") });
    ASSERT_TRUE (scan.has_value());

    EXPECT_FALSE (scan->families.contains (family ("LAT")));
}
#endif
