#include "tests/support/editor/EditorWindowFixture.h"
#include "tests/support/notice/BrowserProcessRecorder.h"

#include "editor/preferences/UiStateFile.h"
#include "notice/MakerLink.h"

#if JUCE_LINUX || JUCE_BSD

namespace
{
/** The editor on screen, clicked through the X server as a user clicks it, with the browser
    launcher's process start replaced by a recorder. */
class WebToolLinkClick : public EditorWindow
{
protected:
    ScopedBrowserProcessRecorder recorder;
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

// JUCE rebuilds a link's query for the click and writes escaped brackets back bare: a link kept
// from the file must still open.
TEST_F (WebToolLinkClick, AStoredLinkWithBracketsInItsQueryOpens)
{
    const juce::String prefix (makerSitePrefix), push (webToolPushPrefix);

    const std::pair<juce::String, juce::String> links[] {
        { prefix + "?%29", prefix + "?)" },
        { prefix + "news?campaign=%28spring%29", prefix + "news?campaign=(spring)" },
        { push + "x?a=(b)", push + "x?a=(b)&release=beta-0.6&os=windows&format=vst3" },
    };

    for (const auto& [link, opened] : links)
    {
        SCOPED_TRACE (link);

        UiState stored;
        stored.noticeUrl = link;
        stored.noticeLastCheckMs = juce::Time::currentTimeMillis();
        ASSERT_TRUE (writeUiStateFile (stored));

        reopenEditor();
        showEditor();
        ASSERT_EQ (Access::preferences (*editor).noticeUrl, link);

        startedProcesses.clear();
        clickOn (Access::webToolButton (*editor));

        ASSERT_EQ (startedProcesses.size(), 1);
        EXPECT_EQ (startedProcesses[0], juce::StringArray ("xdg-open", opened));
    }
}

#endif
