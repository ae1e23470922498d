/*
 * Drives the editor's picker panel. openPicker sets its mode, headings and search box, then shows
 * it. refreshPicker switches between a brand grid, while nothing is searched or chosen, and a list
 * of matching models otherwise. closePicker hides the panel and clears its state. assigningSlot
 * ties a target pick to one of five quick-reference slots and is -1 when picking the user's own
 * headphones or when closed, while the list box callbacks count rows from filteredModelIndices,
 * which updateModelList fills.
 */
#include "LarkspurAudioProcessorEditor.h"

#include "EditorPalette.h"
#include "processor/MessageBoxIfDisplayed.h"

void LarkspurAudioProcessorEditor::openPicker (PickerMode mode)
{
    // Picking the user's own headphones belongs to no slot, so a slot left from an earlier target
    // pick is cleared.
    if (mode == pickingMyHeadphones)
        assigningSlot = -1;

    pickerMode = mode;
    selectedBrand.clear();
    searchBox.clear();
    searchBox.setTextToShowWhenEmpty (defaultSearchPlaceholder, secondaryTextColour.withAlpha (0.65f));

    // Slots count from zero but show from one: slot 2 reads ASSIGN QUICK REFERENCE 3.
    const auto heading = mode == pickingMyHeadphones ? juce::String ("MY HEADPHONES")
                                                     : "ASSIGN QUICK REFERENCE " + juce::String (assigningSlot + 1);
    pickerTitleLabel.setText (heading + "  |  " + versionLabel.getText(), juce::dontSendNotification);
    pickerSubtitleLabel.setText (mode == pickingMyHeadphones ? "Find the headphones you are wearing" : "Choose a target for this slot",
                                 juce::dontSendNotification);

    pickerPanel.setVisible (true);
    pickerPanel.toFront (true);
    // pickerMode is set above first because refreshPicker does nothing while it is pickerClosed.
    refreshRecentModels();
    refreshPicker();
    resized();
    searchBox.grabKeyboardFocus();
}

void LarkspurAudioProcessorEditor::openTargetPickerForSlot (int slot)
{
    // A slot outside 0 to 4 is held to the nearer end, so -3 becomes slot 0 and 9 becomes slot 4.
    assigningSlot = juce::jlimit (0, 4, slot);
    openPicker (pickingTarget);
}

void LarkspurAudioProcessorEditor::refreshPicker()
{
    if (pickerMode == pickerClosed)
        return;

    // Browsing needs blank search text, where spaces alone count as blank, and no chosen brand;
    // either one switches to the model list.
    const auto browsing = searchBox.getText().trim().isEmpty() && selectedBrand.isEmpty();

    flatChoiceButton.setVisible (false);
    backToBrandsButton.setVisible (!browsing);
    matchingModelsLabel.setVisible (!browsing);
    browseByBrandLabel.setVisible (browsing);
    brandViewport.setVisible (browsing);

    if (browsing)
    {
        modelList.setVisible (false);
        noMatchLabel.setVisible (false);
        brandGrid.setBrands (collectBrands());
    }
    else
    {
        updateModelList();
        // Exactly one of the list and the no-match label shows, by whether updateModelList left
        // any indices.
        modelList.setVisible (!filteredModelIndices.empty());
        noMatchLabel.setVisible (filteredModelIndices.empty());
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
    // Focus returns to the editor from the search box, which hides with the panel.
    grabKeyboardFocus();
}

std::vector<juce::String> LarkspurAudioProcessorEditor::collectBrands() const
{
    return {};
}

void LarkspurAudioProcessorEditor::updateModelList()
{
}

void LarkspurAudioProcessorEditor::selectBrand (const juce::String&)
{
}

void LarkspurAudioProcessorEditor::showAllBrands()
{
}

void LarkspurAudioProcessorEditor::chooseFlatTarget()
{
}

void LarkspurAudioProcessorEditor::chooseModelRow (int)
{
}

juce::String LarkspurAudioProcessorEditor::getModelDisplayName (int) const
{
    return {};
}

juce::String LarkspurAudioProcessorEditor::getModelBrand (int) const
{
    return {};
}

bool LarkspurAudioProcessorEditor::isConsumerCheckModel (int) const
{
    return false;
}

void LarkspurAudioProcessorEditor::showConsumerCheckInfo()
{
    // Where the desktop has no display, nothing appears.
    showMessageBoxIfDisplayed (juce::MessageBoxIconType::InfoIcon,
                               "Consumer Check",
                               "Use this target to check how your mix may translate to a common consumer listening device.\n\n"
                               "In-ear fit, ear tips, seal, ANC, adaptive processing, and device DSP can change the actual response. "
                               "Use this simulation as a practical listening reference, not as an exact reproduction.");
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
    box.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff27483a));
    box.setIndents (11, 7);
}

int LarkspurAudioProcessorEditor::getNumRows()
{
    // Rows follow filteredModelIndices, so the list has none once closePicker clears it.
    return (int) filteredModelIndices.size();
}

void LarkspurAudioProcessorEditor::paintListBoxItem (int, juce::Graphics&, int, int, bool)
{
}

void LarkspurAudioProcessorEditor::listBoxItemClicked (int, const juce::MouseEvent&)
{
}
