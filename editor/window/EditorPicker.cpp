#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "common/MessageBoxIfDisplayed.h"
#include "editor/picker/ModelListRowPainter.h"
#include "editor/picker/ModelLookup.h"
#include "editor/picker/PickerTexts.h"
#include "editor/widgets/EditorPalette.h"
#include "editor/widgets/EditorStyle.h"
#include "processor/LarkspurAudioProcessor.h"

// The overlay and everything in it, wired to the picker's own operations below.
void LarkspurAudioProcessorEditor::setUpPicker()
{
    styleLabel (pickerTitleLabel, accentColour, 11.0f, juce::Font::bold);
    styleLabel (pickerSubtitleLabel, juce::Colours::white, 19.0f, juce::Font::bold);
    styleLabel (pickerCountLabel, secondaryTextColour, 11.2f, juce::Font::plain);

    browseByBrandLabel.setText ("BROWSE BY BRAND", juce::dontSendNotification);
    matchingModelsLabel.setText ("MATCHING MODELS", juce::dontSendNotification);

    for (auto* heading : { &browseByBrandLabel, &matchingModelsLabel })
        styleLabel (*heading, secondaryTextColour, 11.0f, juce::Font::bold);

    pickerHintLabel.setText ("Choose a manufacturer or enter any part of a brand or model name.", juce::dontSendNotification);
    styleLabel (pickerHintLabel, secondaryTextColour.withAlpha (0.9f), 10.8f, juce::Font::plain);
    pickerHintLabel.setJustificationType (juce::Justification::centred);

    noMatchLabel.setText ("No matching model was found. Try fewer words or only the model number.", juce::dontSendNotification);
    styleLabel (noMatchLabel, secondaryTextColour, 11.0f, juce::Font::plain);
    noMatchLabel.setJustificationType (juce::Justification::centred);

    styleSearchBox (searchBox);
    searchBox.setTextToShowWhenEmpty (searchPlaceholder ({}), searchPlaceholderColour());

    // Emptying the box from code uses TextEditor::clear, which reports no change: every change that
    // arrives here is the user's.
    searchBox.onTextChange = [this]
    { refreshPicker(); };
    searchBox.onKeyPress = [this] (const juce::KeyPress& key)
    {
        const auto plain = ! key.getModifiers().isAnyModifierKeyDown();

        if (plain && key.isKeyCode (juce::KeyPress::returnKey) && ! filteredModelIndices.empty())
        {
            chooseModelRow (0);
            return true;
        }

        if (plain && key.isKeyCode (juce::KeyPress::escapeKey))
        {
            closePicker();
            return true;
        }

        return false;
    };
    closeButton.onClick = [this]
    { closePicker(); };
    backToBrandsButton.onClick = [this]
    { showAllBrands(); };
    flatChoiceButton.onClick = [this]
    { chooseFlatTarget(); };
    brandGrid.onBrandClicked = [this] (const juce::String& brand)
    { selectBrand (brand); };

    brandViewport.setViewedComponent (&brandGrid, false);
    brandViewport.setScrollBarsShown (true, false, true, false);
    // The thumb takes its colour from the scroll bar itself: a colour set on the viewport never
    // reaches it.
    brandViewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, outlineColour);

    modelList.setRowHeight (34);
    modelList.setColour (juce::ListBox::backgroundColourId, modelListBackgroundColour);
    modelList.setColour (juce::ListBox::outlineColourId, outlineColour);
    modelList.setOutlineThickness (1);

    styleTextButton (closeButton, panelColour, panelColour.brighter (0.08f), secondaryTextColour);
    styleTextButton (backToBrandsButton, panelColour, panelColour.brighter (0.08f), secondaryTextColour);
    styleTextButton (flatChoiceButton, flatChoiceColour, selectedRowColour, accentColour);

    // The search field is the only component of the editor that takes the keyboard focus. When the
    // plug-in's window gets the focus back from another window, JUCE gives it to the component that
    // held it last, even if the field has taken it since: the click that brings the focus back can
    // open the picker, which focuses the field before the window learns that it has the focus. A
    // button that held it last would take the typed keys, and in a host that moves the focus away and
    // back at every click (Ardour) it would take them again at each click into the field.
    for (auto* child : std::initializer_list<juce::Component*> {
             &pickerTitleLabel, &pickerSubtitleLabel, &pickerCountLabel, &browseByBrandLabel, &matchingModelsLabel,
             &pickerHintLabel, &noMatchLabel, &closeButton, &backToBrandsButton, &flatChoiceButton, &searchBox,
             &recentModelsStrip, &brandViewport, &modelList })
    {
        child->setWantsKeyboardFocus (child == &searchBox);
        pickerPanel.addAndMakeVisible (child);
    }

    addAndMakeVisible (pickerPanel);
    pickerPanel.setVisible (false);
}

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
    jassert (juce::isPositiveAndBelow (slot, quickReferenceSlotCount));
    assigningSlot = juce::jlimit (0, quickReferenceSlotCount - 1, slot);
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

    listenToTarget (0);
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

        listenToTarget (modelIndex);
        rememberRecentModel (pickingTarget, modelIndex);
    }
}

void LarkspurAudioProcessorEditor::chooseRecentModel (int modelIndex)
{
    applyPickerChoice (modelIndex);
    closePicker();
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
