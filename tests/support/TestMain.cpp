#include "tests/support/TestHelpers.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <optional>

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
    static constexpr auto givenVariable = "LARKSPUR_USER_FOLDERS_GIVEN";

private:
    const ScopedTemporaryHome home {};
    const ScopedEnvironmentVariable dataHome { "XDG_DATA_HOME", home.getFolder().getChildFile (".local/share").getFullPathName() };
    const ScopedEnvironmentVariable fontPath { "JUCE_FONT_PATH", juce::String (LARKSPUR_TEST_FONTS_FOLDER) };
    const ScopedEnvironmentVariable given { givenVariable, juce::String ("1") };
};
#endif
} // namespace

int main (int argc, char** argv)
{
#if JUCE_LINUX
    std::optional<OwnUserFolders> userFolders;

    if (std::getenv (OwnUserFolders::givenVariable) == nullptr)
        userFolders.emplace();
#endif
    useVirtualDisplayOfCtest();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
    return RUN_ALL_TESTS();
}
