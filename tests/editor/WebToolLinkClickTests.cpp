#include "BrowserProcessRecorder.h"
#include "EditorWindowFixture.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
/** The editor on screen, clicked through the X server as a user clicks it, with the browser
    launcher's process start replaced by a recorder. */
class WebToolLinkClick : public EditorWindow
{
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();

        if (IsSkipped() || HasFatalFailure())
            return;

        startedProcesses.clear();
        realStarter = browserProcessStarter;
        browserProcessStarter = recordProcess;
    }

    void TearDown() override
    {
        if (realStarter != nullptr)
            browserProcessStarter = realStarter;

        EditorWindow::TearDown();
    }

    BrowserProcessStarter realStarter = nullptr;
};
} // namespace

TEST_F (WebToolLinkClick, HandsTheBrowserTheLinkAsOneArgument)
{
    auto& button = Access::webToolButton (*editor);
    ASSERT_TRUE (button.isShowing());

    clickOn (button);

    ASSERT_EQ (startedProcesses.size(), 1);
    EXPECT_EQ (startedProcesses[0], juce::StringArray ("xdg-open", button.getURL().toString (true)));
    EXPECT_EQ (startedProcesses[0][1], juce::String (defaultNoticeUrl));
}

#endif
