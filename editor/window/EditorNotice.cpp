#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "editor/preferences/UiStateFile.h"
#include "notice/MakerLink.h"
#include "notice/NoticeSchedule.h"

void LarkspurAudioProcessorEditor::showNotice (bool enabled,
                                               const juce::String& line1,
                                               const juce::String& line2,
                                               const juce::String& url,
                                               int refreshHours)
{
    // The texts may be these very members: the rules read them whole before any is replaced.
    const auto notice = makeNoticeSettings (enabled, line1, line2, url, refreshHours);

    noticeEnabled = notice.enabled;
    noticeLine1 = notice.line1;
    noticeLine2 = notice.line2;
    noticeUrl = notice.url;
    noticeRefreshHours = notice.refreshHours;

    webToolButton.setVisible (noticeEnabled);

    if (noticeEnabled)
    {
        webToolButton.setButtonText (noticeLine1 + "\n" + noticeLine2);
        webToolButton.setURL (buildWebToolUrl (noticeUrl));
    }
}

void LarkspurAudioProcessorEditor::showNoticeOf (const UiState& state)
{
    noticeLastCheckMs = state.noticeLastCheckMs;
    showNotice (state.noticeEnabled, state.noticeLine1, state.noticeLine2, state.noticeUrl, state.noticeRefreshHours);
}

// Taken, not written: the fetch owner has kept it in the file already, where only the notice and
// its check time changed. This window's copy of everything else may be older.
void LarkspurAudioProcessorEditor::noticeArrived (const NoticeSettings& notice, juce::int64 checkTimeMs)
{
    auto state = makeUiState();

    if (takeNotice (state, notice, checkTimeMs, juce::Time::currentTimeMillis()))
        showNoticeOf (state);
}

void LarkspurAudioProcessorEditor::takeNewerStoredNotice()
{
    auto state = makeUiState();

    if (takeStoredNotice (state))
        showNoticeOf (state);
}

void LarkspurAudioProcessorEditor::loadRemoteNoticeIfNeeded()
{
    // Another window, of this host or another, may have checked since this one read the file: one
    // made ahead of time and shown only now, or one of several that open together.
    takeNewerStoredNotice();

    const auto now = juce::Time::currentTimeMillis();

    if (! isNoticeCheckDue (noticeLastCheckMs, noticeRefreshHours, now))
        return;

    // Saved before the request goes out: a check that fails still waits a full period.
    noticeLastCheckMs = now;
    saveUiState();

    // The answer may come after this window has gone, as users open and close a plug-in's window
    // in a moment: the file keeps it, and the open windows show it.
    noticeFetches->start (now, writeNoticeToUiStateFile);
}
