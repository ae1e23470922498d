#pragma once

#include "editor/picker/PickerMode.h"
#include "editor/picker/SearchTextEditor.h"
#include "editor/preferences/UiState.h"
#include "editor/widgets/BrandGrid.h"
#include "editor/widgets/CorrectionGraph.h"
#include "editor/widgets/ModelModeButton.h"
#include "editor/widgets/ModelPickerButton.h"
#include "editor/widgets/PickerPanel.h"
#include "editor/widgets/RecentModelsStrip.h"
#include "editor/widgets/SlotClearButton.h"
#include "editor/widgets/WebToolLinkButton.h"
#include "notice/MakerSite.h"
#include "notice/NoticeFetchOwner.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class LarkspurAudioProcessor;

/** The plug-in's fixed-size window, 580 x 620: the model picker, the listening-mode and
    quick-reference buttons, the correction graph and status lines, the per-user preferences and the
    maker's notice. Everything here runs on the message thread; the window learns of the processor
    only by polling it eight times a second. */
class LarkspurAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     private juce::Timer,
                                     private juce::ListBoxModel,
                                     private NoticeFetchOwner::Listener
{
public:
    /** Message thread; the processor outlives the editor. */
    explicit LarkspurAudioProcessorEditor (LarkspurAudioProcessor& processorToEdit);
    ~LarkspurAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Polling (EditorPolling.cpp)
    void timerCallback() override;

    // Picker (EditorPicker.cpp)
    void setUpPicker();
    void openPicker (PickerMode mode);
    void openTargetPickerForSlot (int slot);
    void refreshPicker();
    void closePicker();
    std::vector<juce::String> collectBrands() const;
    void updateModelList();
    void selectBrand (const juce::String& brand);
    void showAllBrands();
    void chooseFlatTarget();
    void chooseModelRow (int row);
    void applyPickerChoice (int modelIndex);
    void chooseRecentModel (int modelIndex);
    juce::String getModelDisplayName (int modelIndex) const;
    juce::String getModelBrand (int modelIndex) const;
    bool isConsumerCheckModel (int modelIndex) const;
    void showConsumerCheckInfo();

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool rowIsSelected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& e) override;

    // Preferences: the user file, quick references and recent models (EditorPreferences.cpp)
    void loadUiState();
    void saveUiState();
    UiState makeUiState() const;
    void listenToTarget (int destinationIndex);
    void activateQuickReference (int slot);
    void assignQuickReference (int slot, int destinationIndex);
    void clearQuickReference (int slot);
    void refreshQuickReferenceButtons();
    juce::String getShortTargetName (int destinationIndex) const;
    ModelModeButton& getQuickReferenceButton (int slot);
    SlotClearButton& getClearSlotButton (int slot);
    juce::String getModelId (PickerMode kind, int modelIndex) const;
    int findModelIndex (PickerMode kind, const juce::String& id) const;
    void rememberRecentModel (PickerMode kind, int modelIndex);
    void refreshRecentModels();

    // Notice and web-tool link (EditorNotice.cpp)
    void showNotice (bool enabled, const juce::String& line1, const juce::String& line2, const juce::String& url, int refreshHours);
    void showNoticeOf (const UiState& state);
    void takeNewerStoredNotice();
    void loadRemoteNoticeIfNeeded();
    void noticeArrived (const NoticeSettings& notice, juce::int64 checkTimeMs) override;

    LarkspurAudioProcessor& processorRef;

    juce::Label makerLabel;
    juce::Label titleLabel;
    juce::Label versionLabel;
    juce::Label myHeadphonesHeading;
    juce::Label quickReferencesHeading;
    juce::Label statusLabel;
    juce::Label qualityLabel;
    juce::Label graphCaptionLabel;
    juce::Label correctionStatsLabel;
    juce::Label monitoringWarningLabel;
    juce::Label exportBannerLabel;

    ModelPickerButton chooseHeadphonesButton { "Choose my headphones" };
    ModelModeButton listenToMyHeadphonesButton { "Listen to my headphones" };
    ModelModeButton listenToFlatButton { "Listen to FLAT correction" };
    ModelModeButton quickReferenceButton1 { "Quick Reference 1" };
    ModelModeButton quickReferenceButton2 { "Quick Reference 2" };
    ModelModeButton quickReferenceButton3 { "Quick Reference 3" };
    ModelModeButton quickReferenceButton4 { "Quick Reference 4" };
    ModelModeButton quickReferenceButton5 { "Quick Reference 5" };
    SlotClearButton clearSlotButton1 { "Clear target slot 1" };
    SlotClearButton clearSlotButton2 { "Clear target slot 2" };
    SlotClearButton clearSlotButton3 { "Clear target slot 3" };
    SlotClearButton clearSlotButton4 { "Clear target slot 4" };
    SlotClearButton clearSlotButton5 { "Clear target slot 5" };

    CorrectionGraph correctionGraph;
    RecentModelsStrip recentModelsStrip;

    // Built from the constants, not from the notice members: those are constructed after it.
    WebToolLinkButton webToolButton { juce::String (defaultNoticeLine1) + "\n" + defaultNoticeLine2, juce::URL (defaultNoticeUrl) };

    PickerPanel pickerPanel;
    juce::Label pickerTitleLabel;
    juce::Label pickerSubtitleLabel;
    juce::Label pickerCountLabel;
    juce::Label browseByBrandLabel;
    juce::Label matchingModelsLabel;
    juce::Label pickerHintLabel;
    juce::Label noMatchLabel;
    juce::TextButton closeButton { "CLOSE" };
    juce::TextButton backToBrandsButton { "BACK TO BRANDS" };
    juce::TextButton flatChoiceButton { "FLAT - CORRECT MY HEADPHONES TO A NEUTRAL RESPONSE" };
    SearchTextEditor searchBox;
    BrandGrid brandGrid;
    juce::Viewport brandViewport;
    juce::ListBox modelList { "Headphone model results", this };

    std::vector<int> filteredModelIndices;
    PickerMode pickerMode = pickerClosed;
    juce::String selectedBrand;
    int exportBannerTicks = 0;

    juce::StringArray recentSourceIds;
    juce::StringArray recentTargetIds;
    QuickReferenceSlots quickReferenceTargetIds;
    int assigningSlot = -1;

    bool noticeEnabled = true;
    juce::String noticeLine1 { defaultNoticeLine1 };
    juce::String noticeLine2 { defaultNoticeLine2 };
    juce::String noticeUrl { defaultNoticeUrl };
    juce::int64 noticeLastCheckMs = 0;
    int noticeRefreshHours = 1;

    // A host may make an editor only to learn that there is one, and delete it at once: the due
    // notice check waits for the first tick that finds the window on screen.
    bool noticeCheckAwaitsShowing = true;

    // The fetch outlives this editor, which never waits for the network: the processors keep
    // the owner for as long as the plug-in is in use, and it hands a notice to every open window.
    juce::SharedResourcePointer<NoticeFetchOwner> noticeFetches;

    // Lets the tests reach the window's components without a display.
    friend struct LarkspurAudioProcessorEditorTestAccess;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LarkspurAudioProcessorEditor)
};
