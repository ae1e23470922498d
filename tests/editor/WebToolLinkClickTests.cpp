#include "EditorFixture.h"

#include "editor/BrowserLauncher.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
juce::Array<juce::StringArray> startedProcesses;

bool recordProcess (const juce::StringArray& arguments)
{
    startedProcesses.add (arguments);
    return true;
}

/** The editor on screen at 0,0, clicked through the X server (xdotool) as a user clicks it, with
    the browser launcher's process start replaced by a recorder. */
class WebToolLinkClick : public EditorFixture
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display: run under scripts/with-virtual-display.sh";

        if (juce::ChildProcess probe; ! probe.start ("xdotool version"))
            GTEST_SKIP() << "xdotool is not installed";

        startedProcesses.clear();
        realStarter = browserProcessStarter;
        browserProcessStarter = recordProcess;

        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpMessages (200);
        ASSERT_TRUE (editor->isShowing());
    }

    void TearDown() override
    {
        if (realStarter != nullptr)
            browserProcessStarter = realStarter;

        if (editor->isOnDesktop())
            editor->removeFromDesktop();

        EditorFixture::TearDown();
    }

    static void pumpMessages (int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds); }

    static void clickAt (juce::Point<int> point)
    {
        juce::ChildProcess process;
        ASSERT_TRUE (process.start (juce::StringArray { "xdotool", "mousemove", "--sync", juce::String (point.x), juce::String (point.y), "click", "1" }));

        while (process.isRunning())
            pumpMessages (10);

        ASSERT_EQ (process.getExitCode(), 0u);
        pumpMessages (150);
    }

    BrowserProcessStarter realStarter = nullptr;
};
} // namespace

TEST_F (WebToolLinkClick, HandsTheBrowserTheLinkAsOneArgument)
{
    auto& button = Access::webToolButton (*editor);
    ASSERT_TRUE (button.isShowing());

    clickAt (button.getBounds().getCentre());

    ASSERT_EQ (startedProcesses.size(), 1);
    EXPECT_EQ (startedProcesses[0], juce::StringArray ("xdg-open", button.getURL().toString (true)));
    EXPECT_EQ (startedProcesses[0][1], juce::String (defaultNoticeUrl));
}

#endif
