#include "editor/widgets/EditorPalette.h"
#include "tests/support/CatalogueIds.h"
#include "tests/support/TestHelpers.h"
#include "tests/support/files/BytesNamedFiles.h"
#include "tests/support/fonts/FontFiles.h"
#include "tests/support/fonts/FontScanLog.h"
#include "tests/support/host/BundleHost.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <set>

#if JUCE_LINUX
    #include <csignal>
    #include <fcntl.h>
    #include <pwd.h>
    #include <spawn.h>
    #include <sys/stat.h>
    #include <sys/wait.h>
    #include <unistd.h>

    #include <filesystem>

/*  The bundle in a host that the user's own settings started: a HOME or XDG_DATA_HOME that is not
    UTF-8 or names "~", a HOME above the root, whatever stands in place of ~/.config/user-dirs.dirs,
    whatever the font folders hold, a working folder or a program folder whose name is not UTF-8,
    and JUCE_FONT_PATH. JUCE makes paths and Strings of them before any code of the plug-in's runs
    (the fonts' folders and their files at the first text drawn, the preferences folder as the
    editor is made, the host's program as the plug-in is made), and settings made once the process
    runs would come too late for the fonts: each case starts a host process of its own with them.
    Its font folders are the case's: the system's list of them is a fonts.conf of the case's own,
    which names the build's copies of the DejaVu fonts in place of the system's folders.
*/

namespace
{
// Where the editor's layout puts quick-reference slot 1, in the plug-in's view.
const juce::Point<int> firstSlotCentre { 356, 168 };

// The slot's target, which a click on it plays and puts first among the recent targets.
const juce::String slotTarget = targetId (5);

// Into the temporary folder: the case's working folder may have a name that no File can hold.
juce::File screenshotOf (const juce::Rectangle<int>& area)
{
    const auto shot = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-window-" + juce::Uuid().toString() + ".png");
    const auto crop = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX()) + "+"
                      + juce::String (area.getY());
    EXPECT_EQ (runCommandWhilePumpingMessages ({ "import", "-window", "root", "-crop", crop, "+repage", shot.getFullPathName() }),
               std::optional<juce::uint32> (0));
    return shot;
}

int coloursIn (const juce::Image& image, const juce::Rectangle<int>& area)
{
    std::set<juce::uint32> colours;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            colours.insert (image.getPixelAt (x, y).getARGB());

    return (int) colours.size();
}

bool recentTargetsHold (const juce::File& preferences, const juce::String& id)
{
    const auto recent = juce::JSON::parse (preferences.loadFileAsString())["recentTarget"];
    return recent.isArray() && recent.getArray()->contains (id);
}

// What the case expects, from the process that started this one.
juce::String expectedPreferencesPath()
{
    return juce::SystemStats::getEnvironmentVariable ("LARKSPUR_EXPECTED_PREFERENCES", {});
}

class UserSettingsHostProcess : public VST3Host
{
};
} // namespace

// Runs only inside HostUnderUserSettings, in a host process of its own that the case's settings
// started (tests/host/CMakeLists.txt leaves it out of the tests run alone). The host loads the
// bundle and asks whether it has an editor, opens the editor, sees it painted, clicks a slot and
// closes it. Where the case's system gives a folder, that click writes ui-state.json there.
TEST_F (UserSettingsHostProcess, OpensPaintsClicksAndClosesTheEditor)
{
    if (const auto reason = whyNoWindowCanShow(); reason.isNotEmpty())
    {
        FAIL() << reason;
    }

    // A file that says a check was just made keeps the editor off the network; its slot 1 holds a
    // target for the click to play.
    const juce::File preferences (expectedPreferencesPath());
    const auto hasFolder = expectedPreferencesPath().isNotEmpty();

    if (hasFolder)
    {
        ASSERT_TRUE (preferences.create()) << preferences.getFullPathName();
        ASSERT_TRUE (preferences.replaceWithText ("{\"noticeLastCheckMs\":" + juce::String (juce::Time::currentTimeMillis())
                                                  + ",\"noticeRefreshHours\":24,\"quickReferenceTargetIdsV1\":[\"" + slotTarget
                                                  + "\",\"\",\"\",\"\",\"\"]}"));
    }

    auto instance = createInstance();
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->hasEditor());
    pumpMessages (200);

    {
        HostWindow host (*instance);
        ASSERT_NE (host.editor, nullptr);
        pumpMessages (500);

        const auto view = host.editor->getScreenBounds();
        const auto shotFile = screenshotOf (view);
        const auto shot = juce::ImageFileFormat::loadFrom (shotFile);
        shotFile.deleteFile();
        ASSERT_TRUE (shot.isValid());
        EXPECT_EQ (shot.getPixelAt (3, 3), editorBackgroundColour) << "the editor's window is not painted";
        EXPECT_GT (coloursIn (shot, { 23, 34, 340, 32 }), 8) << "the editor's title is not drawn";

        const auto click = host.editor->localPointToGlobal (firstSlotCentre);
        EXPECT_EQ (runCommandWhilePumpingMessages ({ "xdotool", "mousemove", juce::String (click.x), juce::String (click.y), "click", "1" }),
                   std::optional<juce::uint32> (0));

        if (hasFolder)
        {
            EXPECT_TRUE (runMessageLoopUntil ([&]
                                              { return recentTargetsHold (preferences, slotTarget); },
                                              5000))
                << "the click wrote nothing into " << preferences.getFullPathName() << ":\n"
                << preferences.loadFileAsString();
        }
        else
        {
            pumpMessages (500);
        }
    }

    pumpMessages (100);
    EXPECT_EQ (instance->getActiveEditor(), nullptr);
}

namespace
{
/** What stands in the case's folder besides the account's home folder "account". */
enum class Preparation
{
    nothing,
    linkOnTheWay,              // "lnk" links to "a/b"; "a/h" and "h" are folders
    configFolderNamed,         // h/.config/user-dirs.dirs names h/cfg as the configuration folder
    fifoAsUserDirs,            // h/.config/user-dirs.dirs is a FIFO that nothing writes to
    devZeroAsUserDirs,         // h/.config/user-dirs.dirs links to /dev/zero
    latin1FontName,            // h/.fonts holds a font file whose name is Latin-1
    latin1TextFileName,        // h/.local/share/fonts holds a text file whose name is Latin-1
    latin1FolderInXdgFonts,    // data/fonts holds a folder whose name is Latin-1, with a font in it
    latin1NamesInFontPath,     // fontpath holds the Latin-1 font and text file names
    fifoAsFont,                // h/.fonts/x.ttf is a FIFO that nothing writes to
    fontFolderLinksToItself,   // h/.fonts/a and h/.fonts/b link to "."
    fontFolderLinkToTheRoot,   // h/.fonts/root links to "/"
    fontCollectionOfManyFaces, // h/.fonts/faces.ttf is a collection whose header lists 200,000 faces
    folderNamesNotUtf8,        // the working folder and the program folder, whose names are not UTF-8
};

struct UserSettings
{
    const char* name;

    // "<D>" stands for the case's folder and "<F>" for the build's copies of the DejaVu fonts; none
    // where empty.
    std::string home;
    std::string xdgDataHome;

    Preparation preparation;
    bool hasAccount; // the test's passwd gives the process's account the home folder <D>/account

    // The configuration folder that ui-state.json's folders go into, with "<D>" as above; none where
    // empty: then nothing is written anywhere.
    std::string configFolder;

    // The host's working folder and the folder its program runs from, with "<D>" as above; where
    // empty, <D>/cwd and the build's own program.
    std::string workingFolder {};
    std::string programFolder {};

    // JUCE_FONT_PATH, with "<D>" as above; unset where empty.
    std::string fontPath {};
};

// Names the case in a failure, not its bytes.
void PrintTo (const UserSettings& settings, std::ostream* stream)
{
    *stream << settings.name;
}

std::string inFolder (std::string text, const std::string& folder)
{
    for (const auto& [mark, path] : { std::pair<std::string, std::string> { "<D>", folder }, { "<F>", LARKSPUR_TEST_FONTS_FOLDER } })
        for (auto at = text.find (mark); at != std::string::npos; at = text.find (mark, at + path.size()))
            text.replace (at, mark.size(), path);

    return text;
}

const std::string fiftySeparators (50, '/');

// Names as an archive made on another system unpacks them: Latin-1, where "Voil\xe0" is "Voila"
// with a grave accent.
const std::string latin1FontName ("Voil\xe0 Regular Condensed Bold Italic.ttf");
const std::string latin1TextFileName ("Voil\xe0 - notes de la session.txt");
const std::string latin1WorkingFolder ("<D>/Voil\xe0 mes morceaux pr\xe9"
                                       "f\xe9r\xe9s");
const std::string programFolderNotUtf8 ("<D>/\x80" + std::string (40, 'e') + "\xf0");

const UserSettings userSettings[] {
    // What every user has: nothing changes for them.
    { "PlainHome", "<D>/h", "", Preparation::nothing, true, "<D>/h/.config" },
    { "HomeWithATrailingSeparator", "<D>/h/", "", Preparation::nothing, true, "<D>/h/.config" },
    { "HomeWithDotsAfterALink", "<D>/lnk/../h", "", Preparation::linkOnTheWay, true, "<D>/a/h/.config" },
    { "UserDirsNamingTheConfigurationFolder", "<D>/h", "", Preparation::configFolderNamed, true, "<D>/h/cfg" },

    // Not UTF-8 before "//": the editor's first paint looped for ever.
    { "HomeNotUtf8BeforeTwoSeparators", "<D>/h\xc3//x", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeNotUtf8BeforeTwoSeparatorsAtItsEnd", "<D>/h\xc3//", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeWithACutShortSequenceBeforeTwoSeparators", "<D>/\xe2//x", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeNotUtf8BeforeFiftySeparators", "<D>/\xc3" + fiftySeparators + "x", "", Preparation::nothing, true, "<D>/account/.config" },
    { "XdgDataHomeNotUtf8", "<D>/h", "<D>/\xc3//x", Preparation::nothing, true, "<D>/h/.config" },

    // A lead byte that takes the separator and the text's end into its character: the host aborted.
    { "HomeWithAFourByteLeadBeforeASeparator", "<D>/\xf0/x", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeWithAFourByteLeadBeforeTwoSeparators", "<D>/\xf0//x", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeWithAFiveByteForm", "<D>/\xf8\x88\x80\x80\x80/x", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeWithAFourByteLeadBeforeThreeSeparators", "<D>/\xf0///x", "", Preparation::nothing, true, "<D>/account/.config" },

    // A "~" that no shell expanded, as a service file or a container sets it: the stack ran out.
    { "HomeTilde", "~", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeTildeAndSeparator", "~/", "", Preparation::nothing, true, "<D>/account/.config" },
    { "HomeUnderTilde", "~/x", "", Preparation::nothing, true, "<D>/account/.config" },

    // ".." at the root is the root: JUCE took it away with the root, into "~" or a relative path.
    { "HomeAboveTheRoot", "/../~", "", Preparation::nothing, true, "/~/.config" },
    { "HomeTwiceAboveAFolder", "/x/../../~", "", Preparation::nothing, true, "/~/.config" },
    { "HomeAboveTheRootOfAFolder", "/..<D>/h", "", Preparation::nothing, true, "<D>/h/.config" },

    // Whatever stands in place of user-dirs.dirs: the host hung as it loaded, or read until its
    // memory ran out.
    { "UserDirsAFifo", "<D>/h", "", Preparation::fifoAsUserDirs, true, "<D>/h/.config" },
    { "UserDirsALinkToDevZero", "<D>/h", "", Preparation::devZeroAsUserDirs, true, "<D>/h/.config" },

    // Neither HOME nor the account gives a folder: the editor works without a file.
    { "NoHomeFolderAnywhere", "<D>/h\xc3//x", "", Preparation::nothing, false, "" },

    // Names that are not UTF-8 became Strings written past their end: the host aborted or crashed,
    // at the first paint (the font folders' files, the working folder, which the font scan asks
    // for) or as it made the plug-in (the program's folder).
    { "FontFileNamedInLatin1", "<D>/h", "", Preparation::latin1FontName, true, "<D>/h/.config" },
    { "TextFileNamedInLatin1InAFontFolder", "<D>/h", "", Preparation::latin1TextFileName, true, "<D>/h/.config" },
    { "FolderNamedInLatin1UnderXdgDataHome", "<D>/h", "<D>/data", Preparation::latin1FolderInXdgFonts, true, "<D>/h/.config" },
    { "WorkingFolderNamedInLatin1", "<D>/h", "", Preparation::folderNamesNotUtf8, true, "<D>/h/.config", latin1WorkingFolder },
    { "ProgramInAFolderNotUtf8", "<D>/h", "", Preparation::folderNamesNotUtf8, true, "<D>/h/.config", "", programFolderNotUtf8 },
    { "FontPathNamingLatin1Names", "<D>/h", "", Preparation::latin1NamesInFontPath, true, "<D>/h/.config", "", "", "<F>;<D>/fontpath" },
    { "FontPathNotUtf8", "<D>/h", "", Preparation::nothing, true, "<D>/h/.config", "", "", "<D>/fonts\xe0;<F>" },

    // What a font folder holds held the host at its first paint: FreeType waited for a writer to
    // the FIFO for ever, the walk branched through the links without end or walked the whole file
    // system, and each of the collection's faces was opened.
    { "FontFolderHoldingAFifo", "<D>/h", "", Preparation::fifoAsFont, true, "<D>/h/.config" },
    { "FontFolderLinkingToItselfTwice", "<D>/h", "", Preparation::fontFolderLinksToItself, true, "<D>/h/.config" },
    { "FontFolderLinkingToTheRoot", "<D>/h", "", Preparation::fontFolderLinkToTheRoot, true, "<D>/h/.config" },
    { "FontCollectionListing200000Faces", "<D>/h", "", Preparation::fontCollectionOfManyFaces, true, "<D>/h/.config" },
};

/** A host process of this program's own, started with the user's settings of a case. */
class HostUnderUserSettings : public ::testing::TestWithParam<UserSettings>
{
protected:
    void SetUp() override
    {
        if (const auto reason = whyNoWindowCanShow(); reason.isNotEmpty())
            GTEST_SKIP() << reason;

        ASSERT_TRUE (folder.createDirectory());
        ASSERT_TRUE (folder.getChildFile ("h/.config").createDirectory());
        ASSERT_TRUE (folder.getChildFile ("account").createDirectory());
        ASSERT_TRUE (folder.getChildFile ("cwd").createDirectory());
        ASSERT_TRUE (folder.getChildFile ("h/.fonts").createDirectory());
        prepare (GetParam().preparation);
        writeAccountFiles (GetParam().hasAccount);
        writeFontFolderList();
    }

    void TearDown() override { deleteFolderNamed (folder.getFullPathName().toStdString()); }

    void prepare (Preparation preparation)
    {
        const auto userDirs = folder.getChildFile ("h/.config/user-dirs.dirs");
        const auto fonts = folder.getChildFile ("h/.fonts");
        const auto fontsPath = fonts.getFullPathName().toStdString();
        const auto d = folder.getFullPathName().toStdString();

        switch (preparation)
        {
            case Preparation::nothing:
                break;
            case Preparation::linkOnTheWay:
                ASSERT_TRUE (folder.getChildFile ("a/b").createDirectory());
                ASSERT_TRUE (folder.getChildFile ("a/h").createDirectory());
                ASSERT_EQ (symlink ("a/b", folder.getChildFile ("lnk").getFullPathName().toRawUTF8()), 0);
                break;
            case Preparation::configFolderNamed:
                ASSERT_TRUE (folder.getChildFile ("h/cfg").createDirectory());
                ASSERT_TRUE (userDirs.replaceWithText ("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_CONFIG_HOME=\"$HOME/cfg\"\n", false, false, "\n"));
                break;
            case Preparation::fifoAsUserDirs:
                ASSERT_EQ (mkfifo (userDirs.getFullPathName().toRawUTF8(), 0600), 0);
                break;
            case Preparation::devZeroAsUserDirs:
                ASSERT_EQ (symlink ("/dev/zero", userDirs.getFullPathName().toRawUTF8()), 0);
                break;
            case Preparation::latin1FontName:
                ASSERT_TRUE (makeFileNamed (fontsPath + "/" + latin1FontName));
                break;
            case Preparation::latin1TextFileName:
                ASSERT_TRUE (folder.getChildFile ("h/.local/share/fonts").createDirectory());
                ASSERT_TRUE (makeFileNamed (d + "/h/.local/share/fonts/" + latin1TextFileName));
                break;
            case Preparation::latin1FolderInXdgFonts:
                ASSERT_TRUE (folder.getChildFile ("data/fonts").createDirectory());
                ASSERT_TRUE (makeFolderNamed (d + "/data/fonts/Voil\xe0"));
                ASSERT_TRUE (makeFileNamed (d + "/data/fonts/Voil\xe0/" + latin1FontName));
                break;
            case Preparation::latin1NamesInFontPath:
                ASSERT_TRUE (folder.getChildFile ("fontpath").createDirectory());
                ASSERT_TRUE (makeFileNamed (d + "/fontpath/" + latin1FontName));
                ASSERT_TRUE (makeFileNamed (d + "/fontpath/" + latin1TextFileName));
                break;
            case Preparation::fifoAsFont:
                ASSERT_EQ (mkfifo ((fontsPath + "/x.ttf").c_str(), 0600), 0);
                break;
            case Preparation::fontFolderLinksToItself:
                ASSERT_EQ (symlink (".", (fontsPath + "/a").c_str()), 0);
                ASSERT_EQ (symlink (".", (fontsPath + "/b").c_str()), 0);
                break;
            case Preparation::fontFolderLinkToTheRoot:
                ASSERT_EQ (symlink ("/", (fontsPath + "/root").c_str()), 0);
                break;
            case Preparation::fontCollectionOfManyFaces:
                ASSERT_TRUE (writeCollectionOfFaces (fonts.getChildFile ("faces.ttf"), testFont ("DejaVuSans.ttf"), 200000));
                break;
            case Preparation::folderNamesNotUtf8:
                ASSERT_TRUE (makeFolderNamed (inFolder (latin1WorkingFolder, d)));
                ASSERT_TRUE (makeFolderNamed (inFolder (programFolderNotUtf8, d)));
                break;
        }
    }

    // The process's own account, with <D>/account as its home folder, or no account at all. Only
    // the passwd file answers (no synthesised accounts): the real account's home is never reached.
    void writeAccountFiles (bool hasAccount)
    {
        const juce::File noAccount (LARKSPUR_PRIVATE_ROOT_FOLDER "/no-account");
        const auto* account = getpwuid (getuid());
        const juce::String name (account != nullptr ? account->pw_name : "larkspur");

        ASSERT_TRUE (noAccount.copyDirectoryTo (etc));

        if (hasAccount)
        {
            ASSERT_TRUE (etc.getChildFile ("passwd").replaceWithText (name + ":x:" + juce::String ((int) getuid()) + ":" + juce::String ((int) getgid())
                                                                          + "::" + folder.getFullPathName() + "/account:/bin/sh\n",
                                                                      false, false, "\n"));
        }
    }

    // The system's list of font folders, which JUCE reads where JUCE_FONT_PATH is unset: Debian's
    // /etc/fonts/fonts.conf, with the build's copies of the DejaVu fonts in place of the system's
    // folders, so that the host finds only those and the case's own.
    void writeFontFolderList()
    {
        ASSERT_TRUE (etc.getChildFile ("fonts").createDirectory());
        ASSERT_TRUE (etc.getChildFile ("fonts/fonts.conf").replaceWithText ("<?xml version=\"1.0\"?>\n<fontconfig>\n\t<dir>" LARKSPUR_TEST_FONTS_FOLDER "</dir>\n"
                                                                            "\t<dir prefix=\"xdg\">fonts</dir>\n\t<dir>~/.fonts</dir>\n</fontconfig>\n",
                                                                            false, false, "\n"));
    }

    /** The host's program: the build's own, or a copy of it in the case's program folder. */
    std::string hostProgram() const
    {
        const auto& settings = GetParam();
        const auto built = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();

        if (settings.programFolder.empty())
            return built;

        const auto copy = inFolder (settings.programFolder, folder.getFullPathName().toStdString()) + "/LarkspurHostTests";
        std::error_code error;

        std::filesystem::create_hard_link (built, copy, error);

        if (error)
            std::filesystem::copy_file (built, copy, error);

        EXPECT_FALSE (error) << error.message();
        return copy;
    }

    /** Starts the host in a root and network of its own (tests/private-root/run-in-private-root.sh) with
        exactly the case's settings, within a memory limit, and waits for it to end; none when it had
        not ended within the time limit, and was killed. Both are far beyond what a host takes here,
        on a busy machine too (about 2 s and 330 MiB of address space): only a host that hangs, or that
        reads without end, reaches them, and fails in seconds, not through the machine's memory. */
    std::optional<int> runHost()
    {
        constexpr auto timeLimitMilliseconds = 30000;
        constexpr auto addressSpaceLimit = "--as=4294967296";

        const auto& settings = GetParam();
        const auto d = folder.getFullPathName().toStdString();
        const auto preferences = settings.configFolder.empty() ? std::string() : inFolder (settings.configFolder, d) + "/Quenmoor/Larkspur/ui-state.json";
        const auto workingFolder = settings.workingFolder.empty() ? d + "/cwd" : inFolder (settings.workingFolder, d);

        std::vector<std::string> arguments { "sh",
                                             LARKSPUR_PRIVATE_ROOT_FOLDER "/run-in-private-root.sh",
                                             etc.getFullPathName().toStdString(),
                                             "prlimit",
                                             addressSpaceLimit,
                                             "env",
                                             "-i",
                                             "-C",
                                             workingFolder,
                                             "PATH=/usr/local/bin:/usr/bin:/bin",
                                             "HOME=" + inFolder (settings.home, d),
                                             "LARKSPUR_USER_FOLDERS_GIVEN=1",
                                             "LD_PRELOAD=" LARKSPUR_FONT_SCAN_RECORDER,
                                             "LARKSPUR_FONT_SCAN_LOG=" + fontScanLog.getFullPathName().toStdString(),
                                             "LARKSPUR_EXPECTED_PREFERENCES=" + preferences };

        if (! settings.xdgDataHome.empty())
            arguments.push_back ("XDG_DATA_HOME=" + inFolder (settings.xdgDataHome, d));

        if (! settings.fontPath.empty())
            arguments.push_back ("JUCE_FONT_PATH=" + inFolder (settings.fontPath, d));

        for (const auto* passedOn : { "DISPLAY", "LARKSPUR_VIRTUAL_DISPLAY_FILE" })
            if (const auto* value = std::getenv (passedOn))
                arguments.push_back (std::string (passedOn) + "=" + value);

        arguments.push_back (hostProgram());
        arguments.push_back ("--gtest_filter=UserSettingsHostProcess.*");

        std::vector<char*> argv;

        for (auto& argument : arguments)
            argv.push_back (argument.data());

        argv.push_back (nullptr);

        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init (&files);
        posix_spawn_file_actions_addopen (&files, STDOUT_FILENO, output.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2 (&files, STDOUT_FILENO, STDERR_FILENO);

        // A group of its own, so that a host that hangs goes with everything it started.
        posix_spawnattr_t attributes;
        posix_spawnattr_init (&attributes);
        posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup (&attributes, 0);

        pid_t host = 0;
        const auto spawned = posix_spawnp (&host, "sh", &files, &attributes, argv.data(), environ);
        posix_spawn_file_actions_destroy (&files);
        posix_spawnattr_destroy (&attributes);
        EXPECT_EQ (spawned, 0);

        if (spawned != 0)
            return -1;

        for (auto waited = 0; waited < timeLimitMilliseconds; waited += 50)
        {
            int status = 0;

            if (waitpid (host, &status, WNOHANG) == host)
                return status;

            juce::Thread::sleep (50);
        }

        kill (-host, SIGKILL);
        waitpid (host, nullptr, 0);
        return {};
    }

    juce::StringArray preferencesFilesIn (const juce::File& place) const
    {
        juce::StringArray found;

        for (const auto& entry : juce::RangedDirectoryIterator (place, true, "ui-state*", juce::File::findFiles))
            found.add (entry.getFile().getFullPathName());

        return found;
    }

    const juce::File folder { juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-settings-" + juce::Uuid().toString()) };
    const juce::File output { folder.getChildFile ("host-output.txt") };
    const juce::File fontScanLog { folder.getChildFile ("font-scan.log") };
    const juce::File etc { folder.getChildFile ("etc") };
};
} // namespace

TEST_P (HostUnderUserSettings, LoadsOpensPaintsAndClosesTheEditor)
{
    const auto status = runHost();

    ASSERT_TRUE (status.has_value()) << "the host hung; it printed:\n"
                                     << output.loadFileAsString();

    if (WIFEXITED (*status) && WEXITSTATUS (*status) == 77)
    {
        GTEST_SKIP() << output.loadFileAsString();
    }

    ASSERT_FALSE (WIFSIGNALED (*status)) << "the host ended with signal " << WTERMSIG (*status) << "; it printed:\n"
                                         << output.loadFileAsString();
    EXPECT_EQ (WEXITSTATUS (*status), 0) << output.loadFileAsString();

    const auto fontScan = FontScanLog::read (fontScanLog);
    EXPECT_FALSE (fontScan.folders.empty()) << "the host recorded no font folder: it ran without the font scan's recorder";
    EXPECT_EQ (fontScan.notRegularFiles, std::vector<std::string>()) << "FreeType was handed files that are no regular files";

    // Without a home folder "~/.fonts" names no folder, and the one folder listed that exists is
    // the system's: where an empty name was taken for "/", the whole file system was walked.
    if (GetParam().configFolder.empty())
    {
        EXPECT_EQ (preferencesFilesIn (folder).joinIntoString ("\n"), "");
        EXPECT_EQ (fontScan.foldersOpenedOutside (juce::File (LARKSPUR_TEST_FONTS_FOLDER)), std::vector<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P (Cases,
                          HostUnderUserSettings,
                          ::testing::ValuesIn (userSettings),
                          [] (const ::testing::TestParamInfo<UserSettings>& info)
                          { return std::string (info.param.name); });
#endif
