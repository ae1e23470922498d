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

void LarkspurAudioProcessorEditor::applyNotice (bool enabled,
                                                const juce::String& line1,
                                                const juce::String& line2,
                                                const juce::String& url,
                                                int refreshHours)
{
    showNotice (enabled, line1, line2, url, refreshHours);
    saveUiState();
}

void LarkspurAudioProcessorEditor::noticeArrived (const NoticeSettings& notice)
{
    applyNotice (notice.enabled, notice.line1, notice.line2, notice.url, notice.refreshHours);
}

void LarkspurAudioProcessorEditor::loadRemoteNoticeIfNeeded()
{
    // Another window may have checked since this one read the file: one made ahead of time and
    // shown only now, or one of several that open together.
    auto stored = makeUiState();

    if (readUiStateFile (stored))
        noticeLastCheckMs = juce::jmax (noticeLastCheckMs, stored.noticeLastCheckMs);

    const auto now = juce::Time::currentTimeMillis();

    if (! isNoticeCheckDue (noticeLastCheckMs, noticeRefreshHours, now))
        return;

    // Saved before the request goes out: a check that fails still waits a full period.
    noticeLastCheckMs = now;
    saveUiState();

    // The answer may come after this window has gone, as users open and close a plug-in's window
    // in a moment: the open windows show it, or the file keeps it for the next.
    noticeFetches->start (noticeRequestUrl (now), [] (const NoticeSettings& notice)
                          { writeNoticeToUiStateFile (notice); });
}
