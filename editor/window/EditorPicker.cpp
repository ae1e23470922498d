#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "common/MessageBoxIfDisplayed.h"
#include "editor/picker/ModelListRowPainter.h"
#include "editor/picker/ModelSearch.h"
#include "editor/picker/PickerTexts.h"
#include "editor/preferences/UiState.h"
#include "editor/widgets/EditorPalette.h"
#include "processor/LarkspurAudioProcessor.h"

namespace
{
PickerCatalogue catalogueOf (PickerMode mode)
{
    return mode == pickingMyHeadphones ? PickerCatalogue::myHeadphones : PickerCatalogue::targets;
}
} // namespace

void LarkspurAudioProcessorEditor::openPicker (PickerMode mode)
{
    if (mode == pickingMyHeadphones)
        assigningSlot = -1;

    pickerMode = mode;
    selectedBrand.clear();
    searchBox.clear();
    searchBox.setTextToShowWhenEmpty (searchPlaceholder ({}), searchPlaceholderColour());

    const auto catalogue = catalogueOf (mode);
    pickerTitleLabel.setText (pickerTitle (catalogue, assigningSlot, versionLabel.getText()), juce::dontSendNotification);
    pickerSubtitleLabel.setText (pickerInstruction (catalogue), juce::dontSendNotification);

    pickerPanel.setVisible (true);
    pickerPanel.toFront (true);
    refreshRecentModels();
    refreshPicker();
    resized();
    searchBox.grabKeyboardFocus();
}

void LarkspurAudioProcessorEditor::openTargetPickerForSlot (int slot)
{
    assigningSlot = juce::jlimit (0, 4, slot);
    openPicker (pickingTarget);
}

void LarkspurAudioProcessorEditor::refreshPicker()
{
    if (pickerMode == pickerClosed)
        return;

    const auto browsing = isBrandView (searchBox.getText(), selectedBrand);

    flatChoiceButton.setVisible (false);
    backToBrandsButton.setVisible (! browsing);
    matchingModelsLabel.setVisible (! browsing);
    browseByBrandLabel.setVisible (browsing);
    brandViewport.setVisible (browsing);

    if (browsing)
    {
        modelList.setVisible (false);
        noMatchLabel.setVisible (false);

        // The grid hides the last list's rows: a Return now must not choose one of them unseen.
        filteredModelIndices.clear();
        modelList.updateContent();

        auto brands = collectBrands();
        pickerCountLabel.setText (brandViewCountLine (catalogueOf (pickerMode), (int) brands.size()), juce::dontSendNotification);
        brandGrid.setBrands (std::move (brands));
    }
    else
    {
        updateModelList();
        modelList.setVisible (! filteredModelIndices.empty());
        noMatchLabel.setVisible (filteredModelIndices.empty());
        pickerCountLabel.setText (listViewCountLine (selectedBrand, (int) filteredModelIndices.size()), juce::dontSendNotification);
    }

    resized();
    pickerPanel.repaint();
}

void LarkspurAudioProcessorEditor::closePicker()
{
    pickerMode = pickerClosed;
    assigningSlot = -1;
    selectedBrand.clear();
    filteredModelIndices.clear();
    pickerPanel.setVisible (false);
    grabKeyboardFocus();
}

std::vector<juce::String> LarkspurAudioProcessorEditor::collectBrands() const
{
    return ::collectBrands (catalogueOf (pickerMode));
}

void LarkspurAudioProcessorEditor::updateModelList()
{
    const auto rows = findModels (catalogueOf (pickerMode), searchBox.getText(), selectedBrand);
    filteredModelIndices.assign (rows.begin(), rows.end());

    modelList.updateContent();
    modelList.deselectAllRows();
    modelList.scrollToEnsureRowIsOnscreen (0);
}

void LarkspurAudioProcessorEditor::selectBrand (const juce::String& brand)
{
    selectedBrand = brand;
    searchBox.clear();
    searchBox.setTextToShowWhenEmpty (searchPlaceholder (brand), searchPlaceholderColour());
    refreshPicker();
    searchBox.grabKeyboardFocus();
}

// No brand: the same steps give the grid of every brand and the default placeholder.
void LarkspurAudioProcessorEditor::showAllBrands()
{
    selectBrand ({});
}

void LarkspurAudioProcessorEditor::chooseFlatTarget()
{
    if (pickerMode != pickingTarget || assigningSlot >= 0)
        return;

    processorRef.setDestinationIndex (0);
    processorRef.setListenToDestination (true);
    closePicker();
}

void LarkspurAudioProcessorEditor::chooseModelRow (int row)
{
    if (! juce::isPositiveAndBelow (row, (int) filteredModelIndices.size()))
        return;

    applyPickerChoice (filteredModelIndices[(size_t) row]);
    closePicker();
}

// What choosing a model does, from the result list and from the recent strip alike: the slot
// being filled first, then the processor, then the recent list.
void LarkspurAudioProcessorEditor::applyPickerChoice (int modelIndex)
{
    if (pickerMode == pickingMyHeadphones)
    {
        processorRef.setSourceIndex (modelIndex);
        rememberRecentModel (pickingMyHeadphones, modelIndex);
    }
    else if (pickerMode == pickingTarget && modelIndex >= 1)
    {
        if (juce::isPositiveAndBelow (assigningSlot, quickReferenceSlotCount))
            assignQuickReference (assigningSlot, modelIndex);

        processorRef.setDestinationIndex (modelIndex);
        processorRef.setListenToDestination (true);
        rememberRecentModel (pickingTarget, modelIndex);
    }
}

juce::String LarkspurAudioProcessorEditor::getModelDisplayName (int modelIndex) const
{
    return pickerModelName (catalogueOf (pickerMode), modelIndex);
}

juce::String LarkspurAudioProcessorEditor::getModelBrand (int modelIndex) const
{
    return pickerModelBrand (catalogueOf (pickerMode), modelIndex);
}

bool LarkspurAudioProcessorEditor::isConsumerCheckModel (int modelIndex) const
{
    return pickerMode == pickingTarget && ::isConsumerCheckModel (PickerCatalogue::targets, modelIndex);
}

void LarkspurAudioProcessorEditor::showConsumerCheckInfo()
{
    showMessageBoxIfDisplayed (juce::MessageBoxIconType::InfoIcon, consumerCheckInfoTitle, consumerCheckInfoMessage);
}

void LarkspurAudioProcessorEditor::styleSearchBox (juce::TextEditor& box)
{
    box.setMultiLine (false, false);
    box.setJustification (juce::Justification::centredLeft);
    box.setFont (juce::Font (12.5f, juce::Font::plain));
    box.setColour (juce::TextEditor::backgroundColourId, panelColour);
    box.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    box.setColour (juce::TextEditor::outlineColourId, outlineColour);
    box.setColour (juce::TextEditor::focusedOutlineColourId, accentColour.withAlpha (0.8f));
    box.setColour (juce::TextEditor::highlightColourId, selectedRowColour);
    box.setIndents (11, 7);
}

int LarkspurAudioProcessorEditor::getNumRows()
{
    return (int) filteredModelIndices.size();
}

void LarkspurAudioProcessorEditor::paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected)
{
    if (! juce::isPositiveAndBelow (row, (int) filteredModelIndices.size()))
        return;

    const auto modelIndex = filteredModelIndices[(size_t) row];
    paintModelListRow (g, { getModelDisplayName (modelIndex), getModelBrand (modelIndex), isConsumerCheckModel (modelIndex) }, width, height, rowIsSelected);
}

void LarkspurAudioProcessorEditor::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    if (! juce::isPositiveAndBelow (row, (int) filteredModelIndices.size()))
        return;

    // Decided before the choice: choosing closes the picker, which empties the rows and the mode.
    const auto onTag = isConsumerCheckModel (filteredModelIndices[(size_t) row]) && isOnConsumerCheckTag (e.x, modelList.getWidth());

    chooseModelRow (row);

    if (onTag)
        showConsumerCheckInfo();
}
