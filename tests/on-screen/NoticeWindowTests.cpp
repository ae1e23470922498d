#include "tests/support/CatalogueIds.h"
#include "tests/support/editor/EditorWindowFixture.h"
#include "tests/support/files/StoredUiState.h"
#include "tests/support/notice/LoopbackHttpServer.h"
#include "tests/support/notice/NoticeFetches.h"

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

    // The window never shown takes the notice with its check time, and would write both as they are.
    EXPECT_TRUE (Access::webToolButton (*otherEditor).getButtonText().startsWith ("Checked"));
    EXPECT_EQ (Access::noticeLastCheckMs (*otherEditor), checkTime);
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

namespace
{
/** A plug-in instance and its editor, deleted as a host deletes them. */
struct PluginWindow
{
    ~PluginWindow()
    {
        if (editor->isOnDesktop())
            editor->removeFromDesktop();

        processor.editorBeingDeleted (editor.get());
    }

    void show (int x)
    {
        editor->setTopLeftPosition (x, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    LarkspurAudioProcessor processor;
    std::unique_ptr<LarkspurAudioProcessorEditor> editor = std::make_unique<LarkspurAudioProcessorEditor> (processor);
};

/** A notice check that a server of the test's own on 127.0.0.1 answers only when the test lets it. */
class NoticeAnsweredLater : public ::testing::Test
{
protected:
    using Access = LarkspurAudioProcessorEditorTestAccess;

    void SetUp() override
    {
        if (const auto reason = whyNoWindowCanShow(); reason.isNotEmpty())
            GTEST_SKIP() << reason;
    }

    void TearDown() override
    {
        holdAnswer = false;
        waitForNoticeFetchesToEnd();
    }

    static bool waitUntil (const std::function<bool()>& done) { return runMessageLoopUntil (done, 10000); }

    ScopedApplicationDataFolder applicationData;
    std::atomic<bool> holdAnswer { true };
    LoopbackHttpServer server { [this] (LoopbackHttpServer::Exchange& exchange)
                                {
                                    while (holdAnswer && exchange.pause (5))
                                    {
                                    }

                                    exchange.sendAnswer (200, R"({"line1": "Answered", "refresh_hours": 3})");
                                } };
    ScopedNoticeFileAddress serverAddress { server.noticeFileAddress() };
};
} // namespace

// A host makes editors ahead of time and shows them when it likes. Two are made before the one
// that checks: one is shown once the check has begun, the other never. JUCE tells the newest window
// first, so they hear of the answer last.
TEST_F (NoticeAnsweredLater, TheFileKeepsTheCheckTimeTheModelChosenMeanwhileAndTheNotice)
{
    PluginWindow shownLater, neverShown;
    PluginWindow checking;

    checking.show (0);
    ASSERT_TRUE (waitUntil ([this]
                            { return server.connectionCount() == 1; }));
    const auto checkTime = Access::noticeLastCheckMs (*checking.editor);

    // Its first ticks on screen find the check made.
    shownLater.show (100);
    ASSERT_TRUE (waitUntil ([&shownLater]
                            { return shownLater.editor->isShowing(); }));
    runMessageLoopUntil ([]
                         { return false; },
                         300);
    EXPECT_EQ (server.connectionCount(), 1);

    // While the answer is on its way, the window that checked takes a model in its picker.
    const auto hd650 = sourceIndexForId ("sennheiser-hd-650-over-ear-00c65cf8");
    ASSERT_GE (hd650, 0);
    Access::openPicker (*checking.editor, pickingMyHeadphones);
    Access::chooseRecentModel (*checking.editor, hd650);

    holdAnswer = false;
    ASSERT_TRUE (waitForNoticeFetchesToEnd());

    const auto stored = storedUiState();
    EXPECT_EQ (stored.noticeLastCheckMs, checkTime);
    EXPECT_EQ (stored.recentSourceIds.joinIntoString (" "), sourceId (hd650));
    EXPECT_EQ (stored.noticeLine1, "Answered");
    EXPECT_EQ (stored.noticeRefreshHours, 3);

    for (auto* window : { &checking, &shownLater, &neverShown })
    {
        EXPECT_TRUE (Access::webToolButton (*window->editor).getButtonText().startsWith ("Answered\n"));
        EXPECT_EQ (Access::noticeLastCheckMs (*window->editor), checkTime);
    }
}
