/*
 * Drives the headphones picker through a window on screen, with clicks and key presses sent as a
 * user sends them. The fixture's set-up opens the picker with a click, so each test starts with it
 * open on the brand grid. Expected results come from findModels and collectBrands rather than
 * hand-written lists, so the tests check the editor against the same search the picker uses. Each
 * test then reads the visible children, the count line and the processor's source or destination.
 */
#include "tests/support/editor/EditorWindowFixture.h"

#include "editor/picker/ModelSearch.h"

#include <algorithm>

namespace
{
/** The picker opened by a click and used with the pointer and the keyboard. */
class PickerWindow : public EditorWindow
{
protected:
    void SetUp() override
    {
        EditorWindow::SetUp();

        // The base set-up may skip the test; the opening click is made only when it did not.
        if (! IsSkipped())
            clickOn (child ("chooseHeadphonesButton"), child ("chooseHeadphonesButton").getLocalBounds().getCentre());
    }

    bool pickerIsOpen() { return child ("pickerPanel").isShowing(); }
    // The brand view needs both conditions: the grid showing and the model list hidden.
    bool showsBrandView() { return child ("brandViewport").isShowing() && ! child ("modelList").isShowing(); }
    juce::String countLine() { return Access::label (*editor, "pickerCountLabel").getText(); }
    juce::String placeholder() { return Access::searchBox (*editor).getTextToShowWhenEmpty(); }

    void clickBrand (const juce::String& brand)
    {
        const auto brands = collectBrands (PickerCatalogue::myHeadphones);
        // The brand's position in collectBrands order is taken as its cell index in the grid; a
        // missing brand gives find's end, so the index equals the size.
        const auto index = (int) (std::find (brands.begin(), brands.end(), brand) - brands.begin());
        // The ASSERT ends only this helper, not the calling test.
        ASSERT_LT (index, (int) brands.size()) << brand;

        auto& grid = Access::brandGrid (*editor);
        clickOn (grid, grid.getCellBounds (index).getCentre());
    }

    void clickRow (int row, int x)
    {
        auto& list = Access::modelList (*editor);
        // The row's rectangle is relative to the list, so the click lands at the row's vertical
        // centre and at the x the caller gives.
        clickOn (list, list.getRowPosition (row, true).getCentre().withX (x));
    }
};
} // namespace

TEST_F (PickerWindow, OpensInTheBrandViewWithTheSearchFieldFocused)
{
    ASSERT_TRUE (pickerIsOpen());
    EXPECT_TRUE (showsBrandView());
    EXPECT_EQ (countLine(), "330 verified over-ear models | 92 manufacturers");
    EXPECT_TRUE (child ("searchBox").hasKeyboardFocus (false));
    EXPECT_FALSE (child ("backToBrandsButton").isShowing());
}

TEST_F (PickerWindow, TypedWordsListTheMatchesAndReturnChoosesTheFirstRow)
{
    const auto expected = findModels (PickerCatalogue::myHeadphones, "sony wh", {});
    ASSERT_EQ (expected.size(), 5);
    // If the source were already the first match, choosing it would change nothing and the check
    // after Return would pass without proving anything.
    ASSERT_NE (processor.getSourceIndex(), expected[0]);

    // The typed words differ in case from the query given to findModels, so matching must ignore
    // case.
    typeText ("SONY wh");

    EXPECT_TRUE (child ("modelList").isShowing());
    EXPECT_TRUE (child ("backToBrandsButton").isShowing());
    EXPECT_EQ (countLine(), "5 matching models");
    // The list must hold exactly the matches, and in the same order, since Return takes the first
    // row.
    EXPECT_EQ (Access::filteredModelIndices (*editor), std::vector<int> (expected.begin(), expected.end()));

    // Return chooses row 0, closes the picker and sets its mode back to closed.
    pressKey ("Return");

    EXPECT_EQ (processor.getSourceIndex(), expected[0]);
    EXPECT_EQ (processor.getSourceName(), "Sony WH-1000XM2");
    EXPECT_FALSE (pickerIsOpen());
    EXPECT_EQ (Access::getPickerMode (*editor), pickerClosed);
}

TEST_F (PickerWindow, ALetterBeyondAsciiTypedInSmallFindsTheBrandWrittenInCapitals)
{
    // The model is found by its name alone, and exactly one must match.
    const auto rode = findModels (PickerCatalogue::myHeadphones, "NTH-100", {});
    ASSERT_EQ (rode.size(), 1);

    // xdotool lends a letter missing from the keyboard map a spare key only for the delay of one
    // key: the window must have read the key before the map is put back.
    typeText (juce::String::fromUTF8 ("r\303\270de"), 300);

    // The search box must hold the whole word, the letter beyond ASCII included.
    EXPECT_EQ (Access::searchBox (*editor).getText(), juce::String::fromUTF8 ("r\303\270de"));
    EXPECT_TRUE (child ("modelList").isShowing());
    // Only that one model is listed, so the brand typed in small letters matched it.
    EXPECT_EQ (Access::filteredModelIndices (*editor), std::vector<int> { rode[0] });

    pressKey ("Return");
    EXPECT_EQ (processor.getSourceIndex(), rode[0]);
}

TEST_F (PickerWindow, WordsThatMatchNothingShowTheNoMatchLineAndReturnChoosesNothing)
{
    // Kept so that the test can show Return chose nothing.
    const auto sourceBefore = processor.getSourceIndex();

    typeText ("zzzz");
    // With no match, the no-match line replaces the model list.
    EXPECT_TRUE (child ("noMatchLabel").isShowing());
    EXPECT_FALSE (child ("modelList").isShowing());
    EXPECT_EQ (countLine(), "0 matching models");

    // Return with an empty list leaves the picker open and the source as it was.
    pressKey ("Return");
    EXPECT_TRUE (pickerIsOpen());
    EXPECT_EQ (processor.getSourceIndex(), sourceBefore);
}

TEST_F (PickerWindow, ABrandCellListsThatBrandAndBackToBrandsReturnsToTheGrid)
{
    // All models of the brand, with no words typed.
    const auto akgModels = findModels (PickerCatalogue::myHeadphones, {}, "AKG");

    clickBrand ("AKG");

    EXPECT_TRUE (child ("modelList").isShowing());
    EXPECT_FALSE (child ("brandViewport").isShowing());
    // In a brand's list the count line starts with the brand name before the number of its models.
    EXPECT_EQ (countLine(), "AKG | " + juce::String (akgModels.size()) + " matching models");
    // The placeholder names the brand whose list is shown.
    EXPECT_EQ (placeholder(), "Search AKG models...");
    EXPECT_TRUE (child ("searchBox").hasKeyboardFocus (false));

    clickOn (child ("backToBrandsButton"), child ("backToBrandsButton").getLocalBounds().getCentre());

    EXPECT_TRUE (showsBrandView());
    // Back in the grid, the placeholder is the general one again, not the brand's.
    EXPECT_EQ (placeholder(), "Search a brand or model - HD 600, Sony, K371...");
    EXPECT_TRUE (child ("searchBox").hasKeyboardFocus (false));

    // The list that the grid now hides is no longer there for Return to choose from.
    const auto sourceBefore = processor.getSourceIndex();
    pressKey ("Return");

    // The picker stays open in the brand view and the source is unchanged.
    EXPECT_TRUE (pickerIsOpen());
    EXPECT_TRUE (showsBrandView());
    EXPECT_EQ (processor.getSourceIndex(), sourceBefore);
}

TEST_F (PickerWindow, ErasedWordsReturnToTheBrandViewWhereReturnChoosesNothing)
{
    const auto sourceBefore = processor.getSourceIndex();

    // Two letters are typed so that the two BackSpace presses below empty the box.
    typeText ("hd");
    ASSERT_TRUE (child ("modelList").isShowing());
    pressKey ("BackSpace");
    pressKey ("BackSpace");

    // An empty search box brings the brand grid back.
    EXPECT_TRUE (showsBrandView());
    pressKey ("Return");

    EXPECT_TRUE (pickerIsOpen());
    EXPECT_EQ (processor.getSourceIndex(), sourceBefore);
}

TEST_F (PickerWindow, EscapeAndCloseCloseThePickerWithNothingChosen)
{
    const auto sourceBefore = processor.getSourceIndex();

    typeText ("hd");
    // Escape closes the picker even with words typed.
    pressKey ("Escape");
    EXPECT_FALSE (pickerIsOpen());

    // The button opens the picker again for the close-button half of the test.
    clickOn (child ("chooseHeadphonesButton"), child ("chooseHeadphonesButton").getLocalBounds().getCentre());
    ASSERT_TRUE (pickerIsOpen());
    typeText ("hd");
    clickOn (child ("closeButton"), child ("closeButton").getLocalBounds().getCentre());
    EXPECT_FALSE (pickerIsOpen());

    EXPECT_EQ (processor.getSourceIndex(), sourceBefore);
    // Neither way of closing chooses anything, and both leave the mode closed.
    EXPECT_EQ (Access::getPickerMode (*editor), pickerClosed);
    // Focus leaves the search box once the picker closes.
    EXPECT_FALSE (child ("searchBox").hasKeyboardFocus (false));
}

TEST_F (PickerWindow, AClickOnARowChoosesItsModel)
{
    const auto expected = findModels (PickerCatalogue::myHeadphones, "hd 6", {});
    // At least two matches are needed, since row 1 is the second.
    ASSERT_GE (expected.size(), 2);

    typeText ("hd 6");
    // The second row, clicked 100 pixels from the list's left edge.
    clickRow (1, 100);

    EXPECT_EQ (processor.getSourceIndex(), expected[1]);
    EXPECT_FALSE (pickerIsOpen());
}

TEST_F (PickerWindow, AnEmptySlotOpensTheTargetPickerWhoseChoiceTurnsListeningOn)
{
    // Closes the picker that the set-up opened, so that the slot click opens the target picker.
    pressKey ("Escape");
    // Listening starts off, so that choosing a target can be seen to turn it on.
    processor.setListenToDestination (false);
    clickOn (child ("quickReferenceButton3"), child ("quickReferenceButton3").getLocalBounds().getCentre());

    ASSERT_TRUE (pickerIsOpen());
    EXPECT_TRUE (Access::label (*editor, "pickerTitleLabel").getText().startsWith ("ASSIGN QUICK REFERENCE 3  |  "));
    // The target picker counts its own catalogue, not the headphones one.
    EXPECT_EQ (countLine(), "408 target models | 97 manufacturers");

    typeText ("beats pro");
    pressKey ("Return");

    EXPECT_EQ (processor.getDestinationName(), "Beats Pro");
    // The choice switches listening to the destination on, as well as setting it.
    EXPECT_TRUE (processor.getListenToDestination());
    EXPECT_FALSE (pickerIsOpen());
}
