/*
 * Gives tests reach into the editor's private members: each static function either forwards to one
 * of the editor's own operations or hands back one of its fields or components by reference. Two
 * lists pair each component with its member name as a string, and child searches them so that
 * fixtures and tests can find a component by name. Some functions write fields directly, picker
 * mode and slot or the five quick-reference ids, instead of going through the editor's own calls.
 * Every reference returned is valid only while that editor lives.
 */
#pragma once

#include "editor/preferences/UiState.h"
#include "editor/window/LarkspurAudioProcessorEditor.h"

#include <array>
#include <utility>
#include <vector>

/** Reaches the editor's components and picker state, which no public call shows. */
struct LarkspurAudioProcessorEditorTestAccess
{
    using Editor = LarkspurAudioProcessorEditor;
    using NamedComponents = std::vector<std::pair<const char*, juce::Component*>>;

    /** The window's own children, in the order the window adds them (back to front). */
    static NamedComponents windowChildren (Editor& e)
    {
        // Each string must match its member's name, since child compares against these strings;
        // renaming a member means renaming its string here too.
        return { { "makerLabel", &e.makerLabel },
                 { "titleLabel", &e.titleLabel },
                 { "versionLabel", &e.versionLabel },
                 { "myHeadphonesHeading", &e.myHeadphonesHeading },
                 { "quickReferencesHeading", &e.quickReferencesHeading },
                 { "chooseHeadphonesButton", &e.chooseHeadphonesButton },
                 { "listenToMyHeadphonesButton", &e.listenToMyHeadphonesButton },
                 { "listenToFlatButton", &e.listenToFlatButton },
                 { "quickReferenceButton1", &e.quickReferenceButton1 },
                 { "quickReferenceButton2", &e.quickReferenceButton2 },
                 { "quickReferenceButton3", &e.quickReferenceButton3 },
                 { "quickReferenceButton4", &e.quickReferenceButton4 },
                 { "quickReferenceButton5", &e.quickReferenceButton5 },
                 { "clearSlotButton1", &e.clearSlotButton1 },
                 { "clearSlotButton2", &e.clearSlotButton2 },
                 { "clearSlotButton3", &e.clearSlotButton3 },
                 { "clearSlotButton4", &e.clearSlotButton4 },
                 { "clearSlotButton5", &e.clearSlotButton5 },
                 { "statusLabel", &e.statusLabel },
                 { "qualityLabel", &e.qualityLabel },
                 { "graphCaptionLabel", &e.graphCaptionLabel },
                 { "correctionGraph", &e.correctionGraph },
                 { "correctionStatsLabel", &e.correctionStatsLabel },
                 { "monitoringWarningLabel", &e.monitoringWarningLabel },
                 { "exportBannerLabel", &e.exportBannerLabel },
                 { "webToolButton", &e.webToolButton },
                 { "pickerPanel", &e.pickerPanel } };
    }

    /** The picker panel's children, in the order the panel adds them (back to front). */
    static NamedComponents pickerChildren (Editor& e)
    {
        // Same naming rule as the window's list; these names are searched only after every window
        // name has failed to match.
        return { { "pickerTitleLabel", &e.pickerTitleLabel },
                 { "pickerSubtitleLabel", &e.pickerSubtitleLabel },
                 { "pickerCountLabel", &e.pickerCountLabel },
                 { "browseByBrandLabel", &e.browseByBrandLabel },
                 { "matchingModelsLabel", &e.matchingModelsLabel },
                 { "pickerHintLabel", &e.pickerHintLabel },
                 { "noMatchLabel", &e.noMatchLabel },
                 { "closeButton", &e.closeButton },
                 { "backToBrandsButton", &e.backToBrandsButton },
                 { "flatChoiceButton", &e.flatChoiceButton },
                 { "searchBox", &e.searchBox },
                 { "recentModelsStrip", &e.recentModelsStrip },
                 { "brandViewport", &e.brandViewport },
                 { "modelList", &e.modelList } };
    }

    // Finds a component by its name in either list, so that a fixture can reach it without knowing
    // which panel holds it.
    static juce::Component& child (Editor& e, const juce::String& name)
    {
        // Both lists are built afresh at each call, and the window's list is searched first, so
        // the first equal name wins.
        for (auto& list : { windowChildren (e), pickerChildren (e) })
            for (auto& [childName, component] : list)
                if (name == childName)
                    return *component;

        // An unknown name stops a debug build here.
        jassertfalse;
        // A build without assertions goes on with the editor itself, so label and button then
        // throw std::bad_cast wherever the editor is not of the asked type.
        return e;
    }

    // Writes both fields at once without calling openPicker, so the picker's shown state is left
    // as it was.
    static void setPickerState (Editor& e, PickerMode mode, int slot)
    {
        e.pickerMode = mode;
        e.assigningSlot = slot;
    }

    static PickerMode getPickerMode (const Editor& e) { return e.pickerMode; }
    static void openPicker (Editor& e, PickerMode mode) { e.openPicker (mode); }
    static void closePicker (Editor& e) { e.closePicker(); }

    static SearchTextEditor& searchBox (Editor& e) { return e.searchBox; }
    // Returned by reference, so a test can change the list of model indices the picker filters to.
    static std::vector<int>& filteredModelIndices (Editor& e) { return e.filteredModelIndices; }
    static WebToolLinkButton& webToolButton (Editor& e) { return e.webToolButton; }
    static juce::Label& label (Editor& e, const juce::String& name) { return dynamic_cast<juce::Label&> (child (e, name)); }
    static int getTimerInterval (const Editor& e) { return e.getTimerInterval(); }
    // Runs the timer's callback at once, so a test steps the timer without waiting
    // getTimerInterval milliseconds.
    static void tick (Editor& e) { e.timerCallback(); }

    // Preferences: the nine members as one record, and the operations on the slots and recent lists.
    static UiState preferences (const Editor& e) { return e.makeUiState(); }
    // The slot the picker is assigning to, as setPickerState or the editor's own calls left it.
    static int getAssigningSlot (const Editor& e) { return e.assigningSlot; }
    static void assignQuickReference (Editor& e, int slot, int destinationIndex) { e.assignQuickReference (slot, destinationIndex); }
    static void clearQuickReference (Editor& e, int slot) { e.clearQuickReference (slot); }
    static void activateQuickReference (Editor& e, int slot) { e.activateQuickReference (slot); }
    static void rememberRecentModel (Editor& e, PickerMode kind, int modelIndex) { e.rememberRecentModel (kind, modelIndex); }
    static void chooseRecentModel (Editor& e, int modelIndex) { e.chooseRecentModel (modelIndex); }
    static juce::String getShortTargetName (const Editor& e, int destinationIndex) { return e.getShortTargetName (destinationIndex); }
    static juce::String getModelId (const Editor& e, PickerMode kind, int modelIndex) { return e.getModelId (kind, modelIndex); }
    static int findModelIndex (const Editor& e, PickerMode kind, const juce::String& id) { return e.findModelIndex (kind, id); }
    // The button of a slot as the editor's own lookup gives it, so the slot numbering follows
    // getQuickReferenceButton.
    static ModelModeButton& quickReferenceButton (Editor& e, int slot) { return e.getQuickReferenceButton (slot); }
    static SlotClearButton& clearSlotButton (Editor& e, int slot) { return e.getClearSlotButton (slot); }
    static RecentModelsStrip& recentModelsStrip (Editor& e) { return e.recentModelsStrip; }

    static void loadRemoteNoticeIfNeeded (Editor& e) { e.loadRemoteNoticeIfNeeded(); }
    // Reads through noticeFetches, which must point at an object when this is called.
    static bool isFetchingNotice (const Editor& e) { return e.noticeFetches->isFetching(); }
    static bool noticeEnabled (const Editor& e) { return e.noticeEnabled; }
    static int noticeRefreshHours (const Editor& e) { return e.noticeRefreshHours; }
    // Returned by reference, so a test can write the time of the last notice check as well as read
    // it.
    static juce::int64& noticeLastCheckMs (Editor& e) { return e.noticeLastCheckMs; }

    // Replaces all five slot ids at once, as a direct field write.
    static void setQuickReferenceTargetIds (Editor& e, const std::array<juce::String, 5>& ids) { e.quickReferenceTargetIds = ids; }
    static int getExportBannerTicks (const Editor& e) { return e.exportBannerTicks; }
    // Like label: the named child must be a Button, or the cast throws.
    static juce::Button& button (Editor& e, const juce::String& name) { return dynamic_cast<juce::Button&> (child (e, name)); }
    static BrandGrid& brandGrid (Editor& e) { return e.brandGrid; }
    static juce::ListBox& modelList (Editor& e) { return e.modelList; }
};
