/*
 * Defines the editor's preference, quick-reference and recent-model members. Most have empty
 * bodies or return an empty string or -1 for any input. The two slot lookups map a slot number
 * onto one of five button members.
 */
#include "LarkspurAudioProcessorEditor.h"

void LarkspurAudioProcessorEditor::loadUiState()
{
}

void LarkspurAudioProcessorEditor::saveUiState()
{
}

void LarkspurAudioProcessorEditor::activateQuickReference (int)
{
}

void LarkspurAudioProcessorEditor::assignQuickReference (int, int)
{
}

void LarkspurAudioProcessorEditor::clearQuickReference (int)
{
}

void LarkspurAudioProcessorEditor::refreshQuickReferenceButtons()
{
}

juce::String LarkspurAudioProcessorEditor::getShortTargetName (int) const
{
    return {};
}

ModelModeButton& LarkspurAudioProcessorEditor::getQuickReferenceButton (int slot)
{
    // Slots outside 0 to 4 are clamped, so slot -1 gives the first button and slot 7 the fifth,
    // and the array is never indexed out of range.
    std::array<ModelModeButton*, 5> buttons{ &quickReferenceButton1, &quickReferenceButton2, &quickReferenceButton3, &quickReferenceButton4, &quickReferenceButton5 };
    return *buttons[(size_t) juce::jlimit (0, 4, slot)];
}

SlotClearButton& LarkspurAudioProcessorEditor::getClearSlotButton (int slot)
{
    // Uses the same clamping as the quick-reference lookup, so both lookups pick the same column
    // for a given slot.
    std::array<SlotClearButton*, 5> buttons{ &clearSlotButton1, &clearSlotButton2, &clearSlotButton3, &clearSlotButton4, &clearSlotButton5 };
    return *buttons[(size_t) juce::jlimit (0, 4, slot)];
}

juce::String LarkspurAudioProcessorEditor::getModelId (PickerMode, int) const
{
    return {};
}

int LarkspurAudioProcessorEditor::findModelIndex (PickerMode, const juce::String&) const
{
    // -1 stands for no index found, whatever is asked for.
    return -1;
}

void LarkspurAudioProcessorEditor::rememberRecentModel (PickerMode, int)
{
}

void LarkspurAudioProcessorEditor::refreshRecentModels()
{
}

void LarkspurAudioProcessorEditor::chooseRecentModel (int)
{
}
