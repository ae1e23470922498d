#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "catalogue/ModelChoice.h"
#include "editor/preferences/PreferenceLists.h"
#include "editor/preferences/UiStateFile.h"
#include "processor/LarkspurAudioProcessor.h"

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
    // A failed write keeps the old file and the members; the next change writes everything again.
    writeUiStateFile (makeUiState());
}

void LarkspurAudioProcessorEditor::activateQuickReference (int slot)
{
    if (! juce::isPositiveAndBelow (slot, quickReferenceSlotCount))
        return;

    const auto destinationIndex = findModelIndex (pickingTarget, quickReferenceTargetIds[(size_t) slot]);

    if (destinationIndex < 1)
        return;

    processorRef.setDestinationIndex (destinationIndex);
    processorRef.setListenToDestination (true);
    rememberRecentModel (pickingTarget, destinationIndex);
}

void LarkspurAudioProcessorEditor::assignQuickReference (int slot, int destinationIndex)
{
    if (! assignQuickReferenceId (quickReferenceTargetIds, slot, getModelId (pickingTarget, destinationIndex)))
        return;

    saveUiState();
    refreshQuickReferenceButtons();
}

void LarkspurAudioProcessorEditor::clearQuickReference (int slot)
{
    if (! juce::isPositiveAndBelow (slot, quickReferenceSlotCount))
        return;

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

        if (id.isEmpty())
        {
            button.setButtonText (number + "  + ADD TARGET");
            button.setTooltip ("Assign target slot " + number);
            button.setEnabled (true);
            getClearSlotButton (slot).setVisible (false);
            continue;
        }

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

    resized();
}

juce::String LarkspurAudioProcessorEditor::getShortTargetName (int destinationIndex) const
{
    const auto* model = destinationModelForIndex (destinationIndex);

    if (model == nullptr)
        return "UNAVAILABLE";

    const auto name = juce::String::fromUTF8 (model->name);
    const auto brand = juce::String::fromUTF8 (model->brand);

    // Counts the brand in characters, not in UTF-8 bytes: "RØDE" is four long.
    return name.startsWithIgnoreCase (brand + " ") ? name.substring (brand.length() + 1) : name;
}

ModelModeButton& LarkspurAudioProcessorEditor::getQuickReferenceButton (int slot)
{
    std::array<ModelModeButton*, 5> buttons { &quickReferenceButton1, &quickReferenceButton2, &quickReferenceButton3, &quickReferenceButton4, &quickReferenceButton5 };
    return *buttons[(size_t) juce::jlimit (0, 4, slot)];
}

SlotClearButton& LarkspurAudioProcessorEditor::getClearSlotButton (int slot)
{
    std::array<SlotClearButton*, 5> buttons { &clearSlotButton1, &clearSlotButton2, &clearSlotButton3, &clearSlotButton4, &clearSlotButton5 };
    return *buttons[(size_t) juce::jlimit (0, 4, slot)];
}

juce::String LarkspurAudioProcessorEditor::getModelId (PickerMode kind, int modelIndex) const
{
    const HeadphoneModel* model = nullptr;

    if (kind == pickingMyHeadphones)
        model = sourceModelForIndex (modelIndex);
    else if (kind == pickingTarget)
        model = destinationModelForIndex (modelIndex);

    return model != nullptr ? juce::String::fromUTF8 (model->id) : juce::String();
}

int LarkspurAudioProcessorEditor::findModelIndex (PickerMode kind, const juce::String& id) const
{
    if (id.isEmpty())
        return -1;

    if (kind == pickingMyHeadphones)
        return sourceIndexForId (id.toRawUTF8());

    if (kind == pickingTarget)
        return destinationIndexForId (id.toRawUTF8());

    return -1;
}

void LarkspurAudioProcessorEditor::rememberRecentModel (PickerMode kind, int modelIndex)
{
    auto& recentIds = kind == pickingMyHeadphones ? recentSourceIds : recentTargetIds;

    if (! rememberRecentId (recentIds, getModelId (kind, modelIndex)))
        return;

    saveUiState();

    if (pickerMode == kind)
        refreshRecentModels();
}

void LarkspurAudioProcessorEditor::refreshRecentModels()
{
    std::vector<RecentItem> items;

    if (pickerMode == pickingMyHeadphones || pickerMode == pickingTarget)
    {
        // Ids that no row carries stay in the list and in the file, but are not shown.
        for (const auto& id : pickerMode == pickingMyHeadphones ? recentSourceIds : recentTargetIds)
            if (const auto modelIndex = findModelIndex (pickerMode, id); modelIndex >= 0)
                items.push_back ({ getModelDisplayName (modelIndex), modelIndex });
    }

    const auto anyShown = ! items.empty();
    recentModelsStrip.setItems (std::move (items));
    recentModelsStrip.setVisible (anyShown);
    resized();
}

void LarkspurAudioProcessorEditor::chooseRecentModel (int modelIndex)
{
    applyPickerChoice (modelIndex);
    closePicker();
}
