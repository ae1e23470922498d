#include "tests/support/EditorWindowFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/StoredUiState.h"

#include "editor/preferences/UiStateFile.h"

namespace
{
/** The editor's window on screen, its notice check due and answered by a server of the test's
    own on 127.0.0.1. Beside it a second instance's editor, made at the same time and off screen,
    as when a host opens two windows together or makes an editor only to ask whether there is one.
*/
class NoticeWindow : public EditorWindow
{
protected:
    void TearDown() override
    {
        if (otherEditor->isOnDesktop())
            otherEditor->removeFromDesktop();

        otherProcessor.editorBeingDeleted (otherEditor.get());
        otherEditor.reset();
        EditorWindow::TearDown();
    }

    LoopbackHttpServer server { [] (LoopbackHttpServer::Exchange& exchange)
                                { exchange.sendAnswer (200, "{\"line1\": \"Checked\"}"); } };
    ScopedNoticeFileAddress serverAddress { server.noticeFileAddress() };
    LarkspurAudioProcessor otherProcessor;
    std::unique_ptr<LarkspurAudioProcessorEditor> otherEditor = std::make_unique<LarkspurAudioProcessorEditor> (otherProcessor);
};
} // namespace

TEST_F (NoticeWindow, TheWindowOnScreenMakesTheDueCheckOnceAndOneNeverShownMakesNone)
{
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return Access::webToolButton (*editor).getButtonText().startsWith ("Checked"); },
                                      5000));

    // Later ticks, of either editor, check nothing more.
    pumpMessages (500);
    ASSERT_EQ (server.connectionCount(), 1);

    const auto checkTime = Access::noticeLastCheckMs (*editor);
    EXPECT_EQ (storedLastCheck(), checkTime);
    EXPECT_EQ (server.receivedRequestLines()[0], "GET /larkspur/plugin-notice.json?ts=" + juce::String (checkTime) + " HTTP/1.1");
    EXPECT_EQ (Access::noticeLastCheckMs (*otherEditor), 0);
}

TEST_F (NoticeWindow, AWindowShownAfterAnotherHasCheckedChecksNoMore)
{
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return server.connectionCount() == 1; },
                                      5000));

    // Made before that check, so it read no check time when it opened.
    otherEditor->setTopLeftPosition (100, 40);
    otherEditor->addToDesktop (0);
    otherEditor->setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([this]
                                      { return otherEditor->isShowing(); },
                                      5000));
    pumpMessages (500);

    EXPECT_EQ (server.connectionCount(), 1);
    EXPECT_EQ (Access::noticeLastCheckMs (*otherEditor), Access::noticeLastCheckMs (*editor));
}
