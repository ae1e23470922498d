/*
 * Clicks the button that chooses the user's headphones on a real window, then checks that the
 * picker shows in its own-headphones mode with the search box focused.
 */
#include "tests/support/editor/EditorWindowFixture.h"

TEST_F (EditorWindow, ClickOnMyHeadphonesOpensThePicker)
{
    ASSERT_FALSE (child ("pickerPanel").isVisible());

    clickAt (child ("chooseHeadphonesButton").getBounds().getCentre());

    EXPECT_TRUE (child ("pickerPanel").isShowing());
    EXPECT_EQ (Access::getPickerMode (*editor), pickingMyHeadphones);
    EXPECT_TRUE (child ("searchBox").hasKeyboardFocus (false));
}
