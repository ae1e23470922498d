/*
 * Checks the fixed texts of the model picker: titles for each catalogue and slot, instructions,
 * count lines, search placeholders and the consumer-check message.
 */
#include "catalogue/HeadphoneModel.h"
#include "editor/picker/PickerTexts.h"
#include "editor/widgets/EditorPalette.h"

#include <gtest/gtest.h>

TEST (PickerTexts, HeadingAndInstruction)
{
    EXPECT_EQ (pickerTitle (PickerCatalogue::myHeadphones, -1, "BETA 0.6"), "MY HEADPHONES  |  BETA 0.6");
    // The slot index is zero-based but shown one-based: 0 gives "1" and 4 gives "5". The
    // my-headphones title ignores the slot.
    EXPECT_EQ (pickerTitle (PickerCatalogue::targets, 0, "BETA 0.6"), "ASSIGN QUICK REFERENCE 1  |  BETA 0.6");
    EXPECT_EQ (pickerTitle (PickerCatalogue::targets, 4, "BETA 0.6"), "ASSIGN QUICK REFERENCE 5  |  BETA 0.6");

    EXPECT_EQ (pickerInstruction (PickerCatalogue::myHeadphones), "Find the headphones you are wearing");
    EXPECT_EQ (pickerInstruction (PickerCatalogue::targets), "Choose a target for this slot");
}

TEST (PickerTexts, CountLines)
{
    const auto brands = [] (PickerCatalogue catalogue)
    { return (int) collectBrands (catalogue).size(); };
    EXPECT_EQ (brandViewCountLine (PickerCatalogue::myHeadphones, brands (PickerCatalogue::myHeadphones)),
               "330 verified over-ear models | 92 manufacturers");
    EXPECT_EQ (brandViewCountLine (PickerCatalogue::targets, brands (PickerCatalogue::targets)),
               "408 target models | 97 manufacturers");

    EXPECT_EQ (listViewCountLine ("", 0), "0 matching models");
    // The line has no singular form: a count of 1 still reads "matching models".
    EXPECT_EQ (listViewCountLine ("", 1), "1 matching models");
    EXPECT_EQ (listViewCountLine ("Sony", 15), "Sony | 15 matching models");
}

TEST (PickerTexts, Placeholders)
{
    EXPECT_EQ (searchPlaceholder (""), "Search a brand or model - HD 600, Sony, K371...");
    EXPECT_EQ (searchPlaceholder ("Sony"), "Search Sony models...");
    // The placeholder is the secondary text colour at alpha 166 of 255.
    EXPECT_EQ (searchPlaceholderColour().getARGB(), secondaryTextColour.withAlpha ((juce::uint8) 166).getARGB());
}

TEST (PickerTexts, ConsumerCheckInformationHasTwoParagraphs)
{
    const auto message = juce::String (consumerCheckInfoMessage);
    // The length pins the exact text, so any change to the wording must update this count.
    EXPECT_EQ (message.length(), 278);
    EXPECT_EQ (juce::StringArray::fromTokens (message, "\n", "").size(), 3);
    EXPECT_TRUE (message.startsWith ("Use this target to check how your mix"));
    EXPECT_TRUE (message.endsWith ("not as an exact reproduction."));
}
