#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "editor/picker/ModelListRowPainter.h"
#include "editor/picker/PickerTexts.h"
#include "editor/widgets/EditorPalette.h"
#include "editor/window/VersionText.h"
#include "processor/LarkspurAudioProcessor.h"

namespace
{
void styleLabel (juce::Label& label, juce::Colour colour, float height, int style)
{
    label.setColour (juce::Label::textColourId, colour);
    label.setFont (juce::Font (height, style));
}

void styleTextButton (juce::TextButton& button, juce::Colour off, juce::Colour on, juce::Colour textOff)
{
    button.setColour (juce::TextButton::buttonColourId, off);
    button.setColour (juce::TextButton::buttonOnColourId, on);
    button.setColour (juce::TextButton::textColourOffId, textOff);
    button.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
}
} // namespace

LarkspurAudioProcessorEditor::LarkspurAudioProcessorEditor (LarkspurAudioProcessor& processorToEdit)
    : AudioProcessorEditor (processorToEdit)
    , processorRef (processorToEdit)
{
    setSize (580, 620);
    setResizable (false, false);

    makerLabel.setText ("Quenmoor", juce::dontSendNotification);
    styleLabel (makerLabel, accentColour, 13.0f, juce::Font::bold);

    titleLabel.setText ("Larkspur", juce::dontSendNotification);
    styleLabel (titleLabel, juce::Colours::white, 23.0f, juce::Font::bold);

    versionLabel.setText (makeVersionText (JucePlugin_VersionString), juce::dontSendNotification);
    styleLabel (versionLabel, secondaryTextColour.withAlpha (0.82f), 11.0f, juce::Font::bold);
    versionLabel.setJustificationType (juce::Justification::centredRight);

    myHeadphonesHeading.setText ("MY HEADPHONES", juce::dontSendNotification);
    quickReferencesHeading.setText ("QUICK REFERENCES", juce::dontSendNotification);
    graphCaptionLabel.setText ("HEADPHONE RESPONSE AND APPLIED CORRECTION | 20 Hz - 20 kHz", juce::dontSendNotification);

    for (auto* heading : { &myHeadphonesHeading, &quickReferencesHeading, &graphCaptionLabel })
        styleLabel (*heading, secondaryTextColour, 11.0f, juce::Font::bold);

    chooseHeadphonesButton.onClick = [this]
    { openPicker (pickingMyHeadphones); };

    listenToMyHeadphonesButton.setClickingTogglesState (false);
    listenToFlatButton.setClickingTogglesState (false);
    listenToMyHeadphonesButton.setButtonText ("MY HEADPHONES\nTARGET OFF");
    listenToFlatButton.setButtonText ("FLAT");
    listenToMyHeadphonesButton.onClick = [this]
    { processorRef.setListenToDestination (false); };
    listenToFlatButton.onClick = [this]
    {
        processorRef.setDestinationIndex (0);
        processorRef.setListenToDestination (true);
    };

    for (int slot = 0; slot < 5; ++slot)
    {
        auto& slotButton = getQuickReferenceButton (slot);
        slotButton.setClickingTogglesState (false);
        slotButton.onClick = [this, slot]
        {
            if (quickReferenceTargetIds[(size_t) slot].isEmpty())
                openTargetPickerForSlot (slot);
            else
                activateQuickReference (slot);
        };

        auto& clearButton = getClearSlotButton (slot);
        clearButton.setTooltip ("Clear target slot " + juce::String (slot + 1));
        clearButton.onClick = [this, slot]
        { clearQuickReference (slot); };
    }

    styleLabel (statusLabel, juce::Colours::white, 11.3f, juce::Font::bold);
    statusLabel.setJustificationType (juce::Justification::centred);
    styleLabel (qualityLabel, accentColour, 11.0f, juce::Font::bold);
    qualityLabel.setJustificationType (juce::Justification::centred);
    styleLabel (correctionStatsLabel, secondaryTextColour, 10.8f, juce::Font::plain);
    correctionStatsLabel.setJustificationType (juce::Justification::centred);

    monitoringWarningLabel.setText ("MONITORING ONLY - TURN OFF BEFORE EXPORT", juce::dontSendNotification);
    monitoringWarningLabel.setJustificationType (juce::Justification::centred);
    styleLabel (monitoringWarningLabel, warningColour, 11.2f, juce::Font::bold);

    exportBannerLabel.setJustificationType (juce::Justification::centred);
    exportBannerLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    exportBannerLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xffa82b2c));
    exportBannerLabel.setText ("EXPORT DETECTED - AUDIO WAS AUTO-BYPASSED", juce::dontSendNotification);

    webToolButton.setTooltip ("Open the current Quenmoor notice or Larkspur page");

    recentModelsStrip.onItemClicked = [this] (int modelIndex)
    { chooseRecentModel (modelIndex); };

    for (auto* child : std::initializer_list<juce::Component*> {
             &makerLabel, &titleLabel, &versionLabel, &myHeadphonesHeading, &quickReferencesHeading,
             &chooseHeadphonesButton, &listenToMyHeadphonesButton, &listenToFlatButton,
             &quickReferenceButton1, &quickReferenceButton2, &quickReferenceButton3, &quickReferenceButton4, &quickReferenceButton5,
             &clearSlotButton1, &clearSlotButton2, &clearSlotButton3, &clearSlotButton4, &clearSlotButton5,
             &statusLabel, &qualityLabel, &graphCaptionLabel, &correctionGraph, &correctionStatsLabel,
             &monitoringWarningLabel, &exportBannerLabel, &webToolButton })
        addAndMakeVisible (child);

    exportBannerLabel.setVisible (false);

    loadUiState();
    refreshQuickReferenceButtons();
    applyNotice (noticeEnabled, noticeLine1, noticeLine2, noticeUrl, noticeRefreshHours);

    // The picker overlay.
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
    brandViewport.setColour (juce::ScrollBar::thumbColourId, outlineColour);

    modelList.setRowHeight (34);
    modelList.setColour (juce::ListBox::backgroundColourId, modelListBackgroundColour);
    modelList.setColour (juce::ListBox::outlineColourId, outlineColour);
    modelList.setOutlineThickness (1);

    styleTextButton (closeButton, panelColour, panelColour.brighter (0.08f), secondaryTextColour);
    styleTextButton (backToBrandsButton, panelColour, panelColour.brighter (0.08f), secondaryTextColour);
    styleTextButton (flatChoiceButton, juce::Colour (0xff1f362d), juce::Colour (0xff27483a), accentColour);

    for (auto* child : std::initializer_list<juce::Component*> {
             &pickerTitleLabel, &pickerSubtitleLabel, &pickerCountLabel, &browseByBrandLabel, &matchingModelsLabel,
             &pickerHintLabel, &noMatchLabel, &closeButton, &backToBrandsButton, &flatChoiceButton, &searchBox,
             &recentModelsStrip, &brandViewport, &modelList })
        pickerPanel.addAndMakeVisible (child);

    addAndMakeVisible (pickerPanel);
    pickerPanel.setVisible (false);

    startTimerHz (8);
    timerCallback();
}

void LarkspurAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (editorBackgroundColour);
}
