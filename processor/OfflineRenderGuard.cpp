/*
 * Flags every offline block for the editor's notice, and posts the warning box at most once per
 * processor instance. The box is shown through the replaceable offlineWarningBox pointer on the
 * message thread, and only while the shared alive flag still reads true.
 */
#include "common/MessageBoxIfDisplayed.h"
#include "processor/LarkspurAudioProcessor.h"
#include "processor/OfflineWarningBox.h"

namespace
{
constexpr auto warningTitle = "Larkspur - Monitoring Only";
constexpr auto warningMessage = "An offline export or bounce was detected. Larkspur was automatically bypassed. Turn off the plug-in before exporting.";
} // namespace

void showWarningBoxIfDisplayed (const juce::String& title, const juce::String& message)
{
    showMessageBoxIfDisplayed (juce::MessageBoxIconType::WarningIcon, title, message);
}

void (*offlineWarningBox) (const juce::String&, const juce::String&) = showWarningBoxIfDisplayed;

void LarkspurAudioProcessor::showOfflineWarningOnce()
{
    // Stored before the once-check, so each call keeps the editor's notice raised even after the
    // box was posted.
    offlineBypassNotice.store (true);

    // exchange lets only the first caller post the box; every later call returns here.
    if (offlineWarningPosted.exchange (true))
        return;

    // The task holds a share of the alive flag and nothing of the processor, so it may outlive it.
    juce::MessageManager::callAsync ([alive = aliveFlag]
                                     {
                                         if (alive->load())
                                             offlineWarningBox (warningTitle, warningMessage); });
}
