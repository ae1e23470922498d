/*
 * Refreshes the window from the processor on each timer tick. It reads the listening flag, the
 * source and destination names, the destination index and the correction design once, then sets
 * button toggles, labels and the graph from those values. Two helpers turn the listening flag and
 * the design's flags into the quality and statistics text. The tick also counts down the export
 * banner, which the processor raises through a flag this code reads and clears. On the first tick
 * that finds the window on screen it starts the notice check the constructor put off.
 */
#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "editor/preferences/UiState.h"
#include "processor/LarkspurAudioProcessor.h"

namespace
{
constexpr int exportBannerDurationTicks = 32; // 4 seconds at 8 Hz

// The checks run in order, so a flat design wins over both flags, and cross-type with consumer
// check takes the combined line before either flag alone.
juce::String qualityLine (bool listening, const CorrectionDesign& design)
{
    if (! listening)
        return "MY HEADPHONES | TARGET OFF | LEVEL-MATCHED BASELINE";
    if (design.isFlat)
        return "HIGH | A-GRADE SOURCE | CONTROLLED NEUTRAL CORRECTION";
    if (design.crossType && design.consumerCheck)
        return "CONSUMER CHECK | LISTENING REFERENCE | FIT-DEPENDENT TARGET";
    if (design.crossType)
        return "LISTENING REFERENCE | CROSS-TYPE | FIT-DEPENDENT TARGET";
    if (design.consumerCheck)
        return "CONSUMER CHECK | HIGH | SAME-TYPE REFERENCE";
    return "HIGH | A-GRADE | SAME MEASUREMENT COLLECTION";
}

juce::String statisticsLine (bool listening, const CorrectionDesign& design)
{
    // One decimal place, so an attenuation of 6 reads "6.0 dB"; the surrounding text supplies the
    // minus sign.
    const auto attenuation = juce::String (design.safetyAttenuationDb, 1) + " dB";

    if (! listening)
        return "Target processing off | Shared Safety Attenuation  -" + attenuation;

    // The dip carries its own sign; the peak and the attenuation get theirs from the text.
    return "Correction Peak  +" + juce::String (design.correctionPeakDb, 1) + " dB | Correction Dip  "
           + juce::String (design.correctionDipDb, 1) + " dB | Safety Attenuation  -" + attenuation;
}
} // namespace

void LarkspurAudioProcessorEditor::timerCallback()
{
    // Read once up front and reused, so the toggles, labels and graph below are all set from the
    // same values.
    const auto listening = processorRef.getListenToDestination();
    const auto sourceName = processorRef.getSourceName();
    const auto destinationName = processorRef.getDestinationName();
    const auto destinationIndex = processorRef.getDestinationIndex();
    const auto design = processorRef.getCorrectionDesign();

    chooseHeadphonesButton.setButtonText (sourceName);
    // The buttons never toggle on click, so this poll alone lights them, and dontSendNotification
    // keeps it from firing their onClick handlers.
    listenToMyHeadphonesButton.setToggleState (! listening, juce::dontSendNotification);
    // Destination index 0 is FLAT, so this button lights only for that destination while
    // listening.
    listenToFlatButton.setToggleState (listening && destinationIndex == 0, juce::dontSendNotification);

    for (int slot = 0; slot < quickReferenceSlotCount; ++slot)
    {
        // The destinationIndex > 0 test keeps a slot from lighting while FLAT plays, whatever its
        // lookup returns.
        const auto slotIndex = findModelIndex (pickingTarget, quickReferenceTargetIds[(size_t) slot]);
        getQuickReferenceButton (slot).setToggleState (listening && destinationIndex > 0 && slotIndex == destinationIndex,
                                                       juce::dontSendNotification);
    }

    statusLabel.setText (listening ? "LISTENING TO  |  " + destinationName : "LISTENING TO  |  MY HEADPHONES  |  " + sourceName,
                         juce::dontSendNotification);
    qualityLabel.setText (qualityLine (listening, design), juce::dontSendNotification);
    correctionGraph.setDesign (design, listening);
    graphCaptionLabel.setText (listening ? "HEADPHONE RESPONSE AND APPLIED CORRECTION | 20 Hz - 20 kHz"
                                         : "MY HEADPHONES RESPONSE | TARGET OFF | 20 Hz - 20 kHz",
                               juce::dontSendNotification);
    correctionStatsLabel.setText (statisticsLine (listening, design), juce::dontSendNotification);

    // exchange(false) reads and clears the flag in one step, so each notice is taken once; a new
    // notice while the banner shows restarts the full count.
    if (processorRef.offlineBypassNotice.exchange (false))
    {
        exportBannerTicks = exportBannerDurationTicks;
        exportBannerLabel.setVisible (true);
    }
    else if (exportBannerTicks > 0 && --exportBannerTicks == 0)
    {
        // Reached only on the tick the count reaches zero; at zero the count is not decremented
        // again.
        exportBannerLabel.setVisible (false);
    }

    // The flag is cleared first, so the remote check starts at most once per editor.
    if (noticeCheckAwaitsShowing && isShowing())
    {
        noticeCheckAwaitsShowing = false;
        loadRemoteNoticeIfNeeded();
    }
}
