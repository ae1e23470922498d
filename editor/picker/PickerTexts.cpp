/*
 * Builds the picker's heading, instruction, count lines and search placeholder. The catalogue
 * chooses between the my-headphones wording and the target wording, and the brand filter adds its
 * name where one is selected. Every function is a pure string builder over its arguments and the
 * catalogue sizes.
 */
#include "editor/picker/PickerTexts.h"

#include "catalogue/HeadphoneModel.h"
#include "editor/widgets/EditorPalette.h"

juce::String pickerTitle (PickerCatalogue catalogue, int assigningSlot, const juce::String& versionText)
{
    const auto heading = catalogue == PickerCatalogue::myHeadphones
                             ? juce::String ("MY HEADPHONES")
                             : "ASSIGN QUICK REFERENCE " + juce::String (assigningSlot + 1);
    return heading + "  |  " + versionText;
}

juce::String pickerInstruction (PickerCatalogue catalogue)
{
    return catalogue == PickerCatalogue::myHeadphones ? "Find the headphones you are wearing"
                                                      : "Choose a target for this slot";
}

juce::String brandViewCountLine (PickerCatalogue catalogue, int brandCount)
{
    const auto models = catalogue == PickerCatalogue::myHeadphones
                            ? juce::String (sourceModelCount) + " verified over-ear models"
                            : juce::String (destinationModelCount) + " target models";
    return models + " | " + juce::String (brandCount) + " manufacturers";
}

juce::String listViewCountLine (const juce::String& selectedBrand, int matchCount)
{
    const auto matches = juce::String (matchCount) + " matching models";
    // For brand "Brand" and 3 matches this gives "Brand | 3 matching models"; with no brand it is
    // just "3 matching models".
    return selectedBrand.isEmpty() ? matches : selectedBrand + " | " + matches;
}

juce::String searchPlaceholder (const juce::String& selectedBrand)
{
    return selectedBrand.isEmpty() ? juce::String ("Search a brand or model - HD 600, Sony, K371...")
                                   : "Search " + selectedBrand + " models...";
}

juce::Colour searchPlaceholderColour()
{
    // SearchTextEditor draws its focused placeholder in this colour, so every placeholder of the
    // field looks the same.
    return secondaryTextColour.withAlpha (0.65f);
}
