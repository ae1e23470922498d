#include "editor/window/LarkspurAudioProcessorEditor.h"

namespace
{
// The mode and slot buttons form four columns 134 pixels apart in two rows of 36 with a 5-pixel
// gap; the last column is one pixel wider so that it ends on the content margin at x 556.
const std::array<juce::Rectangle<int>, quickReferenceSlotCount> quickReferenceBounds { {
    { 292, 150, 129, 36 },
    { 426, 150, 130, 36 },
    { 158, 191, 129, 36 },
    { 292, 191, 129, 36 },
    { 426, 191, 130, 36 },
} };

// A 17-pixel square 2 pixels inside the top right corner of its slot button.
juce::Rectangle<int> clearButtonBounds (juce::Rectangle<int> slot)
{
    return { slot.getRight() - 19, slot.getY() + 2, 17, 17 };
}
} // namespace

void LarkspurAudioProcessorEditor::resized()
{
    makerLabel.setBounds (24, 16, 130, 19);
    titleLabel.setBounds (23, 34, 340, 32);
    versionLabel.setBounds (420, 34, 136, 32);
    myHeadphonesHeading.setBounds (24, 72, 240, 17);
    chooseHeadphonesButton.setBounds (24, 89, 532, 35);
    quickReferencesHeading.setBounds (24, 133, 180, 17);
    listenToMyHeadphonesButton.setBounds (24, 150, 129, 77);
    listenToFlatButton.setBounds (158, 150, 129, 36);

    for (int slot = 0; slot < quickReferenceSlotCount; ++slot)
    {
        getQuickReferenceButton (slot).setBounds (quickReferenceBounds[(size_t) slot]);
        getClearSlotButton (slot).setBounds (clearButtonBounds (quickReferenceBounds[(size_t) slot]));
    }

    statusLabel.setBounds (24, 231, 532, 19);
    qualityLabel.setBounds (24, 251, 532, 20);
    graphCaptionLabel.setBounds (24, 275, 532, 19);
    correctionGraph.setBounds (24, 293, 532, 200);
    correctionStatsLabel.setBounds (24, 496, 532, 18);
    monitoringWarningLabel.setBounds (24, 523, 532, 22);
    exportBannerLabel.setBounds (monitoringWarningLabel.getBounds());
    webToolButton.setBounds (68, 552, 444, 40);
    pickerPanel.setBounds (18, 58, 544, 547);

    // Inside the picker panel. Only the back button, the recent strip and a target picker without a
    // slot move anything: they push the search box and everything below it down.
    pickerTitleLabel.setBounds (16, 12, 420, 18);
    pickerSubtitleLabel.setBounds (15, 29, 390, 29);
    closeButton.setBounds (456, 16, 72, 27);
    backToBrandsButton.setBounds (16, 64, 135, 25);

    const auto noSlotTarget = pickerMode == pickingTarget && assigningSlot < 0;

    auto y = backToBrandsButton.isVisible() ? 94 : 76;
    recentModelsStrip.setBounds (16, y, 512, recentModelsStrip.isVisible() ? 50 : 0);

    if (recentModelsStrip.isVisible())
        y += 54;

    searchBox.setBounds (16, y, 512, 36);
    flatChoiceButton.setBounds (16, y + 45, 512, 36);
    y += noSlotTarget ? 87 : 47;

    pickerCountLabel.setBounds (16, y, 512, 19);
    browseByBrandLabel.setBounds (16, y + 26, 250, 18);
    matchingModelsLabel.setBounds (browseByBrandLabel.getBounds());

    // The results area always ends at y 491, above the hint line.
    const auto top = y + 46;
    brandViewport.setBounds (16, top, 512, 491 - top);
    modelList.setBounds (brandViewport.getBounds());
    noMatchLabel.setBounds (26, top + 60, 492, 55);
    pickerHintLabel.setBounds (16, 511, 512, 20);
}
