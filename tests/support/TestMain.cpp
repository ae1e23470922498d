#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

namespace
{
// JUCE's message manager, fonts and timers need an initialised GUI system, also without a display.
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

// ctest's window tests run on the virtual display that ctest started for them, which is known only
// once it runs: the file that LARKSPUR_VIRTUAL_DISPLAY_FILE names holds it. It must be set before
// JUCE connects to a display.
void useVirtualDisplayOfCtest()
{
#if JUCE_LINUX || JUCE_BSD
    if (const auto* file = std::getenv ("LARKSPUR_VIRTUAL_DISPLAY_FILE"))
        if (const auto display = juce::File (file).loadFileAsString().trim(); display.isNotEmpty())
            setenv ("DISPLAY", display.toRawUTF8(), 1);
#endif
}

#if JUCE_LINUX
/** The user's folders that JUCE and the editor read, the process's own while it runs: HOME and
    XDG_DATA_HOME name a new temporary folder, and JUCE_FONT_PATH, which stands in place of the
    system's list of font folders, names the build's copies of Debian's fonts-dejavu-core alone.
    Set before JUCE scans the font folders, at the first text drawn, they keep every test from the
    account's files and fonts, and from whatever fonts the machine holds. A process that was started
    with settings of its own, by a test or a script that decided them (LARKSPUR_USER_FOLDERS_GIVEN),
    keeps them, and so do the processes that a test of this one starts. */
class OwnUserFolders
{
public:
    OwnUserFolders()
    {
        if (std::getenv (givenVariable) != nullptr)
            return;

        folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("larkspur-test-home-" + juce::Uuid().toString());
        folder.createDirectory();
        setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", folder.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        setenv ("JUCE_FONT_PATH", LARKSPUR_TEST_FONTS_FOLDER, 1);
        setenv (givenVariable, "1", 1);
    }

    ~OwnUserFolders()
    {
        if (folder != juce::File())
            folder.deleteRecursively();
    }

private:
    static constexpr auto givenVariable = "LARKSPUR_USER_FOLDERS_GIVEN";
    juce::File folder;
};
#endif
} // namespace

int main (int argc, char** argv)
{
#if JUCE_LINUX
    const OwnUserFolders userFolders;
#endif
    useVirtualDisplayOfCtest();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
    return RUN_ALL_TESTS();
}
