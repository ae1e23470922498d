/*
 * Builds the window. It sets the window's size and styles the labels, wires each button to the
 * processor or to the picker, slot and notice handlers, and adds the main components without
 * keyboard focus. It then loads the stored preferences, draws the slots and the notice from them,
 * subscribes to the shared notice fetcher and builds the picker. It starts the 8 Hz poll with one
 * immediate tick, so the first frame already shows the processor's state. The destructor only
 * unsubscribes from the fetcher, which outlives the window.
 */
#include "editor/window/LarkspurAudioProcessorEditor.h"

#include "editor/widgets/EditorPalette.h"
#include "editor/widgets/EditorStyle.h"
#include "notice/VersionText.h"
#include "processor/LarkspurAudioProcessor.h"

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

    // The build's version string passes through makeVersionText, so "1.2.0" reads "BETA 1.2".
    versionLabel.setText (makeVersionText (JucePlugin_VersionString), juce::dontSendNotification);
    styleLabel (versionLabel, secondaryTextColour.withAlpha (0.82f), 11.0f, juce::Font::bold);
    versionLabel.setJustificationType (juce::Justification::centredRight);

    myHeadphonesHeading.setText ("MY HEADPHONES", juce::dontSendNotification);
    quickReferencesHeading.setText ("QUICK REFERENCES", juce::dontSendNotification);
    graphCaptionLabel.setText ("HEADPHONE RESPONSE AND APPLIED CORRECTION | 20 Hz - 20 kHz", juce::dontSendNotification);

    for (auto* heading : { &myHeadphonesHeading, &quickReferencesHeading, &graphCaptionLabel })
        styleLabel (*heading, secondaryTextColour, 11.0f, juce::Font::bold);

    // Opens the picker in headphone mode; the chosen name reaches this button's text through the
    // poll.
    chooseHeadphonesButton.onClick = [this]
    { openPicker (pickingMyHeadphones); };

    // These buttons never toggle themselves; timerCallback sets their state from the processor on
    // each tick.
    listenToMyHeadphonesButton.setClickingTogglesState (false);
    listenToFlatButton.setClickingTogglesState (false);
    listenToMyHeadphonesButton.setButtonText ("MY HEADPHONES\nTARGET OFF");
    listenToFlatButton.setButtonText ("FLAT");
    // Only listening is switched off; the destination index keeps its value.
    listenToMyHeadphonesButton.onClick = [this]
    { processorRef.setListenToDestination (false); };
    // FLAT is destination index 0.
    listenToFlatButton.onClick = [this]
    { listenToTarget (0); };

    for (int slot = 0; slot < quickReferenceSlotCount; ++slot)
    {
        auto& slotButton = getQuickReferenceButton (slot);
        slotButton.setClickingTogglesState (false);
        // The slot is captured by value, and the empty test is made at click time, so a slot
        // filled or cleared later takes the right branch.
        slotButton.onClick = [this, slot]
        {
            if (quickReferenceTargetIds[(size_t) slot].isEmpty())
                openTargetPickerForSlot (slot);
            else
                activateQuickReference (slot);
        };

        auto& clearButton = getClearSlotButton (slot);
        // The tooltip counts from 1, so slot 0 reads "Clear target slot 1".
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
    exportBannerLabel.setColour (juce::Label::backgroundColourId, exportBannerColour);
    exportBannerLabel.setText ("EXPORT DETECTED - AUDIO WAS AUTO-BYPASSED", juce::dontSendNotification);

    webToolButton.setTooltip ("Open the current Quenmoor notice or Larkspur page");

    // A strip item hands back the model index it was built with.
    recentModelsStrip.onItemClicked = [this] (int modelIndex)
    { chooseRecentModel (modelIndex); };

    // None of them takes the keyboard focus, which only the picker's search field ever holds (see
    // setUpPicker).
    for (auto* child : std::initializer_list<juce::Component*> {
             &makerLabel, &titleLabel, &versionLabel, &myHeadphonesHeading, &quickReferencesHeading,
             &chooseHeadphonesButton, &listenToMyHeadphonesButton, &listenToFlatButton,
             &quickReferenceButton1, &quickReferenceButton2, &quickReferenceButton3, &quickReferenceButton4, &quickReferenceButton5,
             &clearSlotButton1, &clearSlotButton2, &clearSlotButton3, &clearSlotButton4, &clearSlotButton5,
             &statusLabel, &qualityLabel, &graphCaptionLabel, &correctionGraph, &correctionStatsLabel,
             &monitoringWarningLabel, &exportBannerLabel, &webToolButton })
    {
        child->setWantsKeyboardFocus (false);
        addAndMakeVisible (child);
    }

    // Hidden after addAndMakeVisible has shown it; only timerCallback shows it, when the processor
    // reports an offline bypass.
    exportBannerLabel.setVisible (false);

    // Shown, not saved: a host may make an editor only to learn that there is one, and that must
    // leave the user's file as it was. The editor writes after a change, and a due notice check
    // is one, made once the window is on screen.
    loadUiState();
    // Slots are drawn from the ids just loaded, so stored targets show before the first tick.
    refreshQuickReferenceButtons();
    // Shows the stored notice or the defaults; the network check waits for the first tick that
    // finds the window showing.
    showNotice (noticeEnabled, noticeLine1, noticeLine2, noticeUrl, noticeRefreshHours);
    noticeFetches->addListener (this);

    setUpPicker();

    startTimerHz (8);
    // The immediate tick fills the labels and toggles now rather than one timer period later.
    timerCallback();
}

LarkspurAudioProcessorEditor::~LarkspurAudioProcessorEditor()
{
    // The fetcher outlives this window, so the window must unsubscribe here, or the fetcher would
    // keep a pointer to a deleted editor.
    noticeFetches->removeListener (this);
}

void LarkspurAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Only the background is painted here; everything else is a child component.
    g.fillAll (editorBackgroundColour);
}
