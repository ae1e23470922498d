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
} // namespace

int main (int argc, char** argv)
{
    useVirtualDisplayOfCtest();
    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment);
    return RUN_ALL_TESTS();
}
