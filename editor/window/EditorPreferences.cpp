/*
 * Keeps the per-user preferences in editor members and moves them to and from the user file
 * through UiState values. These are the recent source and target ids, the quick-reference slots
 * and the stored notice. Models are stored by id and looked up again on use, so an id the
 * catalogue lacks stays stored and shows as unavailable or hidden. Each change to a slot or a
 * recent list writes the whole state through saveUiState, then redraws the affected buttons or
 * strip. Listening to any target goes through listenToTarget.
 */
#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "catalogue/ModelChoice.h"
#include "editor/picker/ModelLookup.h"
#include "editor/preferences/PreferenceLists.h"
#include "editor/preferences/UiStateFile.h"
#include "processor/LarkspurAudioProcessor.h"

// Copies every persisted member; saveUiState writes exactly this value, so a member left out here
// would never reach the file.
UiState LarkspurAudioProcessorEditor::makeUiState() const
{
    UiState state;
    state.recentSourceIds = recentSourceIds;
    state.recentTargetIds = recentTargetIds;
    state.quickReferenceTargetIds = quickReferenceTargetIds;
    state.noticeEnabled = noticeEnabled;
    state.noticeLine1 = noticeLine1;
    state.noticeLine2 = noticeLine2;
    state.noticeUrl = noticeUrl;
    state.noticeLastCheckMs = noticeLastCheckMs;
    state.noticeRefreshHours = noticeRefreshHours;
    return state;
}

void LarkspurAudioProcessorEditor::loadUiState()
{
    // Starts from the members, so that whatever the file lacks or the rules reject keeps its value.
    auto state = makeUiState();

    // On a failed read the members keep the values they had.
    if (! readUiStateFile (state))
        return;

    recentSourceIds = state.recentSourceIds;
    recentTargetIds = state.recentTargetIds;
    quickReferenceTargetIds = state.quickReferenceTargetIds;
    noticeEnabled = state.noticeEnabled;
    noticeLine1 = state.noticeLine1;
    noticeLine2 = state.noticeLine2;
    noticeUrl = state.noticeUrl;
    noticeLastCheckMs = state.noticeLastCheckMs;
    noticeRefreshHours = state.noticeRefreshHours;
}

void LarkspurAudioProcessorEditor::saveUiState()
{
    // The slots and recent lists written are this window's, as the last writer's. The notice is the
    // newest check's, which another window or host may have made since this one read the file; one
    // that another host writes between this read and the write below is still undone (see
    // UiStateFile.h).
    takeNewerStoredNotice();

    // A failed write keeps the old file and the members; the next change writes everything again.
    writeUiStateFile (makeUiState());
}

// Every way to a target ends here: the FLAT button and choice, a target picked, a slot played.
void LarkspurAudioProcessorEditor::listenToTarget (int destinationIndex)
{
    // The destination is set before listening is turned on, so the switch already finds the new
    // destination.
    processorRef.setDestinationIndex (destinationIndex);
    processorRef.setListenToDestination (true);
}

void LarkspurAudioProcessorEditor::activateQuickReference (int slot)
{
    // Out-of-range slots stop here, because the button getters only assert and clamp.
    if (! juce::isPositiveAndBelow (slot, quickReferenceSlotCount))
        return;

    const auto destinationIndex = findModelIndex (pickingTarget, quickReferenceTargetIds[(size_t) slot]);

    // An index below 1 means the id was not found or is FLAT at 0, so playing a slot never selects
    // FLAT.
    if (destinationIndex < 1)
        return;

    listenToTarget (destinationIndex);
    // Playing a slot also records its target among the recent targets, which can write the file.
    rememberRecentModel (pickingTarget, destinationIndex);
}

void LarkspurAudioProcessorEditor::assignQuickReference (int slot, int destinationIndex)
{
    // When assignQuickReferenceId reports no change, nothing is saved or redrawn.
    if (! assignQuickReferenceId (quickReferenceTargetIds, slot, getModelId (pickingTarget, destinationIndex)))
        return;

    saveUiState();
    refreshQuickReferenceButtons();
}

void LarkspurAudioProcessorEditor::clearQuickReference (int slot)
{
    if (! juce::isPositiveAndBelow (slot, quickReferenceSlotCount))
        return;

    // The slot stays in place, empty, so the later slots keep their numbers.
    quickReferenceTargetIds[(size_t) slot].clear();
    saveUiState();
    refreshQuickReferenceButtons();
}

void LarkspurAudioProcessorEditor::refreshQuickReferenceButtons()
{
    for (int slot = 0; slot < quickReferenceSlotCount; ++slot)
    {
        const auto& id = quickReferenceTargetIds[(size_t) slot];
        const auto number = juce::String (slot + 1);
        auto& button = getQuickReferenceButton (slot);

        // An empty slot stays enabled so that a click can open the picker to fill it, and its
        // clear button is hidden.
        if (id.isEmpty())
        {
            button.setButtonText (number + "  + ADD TARGET");
            button.setTooltip ("Assign target slot " + number);
            button.setEnabled (true);
            getClearSlotButton (slot).setVisible (false);
            continue;
        }

        // A stored id with no matching model keeps its slot, shown disabled as UNAVAILABLE, until
        // it is cleared.
        if (const auto destinationIndex = findModelIndex (pickingTarget, id); destinationIndex > 0)
        {
            button.setButtonText (number + "  " + getShortTargetName (destinationIndex));
            button.setTooltip (juce::String::fromUTF8 (destinationDisplayName (destinationIndex)));
            button.setEnabled (true);
        }
        else
        {
            button.setButtonText (number + "  UNAVAILABLE");
            button.setTooltip ("Stored target is unavailable");
            button.setEnabled (false);
        }

        getClearSlotButton (slot).setVisible (true);
    }

    // The layout is redone because clear buttons appear or vanish above.
    resized();
}

juce::String LarkspurAudioProcessorEditor::getShortTargetName (int destinationIndex) const
{
    return shortTargetName (destinationIndex);
}

ModelModeButton& LarkspurAudioProcessorEditor::getQuickReferenceButton (int slot)
{
    // The jlimit keeps a bad slot inside the array once asserts are off; slot 7 clamps to index 4,
    // the fifth button.
    const std::array<ModelModeButton*, quickReferenceSlotCount> buttons { &quickReferenceButton1, &quickReferenceButton2, &quickReferenceButton3,
                                                                          &quickReferenceButton4, &quickReferenceButton5 };
    jassert (juce::isPositiveAndBelow (slot, quickReferenceSlotCount));
    return *buttons[(size_t) juce::jlimit (0, quickReferenceSlotCount - 1, slot)];
}

SlotClearButton& LarkspurAudioProcessorEditor::getClearSlotButton (int slot)
{
    const std::array<SlotClearButton*, quickReferenceSlotCount> buttons { &clearSlotButton1, &clearSlotButton2, &clearSlotButton3,
                                                                          &clearSlotButton4, &clearSlotButton5 };
    jassert (juce::isPositiveAndBelow (slot, quickReferenceSlotCount));
    return *buttons[(size_t) juce::jlimit (0, quickReferenceSlotCount - 1, slot)];
}

juce::String LarkspurAudioProcessorEditor::getModelId (PickerMode kind, int modelIndex) const
{
    return modelIdOf (kind, modelIndex);
}

int LarkspurAudioProcessorEditor::findModelIndex (PickerMode kind, const juce::String& id) const
{
    return modelIndexOf (kind, id);
}

void LarkspurAudioProcessorEditor::rememberRecentModel (PickerMode kind, int modelIndex)
{
    // Any kind other than pickingMyHeadphones uses the target list.
    auto& recentIds = kind == pickingMyHeadphones ? recentSourceIds : recentTargetIds;

    // No save or refresh when rememberRecentId reports no change.
    if (! rememberRecentId (recentIds, getModelId (kind, modelIndex)))
        return;

    saveUiState();

    // The strip shows only the open picker's list, so it is rebuilt only when that picker's kind
    // changed.
    if (pickerMode == kind)
        refreshRecentModels();
}

void LarkspurAudioProcessorEditor::refreshRecentModels()
{
    std::vector<RecentItem> items;

    // With the picker closed, items stays empty and the strip is hidden.
    if (pickerMode == pickingMyHeadphones || pickerMode == pickingTarget)
    {
        // Ids that no row carries stay in the list and in the file, but are not shown.
        for (const auto& id : pickerMode == pickingMyHeadphones ? recentSourceIds : recentTargetIds)
            if (const auto modelIndex = findModelIndex (pickerMode, id); modelIndex >= 0)
                items.push_back ({ pickerModelName (catalogueOf (pickerMode), modelIndex), modelIndex });
    }

    // Read before the move, after which items is no longer relied on.
    const auto anyShown = ! items.empty();
    recentModelsStrip.setItems (std::move (items));
    recentModelsStrip.setVisible (anyShown);
    resized();
}
